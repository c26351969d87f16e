/*
 * Builds the receipt and payment list screens from a funds::PartnerMoneyKind, so one body of code
 * serves both kinds: the kind supplies the table, the captions and the verbs. listDef joins the
 * kind's table with Units, keeps only live rows and appends a store scope. addFilters gives every
 * screen the same five filter rows. The manage screens scope to the session's store and add print
 * and void pop-up actions; the query screens scope to the user's stores and set an export title,
 * and the four named classes only pick the kind and set an object name.
 */
#include "ui/funds/partner_money_lists.h"

#include "data/services.h"
#include "print/document_sheets.h"
#include "session/session.h"
#include "ui/kit/document_printing.h"
#include "ui/kit/form_helpers.h"
#include "ui/kit/message.h"

namespace fv {

namespace {

// The theDel value of a live document; it is bound as a value, never pasted into the SQL.
const QString Live = QStringLiteral("否");

// "UA_In.theMoney": a column of the kind's table, which the join with Units makes ambiguous.
QString of(const funds::PartnerMoneyKind& kind, const char* column) { return kind.table + "." + column; }

// The live test comes first and the caller's scope is appended, so the bound values stay in step
// with the placeholders; e.g. a manage screen gets " AND UA_In.theDel = ? AND UA_In.MDName = ?"
// with {否, the store name}.
ui::QueryScreenDef listDef(const funds::PartnerMoneyKind& kind, const QString& caption, SqlFragment scope) {
    SqlFragment live{" AND " + of(kind, "theDel") + " = ?", {Live}};
    live += scope;
    return {.caption = caption, .query = partnerMoneyQuery(kind), .scope = live};
}

// The filters of both lists: date (on the chosen date), unit name or initials, method, handler
// and note.
void addFilters(ui::QueryScreen& screen, Db& db, const funds::PartnerMoneyKind& kind) {
    const SessionData& s = Session();
    // The date filter ends on the session's work date, or on today when the session has none, and
    // starts one month before it.
    const QDate work = s.workDate().isValid() ? s.workDate() : QDate::currentDate();
    QStringList methods, staff;
    // If a lookup fails, its list stays empty and the filters are still added, just with no
    // choices.
    ui::runGuarded(&screen, [&] {
        methods = lookup::DBComAType(db);
        // Handlers come from the session's store, even on the query screens that span several
        // stores.
        staff = lookup::DBComArtificer(db, s.StoreName);
    });
    screen.addFilter(new ui::DateRangeFilter("日        期", of(kind, "myDate"), work.addMonths(-1), work));
    // Typed text is looked for inside the unit's name or its initials (thePY), and typing ticks
    // the row.
    screen.addFilter(
        new ui::TextFilter(kind.partnerFilter, "Units.UName", ui::TextFilter::Match::Contains, true, "Units.thePY"));
    screen.addFilter(new ui::ChoiceFilter(kind.methodCaption, of(kind, "ACName"), methods));
    screen.addFilter(new ui::ChoiceFilter("经  手  人", of(kind, "theJSR"), staff));
    screen.addFilter(new ui::TextFilter("备        注", of(kind, "Remark")));
}

}  // namespace

// The two key columns are declared hidden and are read back through selectedValue. Every column
// carries its table's prefix because Units shares column names. Rows are newest date first, with
// ties by ID descending, and the total sums theMoney over the rows the filters leave.
ListQuery partnerMoneyQuery(const funds::PartnerMoneyKind& kind) {
    return {
        .from = kind.table + " JOIN Units ON Units.ID = " + of(kind, "CID"),
        .columns = {{of(kind, "ID"), "ID", 0, true},
                    {of(kind, "CID"), "CID", 0, true},
                    {of(kind, "MDName"), "门店名称"},
                    {of(kind, "myDate"), "日期"},
                    {of(kind, "theNum"), "单号"},
                    {"Units.UName", kind.partnerCaption},
                    {of(kind, "theMoney"), kind.amountCaption, 80, false, ColumnKind::Money},
                    {of(kind, "ACName"), kind.methodCaption},
                    {of(kind, "theJSR"), "经手人"},
                    {of(kind, "Remark"), "备注", 200}},
        .where = of(kind, "ID") + " > 0",
        .orderBy = of(kind, "myDate") + " DESC, " + of(kind, "ID") + " DESC",
        .key = of(kind, "ID"),
        .totals = {{kind.amountCaption + "：", "SUM(" + of(kind, "theMoney") + ")", ColumnKind::Money,
                    kind.amountCaption}},
    };
}

// The store name is read from the session once, when the screen is built.
PartnerMoneyManage::PartnerMoneyManage(Db& db, const funds::PartnerMoneyKind& kind, QWidget* parent)
    : QueryScreen(db, listDef(kind, kind.manageCaption(), {" AND " + of(kind, "MDName") + " = ?", {Session().StoreName}}),
                  parent),
      kind_(kind) {
    addFilters(*this, db, kind);
    // Previews the selected row's document by its 单号, under the print kind that matches the kind's
    // table.
    addPopupAction("打印" + kind.verb + "单 &P", "actPrint", ui::Right::None, [this] {
        ui::previewDocuments(this, this->db(), {{print::sheetKindOfTable(kind_.table), selectedValue("单号").toString()}});
    });
    addPopupAction("注销 &D", "actVoid", ui::Right::Delete, [this] { voidSelected(); });
}

// Asks first, because a void cannot be undone. A database failure is reported by runGuarded and
// stops here without relisting. Otherwise the returned Problem's message, or the kind's voided
// message, is shown, and the list runs again either way.
void PartnerMoneyManage::voidSelected() {
    if (!ui::ask(this, "确认要注销吗？该注销将不可恢复！", "注销")) return;
    Problem problem;
    if (!ui::runGuarded(this, [&] { problem = funds::voidPartnerMoney(db(), kind_, selectedValue("ID").toLongLong()); }))
        return;
    ui::message(this, problem ? problem.message : kind_.voidedMessage(), "",
                problem ? ui::Icon::Warning : ui::Icon::Information);
    refresh();
}

// The definition is built in a lambda so that the export title can be set before QueryScreen's
// constructor takes the definition.
PartnerMoneyQuery::PartnerMoneyQuery(Db& db, const funds::PartnerMoneyKind& kind, QWidget* parent)
    : QueryScreen(db,
                  [&] {
                      ui::QueryScreenDef def = listDef(kind, kind.queryCaption(), ui::userStoresScope(of(kind, "MDName")));
                      def.exportTitle = kind.reportTitle();
                      return def;
                  }(),
                  parent) {
    addFilters(*this, db, kind);
}

// Each of the four screens only picks receiptKind or paymentKind and names itself for lookup by
// object name.
TfrmA_In_GL::TfrmA_In_GL(Db& db, QWidget* parent) : PartnerMoneyManage(db, funds::receiptKind(), parent) {
    setObjectName("TfrmA_In_GL");
}

TfrmA_Out_GL::TfrmA_Out_GL(Db& db, QWidget* parent) : PartnerMoneyManage(db, funds::paymentKind(), parent) {
    setObjectName("TfrmA_Out_GL");
}

TfrmA_In_Q::TfrmA_In_Q(Db& db, QWidget* parent) : PartnerMoneyQuery(db, funds::receiptKind(), parent) {
    setObjectName("TfrmA_In_Q");
}

TfrmA_Out_Q::TfrmA_Out_Q(Db& db, QWidget* parent) : PartnerMoneyQuery(db, funds::paymentKind(), parent) {
    setObjectName("TfrmA_Out_Q");
}

}  // namespace fv

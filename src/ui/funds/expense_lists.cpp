/*
 * Builds the expense manage and query screens over table UOut, which share one select list, totals
 * and filter set. listDef joins the live-expense condition from the funds services with a store
 * condition: the session's store for the manage screen, the user's stores for the query screen.
 * addFilters adds the same filter rows to both screens and wires the dependent combo boxes. Only
 * the manage screen can void a row, and only the query screen has an export title.
 */
#include "ui/funds/expense_lists.h"

#include <QComboBox>

#include "data/services.h"
#include "funds/expenses.h"
#include "session/session.h"
#include "ui/kit/form_helpers.h"
#include "ui/kit/message.h"

namespace fv {

namespace {

// The result is the live-expense condition led by " AND ", followed by the store fragment, which
// also starts with " AND ". For the manage screen that gives " AND <live> AND MDName = ?", bound
// to the session's store name.
ui::QueryScreenDef listDef(const QString& caption, const SqlFragment& stores) {
    SqlFragment scope = funds::liveExpenses();
    scope.sql.prepend(" AND ");
    scope += stores;
    return {.caption = caption, .query = expenseQuery(), .scope = scope};
}

// The filters of both lists. Choosing a type offers its details; on the query screen, choosing
// a store offers that store's staff as handlers.
void addFilters(ui::QueryScreen& screen, Db& db, bool handlersFollowStore) {
    const SessionData& s = Session();
    // Without a valid work date, today is used. The date filter then spans the month before that
    // day, up to and including the day.
    const QDate work = s.workDate().isValid() ? s.workDate() : QDate::currentDate();
    QStringList types, methods, staff, stores;
    // The four lookups share one guarded block. If it fails, any list not yet filled stays empty,
    // and the filters are still built with whatever was loaded.
    ui::runGuarded(&screen, [&] {
        types = lookup::DBComBOutType(db);
        methods = lookup::DBComAType(db);
        // Handlers start as the staff of the session's store. On the query screen they are
        // reloaded when a store is chosen.
        staff = lookup::DBComArtificer(db, s.StoreName);
        stores = lookup::DBComBStore(db);
    });
    screen.addFilter(new ui::DateRangeFilter("日        期", "myDate", work.addMonths(-1), work));
    auto* type = screen.addFilter(new ui::ChoiceFilter("支出类型", "OutType", types));
    // The detail filter starts with no choices. It is filled only once a type is chosen.
    auto* detail = screen.addFilter(new ui::ChoiceFilter("支出明细", "theMX", {}));
    screen.addFilter(new ui::ChoiceFilter("付款方式", "ACName", methods));
    auto* handler = screen.addFilter(new ui::ChoiceFilter("经  手  人", "UName", staff));
    screen.addFilter(new ui::TextFilter("摘        要", "Remark"));
    screen.addFilter(new ui::TextFilter("单        号", "theNum"));
    auto* store = screen.addFilter(new ui::ChoiceFilter("门店名称", "MDName", stores));
    // Passing &screen as the context object ties this connection to the screen's lifetime. Each
    // type change reloads the detail choices for that type.
    QObject::connect(type->combo(), &QComboBox::currentTextChanged, &screen, [&screen, &db, detail](const QString& t) {
        QStringList details;
        ui::runGuarded(&screen, [&] { details = lookup::DBComBOutMX(db, t); });
        detail->setChoices(details);
    });
    // Only the query screen, which spans several stores, reloads handlers per store.
    if (handlersFollowStore)
        QObject::connect(store->combo(), &QComboBox::currentTextChanged, &screen,
                         [&screen, &db, handler](const QString& name) {
                             QStringList names;
                             ui::runGuarded(&screen, [&] { names = lookup::DBComArtificer(db, name); });
                             handler->setChoices(names);
                         });
}

}  // namespace

// The base condition "ID > 0" is what the screen's scope, which starts with " AND ", is appended
// to. Ordering by ID descending lists the most recently posted expense first.
ListQuery expenseQuery() {
    return {
        .from = "UOut",
        .columns = {{"ID", "ID", 0, true},
                    {"MDName", "门店名称"},
                    {"myDate", "支出日期"},
                    {"theNum", "单号"},
                    {"OutType", "支出类型"},
                    {"theMX", "支出明细"},
                    {"theMoney", "金额", 80, false, ColumnKind::Money},
                    {"theSXF", "手续费", 80, false, ColumnKind::Money},
                    {"theSum", "合计", 80, false, ColumnKind::Money},
                    {"ACName", "付款方式"},
                    {"UName", "经手人"},
                    {"Remark", "摘要"}},
        .where = "ID > 0",
        .orderBy = "ID DESC",
        .countLabel = "当前支出数：",
        // The export totals the amount and the fee; the total's sum is shown under the grid only.
        .totals = {{"金额合计：", "SUM(theMoney)", ColumnKind::Money, "金额"},
                   {"手续费合计：", "SUM(theSXF)", ColumnKind::Money, "手续费"},
                   {"合计：", "SUM(theSum)", ColumnKind::Money}},
    };
}

TfrmBOut_GL::TfrmBOut_GL(Db& db, QWidget* parent)
    : QueryScreen(db, listDef("支出管理", {" AND MDName = ?", {Session().StoreName}}), parent) {
    setObjectName("TfrmBOut_GL");
    addFilters(*this, db, false);
    // The void entry is offered only to users with the delete right.
    addPopupAction("注销 &D", "actVoid", ui::Right::Delete, [this] { voidSelected(); });
}

// The row is refreshed whether the void succeeded or reported a problem. A guarded failure returns
// before any message or refresh.
void TfrmBOut_GL::voidSelected() {
    if (!ui::ask(this, "确认要注销吗？该注销将不可恢复！", "注销")) return;
    Problem problem;
    if (!ui::runGuarded(this, [&] { problem = funds::voidExpense(db(), selectedValue("ID").toLongLong()); })) return;
    ui::message(this, problem ? problem.message : funds::ExpenseVoided, "",
                problem ? ui::Icon::Warning : ui::Icon::Information);
    refresh();
}

TfrmBOut_Q::TfrmBOut_Q(Db& db, QWidget* parent)
    : QueryScreen(db,
                  [] {
                      // The query screen's store condition comes from the user's store list,
                      // applied to MDName.
                      ui::QueryScreenDef def = listDef("支出查询", ui::userStoresScope("MDName"));
                      def.exportTitle = "支出信息报表";
                      return def;
                  }(),
                  parent) {
    setObjectName("TfrmBOut_Q");
    addFilters(*this, db, true);
}

}  // namespace fv

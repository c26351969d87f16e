/*
 * Defines two partner-unit screens on the QueryScreen kit, both over Units with ID > 0, ordered by
 * name and then ID, and both given the same fourteen filter rows. TfrmUnits_Q1 lists every store's
 * live units with all of their fields. TfrmYSYF_Q lists the session store's live units with their
 * receivable and payable and the totals of both. Its pop-up reads the selected unit and opens a
 * modal receipt or payment entry with it, listing again only after a save.
 */
#include "ui/funds/partner_query.h"

#include "data/services.h"
#include "session/session.h"
#include "ui/funds/partner_money_entry.h"
#include "ui/kit/form_helpers.h"

namespace fv {

namespace {

ListQuery unitsQuery() {
    return {
        .from = "Units",
        .columns = {{"ID", "ID", 0, true},         {"UName", "单位名称"},   {"F_Name", "负责人"},
                    {"F_Phone", "单位电话"},       {"L_Name", "联系人"},    {"L_Phone", "联系电话"},
                    {"SName", "省份"},             {"SCity", "城市"},       {"U_Add", "联系地址"},
                    {"U_Ems", "邮政编码"},         {"WebPage", "网址"},     {"theEMail", "电子邮箱"},
                    {"theQQ", "QQ号码"},           {"theMemo", "经营范围"}, {"Remark", "备注"},
                    {"MDName", "门店名称"},        {"theDate", "录入日期"}},
        .where = "ID > 0",
        .orderBy = "UName, ID",
        .countLabel = "记录数：",
    };
}

// theYS and theYF are money columns; their totals sum over only the rows the filters leave.
ListQuery balancesQuery() {
    return {
        .from = "Units",
        .columns = {{"ID", "ID", 0, true},
                    {"UName", "单位名称"},
                    {"theYS", "应收金额", 80, false, ColumnKind::Money},
                    {"theYF", "应付金额", 80, false, ColumnKind::Money},
                    {"F_Name", "负责人"},
                    {"F_Phone", "单位电话"},
                    {"L_Name", "联系人"},
                    {"L_Phone", "联系电话"}},
        .where = "ID > 0",
        .orderBy = "UName, ID",
        .countLabel = "记录数：",
        .totals = {{"应收金额：", "SUM(theYS)", ColumnKind::Money, "应收金额"},
                   {"应付金额：", "SUM(theYF)", ColumnKind::Money, "应付金额"}},
    };
}

// The fourteen filters of the partner queries.
void addUnitFilters(ui::QueryScreen& screen, Db& db) {
    using ui::TextFilter;
    // A unit name matches when the typed text appears in UName or in the initials column thePY,
    // and typing ticks the row.
    screen.addFilter(new TextFilter("单位名称", "UName", TextFilter::Match::Contains, true, "thePY"));
    // Caption and column pairs; of the fourteen rows, only the province row is a choice list.
    for (const auto& [caption, column] : {std::pair{"负责人", "F_Name"}, {"单位电话", "F_Phone"}, {"联系人", "L_Name"},
                                          {"联系电话", "L_Phone"}})
        screen.addFilter(new TextFilter(caption, column));
    // The province choices are read once, when the screen is built.
    screen.addFilter(new ui::ChoiceFilter("省份", "SName", lookup::DBComBS(db)));
    for (const auto& [caption, column] :
         {std::pair{"城市", "SCity"}, {"联系地址", "U_Add"}, {"邮政编码", "U_Ems"}, {"网址", "WebPage"},
          {"电子邮箱", "theEMail"}, {"QQ号码", "theQQ"}, {"经营范围", "theMemo"}, {"备注", "Remark"}})
        screen.addFilter(new TextFilter(caption, column));
}

}  // namespace

// The only scope is liveness, so units of every store are listed.
TfrmUnits_Q1::TfrmUnits_Q1(Db& db, QWidget* parent)
    : QueryScreen(db,
                  {.caption = "往来单位查询",
                   .query = unitsQuery(),
                   .exportTitle = "往来单位信息报表",
                   .scope = {" AND theDel = ?", {"否"}}},
                  parent) {
    setObjectName("TfrmUnits_Q1");
    addUnitFilters(*this, db);
}

// Binds 否 and the session's store; the unexported contact columns leave just the name and the
// balances in the export.
TfrmYSYF_Q::TfrmYSYF_Q(Db& db, QWidget* parent)
    : QueryScreen(db,
                  {.caption = "应收应付查询",
                   .query = balancesQuery(),
                   .exportTitle = "往来单位信息报表",
                   .scope = {" AND theDel = ? AND MDName = ?", {"否", Session().StoreName}},
                   .unexported = {"负责人", "单位电话", "联系人", "联系电话"}},
                  parent) {
    setObjectName("TfrmYSYF_Q");
    addUnitFilters(*this, db);
    // Neither entry action asks for a right.
    addPopupAction("收款 &S", "actReceipt", ui::Right::None, [this] { enter<TfrmA_In>(); });
    addPopupAction("付款 &F", "actPayment", ui::Right::None, [this] { enter<TfrmA_Out>(); });
}

template <class Entry>
void TfrmYSYF_Q::enter() {
    std::optional<funds::Unit> unit;
    // Reads the unit by the hidden ID column and returns when the read failed or found no unit.
    if (!ui::runGuarded(this, [&] { unit = funds::readUnit(db(), selectedValue("ID").toLongLong()); }) || !unit) return;
    Entry entry(db(), this);
    entry.takeUnit(*unit);
    // exec() runs the entry modally. It returns Accepted only after a save, so a cancelled entry
    // leaves the list as it was.
    if (entry.exec() == QDialog::Accepted) refresh();
}

}  // namespace fv

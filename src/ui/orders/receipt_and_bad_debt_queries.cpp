/*
 * Describes the two list screens as data: each query() returns the tables, columns, join
 * condition, sort order, row key and sum totals that QueryScreen reads, and each constructor adds
 * that screen's filters. Both date filters span one month back from the session work date, falling
 * back to today's date when the work date is not valid. Only the receipt query is a join, and only
 * its date range is switched on from the start.
 */
#include "ui/orders/receipt_and_bad_debt_queries.h"

#include "data/services.h"
#include "session/session.h"

namespace fv {

namespace {

// Falls back to today's date when the session's work date is not valid.
QDate workDate() {
    const QDate work = Session().workDate();
    return work.isValid() ? work : QDate::currentDate();
}

// A tick box alone: ticked, only receipts with an amount.
class NonZeroFilter : public ui::FilterRow {
public:
    NonZeroFilter() : FilterRow("金额不为零", "UO_SK.theMoney", false) {}

protected:
    // The fragment starts with AND so it can be appended after the query's own where clause; it
    // binds no values.
    SqlFragment condition() const override { return {" AND (" + column_ + " <> 0)", {}}; }
};

}  // namespace

// The where clause links each receipt to its order and keeps only orders whose theDel is '否'. ID
// DESC breaks ties between receipts of the same date, so the paging order stays fixed.
ListQuery TfrmDD_SK_Q::query() {
    const auto money = ColumnKind::Money;
    return {
        // The receipts lead the join (SQLite keeps the left table of a CROSS JOIN outermost), so
        // that the first page is read along the receipts' date index rather than found among
        // every live order and sorted.
        .from = "UO_SK CROSS JOIN UOrder",
        .columns = {{"UOrder.MDName", "订单门店"},
                    {"UO_SK.theDate", "收款日期"},
                    {"UO_SK.theNum", "订单编号"},
                    {"UOrder.DDType", "客户类型"},
                    {"UOrder.CNum", "会员卡号"},
                    {"UOrder.CType", "会员类别"},
                    {"UOrder.DName", "订花人", 80},
                    {"UOrder.DSex", "订花性别"},
                    {"UOrder.DPhone", "订花电话", 100},
                    {"UO_SK.theType", "收款方式"},
                    {"UO_SK.theMoney", "金额", 0, false, money},
                    {"UO_SK.UName", "录入人"},
                    {"UO_SK.Remark", "备注", 150},
                    {"UO_SK.theMD", "收款门店"}},
        .where = "UO_SK.theNum = UOrder.theNum AND UOrder.theDel = '否'",
        .orderBy = "UO_SK.theDate DESC, UO_SK.ID DESC",
        .key = "UO_SK.ID",
        .totals = {{"金额：", "SUM(UO_SK.theMoney)", money, "金额"}},
    };
}

TfrmDD_SK_Q::TfrmDD_SK_Q(Db& db, QWidget* parent)
    : QueryScreen(db, {.caption = "订单收款查询", .query = query(), .exportTitle = "订单收款表"}, parent) {
    setObjectName("TfrmDD_SK_Q");
    const QDate work = workDate();
    // addMonths clamps to the end of a shorter month. This range is switched on, so the screen
    // opens on the last month.
    addFilter(new ui::DateRangeFilter("收款日期", "UO_SK.theDate", work.addMonths(-1), work))->setOn(true);
    // The store, method and user lists are read once, when the screen is built.
    addFilter(new ui::ChoiceFilter("订单门店", "UOrder.MDName", lookup::DBComBStore(db)));
    addFilter(new ui::TextFilter("订单单号", "UO_SK.theNum"));
    addFilter(new ui::ChoiceFilter("收款方式", "UO_SK.theType", lookup::DBComAType(db)));
    addFilter(new ui::ChoiceFilter("录  入  人", "UO_SK.UName", lookup::DBComUser(db)));
    addFilter(new NonZeroFilter);
}

// A single table without a where clause, so every write-off row is listed.
ListQuery TfrmBad_Q::query() {
    const auto money = ColumnKind::Money;
    return {
        .from = "UOrder_Bad",
        .columns = {{"theDate", "日期"},
                    {"theNum", "订单编号"},
                    {"CNum", "卡号"},
                    {"CName", "姓名", 80},
                    {"theMoney", "坏帐金额", 0, false, money},
                    {"Remark", "备注", 200}},
        .orderBy = "theDate DESC, ID DESC",
        .countLabel = "当前坏帐数：",
        .totals = {{"坏帐金额：", "SUM(theMoney)", money, "坏帐金额"}},
    };
}

TfrmBad_Q::TfrmBad_Q(Db& db, QWidget* parent)
    : QueryScreen(db, {.caption = "坏帐查询", .query = query(), .exportTitle = "订单坏帐信息报表"}, parent) {
    setObjectName("TfrmBad_Q");
    const QDate work = workDate();
    // Not switched on, so 坏帐查询 opens on all rows.
    addFilter(new ui::DateRangeFilter("日        期", "theDate", work.addMonths(-1), work));
}

}  // namespace fv

/*
 * Describes the return list as data for QueryScreen: one table, its columns, totals of quantity
 * and amount, and the screen's filters. Rows are sorted by ID descending, that is by entry order,
 * not by return date.
 */
#include "ui/orders/return_query.h"

#include "data/services.h"
#include "session/session.h"

namespace fv {

ListQuery TfrmDD_TH_Q::query() {
    const auto money = ColumnKind::Money;
    const auto number = ColumnKind::Number;
    return {
        .from = "UO_TH",
        .columns = {{"MDName", "门店名称"},
                    {"myDate", "退货日期"},
                    {"theNum", "订单编号"},
                    {"theType", "类别"},
                    {"theName", "名称", 100},
                    {"theUnit", "单位"},
                    {"thePrice", "单价", 0, false, money},
                    {"theCount", "数量", 0, false, number},
                    {"theMoney", "金额", 0, false, money},
                    {"MType", "退款方式"},
                    {"theCK", "仓库名称"},
                    {"UName", "经手人"},
                    {"InName", "录入人"},
                    {"Remark", "备注", 150}},
        .orderBy = "ID DESC",
        .totals = {{"数量：", "SUM(theCount)", number, "数量"}, {"金额：", "SUM(theMoney)", money, "金额"}},
    };
}

TfrmDD_TH_Q::TfrmDD_TH_Q(Db& db, QWidget* parent)
    : QueryScreen(db, {.caption = "订单退货查询", .query = query(), .exportTitle = "订单退货表"}, parent) {
    setObjectName("TfrmDD_TH_Q");
    // Falls back to today's date when the session's work date is not valid.
    const QDate work = Session().workDate().isValid() ? Session().workDate() : QDate::currentDate();
    // The date range is offered but not switched on, so the screen opens on all returns.
    addFilter(new ui::DateRangeFilter("退货日期", "myDate", work.addMonths(-1), work));
    addFilter(new ui::ChoiceFilter("门店名称", "MDName", lookup::DBComBStore(db)));
    addFilter(new ui::ChoiceFilter("仓库名称", "theCK", lookup::DBComBWare(db)));
    // Handlers are those of the session's store only.
    addFilter(new ui::ChoiceFilter("经  手  人", "UName", lookup::DBComArtificer(db, Session().StoreName)));
    addFilter(new ui::TextFilter("商品名称", "theName"));
}

}  // namespace fv

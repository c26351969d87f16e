#include "ui/orders/order_line_query.h"

#include <QCheckBox>

#include "data/services.h"
#include "orders/order.h"
#include "session/session.h"
#include "ui/kit/form_helpers.h"

namespace fv {

namespace {

// The patterns the lines carry, each once. Read along the lines' pattern index one value at a
// time (the next pattern after the last one found), so that it costs a step per pattern rather
// than a pass over every line ever sold.
QStringList linePatterns(Db& db) {
    return db.column(
        "WITH RECURSIVE p(hx) AS (SELECT MIN(theHX) FROM UO_Bill WHERE theHX <> '' UNION ALL "
        "SELECT (SELECT MIN(theHX) FROM UO_Bill WHERE theHX > p.hx) FROM p WHERE p.hx IS NOT NULL) "
        "SELECT hx FROM p WHERE hx IS NOT NULL");
}

}  // namespace

ListQuery TfrmDD_MX::query() {
    const auto money = ColumnKind::Money;
    const auto number = ColumnKind::Number;
    return {.from = "UOrder INNER JOIN UO_Bill ON UOrder.theNum = UO_Bill.theNum",
            .columns = {{"UOrder.myDate", "订单日期"},
                        {"UOrder.theNum", "订单编号", 100},
                        {"UOrder.MDName", "门店名称"},
                        {"UOrder.DDType", "客户类型"},
                        {"UO_Bill.theType", "类别"},
                        {"UO_Bill.theHX", "花型"},
                        {"UO_Bill.SNum", "编号", 90},
                        {"UO_Bill.theName", "名称", 120},
                        {"UO_Bill.theUnit", "单位"},
                        {"UO_Bill.theCount", "数量", 60, false, number},
                        {"UO_Bill.thePrice", "单价", 0, false, money},
                        {"UO_Bill.theMoney", "金额", 0, false, money},
                        {"UO_Bill.theCount * UO_Bill.theJJ", "成本", 0, false, money},
                        {"UO_Bill.theMoney - UO_Bill.theCount * UO_Bill.theJJ", "利润", 0, false, money},
                        {"UO_Bill.Remark", "备注", 200},
                        {"UO_Bill.theCK", "出库"},
                        {"UO_Bill.CKDate", "出库日期"},
                        {"UO_Bill.theTH", "退货"}},
            .where = "UOrder.theDel = '否'",
            // Newest first: the orders along their index of (theDel, myDate, theNum), each order's
            // lines along the lines' index of the number, so that the first screenful of a month
            // is read without sorting the month.
            .orderBy = "UOrder.myDate DESC, UOrder.theNum DESC, UO_Bill.ID DESC",
            .key = "UO_Bill.ID",
            .totals = {{"数量：", "SUM(UO_Bill.theCount)", number, "数量"},
                       {"金额：", "SUM(UO_Bill.theMoney)", money, "金额"},
                       {"成本：", "SUM(UO_Bill.theCount * UO_Bill.theJJ)", money, "成本"},
                       {"利润：", "SUM(UO_Bill.theMoney - UO_Bill.theCount * UO_Bill.theJJ)", money, "利润"}}};
}

TfrmDD_MX::TfrmDD_MX(Db& db, QWidget* parent)
    : QueryScreen(db, {.caption = "订单明细查询", .query = query(), .exportTitle = "订单明细表"}, parent) {
    setObjectName("TfrmDD_MX");
    using ui::ChoiceFilter;
    using ui::DateRangeFilter;
    using ui::TextFilter;
    const QDate work = Session().workDate().isValid() ? Session().workDate() : QDate::currentDate();
    QStringList patterns;
    ui::runGuarded(this, [&] { patterns = linePatterns(db); });
    addFilter(new DateRangeFilter("订单日期：", "UOrder.myDate", work.addMonths(-1), work))->setOn(true);
    addFilter(new ChoiceFilter("门店名称：", "UOrder.MDName", lookup::DBComBStore(db)));
    addFilter(new TextFilter("商品名称：", "UO_Bill.theName"));
    addFilter(new ChoiceFilter("类        别：", "UO_Bill.theType", {orders::MaterialLine, orders::ArrangementLine}));
    addFilter(new ChoiceFilter("客户类型：", "UOrder.DDType", {orders::MemberOrder, orders::WalkInOrder}));
    addFilter(new TextFilter("订单编号：", "UOrder.theNum"));
    addFilter(new ChoiceFilter("花        型：", "UO_Bill.theHX", patterns));
    addFilter(new TextFilter("编        号：", "UO_Bill.SNum"));
    addFilter(new TextFilter("备        注：", "UO_Bill.Remark"));
    addFilter(new DateRangeFilter("出库日期：", "UO_Bill.CKDate", work.addMonths(-1), work));
    for (auto* only : {new ui::TickFilter("出库", "UO_Bill.theCK", "是"), new ui::TickFilter("退货", "UO_Bill.theTH", "是")}) {
        addFilter(only);
        connect(only->tick(), &QCheckBox::clicked, this, &TfrmDD_MX::runQuery);
    }
}

}  // namespace fv

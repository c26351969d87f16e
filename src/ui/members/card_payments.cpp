#include "ui/members/card_payments.h"

#include "members/stored_value.h"

namespace fv {

ListQuery TfrmC_CZXFJL::query() {
    const auto money = ColumnKind::Money;
    return {
        // A receipt whose member row is gone is still listed. The receipts lead the join (SQLite
        // keeps the left table of a CROSS JOIN outermost), so that the first page is read along
        // the receipts' number index rather than found among every live order and sorted.
        .from = "UO_SK k CROSS JOIN UOrder o LEFT JOIN BCustom c ON c.CID = o.CID",
        .columns = {{"o.theDate", "消费日期"},
                    {"k.theNum", "订单编号"},
                    {"c.CNum", "卡号"},
                    {"c.CName", "姓名"},
                    {"c.CPhone", "电话"},
                    {"k.theMoney", "消费金额", 0, false, money},
                    {"k.Remark", "备注", 80}},
        .where = "o.theNum = k.theNum AND k.theType = '" + members::CardMethod + "' AND o.theDel = '否'",
        .orderBy = "k.theNum DESC, k.ID DESC",
        .key = "k.ID",
        .countLabel = "记录数：",
        .totals = {{"消费金额合计：", "SUM(k.theMoney)", money, "消费金额"}},
    };
}

TfrmC_CZXFJL::TfrmC_CZXFJL(Db& db, QWidget* parent)
    : QueryScreen(db,
                  {.caption = "储值消费记录",
                   .query = query(),
                   .exportTitle = "储值消费记录报表",
                   .exportLayout = spreadsheet::Layout::Plain},
                  parent) {
    setObjectName("TfrmC_CZXFJL");
    const QDate today = QDate::currentDate();
    addFilter(new ui::DateRangeFilter("消费日期", "o.theDate", today.addMonths(-1), today))->setOn(true);
    addFilter(new ui::TextFilter("卡        号", "c.CNum"));
    addFilter(new ui::TextFilter("姓        名", "c.CName"));
}

}  // namespace fv

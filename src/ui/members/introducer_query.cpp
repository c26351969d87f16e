/*
 * Lists the introducer records in BCustom_JSR that are not deleted, newest reward date first with
 * ID breaking ties, along with record count and money and points totals. The constructor hands
 * this query to QueryScreen with an export title and adds the filters. Of these, only the
 * reward-date range is switched on at the start.
 */
#include "ui/members/introducer_query.h"

namespace fv {

ListQuery TfrmJSR_Q::query() {
    // These kinds are shared by the money and points columns and by their totals, so each sum is
    // formatted like its column.
    const auto money = ColumnKind::Money;
    const auto points = ColumnKind::Number;
    return {
        .from = "BCustom_JSR",
        .columns = {{"theDate", "赠送日期"},
                    {"CNum", "会员卡号"},
                    {"CName", "会员姓名", 100},
                    {"CSex", "会员性别"},
                    {"CPhone", "会员联系方式", 100},
                    {"JSRNum", "介绍人卡号"},
                    {"JSRName", "介绍人姓名", 100},
                    {"JSRSex", "介绍人性别"},
                    {"JSRPhone", "介绍人联系方式", 100},
                    {"theMoney", "增送金额", 80, false, money},
                    {"theJF", "赠送积分", 80, false, points},
                    {"UName", "经手人"},
                    {"SHName", "审核人"},
                    {"Remark", "备注"}},
        .where = "theDel = '否'",
        .orderBy = "theDate DESC, ID DESC",
        .key = "ID",
        .countLabel = "记录数：",
        .totals = {{"赠送金额：", "SUM(theMoney)", money, "增送金额"}, {"赠送积分：", "SUM(theJF)", points, "赠送积分"}},
    };
}

TfrmJSR_Q::TfrmJSR_Q(Db& db, QWidget* parent)
    : QueryScreen(db,
                  {.caption = "介绍人查询",
                   .query = query(),
                   .exportTitle = "介绍人信息报表",
                   .exportLayout = spreadsheet::Layout::Plain},
                  parent) {
    setObjectName("TfrmJSR_Q");
    const QDate today = QDate::currentDate();
    // The date range runs from one month before today to today and starts switched on, so the
    // first list covers only that month.
    addFilter(new ui::DateRangeFilter("赠送日期", "theDate", today.addMonths(-1), today))->setOn(true);
    addFilter(new ui::TextFilter("会员卡号", "CNum"));
    addFilter(new ui::TextFilter("会员姓名", "CName"));
    addFilter(new ui::TextFilter("联系方式", "CPhone"));
    addFilter(new ui::TextFilter("介绍人卡号", "JSRNum"));
    addFilter(new ui::TextFilter("介绍人姓名", "JSRName"));
    addFilter(new ui::TextFilter("介绍人联系方式", "JSRPhone"));
}

}  // namespace fv

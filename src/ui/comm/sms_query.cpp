/*
 * Defines the SMS log list in query(), which is static and can be built without a screen: its
 * source table, columns, base condition, order and count label. The constructor hands that
 * definition to QueryScreen and adds one filter per searchable column, most of them choice lists
 * read from the database.
 */
#include "ui/comm/sms_query.h"

#include "data/services.h"
#include "members/member_records.h"
#include "members/orderers_recipients.h"
#include "session/session.h"

namespace fv {

ListQuery TfrmSMS_Q::query() {
    // Only rows whose theDel is '否' are listed, highest ID first.
    return {.from = "SMSList",
            .columns = {{"theDate", "发送日期"},
                        {"theUser", "发送人"},
                        {"CType", "客户类别"},
                        {"theNum", "卡号"},
                        {"theType", "会员类别"},
                        {"theName", "姓名"},
                        {"theSex", "性别", 80},
                        {"thePho", "电话号码"},
                        {"SMSName", "短信名称", 90},
                        {"SMSValue", "短信内容", 320}},
            .where = "theDel = '否'",
            .orderBy = "ID DESC",
            .countLabel = "发送："};
}

TfrmSMS_Q::TfrmSMS_Q(Db& db, QWidget* parent)
    : QueryScreen(db, {.caption = "短信查询", .query = query(), .exportTitle = "短信表"}, parent) {
    setObjectName("TfrmSMS_Q");
    using ui::ChoiceFilter;
    using ui::TextFilter;
    // The date range covers the month up to the session's work date, or up to today when no valid
    // work date is set; a work date on the 15th gives the 15th of the previous month through that
    // day.
    const QDate work = Session().workDate().isValid() ? Session().workDate() : QDate::currentDate();
    addFilter(new ui::DateRangeFilter("发送日期", "theDate", work.addMonths(-1), work));
    addFilter(new ChoiceFilter("发  送  人", "theUser", lookup::DBComUser(db)));
    // Customer kind offers the three fixed kinds instead of a database lookup.
    addFilter(new ChoiceFilter("客户类别", "CType",
                               {members::MemberKind, members::OrdererKind, members::RecipientKind}));
    addFilter(new TextFilter("卡        号", "theNum"));
    addFilter(new ChoiceFilter("会员类别", "theType", lookup::DBComCType(db)));
    addFilter(new TextFilter("姓        名", "theName"));
    addFilter(new ChoiceFilter("性        别", "theSex", lookup::DBComBSex(db)));
    addFilter(new TextFilter("电话号码", "thePho"));
    addFilter(new ChoiceFilter("短信名称", "SMSName", lookup::DBComSMS(db)));
    addFilter(new TextFilter("短信内容", "SMSValue"));
}

}  // namespace fv

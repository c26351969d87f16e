/*
 * Builds the three member reminder lists on a shared base that adds a days spin box and a 短信
 * button to QueryScreen. Each subclass supplies its column list, a buildFilter that returns its
 * reminder condition for the chosen days prefixed with AND, and prepareRecipients, which the 短信
 * button calls through the shared SMS preparation. The birthday and anniversary lists query as
 * soon as they are built; 未消费提醒 waits for 查询. The days box is read at each query and each
 * preparation, so the value shown at that moment decides.
 */
#include "ui/members/member_reminders.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include "members/reminder_lists.h"
#include "members/sms_recipients.h"
#include "session/session.h"
#include "ui/members/member_field_rules.h"
#include "ui/members/sms_preparing.h"

namespace fv {

namespace {

const auto number = ColumnKind::Number;
const auto money = ColumnKind::Money;

// The contact columns every reminder list shows after its own ones (expressions with the
// person table's alias `p`, "" when the list reads BCustom alone).
QList<QueryColumn> contactColumns(const QString& p) {
    return {{p + "CPhone", "电话号码", 180}, {p + "CAddress", "联系地址", 200}, {p + "CUnit", "工作单位"},
            {p + "CLove", "喜好"},           {p + "theQQ", "QQ号码"},          {p + "theMSN", "MSN号码"},
            {p + "theMail", "电子邮箱"},      {p + "Remark", "备注", 200}};
}

// Wraps a condition as " AND (…)" so it can follow the screen's other conditions; the parentheses
// keep an OR inside it from binding to them, and its bound values pass through unchanged.
SqlFragment alsoMeeting(const SqlFragment& condition) { return {" AND (" + condition.sql + ")", condition.values}; }

}  // namespace

MemberReminderScreen::MemberReminderScreen(Db& db, ui::QueryScreenDef def, const Days& days, QWidget* parent)
    : QueryScreen(db, std::move(def), parent) {
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    days_ = new QSpinBox(row);
    days_->setObjectName("edDays");
    // The range starts at 1, so a list never asks for zero days; the maximum is the subclass's, 31
    // for the birthday and anniversary lists, 1000 for 未消费提醒.
    days_->setRange(1, days.maximum);
    days_->setValue(days.initial);
    layout->addWidget(days_);
    layout->addWidget(new QLabel(days.label, row));
    layout->addStretch(1);
    addSideWidget(row);
    // Created and wired here once; each click calls the subclass's prepareRecipients, and its
    // returned count goes back to the shared SMS preparation.
    connect(addButton("短信", "btnSms"), &QPushButton::clicked, this,
            [this] { ui::prepareSmsRecipients(this, this->db(), [this] { return prepareRecipients(); }); });
}

int MemberReminderScreen::days() const { return days_->value(); }

// 客户生日提醒

ListQuery TfrmC_SRTX::query() {
    QList<QueryColumn> columns{{"theType", "客户类别"}, {"CType", "会员类别"}, {"CNum", "卡号"},
                               {"CName", "姓名"},       {"CSex", "性别"},     {"CBir", "公历生日"},
                               {"NLBir", "农历生日"}};
    columns << contactColumns("") << QueryColumn{"CID", "CID", 0, true};
    // No fixed where clause, so rows of every theType can be listed; the condition from
    // buildFilter alone narrows them, and rows come ordered by theType.
    return {.from = "BCustom", .columns = columns, .orderBy = "theType", .key = "CID", .countLabel = "数量："};
}

TfrmC_SRTX::TfrmC_SRTX(Db& db, QWidget* parent)
    : MemberReminderScreen(db,
                           {.caption = "客户生日提醒",
                            .query = query(),
                            .exportTitle = "客户生日信息报表",
                            .exportLayout = spreadsheet::Layout::Plain,
                            .unexported = {"会员类别"},
                            .exportOrder = {"客户类别", "卡号", "姓名", "性别", "公历生日", "农历生日", "喜好", "电话号码",
                                            "联系地址", "工作单位", "QQ号码", "MSN号码", "电子邮箱", "备注"}},
                           {31, 7, "天内过生日的客户"}, parent) {
    setObjectName("TfrmC_SRTX");
    // Lists at once with the initial seven days.
    runQuery();
}

SqlFragment TfrmC_SRTX::buildFilter() {
    const SessionData& s = Session();
    // Both the work date and the session's LunarToday go into the condition, together with the
    // days chosen.
    return alsoMeeting(members::birthdayCondition(s.workDate(), s.LunarToday, days(), members::DayTerms::InListOrder));
}

// Recipients are read from BCustom with the listed condition, the same table the list reads.
int TfrmC_SRTX::prepareRecipients() { return members::prepareListedRecipients(db(), "BCustom", listedCondition()); }

// 客户纪念日提醒

ListQuery TfrmC_JNRTX::query() {
    QList<QueryColumn> columns{{"c.theType", "客户类别"}, {"c.CType", "会员类别"}, {"c.CNum", "卡号"},
                               {"c.CName", "姓名", 80},    {"c.CSex", "性别"},     {"j.JNBir", "纪念日"},
                               {"j.JNMemo", "纪念日说明"}};
    columns << contactColumns("c.") << QueryColumn{"j.ONum", "ONum", 0, true};
    // Column names carry the c. and j. aliases of anniversariesFrom(); the key is j.ID, so a
    // member is listed once per anniversary that the condition keeps.
    return {.from = members::anniversariesFrom(), .columns = columns, .orderBy = "c.theType", .key = "j.ID",
            .countLabel = "数量："};
}

TfrmC_JNRTX::TfrmC_JNRTX(Db& db, QWidget* parent)
    : MemberReminderScreen(db,
                           {.caption = "客户纪念日提醒",
                            .query = query(),
                            .exportTitle = "客户纪念日信息报表",
                            .exportLayout = spreadsheet::Layout::Plain,
                            .unexported = {"会员类别"}},
                           {31, 7, "天内纪念日的客户"}, parent) {
    setObjectName("TfrmC_JNRTX");
    runQuery();
}

// Only the work date and the days go in here; no lunar date is passed.
SqlFragment TfrmC_JNRTX::buildFilter() { return alsoMeeting(members::anniversaryCondition(Session().workDate(), days())); }

int TfrmC_JNRTX::prepareRecipients() {
    // Recipients are read through the same join as the list, so the c. and j. names in the listed
    // condition still resolve.
    return members::prepareListedRecipients(db(), members::anniversariesFrom(), listedCondition());
}

// 未消费提醒

ListQuery TfrmC_WXFTX::query() {
    return {.from = "BCustom",
            .columns = {{"CType", "会员类别"},
                        {"CNum", "卡号"},
                        {"CName", "姓名", 100},
                        {"CSex", "性别"},
                        {"CBir", "公历生日"},
                        {"NLBir", "农历生日"},
                        {"CPhone", "电话号码", 180},
                        {"CAddress", "联系地址", 200},
                        {"CUnit", "工作单位"},
                        {"CLove", "喜好"},
                        {"theQQ", "QQ号码", 100},
                        {"theMSN", "MSN号码", 100},
                        {"theMail", "电子邮箱", 200},
                        {"Remark", "备注"},
                        {"theZK", "折扣", 60, false, number},
                        {"theJFType", "积分比例", 80, false, number},
                        {"theDate", "录入日期"},
                        {"theCount", "消费次数", 80, false, number},
                        {"theMoney", "消费金额", 80, false, money},
                        {"theJF", "积分", 0, false, number},
                        {ui::kUseDateShown, "最后消费日期", 80},
                        {"AMoney", "账户余额", 0, false, money},
                        {"MDName", "门店名称"},
                        {"CID", "CID", 0, true}},
            .orderBy = "CID DESC",
            .key = "CID",
            .countLabel = "记录数："};
}

TfrmC_WXFTX::TfrmC_WXFTX(Db& db, QWidget* parent)
    : MemberReminderScreen(db, {.caption = "未消费提醒", .query = query(), .exportTitle = "会员信息报表"},
                           {1000, 90, "天未消费的客户"}, parent) {
    setObjectName("TfrmC_WXFTX");
}

SqlFragment TfrmC_WXFTX::buildFilter() {
    const SessionData& s = Session();
    // Besides the work date and the days, the condition takes the user's store list.
    return alsoMeeting(members::noConsumptionCondition(s.workDate(), days(), s.userStoreList()));
}

// The same recipient preparation that 会员查询's 短信 uses, on the listed condition.
int TfrmC_WXFTX::prepareRecipients() { return members::prepareMemberRecipients(db(), listedCondition()); }

}  // namespace fv

/*
 * Builds the member query screen on the generic QueryScreen: query() defines the BCustom list of
 * member-kind rows with three totals, sortChoices() the orders offered, and the constructor adds
 * the filters, the 短信 button and the pop-up actions. Each pop-up action reads the selected row's
 * CID or card number and opens a dialog on it, refreshing the list after an accepted edit or
 * points change. Mail and SMS work on the rows the last query listed, through listedStatement()
 * and listedCondition().
 */
#include "ui/members/member_query.h"

#include <QDialog>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVBoxLayout>

#include "data/services.h"
#include "members/member_records.h"
#include "members/sms_recipients.h"
#include "session/session.h"
#include "ui/comm/member_mail_dialog.h"
#include "ui/kit/reminder_recount.h"
#include "ui/members/add_points.h"
#include "ui/members/card_password_dialogs.h"
#include "ui/members/member_edit_dialog.h"
#include "ui/members/member_field_rules.h"
#include "ui/members/sms_preparing.h"
#include "ui/orders/order_query.h"

namespace fv {

// The where clause keeps the list to rows whose theType is the member kind, and CID is the key the
// selection and the dialogs go by. Each total pairs its label with a SUM expression, a number or
// money kind, and the caption of the column it belongs to.
ListQuery TfrmCustom_Q::query() {
    const auto number = ColumnKind::Number;
    const auto money = ColumnKind::Money;
    return {
        .from = "BCustom",
        .columns = {{"CType", "会员类别"},
                    {"CNum", "卡号"},
                    {"CName", "姓名"},
                    {"CSex", "性别"},
                    {"CBir", "公历生日"},
                    {"NLBir", "农历生日"},
                    {"CPhone", "电话号码"},
                    {"CAddress", "联系地址"},
                    {"CUnit", "工作单位"},
                    {"CLove", "喜好"},
                    {"theQQ", "QQ号码"},
                    {"theMSN", "MSN号码"},
                    {"theMail", "电子邮箱"},
                    {"Remark", "备注"},
                    {"theZK", "折扣", 0, false, number},
                    {"theJFType", "积分比例", 0, false, number},
                    {"theDate", "录入日期"},
                    {"theCount", "消费次数", 0, false, number},
                    {"theMoney", "消费金额", 0, false, money},
                    {"theJF", "积分", 0, false, number},
                    {ui::kUseDateShown, "最后消费日期"},
                    {"AMoney", "账户余额", 0, false, money},
                    {"MDName", "门店名称"},
                    {"theLD", "来电次数", 0, false, number},
                    {"CID", "CID", 0, true}},
        .where = "theType = '" + members::MemberKind + "'",
        .orderBy = "CID DESC",
        .key = "CID",
        .countLabel = "记录数：",
        .totals = {{"消费次数合计：", "SUM(theCount)", number, "消费次数"},
                   {"消费金额合计：", "SUM(theMoney)", money, "消费金额"},
                   {"账户余额合计：", "SUM(AMoney)", money, "账户余额"}},
    };
}

// Each choice pairs the caption offered with the ORDER BY text it puts in the query.
QList<ui::SortChoice> TfrmCustom_Q::sortChoices() {
    // Dates and amounts the largest first, names and numbers in their own order; the key keeps
    // equal values newest first.
    return {{"会员类别", "CType, CID DESC"},      {"卡号", "CNum, CID DESC"},
            {"姓名", "CName, CID DESC"},          {"性别", "CSex, CID DESC"},
            {"生日", "CBir, CID DESC"},           {"电话号码", "CPhone, CID DESC"},
            {"录入日期", "theDate DESC, CID DESC"}, {"消费次数", "theCount DESC, CID DESC"},
            {"消费金额", "theMoney DESC, CID DESC"}, {"积分", "theJF DESC, CID DESC"},
            {"消费日期", "UseDate DESC, CID DESC"}, {"账户余额", "AMoney, CID DESC"}};
}

TfrmCustom_Q::TfrmCustom_Q(Db& db, QWidget* parent)
    : QueryScreen(db,
                  {.caption = "会员查询",
                   .query = query(),
                   .exportTitle = "会员信息报表",
                   .scope = ui::userStoresScope("MDName"),
                   .sortChoices = sortChoices()},
                  parent) {
    using ui::TextFilter;
    const SessionData& s = Session();
    // Without a valid work date in the session, today anchors the default range, which runs from
    // the same day one month earlier through that day.
    const QDate work = s.workDate().isValid() ? s.workDate() : QDate::currentDate();
    // Unticked, so that a plain 查询 lists every member; the dates are there to tick.
    addFilter(new ui::DateRangeFilter("录入日期", "theDate", work.addMonths(-1), work));
    addFilter(new TextFilter("卡        号", "CNum"));
    // Names match text contained anywhere in CName, and the filter also consults thePY.
    addFilter(new TextFilter("姓        名", "CName", TextFilter::Match::Contains, true, "thePY"));
    addFilter(new ui::ChoiceFilter("性        别", "CSex", lookup::DBComBSex(db)));
    addFilter(new TextFilter("公历生日", "CBir"));
    addFilter(new TextFilter("农历生日", "NLBir"));
    addFilter(new TextFilter("电话号码", "CPhone", TextFilter::Match::Phone));
    addFilter(new TextFilter("联系地址", "CAddress"));
    addFilter(new TextFilter("工作单位", "CUnit"));
    addFilter(new TextFilter("喜        好", "CLove"));
    addFilter(new TextFilter("备        注", "Remark"));
    addFilter(new ui::ChoiceFilter("会员类别", "CType", lookup::DBComCType(db)));
    addFilter(new TextFilter("Q Q 号码", "theQQ"));
    addFilter(new TextFilter("MSN号码", "theMSN"));
    addFilter(new TextFilter("电子邮箱", "theMail"));
    // The store choices come from the user's store list, matching the screen's scope on MDName.
    addFilter(new ui::ChoiceFilter("门店名称", "MDName", lookup::DBComBStoreCKMD(db, s.userStoreList())));
    addFilter(new ui::FlagFilter("已注销", "theDel", "是", "否"));
    addSortRow();

    auto* sms = addButton("短信", "btnSms");
    // 短信 stays disabled until the first query, since it works on the listed members; once enabled
    // by queried it is never disabled again.
    sms->setEnabled(false);
    connect(sms, &QPushButton::clicked, this, &TfrmCustom_Q::prepareSms);
    connect(this, &QueryScreen::queried, sms, [sms] { sms->setEnabled(true); });

    // Viewing orders and mailing need no right; editing, the password and adding points need
    // Modify.
    addPopupAction("查看 订单 &V", "actOrders", ui::Right::None, [this] { showOrders(); });
    addPopupAction("修改 &X", "actEdit", ui::Right::Modify, [this] { editMember(); });
    addPopupAction("修改密码 &P", "actPassword", ui::Right::Modify, [this] { changePassword(); });
    addPopupAction("增加积分 &Z", "actAddPoints", ui::Right::Modify, [this] { addPoints(); });
    addPopupAction("发送邮件 &M", "actMail", ui::Right::None, [this] { sendMail(); });
}

TfrmCustom_Q::~TfrmCustom_Q() { ui::recountReminders(); }

void TfrmCustom_Q::showOrders() {
    // A row without a card number opens no order list, since the order query is given the card.
    const QString card = selectedValue("卡号").toString();
    if (card.isEmpty()) return;
    QDialog dialog(this);
    dialog.setObjectName("memberOrders");
    dialog.setWindowTitle("订单查询");
    (new QVBoxLayout(&dialog))->addWidget(new TfrmDD_Q(db(), card, &dialog));
    dialog.resize(1000, 600);
    dialog.exec();
}

void TfrmCustom_Q::editMember() {
    TfrmC_M dialog(db(), selectedValue("CID").toLongLong(), this);
    // Only an accepted edit can have changed listed values, so only then is the list queried
    // again.
    if (dialog.exec() == QDialog::Accepted) refresh();
}

void TfrmCustom_Q::changePassword() {
    TfrmC_Pass dialog(db(), selectedValue("CID").toLongLong(), this);
    // No refresh afterwards: no listed column shows the password.
    dialog.exec();
}

void TfrmCustom_Q::addPoints() {
    TfrmC_ZJJF dialog(db(), selectedValue("CID").toLongLong(), this);
    // Accepted points change the listed 积分, so the list refreshes.
    if (dialog.exec() == QDialog::Accepted) refresh();
}

void TfrmCustom_Q::sendMail() {
    // The listed members in list order, with the name and address of each.
    QList<comm::MailRecipient> members;
    // A failing query is handled by runGuarded and no mail dialog opens.
    if (!ui::runGuarded(this, [&] {
            const SqlFragment listed = listedStatement();
            QSqlQuery q = db().exec(listed.sql, listed.values);
            // Columns are found by the captions query() gives them; a caption changed there leaves
            // the index at -1 and every value empty.
            const int name = q.record().indexOf("姓名"), mail = q.record().indexOf("电子邮箱");
            while (q.next()) members.append({q.value(name).toString(), q.value(mail).toString()});
        }))
        return;
    TfrmCustom_Mail dialog(db(), members, this);
    dialog.exec();
}

void TfrmCustom_Q::prepareSms() {
    // The recipient builder runs inside the shared SMS preparation, with the condition of the rows
    // currently listed.
    ui::prepareSmsRecipients(this, db(), [this] { return members::prepareMemberRecipients(db(), listedCondition()); });
}

}  // namespace fv

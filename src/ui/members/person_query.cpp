/*
 * Builds the person list of one kind over BCustom and wires its filters, its 短信 button and its
 * pop-up actions. TfrmDhr_Q and TfrmShr_Q only pass their kind and set an object name. The
 * constructor gives QueryScreen a scope of " AND theType = ?" bound to the kind, so every listing
 * and export stays within that kind. Each pop-up action and the SMS step start from the selected
 * row's CID or the listed condition. Accepted edit and birthday dialogs refresh the list, and
 * destroying the screen recounts the reminders.
 */
#include "ui/members/person_query.h"

#include <QAction>
#include <QPushButton>
#include <QTableView>

#include "data/services.h"
#include "members/orderers_recipients.h"
#include "members/sms_recipients.h"
#include "session/session.h"
#include "ui/kit/reminder_recount.h"
#include "ui/members/anniversaries_dialog.h"
#include "ui/members/birthday_dialog.h"
#include "ui/members/member_field_rules.h"
#include "ui/members/person_edit_dialog.h"
#include "ui/members/sms_preparing.h"

namespace fv {

// theDate, thePY and CID have width 0 and the true flag but remain part of the query. The filters
// use theDate and thePY, and currentPerson reads CID from the selection. The two totals sum
// theCount and theMoney into the columns whose captions they name.
ListQuery PersonQuery::query() {
    const auto number = ColumnKind::Number;
    const auto money = ColumnKind::Money;
    const int narrow = 60;
    return {
        .from = "BCustom",
        .columns = {{"CName", "姓名"},
                    {"CSex", "性别"},
                    {"CBir", "公历生日"},
                    {"NLBir", "农历生日"},
                    {"CPhone", "电话号码", 140},
                    {"CArea", "区域"},
                    {"CAddress", "联系地址"},
                    {"theDate", "theDate", 0, true},
                    {"thePY", "thePY", 0, true},
                    {"CID", "CID", 0, true},
                    {ui::kUseDateShown, "最近消费日期"},
                    {"theCount", "消费次数", narrow, false, number},
                    {"theMoney", "消费金额", narrow, false, money},
                    {"theLD", "来电次数", narrow, false, number}},
        .orderBy = "CName, CID",
        .key = "CID",
        .countLabel = "记录数：",
        .totals = {{"消费次数合计：", "SUM(theCount)", number, "消费次数"},
                   {"消费金额合计：", "SUM(theMoney)", money, "消费金额"}},
    };
}

// The two birthday columns are listed but left out of the export.
PersonQuery::PersonQuery(Db& db, const QString& kind, QWidget* parent)
    : QueryScreen(db,
                  {.caption = kind + "查询",
                   .query = query(),
                   .exportTitle = kind + "信息报表",
                   .scope = {" AND theType = ?", {kind}},
                   .unexported = {"公历生日", "农历生日"}},
                  parent),
      kind_(kind) {
    using ui::TextFilter;
    const SessionData& s = Session();
    // Without a valid session work date the filter starts from today. The entry-date range runs
    // from one month back to that day, and QDate::addMonths clamps a day such as the 31st to the
    // last day of a shorter month.
    const QDate work = s.workDate().isValid() ? s.workDate() : QDate::currentDate();
    addFilter(new ui::DateRangeFilter("录入日期", "theDate", work.addMonths(-1), work));
    // Contains-match on CName, with the extra flag and thePY handed to the filter as a second
    // column.
    addFilter(new TextFilter("姓        名", "CName", TextFilter::Match::Contains, true, "thePY"));
    addFilter(new ui::ChoiceFilter("性        别", "CSex", lookup::DBComBSex(db)));
    addFilter(new TextFilter("电话号码", "CPhone", TextFilter::Match::Phone));
    addFilter(new ui::ChoiceFilter("区        域", "CArea", lookup::DBComtheArea(db)));
    addFilter(new TextFilter("联系地址", "CAddress"));

    auto* sms = addButton("短信", "btnSms");
    // Disabled until the screen emits queried for the first time, and nothing here disables it
    // again.
    sms->setEnabled(false);
    connect(sms, &QPushButton::clicked, this, &PersonQuery::prepareSms);
    connect(this, &QueryScreen::queried, sms, [sms] { sms->setEnabled(true); });

    addPopupAction("生日管理 &B", "actBirthdays", ui::Right::None, [this] { editBirthdays(); });
    QAction* anniversaries =
        addPopupAction("纪念日管理 &J", "actAnniversaries", ui::Right::None, [this] { editAnniversaries(); });
    addPopupAction("修改 &M", "actEdit", ui::Right::None, [this] { editPerson(); });
    // A double-click on the grid triggers the anniversaries action, so it follows the same path as
    // the pop-up item.
    connect(grid(), &QTableView::doubleClicked, anniversaries, &QAction::trigger);
}

// The reminders count birthdays, so they are recounted whenever a person screen closes, edited or
// not.
PersonQuery::~PersonQuery() { ui::recountReminders(); }

// QVariant::toLongLong gives 0 for a value that does not convert, and each edit slot treats 0 as
// nothing to do.
qint64 PersonQuery::currentPerson() const { return selectedValue("CID").toLongLong(); }

void PersonQuery::editPerson() {
    if (const qint64 cid = currentPerson()) {
        // The dialog caption is the kind plus 修改, and the list refreshes only when the dialog is
        // accepted.
        TfrmC_M1 dialog(db(), cid, kind_ + "修改", this);
        if (dialog.exec() == QDialog::Accepted) refresh();
    }
}

void PersonQuery::editBirthdays() {
    if (const qint64 cid = currentPerson()) {
        TfrmC_SR dialog(db(), cid, this);
        if (dialog.exec() == QDialog::Accepted) refresh();
    }
}

void PersonQuery::editAnniversaries() {
    // The result is ignored and the list is not refreshed afterwards.
    if (const qint64 cid = currentPerson()) TfrmC_JN(db(), cid, this).exec();
}

void PersonQuery::prepareSms() {
    // The lambda writes recipients for the rows matching the current listed condition.
    // prepareSmsRecipients runs it guarded, so a database error stops before the sending screen
    // opens.
    ui::prepareSmsRecipients(this, db(),
                             [this] { return members::preparePersonRecipients(db(), kind_, listedCondition()); });
}

TfrmDhr_Q::TfrmDhr_Q(Db& db, QWidget* parent) : PersonQuery(db, members::OrdererKind, parent) {
    setObjectName("TfrmDhr_Q");
}

TfrmShr_Q::TfrmShr_Q(Db& db, QWidget* parent) : PersonQuery(db, members::RecipientKind, parent) {
    setObjectName("TfrmShr_Q");
}

}  // namespace fv

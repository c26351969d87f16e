/*
 * Builds the shared batch-settings screen from a declaration: the list query puts the declared
 * column first, the constructor adds five filters, a value box and a "设置" button, and the two
 * subclasses differ only in the declaration they pass. buildFilter turns the switched-on filters
 * into a BatchCriteria kept in criteria_ and asks the members service for the SQL condition.
 * setValue reuses that kept criteria for the update, so the update acts on what the last query
 * used, not on what the filters show now. The button stays off until the queried signal fires, and
 * it goes off again after each update.
 */
#include "ui/members/batch_settings_screen.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "session/session.h"
#include "ui/kit/form_helpers.h"
#include "ui/kit/message.h"

namespace fv {

namespace {

BatchScreenDecl discountDecl() {
    return {members::BatchField::Discount, "会员折扣批量设置", "theZK", "折扣", "批量折扣", Session().theZK,
            ui::NumberKind::Discount, "100 表示不折扣，90 表示 9 折", "确认批量设置会员折扣吗？"};
}

BatchScreenDecl pointsRatioDecl() {
    // The ratio is yuan per point and may be fractional.
    return {members::BatchField::PointsRatio, "会员积分批量设置", "theJFType", "积分比例", "批量积分",
            Session().theJF, ui::NumberKind::PointsRatio, "可录入小数：0.9 表示消费 0.9 元积 1 分",
            "确认批量设置会员积分吗？"};
}

}  // namespace

// Only the first column depends on the declaration. The rows are limited to members::LiveMembers,
// ordered by card number and keyed by CID, and the two totals sum theCount and theMoney.
ListQuery BatchSettingsScreen::query(const BatchScreenDecl& decl) {
    const auto number = ColumnKind::Number;
    const auto money = ColumnKind::Money;
    return {
        .from = "BCustom",
        .columns = {{decl.column, decl.columnAlias, 0, false, number},
                    {"CNum", "卡号"},
                    {"CName", "姓名"},
                    {"CSex", "性别"},
                    {"CBir", "生日"},
                    {"CPhone", "电话号码"},
                    {"CAddress", "联系地址"},
                    {"CUnit", "工作单位"},
                    {"CLove", "喜好"},
                    {"Remark", "备注"},
                    {"theDate", "入会日期"},
                    {"theCount", "消费次数", 0, false, number},
                    {"theMoney", "消费金额", 0, false, money}},
        .where = members::LiveMembers,
        .orderBy = "CNum",
        .key = "CID",
        .countLabel = "记录数：",
        .totals = {{"消费次数合计：", "SUM(theCount)", number, "消费次数"},
                   {"消费金额合计：", "SUM(theMoney)", money, "消费金额"}},
    };
}

BatchSettingsScreen::BatchSettingsScreen(Db& db, BatchScreenDecl decl, QWidget* parent)
    : QueryScreen(db, {.caption = decl.caption, .query = query(decl)}, parent), decl_(std::move(decl)) {
    // The filters start at one month back up to today, 1 to 99 purchases and 100 to 999 yuan. The
    // name filter is also given the thePY column.
    const QDate today = QDate::currentDate();
    joined_ = addFilter(new ui::DateRangeFilter("入会日期", "theDate", today.addMonths(-1), today));
    count_ = addFilter(new ui::NumberRangeFilter("消费次数", "theCount", ColumnKind::Number, "1", "99"));
    money_ = addFilter(new ui::NumberRangeFilter("消费金额", "theMoney", ColumnKind::Money, "100", "999"));
    card_ = addFilter(new ui::TextFilter("卡        号", "CNum"));
    name_ = addFilter(new ui::TextFilter("姓        名", "CName", ui::TextFilter::Match::Contains, true, "thePY"));

    auto* group = new QGroupBox(decl_.group);
    auto* box = new QVBoxLayout(group);
    auto* line = new QHBoxLayout;
    // The box starts with the session value carried in the declaration, theZK for the discount
    // screen and theJF for the points screen.
    value_ = ui::numberEdit(group, "edValue", {decl_.valueKind});
    value_->setText(decl_.valueDefault);
    line->addWidget(new QLabel(decl_.group + "："));
    line->addWidget(value_);
    box->addLayout(line);
    box->addWidget(new QLabel(decl_.valueHint));
    addSideWidget(group);

    set_ = addButton("设置", "btnSet");
    // The button is disabled at first because setValue needs criteria_, which only buildFilter
    // fills; the queried connection below enables it.
    set_->setEnabled(false);
    connect(set_, &QPushButton::clicked, this, &BatchSettingsScreen::setValue);
    connect(this, &QueryScreen::queried, set_, [this] { set_->setEnabled(true); });
}

SqlFragment BatchSettingsScreen::buildFilter() {
    // The rows are the inputs; the service turns the criteria into the one condition that the
    // list, its totals and the update share.
    auto range = [](const ui::NumberRangeFilter* r) {
        // Both ends are parsed with toLongLong, so a box that is empty or not a whole number gives
        // 0. A money range of "100" to "999" becomes Money::yuan(100) to Money::yuan(999).
        return std::pair(r->from()->text().toLongLong(), r->to()->text().toLongLong());
    };
    // A fresh BatchCriteria is built on each call, so a filter switched off since the last query
    // drops out of the kept criteria instead of lingering.
    members::BatchCriteria c;
    if (joined_->isOn())
        c.joined = {joined_->from()->date().toString("yyyy-MM-dd"), joined_->to()->date().toString("yyyy-MM-dd")};
    if (count_->isOn()) {
        const auto [from, to] = range(count_);
        // The count range is narrowed from 64-bit to int.
        c.count = {int(from), int(to)};
    }
    if (money_->isOn()) {
        const auto [from, to] = range(money_);
        c.money = {Money::yuan(from), Money::yuan(to)};
    }
    if (card_->isOn()) c.card = card_->edit()->text();
    if (name_->isOn()) c.name = name_->edit()->text();
    criteria_ = c;
    return members::batchCondition(criteria_);
}

void BatchSettingsScreen::setValue() {
    // The members service checks the value for the declared field before anything is asked. On a
    // problem the box gets the focus, and nothing is confirmed or written.
    if (const Problem p = members::checkBatchValue(decl_.field, value_->text())) {
        ui::message(this, p.message, "", ui::Icon::Warning);
        value_->setFocus();
        return;
    }
    if (!ui::ask(this, decl_.confirmation, "批量设置")) return;
    // If runGuarded reports failure, the method returns before refreshing, so the button stays
    // enabled and the same criteria can be tried again.
    if (!ui::runGuarded(this, [&] { members::batchSet(db(), decl_.field, value_->text(), criteria_); })) return;
    refresh();
    set_->setEnabled(false);  // until the next "查询"
}

// The two screens differ only in the declaration they pass.
TfrmCustom_ZK::TfrmCustom_ZK(Db& db, QWidget* parent) : BatchSettingsScreen(db, discountDecl(), parent) {}
TfrmCustom_JF::TfrmCustom_JF(Db& db, QWidget* parent) : BatchSettingsScreen(db, pointsRatioDecl(), parent) {}

}  // namespace fv

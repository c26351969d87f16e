/*
 * A dialog that shows one member read-only, then either shows that member's live introducer record
 * locked or lets the user find an introducer and enter a reward for them. The constructor builds
 * three groups and fills them with showMember and then showRecord. showRecord sets recordId_ and
 * decides which groups and buttons are usable. A lookup trigger in the card box reaches
 * findIntroducer through eventFilter, and showIntroducer stores the chosen introducer in
 * introducerId_. save sends introducerId_ with the reward texts, and withdraw acts on recordId_.
 * Either one closes the dialog with accept() when it succeeds.
 */
#include "ui/members/introducer_dialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/services.h"
#include "members/introducers.h"
#include "session/session.h"
#include "ui/kit/form_helpers.h"
#include "ui/kit/message.h"

namespace fv {

namespace {

// Makes a read-only box with an object name, for the values the dialog shows but never takes as
// input.
QLineEdit* shownField(QWidget* parent, const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    return edit;
}

}  // namespace

TfrmCustom_JSR::TfrmCustom_JSR(Db& db, qint64 cid, QWidget* parent) : QDialog(parent), db_(db), cid_(cid) {
    setObjectName("TfrmCustom_JSR");
    setWindowTitle("介绍人管理");

    auto* member = new QGroupBox("会员信息", this);
    auto* memberForm = new QFormLayout(member);
    card_ = shownField(member, "edCNum");
    name_ = shownField(member, "edCName");
    sex_ = shownField(member, "edCSex");
    birthday_ = shownField(member, "edCBir");
    phone_ = shownField(member, "edCPhone");
    address_ = shownField(member, "edCAddress");
    memberForm->addRow("卡        号：", card_);
    memberForm->addRow("姓        名：", name_);
    memberForm->addRow("性        别：", sex_);
    memberForm->addRow("生        日：", birthday_);
    memberForm->addRow("电话号码：", phone_);
    memberForm->addRow("联系地址：", address_);

    introducerGroup_ = new QGroupBox("介绍人信息", this);
    auto* introducerForm = new QFormLayout(introducerGroup_);
    introducerCard_ = ui::limitedEdit(introducerGroup_, "edJSRNum", 12);
    introducerCard_->setPlaceholderText("录入介绍人会员卡号，按回车...");
    // The dialog filters this box's events, so a lookup trigger here runs findIntroducer and
    // eventFilter consumes the event.
    introducerCard_->installEventFilter(this);
    introducerName_ = shownField(introducerGroup_, "edJSRName");
    introducerSex_ = shownField(introducerGroup_, "edJSRSex");
    introducerPhone_ = shownField(introducerGroup_, "edJSRPhone");
    introducerForm->addRow("卡        号：", introducerCard_);
    introducerForm->addRow("会员姓名：", introducerName_);
    introducerForm->addRow("会员性别：", introducerSex_);
    introducerForm->addRow("会员电话：", introducerPhone_);

    QStringList staff;
    // If the guarded lambda does not complete, staff stays empty and both staff lists offer no
    // names.
    ui::runGuarded(this, [&] { staff = lookup::DBComArtificer(db_, Session().StoreName); });
    rewardGroup_ = new QGroupBox("给介绍人赠送信息", this);
    auto* rewardForm = new QFormLayout(rewardGroup_);
    money_ = ui::limitedEdit(rewardGroup_, "edTheMoney", 5, ui::kDecimalPattern);
    // Both reward numbers start at "0", so a save without typing sends zero rather than empty
    // text.
    money_->setText("0");
    points_ = ui::limitedEdit(rewardGroup_, "edTheJF", 5, ui::kDecimalPattern);
    points_->setText("0");
    remark_ = ui::limitedEdit(rewardGroup_, "edRemark", 50);
    handler_ = ui::choiceBox(rewardGroup_, "edUName", staff, {});
    approver_ = ui::choiceBox(rewardGroup_, "edSHName", staff, {});
    rewardForm->addRow("赠送金额：", money_);
    rewardForm->addRow("赠送积分：", points_);
    rewardForm->addRow("备        注：", remark_);
    rewardForm->addRow("经  手  人：", handler_);
    rewardForm->addRow("审  核  人：", approver_);

    save_ = ui::namedButton(this, "保存", "btnSave");
    delete_ = ui::namedButton(this, "删除", "btnDelete");
    QPushButton* exit = ui::namedButton(this, "退出", "exitButton");
    connect(save_, &QPushButton::clicked, this, &TfrmCustom_JSR::save);
    connect(delete_, &QPushButton::clicked, this, &TfrmCustom_JSR::withdraw);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {save_, delete_, exit}) buttons->addWidget(b);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(member);
    layout->addWidget(introducerGroup_);
    layout->addWidget(rewardGroup_);
    layout->addLayout(buttons);

    // showMember runs before showRecord, and both run after every widget exists, because
    // showRecord enables, disables and focuses those widgets.
    showMember();
    showRecord();
}

// A failed read or a missing CID leaves r empty, and r.value(i) then gives an empty string, so all
// six boxes are cleared.
void TfrmCustom_JSR::showMember() {
    QVariantList r;
    ui::runGuarded(this, [&] {
        r = db_.firstRow("SELECT CNum, CName, CSex, CBir, CPhone, CAddress FROM BCustom WHERE CID = ?", {cid_});
    });
    // The order of this array must match the SELECT column order, since index i ties a column to a
    // box.
    QLineEdit* fields[] = {card_, name_, sex_, birthday_, phone_, address_};
    for (int i = 0; i < 6; ++i) fields[i]->setText(r.value(i).toString());
}

// The member's live record locked on the screen, or empty fields to record one.
void TfrmCustom_JSR::showRecord() {
    std::optional<members::IntroducerRecord> record;
    ui::runGuarded(this, [&] { record = members::liveIntroducerRecord(db_, cid_); });
    // recordId_ is 0 exactly when the member has no live record, and withdraw does nothing in that
    // case.
    recordId_ = record ? record->id : 0;
    if (record) {
        const members::IntroducerPerson& p = record->introducer;
        showIntroducer(p.cid, {p.card, p.name, p.sex, p.phone});
        money_->setText(record->money.toString());
        points_->setText(record->points.toString());
        remark_->setText(record->remark);
        ui::showChoice(handler_, record->handler);
        ui::showChoice(approver_, record->approver);
    }
    // With a record, the introducer and reward groups and 保存 are disabled and only 删除 works;
    // without one, the reverse holds and the card box takes focus.
    introducerGroup_->setEnabled(!record);
    rewardGroup_->setEnabled(!record);
    save_->setEnabled(!record);
    delete_->setEnabled(bool(record));
    (record ? static_cast<QWidget*>(delete_) : introducerCard_)->setFocus();
}

// Fills the four introducer boxes from fields in card, name, sex, phone order. When cid is 0, the
// card box keeps what the user typed so it can be corrected, and the other three are cleared by an
// empty fields list: showIntroducer(0, {}) blanks name, sex and phone only.
void TfrmCustom_JSR::showIntroducer(qint64 cid, const QStringList& fields) {
    introducerId_ = cid;
    QLineEdit* boxes[] = {introducerCard_, introducerName_, introducerSex_, introducerPhone_};
    for (int i = 0; i < 4; ++i)
        if (cid != 0 || i > 0) boxes[i]->setText(fields.value(i));
}

bool TfrmCustom_JSR::eventFilter(QObject* watched, QEvent* event) {
    // Only a lookup trigger in the introducer card box is handled here; every other event goes to
    // the base filter.
    if (watched != introducerCard_ || !ui::isLookupTrigger(event)) return QDialog::eventFilter(watched, event);
    findIntroducer();
    return true;
}

void TfrmCustom_JSR::findIntroducer() {
    std::optional<members::IntroducerPerson> found;
    // When the guarded lookup fails, the boxes and introducerId_ keep their earlier values.
    if (!ui::runGuarded(this, [&] { found = members::findIntroducer(db_, introducerCard_->text()); })) return;
    if (!found) {
        // Resetting introducerId_ to 0 keeps a later save from using an introducer found before
        // this failed lookup.
        showIntroducer(0, {});
        ui::message(this, members::IntroducerNotFound, "", ui::Icon::Warning);
        introducerCard_->setFocus();
        return;
    }
    showIntroducer(found->cid, {found->card, found->name, found->sex, found->phone});
    // Selecting the text lets the first keystroke replace the preset "0".
    money_->setFocus();
    money_->selectAll();
}

void TfrmCustom_JSR::save() {
    // The amounts go out as typed text; checking them is left to recordIntroducer, which reports
    // any refusal in saved.problem.
    const members::RewardEntry entry{cid_,
                                     introducerId_,
                                     money_->text(),
                                     points_->text(),
                                     handler_->currentText(),
                                     approver_->currentText(),
                                     remark_->text()};
    members::RewardSaved saved;
    if (!ui::runGuarded(this, [&] { saved = members::recordIntroducer(db_, entry, currentActor()); })) return;
    if (saved.problem) {
        ui::message(this, saved.problem.message, "", ui::Icon::Warning);
        // Maps the field name of a refusal to the widget that gets focus; a field not in this
        // table moves no focus.
        const std::pair<const char*, QWidget*> focus[] = {{"JSRID", introducerCard_}, {"theMoney", money_},
                                                          {"theJF", points_},        {"UName", handler_},
                                                          {"SHName", approver_}};
        for (const auto& [field, widget] : focus)
            if (saved.problem.field == field) widget->setFocus();
        // Another workstation recorded the member's introducer meanwhile: show that one.
        if (saved.problem.message == members::AlreadyIntroduced) showRecord();
        // A refusal keeps the dialog open so the user can correct the input or see the record
        // shown instead.
        return;
    }
    ui::message(this, "介绍人赠送信息保存成功！");
    accept();
}

void TfrmCustom_JSR::withdraw() {
    if (recordId_ == 0) return;
    // The user confirms twice at most: once here, and again below only when withdrawQuestion
    // returns a non-empty question.
    if (!ui::ask(this, "确认要删除吗？该删除将不可恢复！", "删除")) return;
    QString question;
    if (!ui::runGuarded(this, [&] { question = members::withdrawQuestion(db_, recordId_); })) return;
    if (!question.isEmpty() && !ui::ask(this, question, "删除")) return;
    Problem problem;
    // The record is withdrawn only after both confirmations, and only while recordId_ still names
    // it.
    if (!ui::runGuarded(this, [&] { problem = members::withdrawIntroducer(db_, recordId_, currentActor()); })) return;
    if (problem) {
        ui::message(this, problem.message, "", ui::Icon::Warning);
        // After a refusal, showRecord reads the live record again so the groups and buttons match
        // what is stored.
        showRecord();
        return;
    }
    ui::message(this, "介绍人赠送信息删除成功！");
    accept();
}

}  // namespace fv

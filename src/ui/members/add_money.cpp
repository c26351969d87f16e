/*
 * Dialog for a member top-up. A MemberGroup finds the member, and the form collects the date,
 * amount, bonus, payment method, handler and remark. save() checks the entry with
 * members::checkTopUp, asks the question from members::topUpQuestion, saves through
 * members::topUp, then previews the document and may print a receipt. Each database step runs
 * under ui::runGuarded, and a failed step ends save() with the dialog still open.
 */
#include "ui/members/add_money.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

#include "data/services.h"
#include "members/stored_value.h"
#include "session/session.h"
#include "settings/print_switches.h"
#include "ui/kit/form_helpers.h"
#include "ui/kit/message.h"
#include "ui/kit/number_field.h"
#include "ui/kit/print_after_save.h"
#include "ui/kit/receipt_printing.h"
#include "ui/members/member_group.h"

namespace fv {

qint64 TfrmAddMoney::memberId() const { return member_->memberId(); }

TfrmAddMoney::TfrmAddMoney(Db& db, QWidget* parent) : QDialog(parent), db_(db) {
    setObjectName("TfrmAddMoney");
    setWindowTitle("会员储值录入");
    const SessionData& s = Session();

    member_ = new MemberGroup(db_, this);
    // Once a member is taken, focus moves to the amount, the next thing to type.
    connect(member_, &MemberGroup::memberTaken, this, [this] { amount_->setFocus(); });

    QStringList methods, staff;
    // If this read fails, the lists stay empty and the two choice boxes start with no entries.
    ui::runGuarded(this, [&] {
        methods = lookup::DBComAType(db_);
        staff = lookup::DBComArtificer(db_, s.StoreName);
    });
    auto* topUp = new QGroupBox("储值内容", this);
    auto* topUpForm = new QFormLayout(topUp);
    // The session's work date is the default; an invalid work date falls back to today.
    date_ = new QDateEdit(s.workDate().isValid() ? s.workDate() : QDate::currentDate(), topUp);
    date_->setObjectName("edMyDate");
    date_->setDisplayFormat("yyyy-MM-dd");
    date_->setCalendarPopup(true);
    amount_ = ui::amountEdit(topUp, "edAMoney", members::TopUpFormat);
    bonus_ = ui::amountEdit(topUp, "edZMoney", members::TopUpFormat);
    // The bonus starts at 0, so a top-up without a bonus needs no typing there.
    bonus_->setText("0");
    method_ = ui::choiceBox(topUp, "edZType", methods, s.theSK);
    handler_ = ui::choiceBox(topUp, "edUName", staff, s.theJSR);
    remark_ = ui::limitedEdit(topUp, "edRemark", 15);
    topUpForm->addRow("储值日期：", date_);
    topUpForm->addRow("储值金额：", amount_);
    topUpForm->addRow("赠送金额：", bonus_);
    topUpForm->addRow("收款方式：", method_);
    topUpForm->addRow("经  手  人：", handler_);
    topUpForm->addRow("备        注：", remark_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(member_);
    layout->addWidget(topUp);
    layout->addLayout(ui::dialogButtons(this, "保存", "btnSave", [this] { save(); }));
    member_->cardBox()->setFocus();
}

void TfrmAddMoney::save() {
    const members::TopUpEntry entry{member_->memberId(),
                                    date_->date().toString("yyyy-MM-dd"),
                                    amount_->text(),
                                    bonus_->text(),
                                    method_->currentText(),
                                    handler_->currentText(),
                                    remark_->text()};
    const members::TopUpCheck check = members::checkTopUp(entry);
    if (check.problem) {
        ui::message(this, check.problem.message, "", ui::Icon::Warning);
        // Maps the field name checkTopUp reports to the widget that holds it, so the cursor lands
        // on the bad entry; a field not listed here leaves focus where it is.
        const std::pair<const char*, QWidget*> focus[] = {
            {"CID", member_->cardBox()}, {"ZType", method_}, {"AMoney", amount_}, {"ZMoney", bonus_}, {"UName", handler_}};
        for (const auto& [field, widget] : focus)
            if (check.problem.field == field) widget->setFocus();
        return;
    }
    QString question;
    // The question is asked about the total credited: for example, an amount of 100 and a bonus of
    // 20 are checked as 120. An empty question means no confirmation is needed.
    if (!ui::runGuarded(this, [&] { question = members::topUpQuestion(db_, member_->memberId(), check.amount + check.bonus); }))
        return;
    if (!question.isEmpty() && !ui::ask(this, question, "保存")) return;
    members::TopUpSaved saved;
    if (!ui::runGuarded(this, [&] { saved = members::topUp(db_, entry, currentActor()); })) return;
    // topUp can report a problem without throwing; then nothing is previewed or printed and the
    // dialog stays open.
    if (saved.problem) {
        ui::message(this, saved.problem.message, "", ui::Icon::Warning);
        return;
    }
    ui::message(this, "储值 " + saved.number + " 保存成功！");
    // The stored-value document in the preview, then the receipt straight to its printer. The
    // top-up is saved whatever the printer does.
    ui::previewAfterSave(this, db_, "C_CZ", {{"stored-value", saved.number}}, "储值 " + saved.number);
    // Only a DbError from reading the print switch or printing is caught here, and the dialog
    // still closes because the top-up is already saved.
    try {
        if (settings::myPrintB(db_, "D_XP"))
            ui::printReceipt(db_, print::ReceiptKind::TopUp, saved.number, this, "储值 " + saved.number);
    } catch (const DbError& e) {
        ui::message(this, "储值 " + saved.number + " 已保存，但打印设置无法读取，没有打印：\n" + e.message(), {},
                    ui::Icon::Warning);
    }
    accept();
}

}  // namespace fv

/*
 * Two dialogs share masked edits limited to CardPasswordLength, and they share checkTyped.
 * checkTyped asks members::checkCardPassword, turns a Wait verdict into the wait message and shows
 * the caller's wrong-password text for any other verdict that is not Right. TfrmCheckPass sets
 * passed_ only on a right password; otherwise it clears the box for another try. TfrmC_Pass checks
 * its boxes in a fixed order, then calls setCardPassword or, only when the old box is empty and
 * RightD allows it, setCardPasswordWithoutOld.
 */
#include "ui/members/card_password_dialogs.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "data/password_tries.h"
#include "members/card_password.h"
#include "session/session.h"
#include "ui/kit/form_helpers.h"
#include "ui/kit/message.h"

namespace fv {

namespace {

QLineEdit* maskedEdit(QWidget* parent, const char* name) {
    QLineEdit* edit = ui::limitedEdit(parent, name, members::CardPasswordLength);
    edit->setEchoMode(QLineEdit::Password);
    return edit;
}

// Checks a typed password; shows why it was not taken. True when it is the member's password.
bool checkTyped(QWidget* parent, Db& db, qint64 cid, const QString& typed, const QString& wrongMessage) {
    members::PasswordCheck check;
    // A failed call counts as not confirmed and returns false without a message of its own.
    if (!ui::runGuarded(parent, [&] { check = members::checkCardPassword(db, cid, typed); })) return false;
    if (check.verdict == members::PasswordVerdict::Right) return true;
    if (check.verdict == members::PasswordVerdict::Wait)
        ui::message(parent, tries::waitMessage(check.waitSeconds), "", ui::Icon::Warning);
    else
        ui::message(parent, wrongMessage, "", ui::Icon::Warning);
    return false;
}

}  // namespace

TfrmCheckPass::TfrmCheckPass(Db& db, qint64 cid, QWidget* parent) : QDialog(parent), db_(db), cid_(cid) {
    setObjectName("TfrmCheckPass");
    setWindowTitle("会员密码验证");
    password_ = maskedEdit(this, "edPass");
    auto* form = new QFormLayout;
    form->addRow("会员密码：", password_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(ui::dialogButtons(this, "确认", "btnOk", [this] { confirm(); }));
}

void TfrmCheckPass::confirm() {
    // An empty box is refused before the check, so it never reaches the password check.
    if (password_->text().isEmpty()) {
        ui::message(this, "会员密码 不能为空！", "", ui::Icon::Warning);
    } else if (checkTyped(this, db_, cid_, password_->text(), "密码错误，请重新输入！")) {
        passed_ = true;
        accept();
        return;
    }
    password_->clear();
    password_->setFocus();
}

TfrmC_Pass::TfrmC_Pass(Db& db, qint64 cid, QWidget* parent) : QDialog(parent), db_(db), cid_(cid) {
    setObjectName("TfrmC_Pass");
    QString card;
    // If the card number cannot be read, the title is just " 修改密码". The success message reuses the
    // title.
    ui::runGuarded(this, [&] { card = db_.scalar("SELECT CNum FROM BCustom WHERE CID = ?", {cid_}).toString(); });
    setWindowTitle(card + " 修改密码");
    old_ = maskedEdit(this, "edOldPass");
    new_ = maskedEdit(this, "edNewPass");
    confirm_ = maskedEdit(this, "edConfirmPass");
    auto* form = new QFormLayout;
    form->addRow("原  密  码：", old_);
    form->addRow("新  密  码：", new_);
    form->addRow("确认密码：", confirm_);
    auto* note = new QLabel("未设置密码的会员，原密码为花店的默认密码", this);
    note->setObjectName("lbDefaultNote");
    // Here the RightD test only changes the hint texts; confirm repeats the same test to decide
    // whether an empty old password is allowed.
    if (members::maySetWithoutOldPassword(Session().RightD)) {
        old_->setPlaceholderText("可不录入");
        note->setText(note->text() + "\n有删除权限的用户可不录入原密码，直接设置新密码");
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(note);
    layout->addLayout(ui::dialogButtons(this, "确认", "btnOk", [this] { confirm(); }));
}

void TfrmC_Pass::confirm() {
    auto refuse = [this](const QString& text, QLineEdit* focus, std::initializer_list<QLineEdit*> cleared) {
        ui::message(this, text, "", ui::Icon::Warning);
        for (QLineEdit* box : cleared) box->clear();
        focus->setFocus();
    };
    const QString oldText = old_->text(), newText = new_->text(), confirmText = confirm_->text();
    // With the delete right the old password may be left out (a member who forgot it).
    const bool withoutOld = oldText.isEmpty() && members::maySetWithoutOldPassword(Session().RightD);
    if (oldText.isEmpty() && !withoutOld) return refuse("原密码 不能为空！", old_, {});
    if (!withoutOld && !checkTyped(this, db_, cid_, oldText, "原密码 错误，请重新录入！")) {
        old_->clear();
        old_->setFocus();
        return;
    }
    if (newText.isEmpty()) return refuse("新密码 不能为空！", new_, {});
    // When the old box was left empty this never matches, because newText is already known to be
    // non-empty.
    if (newText == oldText) return refuse("新密码 和 原密码 一样，请重新录入！", new_, {new_});
    if (confirmText.isEmpty()) return refuse("确认密码 不能为空！", confirm_, {});
    // A mismatch clears both new boxes and puts the focus back on the first one, so the password
    // is typed twice again.
    if (confirmText != newText)
        return refuse("新密码 和 确认密码 不一样，请重新录入！", new_, {new_, confirm_});
    const bool saved = ui::runGuarded(this, [&] {
        // Only the path without the old password passes RightD and the current actor to the
        // service.
        if (withoutOld)
            members::setCardPasswordWithoutOld(db_, cid_, newText, Session().RightD, currentActor());
        else
            members::setCardPassword(db_, cid_, newText);
    });
    if (!saved) return;
    // For card A01 the message reads "A01 修改密码 成功！".
    ui::message(this, windowTitle() + " 成功！");
    accept();
}

}  // namespace fv

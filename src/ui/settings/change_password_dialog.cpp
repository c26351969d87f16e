/*
 * Changes the logged-in user's password after a series of checks, in this order. The old password
 * is checked against the stored hash; the new one must not be empty; it must differ from the old
 * one; and the confirmation must match. Each refusal shows a message and focuses the field to
 * retype. Only when every check passes is the password stored and the session's copy updated. The
 * program then ends.
 */
#include "ui/settings/change_password_dialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "session/login.h"
#include "session/session.h"
#include "ui/kit/form_helpers.h"

namespace fv {

TfrmChangePass::TfrmChangePass(Db& db, QWidget* parent) : QDialog(parent), db_(db) {
    setObjectName("TfrmChangePass");
    setWindowTitle("修改密码");
    oldEdit_ = ui::passwordEdit(this, "oldEdit");
    newEdit_ = ui::passwordEdit(this, "newEdit");
    confirmEdit_ = ui::passwordEdit(this, "confirmEdit");
    auto* form = new QFormLayout;
    form->addRow("原  密  码：", oldEdit_);
    form->addRow("新  密  码：", newEdit_);
    form->addRow("确认密码：", confirmEdit_);

    auto* buttons = ui::dialogButtons(this, "确认", "okButton", [this] { confirm(); });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
}

void TfrmChangePass::confirm() {
    const QString user = Session().UserName;
    const QString oldPassword = oldEdit_->text();
    const QString newPassword = newEdit_->text();
    // The old password is checked against the stored hash, not against what was typed at log-in.
    bool oldOk = false;
    if (!ui::runGuarded(this, [&] {
            // Reads the stored hash of the session's user name.
            const QString stored = db_.scalar("SELECT UPass FROM SUser WHERE UName = ?", {user}).toString();
            oldOk = login::verifyPassword(oldPassword, stored);
        }))
        return;
    if (!oldOk) {
        ui::message(this, "原密码 错误，请重新录入！");
        oldEdit_->setFocus();
        return;
    }
    if (newPassword.isEmpty()) {
        // An empty password would let anyone in; the first-password dialog refuses it too.
        ui::message(this, "新密码 不能为空！请重新录入！");
        newEdit_->setFocus();
        return;
    }
    if (newPassword == oldPassword) {
        ui::message(this, "新密码 与 原密码 一样，请重新录入！");
        newEdit_->setFocus();
        return;
    }
    if (confirmEdit_->text() != newPassword) {
        ui::message(this, "新密码 与 确认密码 不一致，请重新录入！");
        confirmEdit_->setFocus();
        return;
    }
    // A failed write leaves the stored password and the session unchanged.
    if (!ui::runGuarded(this, [&] { login::setPassword(db_, user, newPassword); })) return;
    // Keeps the session's copy in step with the database until the program ends.
    Session().UserPass = newPassword;
    ui::message(this, "密码修改成功！请重新登录！", "信息提示");
    ui::endProgram();
    accept();
}

}  // namespace fv

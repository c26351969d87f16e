/*
 * Provides the log-in dialog and the password-setting dialog it can open. `tryLogin` asks
 * `login::check` about the chosen user and typed password, then reports a refusal and refocuses.
 * It can also get a new password through `askNewPassword`, store it and continue. Next it loads
 * Session(), then calls `loggedIn`. If `waitForCheck` was called and `checkPassed` has not yet
 * followed, `loggedIn` parks the user and disables the inputs. Otherwise it records the last user
 * and accepts.
 */
#include "app/login_dialog.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/startup/demo_shop.h"
#include "data/home.h"
#include "data/password_tries.h"
#include "session/login.h"
#include "session/session.h"
#include "ui/kit/form_helpers.h"
#include "ui/kit/message.h"

namespace fv {

// An empty `initialPassword` means the user has no password yet. A non-empty one is the password
// to be replaced, which the new one may not repeat.
SetPasswordDialog::SetPasswordDialog(const QString& userName, const QString& initialPassword, QWidget* parent)
    : QDialog(parent), initial_(initialPassword) {
    setWindowTitle("设置密码");
    setModal(true);
    newEdit_ = ui::passwordEdit(this, "newPasswordEdit");
    confirmEdit_ = ui::passwordEdit(this, "confirmPasswordEdit");

    auto* hint = new QLabel(initial_.isEmpty() ? QString("用户 %1 还没有密码，请先设置登录密码。").arg(userName)
                                               : QString("用户 %1 首次登录，请把初始密码改为自己的密码。").arg(userName),
                            this);
    auto* form = new QFormLayout;
    form->addRow("新  密  码：", newEdit_);
    form->addRow("确认密码：", confirmEdit_);
    auto* buttons = ui::dialogButtons(this, "确定", "okButton", [this] { confirm(); }, "取消", "cancelButton");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(hint);
    layout->addLayout(form);
    layout->addLayout(buttons);
}

QString SetPasswordDialog::password() const { return newEdit_->text(); }

// Checks in order: not empty, not the initial password (only when there is one), then equal to the
// confirmation. The dialog is accepted only when all three pass.
void SetPasswordDialog::confirm() {
    if (newEdit_->text().isEmpty()) {
        ui::message(this, "新密码 不能为空！请重新录入！");
        newEdit_->setFocus();
        return;
    }
    if (!initial_.isEmpty() && newEdit_->text() == initial_) {
        ui::message(this, "新密码 与 原密码 一样，请重新录入！");
        newEdit_->setFocus();
        return;
    }
    if (confirmEdit_->text() != newEdit_->text()) {
        ui::message(this, "新密码 与 确认密码 不一致，请重新录入！");
        confirmEdit_->setFocus();
        return;
    }
    accept();
}

TfrmLogin::TfrmLogin(Db& db, const QString& appDir, QWidget* parent) : QDialog(parent), db_(db), appDir_(appDir) {
    setObjectName("TfrmLogin");
    setWindowTitle("软件登录");

    // The panel across the top.
    auto* banner = new QLabel(this);
    banner->setObjectName("banner");
    banner->setTextFormat(Qt::RichText);
    banner->setText("<div style='font-size:20pt; font-weight:bold;'>Florvane</div>"
                    "<div>花店管理 · 订单 · 会员 · 库存 · 资金</div>");
    banner->setAlignment(Qt::AlignCenter);
    banner->setMinimumHeight(90);
    banner->setAutoFillBackground(true);
    banner->setStyleSheet("background: #fdf3f6; color: #7a3148;");

    userBox_ = new QComboBox(this);
    userBox_->setObjectName("userBox");
    userBox_->addItems(login::userNames(db_));
    // The user who last logged in on this computer is chosen; only the password is left to type.
    userBox_->setCurrentIndex(appDir_.isEmpty() ? -1 : userBox_->findText(readLastUser(appDir_), Qt::MatchExactly));
    passwordEdit_ = ui::passwordEdit(this, "passwordEdit");
    dateEdit_ = new QDateEdit(QDate::currentDate(), this);
    dateEdit_->setObjectName("dateEdit");
    dateEdit_->setDisplayFormat("yyyy-MM-dd");
    dateEdit_->setCalendarPopup(true);

    auto* form = new QFormLayout;
    form->addRow("用  户  名：", userBox_);
    form->addRow("密        码：", passwordEdit_);
    form->addRow("营业日期：", dateEdit_);

    loginButton_ = new QPushButton("登录", this);
    loginButton_->setObjectName("loginButton");
    loginButton_->setDefault(true);
    exitButton_ = new QPushButton("退出", this);
    exitButton_->setObjectName("exitButton");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(loginButton_);
    buttons->addWidget(exitButton_);

    checkLine_ = new QLabel("正在检查数据库，请稍候…", this);
    checkLine_->setObjectName("checkLine");
    checkLine_->setAlignment(Qt::AlignCenter);
    checkLine_->hide();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(banner);
    // A demo home says so, with the demo users' passwords.
    if (!appDir_.isEmpty() && demo::isDemoHome(appDir_)) {
        auto* note = new QLabel(demo::demoLoginNote(), this);
        note->setObjectName("demoNote");
        note->setWordWrap(true);
        note->setStyleSheet("color: #7a3148;");
        layout->addWidget(note);
    }
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->addWidget(checkLine_);

    // The password box takes focus only when a user is already chosen.
    if (userBox_->currentIndex() >= 0) passwordEdit_->setFocus();
    connect(userBox_, &QComboBox::activated, this, [this] { passwordEdit_->setFocus(); });
    connect(loginButton_, &QPushButton::clicked, this, &TfrmLogin::tryLogin);
    connect(exitButton_, &QPushButton::clicked, this, &QDialog::reject);

    // A member that holder code may replace. By default it runs a modal SetPasswordDialog and
    // returns nullopt on cancel. If it is empty, `tryLogin` treats it like a cancel.
    askNewPassword = [this](const QString& userName, const QString& initialPassword) -> std::optional<QString> {
        SetPasswordDialog dialog(userName, initialPassword, this);
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        return dialog.password();
    };
}

// Failing to record the user is only logged, so it cannot undo a finished log-in.
void TfrmLogin::noteLastUser(const QString& user) {
    if (appDir_.isEmpty()) return;
    try {
        writeLastUser(appDir_, user);
    } catch (const DbError& e) {
        logLine("无法记下最后登录的用户：" + e.message());  // the log-in itself has succeeded
    }
}

void TfrmLogin::tryLogin() {
    // With no user chosen the name passed on is empty, which `login::check` reports as
    // NoUserChosen.
    const QString user = userBox_->currentIndex() < 0 ? QString() : userBox_->currentText();
    QString password = passwordEdit_->text();
    try {
        const login::Outcome outcome = login::check(db_, user, password);
        switch (outcome.result) {
        case login::Result::NoUserChosen:
            ui::message(this, "用户名 不能为空！请选择 用户名！");
            userBox_->setFocus();
            return;
        case login::Result::WrongPassword:
            ui::message(this, "密码错误，请重新录入密码！");
            passwordEdit_->setFocus();
            return;
        case login::Result::MustWait:
            ui::message(this, tries::waitMessage(outcome.waitSeconds), "", ui::Icon::Warning);
            passwordEdit_->setFocus();
            return;
        case login::Result::CheckPending:
            ui::message(this, "数据库检查尚未完成，暂时不能设置新密码，请稍后再登录！", "", ui::Icon::Warning);
            return;
        case login::Result::MustSetPassword:
        case login::Result::MustChangePassword: {
            // Forcing a change passes the typed password as the initial one, so the new password
            // must differ from it. A first setting passes none.
            const QString initial = outcome.result == login::Result::MustChangePassword ? password : QString();
            const std::optional<QString> chosen = askNewPassword ? askNewPassword(user, initial) : std::nullopt;
            // Cancel or an empty answer leaves the dialog open without storing anything.
            if (!chosen || chosen->isEmpty()) {
                passwordEdit_->setFocus();
                return;
            }
            login::setPassword(db_, user, *chosen);
            // The session below is then loaded with the new password, which is also shown in the
            // box.
            password = *chosen;
            passwordEdit_->setText(password);
            break;
        }
        case login::Result::Ok: break;
        }
        // Reached only for Ok and for a stored new password. Every other case returned earlier.
        Session() = loadSession(db_, user, password, dateEdit_->date(), appDir_);
    } catch (const DbError& e) {
        ui::message(this, e.message(), "错误", ui::Icon::Error);
        return;
    }
    loggedIn(user);
}

void TfrmLogin::waitForCheck() { checkRunning_ = true; }

void TfrmLogin::checkPassed() {
    checkRunning_ = false;
    // If a log-in finished while the check ran, it is completed now.
    if (!waitingUser_.isEmpty()) loggedIn(waitingUser_);
}

void TfrmLogin::loggedIn(const QString& user) {
    if (checkRunning_) {
        // Nothing more to type: the dialog only waits, and may still be left with 退出.
        waitingUser_ = user;
        // The exit button stays enabled so the waiting dialog can still be left.
        for (QWidget* w : {static_cast<QWidget*>(userBox_), static_cast<QWidget*>(passwordEdit_),
                           static_cast<QWidget*>(dateEdit_), static_cast<QWidget*>(loginButton_)})
            w->setEnabled(false);
        checkLine_->show();
        return;
    }
    // The user is recorded only when the dialog actually accepts.
    noteLastUser(user);
    accept();
}

}  // namespace fv

// The log-in dialog: user, password and business date. A successful log-in fills Session() and
// notes the user in the home folder's settings file, so that the next log-in on this computer
// opens with that user chosen.
//
// While the start's check of the database runs (waitForCheck), a user who logs in before it ends
// sees a progress line under the log-in, and the dialog closes when the check has passed
// (checkPassed).
#pragma once

#include <QDialog>
#include <functional>
#include <optional>

#include "data/db.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace fv {

// Asks a user without a password, or with the initial one his creator gave, to choose his own:
// new password and its confirmation. With an initial password, the new one must differ from it.
class SetPasswordDialog : public QDialog {
    Q_OBJECT
public:
    explicit SetPasswordDialog(const QString& userName, const QString& initialPassword = {},
                               QWidget* parent = nullptr);
    QString password() const;

public slots:
    // Checks the two fields; accepts the dialog when they hold the same, non-empty password.
    void confirm();

private:
    QString initial_;
    QLineEdit* newEdit_;
    QLineEdit* confirmEdit_;
};

class TfrmLogin : public QDialog {
    Q_OBJECT
public:
    TfrmLogin(Db& db, const QString& appDir, QWidget* parent = nullptr);

    // Asks for the user's own password (initialPassword: the one typed, when it was the initial
    // password; empty for a user without one); the default runs SetPasswordDialog. Empty: the
    // user gave up.
    std::function<std::optional<QString>(const QString& userName, const QString& initialPassword)> askNewPassword;

    // The start's check of the database has begun: a successful log-in waits for checkPassed().
    void waitForCheck();
    // The check has passed: a log-in that waited for it is done.
    void checkPassed();

public slots:
    void tryLogin();

private:
    void noteLastUser(const QString& user);
    // The log-in has succeeded: done now, or once the check has passed.
    void loggedIn(const QString& user);

    Db& db_;
    QString appDir_;
    QComboBox* userBox_;
    QLineEdit* passwordEdit_;
    QDateEdit* dateEdit_;
    QPushButton* loginButton_;
    QPushButton* exitButton_;
    QLabel* checkLine_;
    bool checkRunning_ = false;
    QString waitingUser_;  // logged in while the check ran
};

}  // namespace fv

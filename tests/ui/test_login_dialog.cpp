// The log-in dialog: who is offered, what a failed log-in says and leaves untouched, the wait
// after too many wrong passwords, the first password of a user without one or with an initial
// one, and the Session a successful log-in fills.
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "data/home.h"
#include "data/password_tries.h"
#include "session/login.h"
#include "session/session.h"
#include "app/login_dialog.h"
#include "shell_fixture.h"
#include "ui/kit/message.h"

using fv::Session;
using fv::TfrmLogin;
namespace login = fv::login;

namespace {

struct Form {
    QComboBox* user;
    QLineEdit* password;
    QDateEdit* date;
    QPushButton* button;
};

// Looks each widget up by object name with findChild, which searches the dialog's whole child
// tree, so it finds them however deep the layouts nest. A name the dialog does not use gives a
// null pointer, and the first use of it crashes the case.
Form formOf(TfrmLogin& dialog) {
    return {dialog.findChild<QComboBox*>("userBox"), dialog.findChild<QLineEdit*>("passwordEdit"),
            dialog.findChild<QDateEdit*>("dateEdit"), dialog.findChild<QPushButton*>("loginButton")};
}

// Picks the user by its shown text. A name that is not in the list makes findText return -1, and
// that leaves no user chosen, which is what the "no user" row relies on when it passes an empty
// name.
void choose(const Form& f, const QString& user, const QString& password) {
    f.user->setCurrentIndex(f.user->findText(user));
    f.password->setText(password);
}

// The wrong tries' clock, set by the test while the object lives.
struct TestClock {
    // The tests move this value forward by assigning to it. The installed lambda reads it through
    // this on every call, so a change counts from the next check of the wrong tries.
    QDateTime now{QDate(2026, 2, 14), QTime(9, 0), Qt::UTC};
    // The lambda captures this, so the object has to stay where it is for as long as it is
    // installed.
    TestClock() { fv::tries::setClockForTests([this] { return now; }); }
    // Installing an empty function hands the wrong tries back to their own clock, so no later case
    // sees the fake time.
    ~TestClock() { fv::tries::setClockForTests({}); }
};

}  // namespace

// Each private slot is one Qt Test case. A slot ending in _data supplies rows to the slot of the
// same name, which then runs once per row.
class LoginDialogTest : public QObject {
    Q_OBJECT
private slots:
    // The administrator is expected in the list even though this case never adds that user, so the
    // fixture's database must already hold it. A fresh dialog also has no user chosen, today's
    // date set, a masked password limited to 10 characters, and the log-in button as the one Enter
    // presses.
    void offersEnabledUsersOnly() {
        fv::test::ShellHome home;
        home.addUser("张三");
        // The second argument gives this user the disabled state, so the dialog has to leave the
        // user out of the list.
        home.addUser("李四", "停用");
        TfrmLogin dialog(*home.db, home.home);
        const Form f = formOf(dialog);
        QStringList offered;
        for (int i = 0; i < f.user->count(); ++i) offered << f.user->itemText(i);
        QVERIFY2(offered.contains("张三") && offered.contains("系统管理员"), qPrintable(offered.join('|')));
        QVERIFY(!offered.contains("李四"));
        QCOMPARE(f.user->currentIndex(), -1);
        QCOMPARE(f.date->date(), QDate::currentDate());
        QCOMPARE(f.password->echoMode(), QLineEdit::Password);
        QCOMPARE(f.password->maxLength(), 10);
        QVERIFY(f.button->isDefault());
        QCOMPARE(dialog.windowTitle(), QString("软件登录"));
    }

    // Failed log-ins: the message, the dialog stays open and Session keeps no trace.
    void failedLogIn_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        QTest::newRow("no user") << QString() << "secret" << "用户名 不能为空！请选择 用户名！";
        // The password differs from the stored one only in the case of its last letter, so the
        // comparison must respect case.
        QTest::newRow("wrong password") << "张三" << "secreT" << "密码错误，请重新录入密码！";
        QTest::newRow("empty password") << "张三" << "" << "密码错误，请重新录入密码！";
        // The administrator's own password is "admin", so another user's password must not open
        // someone else's account.
        QTest::newRow("another user's password") << "系统管理员" << "secret" << "密码错误，请重新录入密码！";
    }
    void failedLogIn() {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, message);
        // Every row builds a new home, so the passwords set below never carry over between rows.
        fv::test::ShellHome home;
        home.addUser("张三");
        login::setPassword(*home.db, "张三", "secret");
        login::setPassword(*home.db, "系统管理员", "admin");
        // The recorder collects each message instead of showing a modal box, so click() returns
        // without anyone answering.
        fv::ui::MessageRecorder recorder;
        TfrmLogin dialog(*home.db, home.home);
        const Form f = formOf(dialog);
        choose(f, user, password);
        f.button->click();
        // Exactly one message: a failed log-in must complain once and nothing more.
        QCOMPARE(recorder.messages, QStringList{message});
        QVERIFY(dialog.result() != QDialog::Accepted);
        // Session() is built anew here, yet it is expected to carry what a log-in stored, so its
        // values are shared state. A failure must leave UserName and WorkDate empty.
        QVERIFY(Session().UserName.isEmpty());
        QVERIFY(Session().WorkDate.isEmpty());
    }

    void successfulLogInFillsSession() {
        fv::test::ShellHome home;
        home.addUser("张三");
        login::setPassword(*home.db, "张三", "secret");
        fv::ui::MessageRecorder recorder;
        TfrmLogin dialog(*home.db, home.home);
        const Form f = formOf(dialog);
        choose(f, "张三", "secret");
        // The chosen date reaches WorkDate as zero-padded year-month-day text, as the check below
        // shows.
        f.date->setDate(QDate(2024, 3, 7));
        f.button->click();
        QCOMPARE(recorder.messages, QStringList{});
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(Session().UserName, QString("张三"));
        QCOMPARE(Session().UserPass, QString("secret"));
        QCOMPARE(Session().WorkDate, QString("2024-03-07"));
        QCOMPARE(Session().StoreName, QString("总店"));
        // AppDir comes back as the home folder that was passed to the dialog's constructor.
        QCOMPARE(Session().AppDir, home.home);
    }

    // A user who logs in while the start's check of the database runs waits for it under a
    // progress line, with nothing left to type; the dialog closes when the check has passed.
    void aLogInBeforeTheCheckEndsWaitsForIt() {
        fv::test::ShellHome home;
        home.addUser("张三");
        login::setPassword(*home.db, "张三", "secret");
        fv::ui::MessageRecorder recorder;
        TfrmLogin dialog(*home.db, home.home);
        // Puts the dialog into its waiting state before any click; checkPassed ends that state
        // later.
        dialog.waitForCheck();
        // Shown, because isVisible reports true only when the whole window is visible, and the
        // progress line's visibility is checked below.
        dialog.show();
        auto* line = dialog.findChild<QLabel*>("checkLine");
        QVERIFY(line);
        QVERIFY(!line->isVisible());
        const Form f = formOf(dialog);
        choose(f, "张三", "secret");
        f.button->click();
        QCOMPARE(recorder.messages, QStringList{});
        // The right password is held back rather than refused: no message appears, the dialog
        // stays open, and no last user is noted yet.
        QVERIFY(dialog.result() != QDialog::Accepted);
        QVERIFY(line->isVisible());
        QCOMPARE(line->text(), QString("正在检查数据库，请稍候…"));
        QVERIFY(!f.button->isEnabled() && !f.password->isEnabled() && !f.user->isEnabled());
        // The exit button stays usable, so the user can still leave while the check runs.
        QVERIFY(dialog.findChild<QPushButton*>("exitButton")->isEnabled());
        QVERIFY(fv::readLastUser(home.home).isEmpty());
        // Finishing the check completes the held log-in at once: the dialog is accepted, Session
        // is filled and the user is noted as the last one.
        dialog.checkPassed();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(Session().UserName, QString("张三"));
        QCOMPARE(fv::readLastUser(home.home), QString("张三"));
    }

    // The user who logged in is noted in the home folder's florvane.ini (the name only) and chosen
    // when the dialog next opens; a failed log-in notes nobody.
    void theLastUserIsChosenNextTime() {
        fv::test::ShellHome home;
        // Two users with the same password, so the second dialog can try the other one.
        for (const char* user : {"张三", "李四"}) {
            home.addUser(user);
            login::setPassword(*home.db, user, "secret");
        }
        fv::ui::MessageRecorder recorder;
        {
            // The first dialog lives only in this block, so it is gone before the file is read and
            // before the second dialog opens.
            TfrmLogin first(*home.db, home.home);
            const Form f = formOf(first);
            QCOMPARE(f.user->currentIndex(), -1);  // nobody has logged in here yet
            choose(f, "张三", "secret");
            f.button->click();
            QCOMPARE(first.result(), int(QDialog::Accepted));
        }
        QFile ini(home.home + "florvane.ini");
        QVERIFY(ini.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(ini.readAll());
        // The name sits in quotes under the [local] section. The password must never reach the
        // file.
        QVERIFY2(text.contains("[local]") && text.contains("lastuser=\"张三\"") && !text.contains("secret"),
                 qPrintable(text));
        QVERIFY(!fv::readDatabaseConfig(home.home).postgres);  // still the local database

        TfrmLogin second(*home.db, home.home);
        const Form f = formOf(second);
        // The noted user is chosen in advance, but the password field starts empty.
        QCOMPARE(f.user->currentText(), QString("张三"));
        QVERIFY(f.password->text().isEmpty());
        choose(f, "李四", "wrong");
        f.button->click();
        QCOMPARE(recorder.messages, QStringList{"密码错误，请重新录入密码！"});
        // The failed try by 李四 leaves the note on 张三.
        QCOMPARE(fv::readLastUser(home.home), QString("张三"));
    }

    // A user without a password, or with the initial one his creator gave, chooses his own before
    // getting in; giving up leaves him outside with the password he had.
    void firstPassword_data() {
        QTest::addColumn<QString>("initial");  // empty: the new database's administrator, without one
        QTest::addColumn<bool>("chooses");
        QTest::newRow("no password, chooses one") << QString() << true;
        QTest::newRow("no password, gives up") << QString() << false;
        QTest::newRow("initial password, chooses one") << "init1" << true;
        QTest::newRow("initial password, gives up") << "init1" << false;
    }
    void firstPassword() {
        QFETCH(QString, initial);
        QFETCH(bool, chooses);
        fv::test::ShellHome home;
        // With no initial password the case uses the administrator, who has no password yet.
        // Otherwise it inserts 张三 with the given initial password.
        const QString user = initial.isEmpty() ? "系统管理员" : "张三";
        if (!initial.isEmpty())
            fv::insertRow(*home.db, "SUser",
                          fv::Fields{{"MDName", "总店"}, {"UName", user}, {"theState", "启用"}} +
                              login::initialPassword(initial),
                          true);
        fv::ui::MessageRecorder recorder;
        TfrmLogin dialog(*home.db, home.home);
        QStringList asked;
        // Replaces the dialog's prompt. It records the user's name and the password that was
        // typed, then gives up (nullopt) or returns "abc123" as the chosen password.
        dialog.askNewPassword = [&](const QString& name, const QString& typed) -> std::optional<QString> {
            asked << name + "/" + typed;
            if (!chooses) return std::nullopt;
            return QString("abc123");
        };
        const Form f = formOf(dialog);
        choose(f, user, initial);
        f.button->click();
        // The prompt is asked exactly once and receives the password the user typed.
        QCOMPARE(asked, QStringList{user + "/" + initial});
        QCOMPARE(recorder.messages, QStringList{});
        if (chooses) {
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QCOMPARE(Session().UserName, user);
            // Once a password is chosen it is stored: the new one passes and the initial one is
            // now wrong.
            QCOMPARE(login::check(*home.db, user, "abc123").result, login::Result::Ok);
            QCOMPARE(login::check(*home.db, user, initial).result, login::Result::WrongPassword);
        } else {
            QVERIFY(dialog.result() != QDialog::Accepted);
            QVERIFY(Session().UserName.isEmpty());
            // Giving up stores nothing, so the next log-in asks again: MustSetPassword when there
            // was no password, MustChangePassword when there was an initial one.
            QCOMPARE(login::check(*home.db, user, initial).result,
                     initial.isEmpty() ? login::Result::MustSetPassword : login::Result::MustChangePassword);
        }
    }

    // After five wrong passwords even the right one waits, told the seconds left.
    void tooManyWrongPasswordsWait() {
        fv::test::ShellHome home;
        home.addUser("张三");
        login::setPassword(*home.db, "张三", "secret");
        TestClock clock;
        fv::ui::MessageRecorder recorder;
        TfrmLogin dialog(*home.db, home.home);
        const Form f = formOf(dialog);
        // The clock never moves during these tries, so all MaxWrongTries failures fall on the same
        // instant.
        for (int i = 0; i < fv::tries::MaxWrongTries; ++i) {
            choose(f, "张三", "secreT");
            f.button->click();
        }
        choose(f, "张三", "secret");
        f.button->click();
        // Because the clock has not moved since the last wrong try, the message reports the whole
        // 30 seconds.
        QCOMPARE(recorder.messages.last(), QString("密码错误次数过多，请 30 秒后再试！"));
        QVERIFY(dialog.result() != QDialog::Accepted);
        // Exactly 30 seconds later the wait is over, so the end of the wait counts as open.
        clock.now = clock.now.addSecs(30);
        // The fields still hold 张三 and the right password from the refused try, so this click
        // retries it.
        f.button->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    // An empty message in a row means the dialog must accept the entry.
    void setPasswordDialogChecks_data() {
        QTest::addColumn<QString>("initial");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << "" << "" << "" << "新密码 不能为空！请重新录入！";
        QTest::newRow("different") << "" << "abc" << "abd" << "新密码 与 确认密码 不一致，请重新录入！";
        // An empty confirmation is treated as a mismatch, not as an empty password.
        QTest::newRow("confirmation missing") << "" << "abc" << "" << "新密码 与 确认密码 不一致，请重新录入！";
        QTest::newRow("same") << "" << "abc" << "abc" << "";
        // When the user holds an initial password, choosing that same password is refused even
        // though both fields agree.
        QTest::newRow("the initial password kept") << "init1" << "init1" << "init1" << "新密码 与 原密码 一样，请重新录入！";
        QTest::newRow("the initial password replaced") << "init1" << "abc" << "abc" << "";
    }
    void setPasswordDialogChecks() {
        QFETCH(QString, initial);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, message);
        fv::ui::MessageRecorder recorder;
        // Takes the user's name and the current password, which a new password must differ from.
        fv::SetPasswordDialog dialog("张三", initial);
        QCOMPARE(dialog.windowTitle(), QString("设置密码"));
        auto* newEdit = dialog.findChild<QLineEdit*>("newPasswordEdit");
        auto* confirmEdit = dialog.findChild<QLineEdit*>("confirmPasswordEdit");
        QCOMPARE(newEdit->maxLength(), 10);
        QCOMPARE(confirmEdit->echoMode(), QLineEdit::Password);
        newEdit->setText(first);
        confirmEdit->setText(second);
        dialog.findChild<QPushButton*>("okButton")->click();
        QCOMPARE(recorder.messages, message.isEmpty() ? QStringList{} : QStringList{message});
        // The dialog is accepted exactly when no message appeared, and only then is password()
        // compared with what was typed.
        QCOMPARE(dialog.result() == QDialog::Accepted, message.isEmpty());
        if (message.isEmpty()) QCOMPARE(dialog.password(), first);
    }
};

// QTEST_MAIN creates the application object the widgets need and runs every slot. The moc include
// supplies the Q_OBJECT code for a class declared in a .cpp file.
QTEST_MAIN(LoginDialogTest)
#include "test_login_dialog.moc"

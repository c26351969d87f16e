// The SMS screens and the member e-mail dialog driven through their widgets: the settings' checks
// and write-only password, the texts, a sending against a local fake gateway, and the e-mail
// dialog's checks.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <tuple>

#include "comm/fake_gateway.h"
#include "comm/sms_gateway.h"
#include "members/sms_recipients.h"
#include "shell_fixture.h"
#include "ui/comm/member_mail_dialog.h"
#include "ui/comm/sms_query.h"
#include "ui/comm/sms_sending_screen.h"
#include "ui/comm/sms_settings_dialogs.h"
#include "ui/kit/message.h"

using fv::test::ShellHome;

namespace {

// Looks up a descendant widget by object name, searching recursively. A missing name stops the
// whole run through qFatal instead of returning null, so a renamed widget is reported by name
// rather than crashing on a later dereference.
template <class T>
T* child(QWidget& w, const QString& name) {
    T* c = w.findChild<T*>(name);
    if (!c) qFatal("no child %s", qPrintable(name));
    return c;
}

// Fills a line edit by object name. Setting text this way emits textChanged but not textEdited.
void setText(QWidget& w, const QString& field, const QString& text) { child<QLineEdit>(w, field)->setText(text); }
// QAbstractButton::click runs the clicked handlers synchronously, so any message the screen shows
// is already recorded when the next line reads it.
void click(QWidget& w, const QString& button) { child<QPushButton>(w, button)->click(); }

}  // namespace

// Each test function gets a fresh ShellHome from init and loses it in cleanup, so nothing written
// by one test is seen by the next.
class SmsScreensTest : public QObject {
    Q_OBJECT
    std::unique_ptr<ShellHome> home;

private slots:
    // Runs before every test function. The logged-in name 系统管理员 is what the sending test later
    // expects in SMSList.theUser.
    void init() {
        home = std::make_unique<ShellHome>();
        home->logIn("系统管理员");
    }
    // Runs after every test function, dropping the home and its database before the next init
    // builds a new one.
    void cleanup() { home.reset(); }

    // Checks the settings dialog's save order, then that a saved password is written but not shown
    // again, and is kept when the reopened dialog saves with an empty password box.
    void gatewaySettingsCheckInOrderAndKeepTheStoredPassword() {
        fv::Db& db = *home->db;
        // Collects every message and question the screens show, in order, so each check reads the
        // latest with messages.last().
        fv::ui::MessageRecorder rec;
        {
            fv::TfrmSMS1 s(db);
            // Each step fills one field and saves; the expected message names the next empty
            // field. The row order is therefore the order in which the dialog checks its fields.
            const struct {
                const char* field;
                const char* value;
                const char* message;
            } steps[] = {
                {"edAddress", "", "短信接口 不能为空！"},
                {"edAddress", "http://gw.example.com/send", "用户名 不能为空！"},
                {"edUser", "shop1", "密码 不能为空！"},
            };
            for (const auto& step : steps) {
                setText(s, step.field, step.value);
                click(s, "btnSave");
                // Each refused save must leave a message, otherwise last() would still return the
                // previous step's text and the comparison would fail.
                QCOMPARE(rec.messages.last(), QString(step.message));
            }
            QVERIFY(child<QLabel>(s, "lblAddressNote")->text().contains("不加密"));
            setText(s, "edPassword", "Secret42");
            click(s, "btnSave");
            QCOMPARE(rec.messages.last(), QString("短信接口信息 保存成功！"));
            // programEnds must stay 0, so a successful save does not count as ending the program.
            QCOMPARE(rec.programEnds, 0);
        }
        // A second dialog on the same database shows what the first one stored.
        fv::TfrmSMS1 again(db);
        QVERIFY(child<QLineEdit>(again, "edPassword")->text().isEmpty());  // never shown
        // The sign key and channel come back with values this test never typed into either dialog.
        QCOMPARE(child<QLineEdit>(again, "edSignKey")->text(), QString("wendal"));
        QCOMPARE(child<QLineEdit>(again, "edChannel")->text(), QString("7935"));
        setText(again, "edAddress", "https://gw.example.com/send");
        // The note is updated as the address is typed, before any save.
        QVERIFY(child<QLabel>(again, "lblAddressNote")->text().isEmpty());
        click(again, "btnSave");
        QCOMPARE(rec.messages.last(), QString("短信接口信息 保存成功！"));
        // Reading the stored settings back shows that saving with the empty password box kept
        // Secret42 and did not overwrite it.
        const fv::comm::SmsGateway g = fv::comm::loadSmsGateway(db);
        QCOMPARE(g.address, QString("https://gw.example.com/send"));
        QCOMPARE(g.password, QString("Secret42"));
    }

    // A text needs a name and content, in that order. A second text with the same name is refused,
    // and the grid's delete action removes the stored row.
    void textsAreAddedCheckedAndDeleted() {
        fv::Db& db = *home->db;
        fv::ui::MessageRecorder rec;
        fv::TfrmSMS2 s(db);
        // With both boxes empty the name is reported first.
        click(s, "btnSave");
        QCOMPARE(rec.messages.last(), QString("名称 不能为空，请重新录入！"));
        setText(s, "edName", "送达");
        click(s, "btnSave");
        QCOMPARE(rec.messages.last(), QString("内容 不能为空，请重新录入！"));
        child<QPlainTextEdit>(s, "edValue")->setPlainText("您的鲜花已送达。");
        click(s, "btnSave");
        QCOMPARE(rec.messages.last(), QString("恭喜！恭喜！ 短信内容 保存成功！"));
        // The name 送达 is already stored, so only the name check fails here. The row count of 1
        // below shows nothing was added.
        setText(s, "edName", "送达");
        child<QPlainTextEdit>(s, "edValue")->setPlainText("又一条");
        click(s, "btnSave");
        QCOMPARE(rec.messages.last(), QString("名称 已存在，请重新录入！"));
        auto* grid = child<QTableView>(s, "grid");
        QCOMPARE(grid->model()->rowCount(), 1);
        // The delete action works on the grid's current row, so a row must be selected first.
        grid->setCurrentIndex(grid->model()->index(0, 0));
        // The recorder's default answer lets the delete go ahead, which is why SSMS ends up empty.
        child<QAction>(*grid, "actDelete")->trigger();
        QCOMPARE(rec.questions.last(), QString("确认要删除吗？该删除将不可恢复！"));
        QCOMPARE(db.rowCount("SELECT ID FROM SSMS"), 0);
    }

    // Three listed recipients produce one of each outcome: 张三 is accepted, 李四 is refused by the
    // gateway, and 王五's dashed number never reaches the gateway. Only the accepted one is logged.
    void sendingChecksThenSendsAndLogsTheAcceptedOnes() {
        fv::Db& db = *home->db;
        fv::test::FakeGateway gateway;
        gateway.answers = {{"13900000002", fv::test::FakeGateway::Answer::Refuse}};
        // Storing the fake's own address makes the screen send to it rather than to any real
        // gateway.
        fv::comm::saveSmsGateway(db, {gateway.address(), "shop1", "Secret42", "wendal", "7935"});
        db.run("INSERT INTO SSMS (theName, theValue) VALUES ('送达', '您的鲜花已送达。')");
        // STemp rows are kept per client. Only rows whose theClient matches this copy belong to
        // this screen.
        const QString me = fv::members::thisClient();
        for (const auto& [name, phone] : {std::pair{"张三", "13900000001"}, {"李四", "13900000002"},
                                          {"王五", "139-0000-0003"}})
            db.run("INSERT INTO STemp (theClient, CType, theNum, theType, theName, theSex, thePho) "
                   "VALUES (?, '会员', '', '', ?, '女', ?)",
                   {me, QString(name), QString(phone)});
        // This row belongs to a different client. It must be neither listed nor cleared.
        db.run("INSERT INTO STemp (theClient, CType, theName, thePho) VALUES ('另一台:1', '会员', '别人', '13900000009')");

        fv::ui::MessageRecorder rec;
        fv::TfrmSMS3 s(db);
        s.show();
        // Three rows, not four: the other client's row is left out.
        QCOMPARE(child<QTableView>(s, "grid")->model()->rowCount(), 3);
        // Sending without a chosen text is refused before anything is sent.
        click(s, "btnSend");
        QCOMPARE(rec.messages.last(), QString("请选择 短信名称！"));
        auto* name = child<QComboBox>(s, "edName");
        // QComboBox emits activated only on user choice, not on setCurrentIndex, so the test emits
        // it itself to make the screen copy the text into edText.
        name->setCurrentIndex(0);
        emit name->activated(0);
        QCOMPARE(child<QPlainTextEdit>(s, "edText")->toPlainText(), QString("您的鲜花已送达。"));

        // The spy must exist before the click. Sending runs asynchronously and ends with
        // sendingFinished; wait pumps the event loop for up to 60 seconds.
        QSignalSpy finished(&s, &fv::TfrmSMS3::sendingFinished);
        click(s, "btnSend");
        QVERIFY(finished.wait(60'000));
        // The tallies of 1 sent, 1 refused and 1 failed add up to the 3 listed rows.
        QCOMPARE(s.tally().sent, 1);
        QCOMPARE(s.tally().refused, 1);
        QCOMPARE(s.tally().failed, 1);
        // The final message starts with the sent count and names each refused recipient with the
        // gateway's reason.
        QVERIFY(rec.messages.last().startsWith("成功发送短信 1 条！"));
        QVERIFY(rec.messages.last().contains("李四  13900000002  被拒绝：error:余额不足"));
        // The progress bar counts all 3 rows, including the one that failed before reaching the
        // gateway.
        QCOMPARE(child<QProgressBar>(s, "progress")->value(), 3);
        // Only 2 numbers reach the gateway, because 王五's number was not sent.
        QCOMPARE(gateway.targets.size(), 2);
        // Only the accepted message is logged, with the text's name, its content and the logged-in
        // user.
        QCOMPARE(db.column("SELECT theName || '|' || SMSName || '|' || SMSValue || '|' || theUser FROM SMSList"),
                 QStringList{"张三|送达|您的鲜花已送达。|系统管理员"});
        // After finishing, the screen hides itself and clears this client's recipient list.
        QVERIFY(!s.isVisible());
        QCOMPARE(db.rowCount("SELECT ID FROM STemp WHERE theClient = ?", {me}), 0);
        // The other client's row is the one row left.
        QCOMPARE(db.rowCount("SELECT ID FROM STemp"), 1);  // another copy's list stays
    }

    // Deleted log rows are hidden, and the date box limits the list to a period.
    void logQueryListsLiveMessagesNewestFirst() {
        fv::Db& db = *home->db;
        // 王五's row has theDel 是 and must never be listed. 赵六's row is dated a year earlier than
        // the rest.
        for (const auto& [date, name, del] : {std::tuple{"2024-03-01", "张三", "否"}, {"2024-03-05", "李四", "否"},
                                              {"2024-03-06", "王五", "是"}, {"2023-01-01", "赵六", "否"}})
            db.run("INSERT INTO SMSList (theDate, theUser, CType, theName, thePho, SMSName, SMSValue, theDel) "
                   "VALUES (?, '店长', '会员', ?, '13900000001', '送达', '已送达', ?)",
                   {QString(date), QString(name), QString(del)});
        fv::ui::MessageRecorder rec;
        fv::TfrmSMS_Q s(db);
        // Runs a query and returns column 5 of each row. If totals never become ready, it returns
        // "no totals" so the comparison fails with a readable value.
        const auto listed = [&] {
            child<QPushButton>(s, "btnQuery")->click();
            if (!QTest::qWaitFor([&] { return s.totalsReady(); })) return QStringList{"no totals"};
            auto* model = child<QTableView>(s, "grid")->model();
            QStringList names;
            for (int r = 0; r < model->rowCount(); ++r) names << model->index(r, 5).data().toString();
            return names;
        };
        // The order 赵六, 李四, 张三 is the reverse of insertion, not theDate order: by date, 李四 and 张三
        // would come before 赵六.
        QCOMPARE(listed(), (QStringList{"赵六", "李四", "张三"}));  // live rows only
        // Ticking the date box drops 赵六's 2023 row.
        child<QCheckBox>(s, "chktheDate")->setChecked(true);     // the last month of the work date
        QCOMPARE(listed(), (QStringList{"李四", "张三"}));
        // The totals count the 2 rows still listed.
        QVERIFY2(s.totalsText().contains("发送：2"), qPrintable(s.totalsText()));
        QVERIFY(rec.messages.isEmpty());
    }

    // With no recipients stored for this client, the empty list is reported before the missing
    // text.
    void sendingRefusesAnEmptyListOrText() {
        fv::ui::MessageRecorder rec;
        fv::TfrmSMS3 s(*home->db);
        click(s, "btnSend");
        QCOMPARE(rec.messages.last(), QString("会员或客人信息 不能为空！"));
    }

    // Two members have no usable address: one has an empty address and one has text that is not an
    // address. Every field check passes in order, and then the send stops because no one can be
    // mailed.
    void mailChecksInOrderAndNeedsSomebodyToMail() {
        fv::ui::MessageRecorder rec;
        fv::TfrmCustom_Mail d(*home->db, {{"甲", ""}, {"乙", "not-an-address"}});
        // As with the SMS settings, each row fills one field and expects the next empty one to be
        // reported.
        const struct {
            const char* field;
            const char* value;
            const char* message;
        } steps[] = {
            {"edMail", "", "邮箱名称 不能为空！请重新录入！"},
            {"edMail", "shop@example.com", "用户名 不能为空！请重新录入！"},
            {"edUser", "shop", "密码 不能为空！请重新录入！"},
            {"edPassword", "secret", "邮件主题 不能为空！请重新录入！"},
            {"edSubject", "母亲节", "邮件内容 不能为空！请重新录入！"},
        };
        for (const auto& step : steps) {
            setText(d, step.field, step.value);
            click(d, "btnSend");
            QCOMPARE(rec.messages.last(), QString(step.message));
        }
        child<QPlainTextEdit>(d, "edBody")->setPlainText("节日快乐");
        click(d, "btnSend");
        // The server is checked last, after the body.
        QCOMPARE(rec.messages.last(), QString("邮件服务器 不能为空！请重新录入！"));
        setText(d, "edHost", "smtp.example.com");
        click(d, "btnSend");
        // Neither member's address is accepted, so no sending starts; running() confirms it.
        QCOMPARE(rec.messages.last(), QString("没有可以发送邮件的会员"));
        QVERIFY(!d.running());
        // The server typed is stored in BDept even though no mail went out.
        QCOMPARE(home->db->scalar("SELECT theMHost FROM BDept").toString(), QString("smtp.example.com"));
    }
};

QTEST_MAIN(SmsScreensTest)
#include "test_sms_screens.moc"

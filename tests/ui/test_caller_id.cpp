// The phone rings: a number from the telephone system's command (the real program run against a
// main window listening on its test home) or from a modem (a pseudo-terminal) opens 来电弹屏 with
// the right person, counts the call once and leaves a line in the device log; garbage opens
// nothing. The pop-up's buttons follow the kind of caller and the user's rights, and 订单录入
// starts the order for the caller.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "app/main_window.h"
#include "comm/call_handover.h"
#include "../comm/fake_modem.h"
#include "members/member_records.h"
#include "members/orderers_recipients.h"
#include "data/rows.h"
#include "modal_answers.h"
#include "shell_fixture.h"
#include "ui/comm/caller_popup.h"
#include "ui/kit/message.h"
#include "ui/orders/order_entry.h"

using fv::TfrmLDTP;
using fv::TfrmMain;

namespace {

// The actor handed to every save in addPeople below; it has a date, a user and a store, and the
// user matches the one each test logs in as.
const fv::Actor Clerk{"2024-03-07", "系统管理员", "总店"};
// Right codes handed to logInWithGrants by the tests that go through the main window; the fourth
// set of grants is never varied here.
const QStringList AllRights = {"100", "102", "202"};

// Seeds three people that the lookups must tell apart: member 张三 whose phone is stored with dashes
// yet is still found for 13700000004, orderer 钱七 and recipient 周九.
void addPeople(fv::Db& db) {
    fv::members::MemberFields f;
    f.CNum = "HY001";
    f.CName = "张三";
    f.CSex = "女士";
    f.CPhone = "137-0000-0004";
    f.CType = "积分卡";
    f.theZK = "100";
    f.theJFType = "1";
    // QVERIFY inside this void helper only returns from the helper on failure; the test is still
    // marked failed, and QTest stops it at its next check.
    QVERIFY(!fv::members::saveMember(db, 0, f, Clerk).problem);
    const auto person = [&](const QString& name, const QString& phone, const QString& kind) {
        fv::members::PersonFields p;
        p.CName = name;
        p.CSex = "先生";
        p.CPhone = phone;
        // Both extra people are saved with the same trailing pair of values; only the kind decides
        // whether a call shows them as 订花人 or 收花人.
        QVERIFY(fv::members::SaveCustom_All(db, p, kind, Clerk, {"100", "1"}));
    };
    person("钱七", "13900000006", fv::members::OrdererKind);
    person("周九", "13600000008", fv::members::RecipientKind);
}

// Only visible pop-ups are counted, so a pop-up that was closed no longer adds to popups().size().
QList<TfrmLDTP*> popups() {
    QList<TfrmLDTP*> found;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<TfrmLDTP*>(w); p && p->isVisible()) found << p;
    return found;
}

// processEvents lets the closes take effect before the next test function starts counting pop-ups
// again.
void closePopups() {
    for (TfrmLDTP* p : popups()) p->close();
    QApplication::processEvents();
}

QString box(QWidget* popup, const char* name) { return popup->findChild<QLineEdit*>(name)->text(); }

// Calls go through a separate process, so the wait is 15 seconds, well over QTest's default.
bool waitFor(const std::function<bool()>& done) {
    return QTest::qWaitFor(done, 15000);
}

// Runs the program's --incoming-call for a home folder while this test's event loop keeps going.
int incomingCall(const QString& home, const QString& number, QString* said = nullptr) {
    // Returns -1 if the program is still running after the wait. Otherwise it returns the exit
    // code, which the tests read as 0 for a call taken, 1 when no program listens on that home and
    // 2 when a running program refuses the call.
    QProcess p;
    p.start(FLORVANE_EXE, {"--home", home, "--incoming-call", number});
    if (!waitFor([&] { return p.state() == QProcess::NotRunning; })) return -1;
    if (said) *said = QString::fromUtf8(p.readAllStandardError());
    return p.exitCode();
}

}  // namespace

class CallerIdTest : public QObject {
    Q_OBJECT
private slots:
    // Runs after each test function, so pop-ups left open by one test never count toward the next.
    void cleanup() { closePopups(); }

    void popupByKindAndRight_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("rights");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("name");
        // Each character of "enabled" lines up with the buttons array in popupByKindAndRight, in
        // the order listed here.
        QTest::addColumn<QString>("enabled");  // 订单录入, 会员录入, 查看订单: 1 on, 0 off
        QTest::newRow("member") << "13700000004" << true << "会员" << "张三" << "101";
        QTest::newRow("orderer") << "13900000006" << true << "订花人" << "钱七" << "111";
        QTest::newRow("recipient") << "13600000008" << true << "收花人" << "周九" << "111";
        // A number that matches nobody is a 新客人 with an empty name; only 会员录入 is enabled.
        QTest::newRow("new guest") << "13300000003" << true << "新客人" << "" << "010";
        // Without rights the buttons are hidden, but their enabled state still follows the kind of
        // caller, the same as in the "member" row.
        QTest::newRow("member, no rights") << "13700000004" << false << "会员" << "张三" << "101";
    }
    void popupByKindAndRight() {
        QFETCH(QString, number);
        QFETCH(bool, rights);
        QFETCH(QString, kind);
        QFETCH(QString, name);
        QFETCH(QString, enabled);
        fv::test::ShellHome home;
        addPeople(*home.db);
        home.logIn("系统管理员");
        // All three rights take the same flag, so every button is either shown or hidden together.
        const fv::CallerRights granted{rights, rights, rights};
        auto* popup = new TfrmLDTP(*home.db, number, granted);
        popup->show();
        // The pop-up stays on top and does not block, so a second call can open a second window
        // over the first.
        QVERIFY(popup->windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(!popup->isModal());
        QCOMPARE(box(popup, "callNumber"), number);
        QCOMPARE(box(popup, "callKind"), kind);
        // Building the pop-up directly records no call, so the count reads 0 here.
        QCOMPARE(box(popup, "callCount"), QString("0"));
        QCOMPARE(box(popup, "CName"), name);
        const char* buttons[] = {"btnOrderEntry", "btnMemberEntry", "btnOrderQuery"};
        for (int i = 0; i < 3; ++i) {
            auto* b = popup->findChild<QPushButton*>(buttons[i]);
            QCOMPARE(b->isVisible(), rights);
            // The button visited is buttons[i] and its flag is enabled[i], so "101" means order
            // entry and order query are on and member entry is off.
            QCOMPARE(b->isEnabled(), enabled[i] == '1');
        }
        popup->close();
    }

    void orderEntryStartsWithTheCaller_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("card");
        QTest::addColumn<bool>("walkIn");
        QTest::addColumn<QString>("orderer");
        QTest::addColumn<QString>("ordererPhone");
        // The member found by card fills in the orderer as order entry does.
        QTest::newRow("member") << "13700000004" << "HY001" << false << "张三" << "137-0000-0004";
        // An orderer or recipient has no card, so the order opens as a walk-in with the caller's
        // own number as the orderer's phone.
        QTest::newRow("orderer") << "13900000006" << "" << true << "钱七" << "13900000006";
        QTest::newRow("recipient") << "13600000008" << "" << true << "周九" << "13600000008";
    }
    void orderEntryStartsWithTheCaller() {
        QFETCH(QString, number);
        QFETCH(QString, card);
        QFETCH(bool, walkIn);
        QFETCH(QString, orderer);
        QFETCH(QString, ordererPhone);
        fv::test::ShellHome home;
        addPeople(*home.db);
        home.logIn("系统管理员");
        fv::ui::MessageRecorder recorder;
        auto* popup = new TfrmLDTP(*home.db, number, {true, true, true});
        popup->show();
        QString seenCard, seenOrderer, seenPhone;
        bool seenWalkIn = false;
        // The callback sees every modal shown while the button runs. It ignores all but order
        // entry, reads that dialog's fields and accepts it, so click() returns.
        fv::test::ModalAnswers answers([&](QWidget* w) {
            if (w->objectName() != "TfrmF_In") return;
            seenWalkIn = w->findChild<QCheckBox*>("walkIn")->isChecked();
            seenCard = w->findChild<QLineEdit*>("CNum")->text();
            seenOrderer = w->findChild<QLineEdit*>("DName")->text();
            seenPhone = w->findChild<QLineEdit*>("DPhone")->text();
            static_cast<QDialog*>(w)->done(QDialog::Accepted);
        });
        popup->findChild<QPushButton*>("btnOrderEntry")->click();
        // Exactly one modal opened: order entry, and nothing before it.
        QCOMPARE(answers.shown, QStringList{"TfrmF_In"});
        QCOMPARE(seenWalkIn, walkIn);
        QCOMPARE(seenCard, card);
        QCOMPARE(seenOrderer, orderer);
        QCOMPARE(seenPhone, ordererPhone);
        popup->close();
    }

    void viewOrdersOfTheCaller_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QStringList>("orders");
        QTest::newRow("member") << "13700000004" << QStringList{"D1"};
        // The orderer's orders typed her phone with or without the dashes.
        QTest::newRow("orderer") << "13900000006" << QStringList{"D2", "D3"};
        QTest::newRow("recipient") << "13600000008" << QStringList{"D4"};
    }
    void viewOrdersOfTheCaller() {
        QFETCH(QString, number);
        QFETCH(QStringList, orders);
        fv::test::ShellHome home;
        addPeople(*home.db);
        // 钱七's stored phone now has dashes, while D2 holds the plain form and D3 the dashed one,
        // so both must still be found for 13900000006.
        home.db->run("UPDATE BCustom SET CPhone = '139-0000-0006' WHERE CName = '钱七'");
        // Each row holds order number, card, orderer phone and recipient phone. D1 matches by card
        // HY001, D2 and D3 by orderer phone, D4 by recipient phone 13600000008, and D5 matches
        // nobody.
        const QStringList rows[] = {{"D1", "HY001", "13700000004", "13600000001"},
                                    {"D2", "", "13900000006", "13600000001"},
                                    {"D3", "", "139-0000-0006", "13600000001"},
                                    {"D4", "", "13500000005", "13600000008"},
                                    {"D5", "", "13500000005", "13600000009"}};
        for (const QStringList& r : rows)
            fv::insertRow(*home.db, "UOrder", {{"theNum", r[0]}, {"CNum", r[1]}, {"DPhone", r[2]}, {"SPhone", r[3]},
                                               {"MDName", "总店"}, {"theDel", "否"}, {"myDate", "2024-03-01"}}, true);
        home.logIn("系统管理员");
        auto* popup = new TfrmLDTP(*home.db, number, {true, true, true});
        popup->show();
        QStringList listed;
        fv::test::ModalAnswers answers([&](QWidget* w) {
            if (w->objectName() != "callerOrders") return;
            auto* grid = w->findChild<QTableView*>("grid");
            // The result of this wait is not checked; if the rows never arrive, the final QCOMPARE
            // shows the difference.
            QTest::qWaitFor([&] { return grid->model()->rowCount() == orders.size(); }, 5000);
            for (int r = 0; r < grid->model()->rowCount(); ++r)
                for (int c = 0; c < grid->model()->columnCount(); ++c) {
                    const QString text = grid->model()->index(r, c).data().toString();
                    // Order numbers are picked from any column by their shape, a "D" plus one
                    // character, so the grid's column layout does not matter.
                    if (text.startsWith('D') && text.size() == 2) listed << text;
                }
            // Rejecting closes the modal, so click() returns.
            static_cast<QDialog*>(w)->reject();
        });
        popup->findChild<QPushButton*>("btnOrderQuery")->click();
        // Sorting means the grid's row order is not part of what is checked.
        listed.sort();
        QCOMPARE(listed, orders);
        popup->close();
    }

    void commandFromATelephoneSystem() {
        fv::test::ShellHome home;
        addPeople(*home.db);
        // Turns on caller ID for the store; callerIdOffAtLogIn leaves it off and every call is
        // refused with exit code 2.
        home.db->run("UPDATE BDept SET LDXS = 1");
        home.logInWithGrants("小王", AllRights);
        fv::ui::MessageRecorder recorder;
        fv::comm::CallHandOverServer server;
        // The server listens on this home folder, which is what incomingCall's --home points the
        // program at.
        QVERIFY(server.listen(home.home));
        TfrmMain w(*home.db);
        // The sound hook is replaced so a ring plays nothing during tests.
        w.playSound = [](const QString&) {};
        w.setCallHandOver(&server);
        w.startSession();

        // The +86 prefix is dropped: the pop-up finds HY001 and the log shows the 11-digit number.
        QCOMPARE(incomingCall(home.home, "+8613700000004"), 0);
        QVERIFY(waitFor([] { return popups().size() == 1; }));
        TfrmLDTP* popup = popups().first();
        QCOMPARE(box(popup, "callKind"), QString("会员"));
        QCOMPARE(box(popup, "CNum"), QString("HY001"));
        // theLD counts the member's calls: 1 after this call, 2 after the second valid one.
        QCOMPARE(home.db->scalar("SELECT theLD FROM BCustom WHERE CNum = 'HY001'").toInt(), 1);
        const auto logged = w.deviceLog()->findItems("通道1: 获取到来电号码：13700000004", Qt::MatchExactly);
        QCOMPARE(logged.size(), 1);

        // A second call opens a second window; garbage and a nine-digit number open none.
        QCOMPARE(incomingCall(home.home, "13700000004"), 0);
        QVERIFY(waitFor([] { return popups().size() == 2; }));
        QString said;
        // Unreadable text is refused with exit code 2 and 无法识别 on standard error.
        QCOMPARE(incomingCall(home.home, "NMBR=1370000", &said), 2);
        QVERIFY(said.contains("无法识别"));
        // A nine-digit number still exits 0, but it opens nothing and adds nothing to theLD.
        QCOMPARE(incomingCall(home.home, "137000000"), 0);
        // A short wait gives a pop-up time to appear if one were wrongly opened.
        QTest::qWait(100);
        QCOMPARE(popups().size(), 2);
        QCOMPARE(home.db->scalar("SELECT theLD FROM BCustom WHERE CNum = 'HY001'").toInt(), 2);
        QVERIFY(recorder.messages.isEmpty());

        // No program on another home folder; none after the window closed its sources.
        fv::test::ShellHome other;
        QCOMPARE(incomingCall(other.home, "13700000004", &said), 1);
        QVERIFY(said.contains("没有正在运行的"));
        // After stopCallerId the program still answers but refuses, giving 2 rather than 1.
        w.stopCallerId();
        QCOMPARE(incomingCall(home.home, "13700000004", &said), 2);
        QVERIFY(said.contains("没有开启来电显示"));
    }

    void callerIdOffAtLogIn() {
        fv::test::ShellHome home;
        addPeople(*home.db);
        // LDXS is not updated here, so the session starts with caller ID off.
        home.logInWithGrants("小王", AllRights);  // 开启来电显示 is off by default
        fv::comm::CallHandOverServer server;
        QVERIFY(server.listen(home.home));
        TfrmMain w(*home.db);
        w.playSound = [](const QString&) {};
        w.setCallHandOver(&server);
        w.startSession();
        QCOMPARE(incomingCall(home.home, "13700000004"), 2);
        QVERIFY(popups().isEmpty());
    }

    void modemCall() {
        fv::test::FakeModem modem;
        QVERIFY(modem.ok());
        fv::test::ShellHome home;
        addPeople(*home.db);
        home.db->run("UPDATE BDept SET LDXS = 1");
        // Points the session at the pseudo-terminal as a modem instead of the command channel.
        QVERIFY(fv::writeLocalSettings(home.home, {{"callerdevice", "modem"}, {"callerport", modem.device()}}));
        home.logInWithGrants("小王", AllRights);
        fv::ui::MessageRecorder recorder;
        TfrmMain w(*home.db);
        w.playSound = [](const QString&) {};
        w.startSession();
        // The session starts the modem by sending AT+VCID=1; the test waits for it before sending
        // any call.
        QVERIFY(waitFor([&] { return modem.received().contains("AT+VCID=1\r"); }));

        // Two blocks that must be thrown away and logged: an unreadable number P, then a
        // 400-character line that is too long.
        modem.send("RING\r\nNMBR = P\r\n" + QByteArray(400, '#') + "\r\n");
        // Only the NMBR line decides the caller; the DATE, TIME and NAME lines do not stop the
        // lookup.
        modem.send("RING\r\nDATE = 1214\r\nTIME = 0930\r\nNMBR = 13900000006\r\nNAME = O\r\n");
        QVERIFY(waitFor([] { return popups().size() == 1; }));
        TfrmLDTP* popup = popups().first();
        QCOMPARE(box(popup, "callKind"), QString("订花人"));
        QCOMPARE(box(popup, "CName"), QString("钱七"));
        // Only the valid call is counted across all people, so the sum is 1.
        QCOMPARE(home.db->scalar("SELECT SUM(theLD) FROM BCustom").toInt(), 1);
        QStringList log;
        for (int i = 0; i < w.deviceLog()->count(); ++i) log << w.deviceLog()->item(i)->text();
        QVERIFY(log.contains("初始化设备成功,总共通道：1"));
        QVERIFY(log.contains("通道1: 来电响铃开始"));
        QVERIFY(log.contains("通道1: 来电号码无法识别，已丢弃：P"));
        QVERIFY(log.contains("通道1: 来电数据过长，已丢弃"));
        QVERIFY(log.contains("通道1: 获取到来电号码：13900000006"));
        QVERIFY(recorder.messages.isEmpty());
    }

    void missingModemIsToldOnce() {
        fv::test::ShellHome home;
        home.db->run("UPDATE BDept SET LDXS = 1");
        // The port does not exist, so opening the device fails at session start.
        QVERIFY(fv::writeLocalSettings(home.home, {{"callerdevice", "modem"}, {"callerport", "/dev/florvane-none"}}));
        home.logInWithGrants("小王", AllRights);
        fv::ui::MessageRecorder recorder;
        TfrmMain w(*home.db);
        w.playSound = [](const QString&) {};
        w.startSession();
        // The user gets one message, and the log's first line gives the longer reason.
        QCOMPARE(recorder.messages, QStringList{"请检查来电显示设备是否已经插入并安装了驱动！"});
        QCOMPARE(w.deviceLog()->item(0)->text(),
                 QString("打开设备失败,请检查设备是否已经插入并安装了驱动,并且没有其它程序已经打开设备"));
    }
};

QTEST_MAIN(CallerIdTest)
#include "test_caller_id.moc"

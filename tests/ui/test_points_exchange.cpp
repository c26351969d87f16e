// Points exchange and introducer screens: 会员兑换录入 driven from the keyboard refuses in order and
// saves, opening the exchange document when C_DH is on; 兑换管理 prints and voids an exchange only
// with the delete right, and a second void is refused; 兑换查询 totals the points; member
// management's "介绍人管理 &T" opens the introducer screen beside the list, which records an
// introducer with the reward and, reopened, shows it locked and withdraws it; 介绍人查询 lists
// the live records with the sums of their rewards.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <memory>

#include "data/rows.h"
#include "members/introducers.h"
#include "members/points.h"
#include "members/points_exchange.h"
#include "preview_catcher.h"
#include "session/session.h"
#include "shell_fixture.h"
#include "ui/kit/message.h"
#include "ui/members/exchange_entry.h"
#include "ui/members/exchange_list.h"
#include "ui/members/introducer_dialog.h"
#include "ui/members/introducer_query.h"
#include "ui/members/member_management.h"

namespace {

// Reads the member's points column as a double for exact comparisons against whole and half
// points.
double pointsOf(fv::Db& db, qint64 cid) { return db.scalar("SELECT theJF FROM BCustom WHERE CID = ?", {cid}).toDouble(); }

// Types the text into the focused widget and presses Enter there.
void typeAndEnter(const QString& text) {
    // Acts on whatever has focus. Only a line edit is cleared first, so other widgets receive the
    // keys on top of what they already hold.
    QWidget* w = QApplication::focusWidget();
    QVERIFY(w);
    if (auto* edit = qobject_cast<QLineEdit*>(w)) edit->clear();
    QTest::keyClicks(w, text);
    QTest::keyClick(w, Qt::Key_Return);
}

}  // namespace

// Covers the exchange entry, list and query screens and the introducer dialog and query. Every
// test starts from a home with two active handlers in 总店 and a member holding 120 journalled
// points.
class PointsExchangeScreensTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        home = std::make_unique<fv::test::ShellHome>();
        // Two active handlers in the same store: 小李 handles the exchanges, and 老板 is the second
        // name in the introducer records.
        fv::insertRow(*home->db, "BArtificer", {{"AName", "小李"}, {"MDName", "总店"}, {"theState", "启用"}}, true);
        fv::insertRow(*home->db, "BArtificer", {{"AName", "老板"}, {"MDName", "总店"}, {"theState", "启用"}}, true);
        // run returns the affected row count, so 1 proves that the BPrint row exists. C_DH starts
        // off, so the earlier saves open no preview.
        QCOMPARE(home->db->run("UPDATE BPrint SET C_DH = 0 WHERE ID = 1"), 1);
        home->logIn("系统管理员", QDate(2024, 3, 7));
        // Card HY240300001, which the partial entries 2403 and HY24030000 both match.
        cid = addMember("HY240300001", "李四", 120);
    }

    void exchangeFromTheKeyboardRefusesInOrderThenSaves() {
        fv::Db& db = *home->db;
        fv::ui::MessageRecorder rec;
        fv::TfrmExchange dialog(db);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto* save = dialog.findChild<QPushButton*>("btnSave");
        auto* points = dialog.findChild<QLineEdit*>("edEMoney");
        auto* content = dialog.findChild<QLineEdit*>("edEMemo");
        auto* handler = dialog.findChild<QComboBox*>("edUName");
        // Clears the handler so that the 经手人 refusal can be reached.
        handler->setCurrentIndex(-1);

        // Every refusal that follows adds one message in a fixed order, and all of them are
        // checked together below.
        save->click();  // no member
        QCOMPARE(QApplication::focusWidget(), dialog.findChild<QLineEdit*>("edCNum"));
        typeAndEnter("2403");  // the card box: the lookup takes the one member, the points box is next
        QCOMPARE(dialog.memberId(), cid);
        QCOMPARE(QApplication::focusWidget(), points);
        save->click();  // no points
        points->setFocus();
        // "0." is accepted by the box but equals zero, which gives the 不能为零 refusal.
        QTest::keyClicks(points, "0.");
        save->click();  // zero
        points->clear();
        QTest::keyClicks(points, "1a2.5.");  // the box takes digits and one "."
        QCOMPARE(points->text(), QString("12.5"));
        save->click();  // no content
        content->setText("玫瑰一枝");  // typed through an input method
        save->click();  // no handler
        handler->setCurrentText("小李");
        points->clear();
        // 120.5 is half a point more than the member's 120, the last refusal in the list.
        QTest::keyClicks(points, "120.5");
        save->click();  // more than the member has
        QCOMPARE(rec.messages, QStringList({"会员 不能为空！请选择会员！", "兑换积分 不能为空！", "兑换积分 不能为零！",
                                            "兑换内容 不能为空！", "请选择 经手人！", "兑换积分 不足，不能兑换！"}));
        // After the balance refusal, focus returns to the points box, so Enter there saves again.
        QCOMPARE(QApplication::focusWidget(), points);
        QCOMPARE(db.rowCount("SELECT ID FROM UExchange"), 0);

        // The exchange document (C_DH) opens in the preview after the save.
        QCOMPARE(db.run("UPDATE BPrint SET C_DH = 1 WHERE ID = 1"), 1);
        // 120 is the member's whole balance, so the save is allowed and leaves the member with 0
        // points.
        points->clear();
        QTest::keyClicks(points, "120");
        // Collects the pages of each preview opened while it exists; exactly one single-page
        // document is expected.
        fv::test::PreviewCatcher previews;
        QTest::keyClick(points, Qt::Key_Return);  // Enter in a field is 保存
        QCOMPARE(previews.pages, QList<int>{1});
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // The save adds no message to the six refusals.
        QCOMPARE(rec.messages.size(), 6);
        QCOMPARE(pointsOf(db, cid), 0.0);
        // The row stores the chosen handler, the work date given at login and the store of the
        // logged-in user.
        QCOMPARE(db.firstRow("SELECT ID, CID, EMoney, EMemo, myDate, UName, MDName FROM UExchange"),
                 QVariantList({dialog.savedId(), cid, 120.0, "玫瑰一枝", "2024-03-07", "小李", "总店"}));
    }

    void manageVoidsOnlyWithTheDeleteRightAndOnce() {
        fv::Db& db = *home->db;
        // The acting user as work date, user name and store, passed to the members functions in
        // place of the session.
        const fv::Actor clerk{"2024-03-07", "系统管理员", "总店"};
        // The list shows the last month up to today, whatever the work date.
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        // Exchanging 50 of the member's 120 leaves 70, the value checked after the declined void.
        const auto saved = fv::members::exchangePoints(db, {cid, "50", "礼品", "", today, "小李"}, clerk);
        QVERIFY(!saved.problem);
        fv::ui::MessageRecorder rec;
        fv::TfrmExchange_V s(db);
        auto* grid = s.findChild<QTableView*>("grid");
        auto* act = s.findChild<QAction*>("actVoid");

        // Without the delete right, the void action is disabled, and triggering it asks nothing.
        fv::Session().RightD = "否";
        s.findChild<QPushButton*>("btnQuery")->click();
        // The totals appear some time after the query runs, so the test polls totalsReady before
        // reading them.
        QTRY_VERIFY(s.totalsReady());
        QCOMPARE(s.totalsText(), QString("当前兑换数：1"));
        grid->setCurrentIndex(grid->model()->index(0, 1));
        QVERIFY(!act->isEnabled());
        act->trigger();
        QVERIFY(rec.questions.isEmpty());

        fv::Session().RightD = "是";
        s.findChild<QPushButton*>("btnQuery")->click();
        QTRY_VERIFY(s.totalsReady());
        grid->setCurrentIndex(grid->model()->index(0, 1));
        // The selected row is the exchange just saved, so voidSelected and the print action act on
        // it.
        QCOMPARE(s.selectedValue("ID").toLongLong(), saved.id);
        {
            fv::test::PreviewCatcher previews;  // 打印兑换单: the selected exchange's document
            s.findChild<QAction*>("actPrintDocument")->trigger();
            QCOMPARE(previews.pages, QList<int>{1});
        }
        // Declining the question leaves the points at 70. Accepting gives the 50 back, bringing
        // the member to 120, and reports one success message.
        rec.answer = [](const QString&) { return false; };
        s.voidSelected();
        QCOMPARE(pointsOf(db, cid), 70.0);
        rec.answer = [](const QString&) { return true; };
        s.voidSelected();
        QCOMPARE(rec.questions, QStringList(2, "确认要注销吗？该注销将不可恢复！"));
        QCOMPARE(rec.messages, QStringList{"会员兑换记录删除成功！"});
        QCOMPARE(pointsOf(db, cid), 120.0);
        // The void re-runs the query; once the totals are ready they count zero exchanges.
        QTRY_VERIFY(s.totalsReady());
        QCOMPARE(s.totalsText(), QString("当前兑换数：0"));
        // Another workstation's list still shows it: its void is refused and gives nothing back.
        QCOMPARE(fv::members::voidExchange(db, saved.id, clerk).message, fv::members::ExchangeAlreadyVoided);
        // The refused second void leaves the points at 120.
        QCOMPARE(pointsOf(db, cid), 120.0);
    }

    void queryTotalsThePoints() {
        fv::Db& db = *home->db;
        const fv::Actor clerk{"2024-03-07", "系统管理员", "总店"};
        const qint64 other = addMember("HY240300002", "王五", 10);
        // Two exchanges exist but only one is counted, for 12.5. The other, 3 points for another
        // member with an older date and a remark, is left out by the query's default filter.
        QVERIFY(!fv::members::exchangePoints(db, {cid, "12.5", "礼品", "", "", "小李"}, clerk).problem);
        QVERIFY(!fv::members::exchangePoints(db, {other, "3", "贺卡", "老客户", "2024-01-01", "小李"}, clerk).problem);
        fv::TfrmExchange_Q s(db);
        s.findChild<QPushButton*>("btnQuery")->click();
        QTRY_VERIFY(s.totalsReady());
        QCOMPARE(s.totalsText(), QString("记录数：1    兑换积分合计：12.5"));
    }

    void introducerScreenFromMemberManagement() {
        fv::Db& db = *home->db;
        const qint64 introducer = addMember("HY240300009", "王五", 0);
        fv::ui::MessageRecorder rec;
        fv::TfrmCustom screen(db);
        // navFirst moves to the first member, the cid from init, whose name the introducer dialog
        // then shows.
        screen.findChild<QPushButton*>("navFirst")->click();
        QCOMPARE(screen.currentId(), cid);
        // The dialog opens as a visible, non-modal child of the screen. Its delete button is
        // disabled because no introducer is recorded yet.
        screen.findChild<QAction*>("actIntroducers")->trigger();
        auto* dialog = screen.findChild<fv::TfrmCustom_JSR*>();
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QVERIFY(!dialog->isModal());
        QCOMPARE(dialog->findChild<QLineEdit*>("edCName")->text(), QString("李四"));
        QVERIFY(!dialog->findChild<QPushButton*>("btnDelete")->isEnabled());

        auto* card = dialog->findChild<QLineEdit*>("edJSRNum");
        card->setText("HY24030000");  // both members hold it
        // Each Enter looks up the card box. The ambiguous partial card gives IntroducerNotFound.
        // The member's own card then leads to the 同一人 refusal by the time 保存 is clicked.
        QTest::keyClick(card, Qt::Key_Return);
        card->setText("HY240300001");
        QTest::keyClick(card, Qt::Key_Return);
        dialog->findChild<QPushButton*>("btnSave")->click();
        // 0009 matches only 王五, whose name fills the name box.
        card->setText("0009");
        QTest::keyClick(card, Qt::Key_Return);
        QCOMPARE(dialog->findChild<QLineEdit*>("edJSRName")->text(), QString("王五"));
        dialog->findChild<QLineEdit*>("edTheMoney")->setText("50");
        dialog->findChild<QLineEdit*>("edTheJF")->setText("20");
        dialog->findChild<QComboBox*>("edUName")->setCurrentText("小李");
        dialog->findChild<QComboBox*>("edSHName")->setCurrentText("老板");
        // Saving the reward credits 50 to the introducer's balance and 20 to the points, then
        // closes the dialog.
        dialog->findChild<QPushButton*>("btnSave")->click();
        QCOMPARE(rec.messages, QStringList({fv::members::IntroducerNotFound, "介绍人 和 会员 不能为同一人！",
                                            "介绍人赠送信息保存成功！"}));
        // The dialog is deleted later, so its absence is polled rather than checked at once.
        QTRY_VERIFY(!screen.findChild<fv::TfrmCustom_JSR*>());  // closed and deleted
        QCOMPARE(db.scalar("SELECT AMoney FROM BCustom WHERE CID = ?", {introducer}).toLongLong(),
                 fv::Money::parse(QString("50"))->raw());
        QCOMPARE(pointsOf(db, introducer), 20.0);

        // Reopened: the record locked, 删除 asks the standard question and withdraws it.
        rec.messages.clear();
        // Reopened for the same member, the dialog shows the stored introducer and reward. Money,
        // card and 保存 are locked.
        screen.findChild<QAction*>("actIntroducers")->trigger();
        dialog = screen.findChild<fv::TfrmCustom_JSR*>();
        QVERIFY(dialog);
        QCOMPARE(dialog->findChild<QLineEdit*>("edJSRNum")->text(), QString("HY240300009"));
        QCOMPARE(dialog->findChild<QLineEdit*>("edTheJF")->text(), QString("20"));
        QVERIFY(!dialog->findChild<QLineEdit*>("edTheMoney")->isEnabled());
        QVERIFY(!dialog->findChild<QLineEdit*>("edJSRNum")->isEnabled());
        QVERIFY(!dialog->findChild<QPushButton*>("btnSave")->isEnabled());
        // Withdrawing asks the standard question, takes back the 50 and the 20, and leaves no live
        // record.
        dialog->findChild<QPushButton*>("btnDelete")->click();
        QCOMPARE(rec.questions, QStringList{"确认要删除吗？该删除将不可恢复！"});
        QCOMPARE(rec.messages, QStringList{"介绍人赠送信息删除成功！"});
        QCOMPARE(db.scalar("SELECT AMoney FROM BCustom WHERE CID = ?", {introducer}).toLongLong(), 0);
        QCOMPARE(pointsOf(db, introducer), 0.0);
        QCOMPARE(db.rowCount("SELECT ID FROM BCustom_JSR WHERE theDel = '否'"), 0);
    }

    void introducerQueryListsTheLiveRecordsWithTheirSums() {
        fv::Db& db = *home->db;
        // Uses the real date rather than the work date.
        const fv::Actor clerk{QDate::currentDate().toString(Qt::ISODate), "系统管理员", "总店"};
        const qint64 introducer = addMember("HY240300009", "王五", 0);
        const qint64 other = addMember("HY240300002", "赵六", 0);
        // Two records name the same introducer. One is withdrawn before the query, so the totals
        // count only the 50 and 20 of the one kept.
        const auto kept = fv::members::recordIntroducer(db, {cid, introducer, "50", "20", "小李", "老板", ""}, clerk);
        const auto withdrawn = fv::members::recordIntroducer(db, {other, introducer, "8", "1", "小李", "老板", ""}, clerk);
        QVERIFY(!kept.problem && !withdrawn.problem);
        // withdrawIntroducer returns an empty result when it succeeds.
        QVERIFY(!fv::members::withdrawIntroducer(db, withdrawn.id, clerk));
        fv::TfrmJSR_Q s(db);
        s.findChild<QPushButton*>("btnQuery")->click();
        QTRY_VERIFY(s.totalsReady());
        QCOMPARE(s.totalsText(), QString("记录数：1    赠送金额：50    赠送积分：20"));
    }

private:
    // A member of the store with opening points (journalled, as an import writes them).
    qint64 addMember(const QString& card, const QString& name, int points) {
        // Writes the opening points both to the member's column and, through journalPoints, as an
        // import entry, so the points column and the journal agree from the start.
        const qint64 id = fv::insertRow(*home->db, "BCustom",
                                        {{"CNum", card}, {"CName", name}, {"theType", "会员"}, {"theDel", "否"},
                                         {"MDName", "总店"}, {"AMoney", 0}, {"theJF", points}},
                                        true);
        fv::members::journalPoints(*home->db, id, fv::members::Points::whole(points), fv::members::JournalImport,
                                   {"2024-03-07", "系统管理员", "总店"});
        return id;
    }

    std::unique_ptr<fv::test::ShellHome> home;
    // The member from init who holds 120 points and is the subject of most checks.
    qint64 cid = 0;
};

// Creates the application and runs each private slot after init.
QTEST_MAIN(PointsExchangeScreensTest)
#include "test_points_exchange.moc"

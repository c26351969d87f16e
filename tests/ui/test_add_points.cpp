// 增加积分: titled with the card number, it adds the typed points (a negative value takes points
// away, even below zero) with a journal row in one go; a box holding nothing, "-" or "." adds
// nothing; text that is not a number is refused with a message and writes nothing.
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "shell_fixture.h"
#include "ui/kit/message.h"
#include "ui/members/add_points.h"

class AddPointsTest : public QObject {
    Q_OBJECT

private slots:
    // Each test gets a new home with the administrator logged in on 2024-03-07, the date the
    // journal row must carry. The member card HY240300001 starts with 20 points.
    void init() {
        home = std::make_unique<fv::test::ShellHome>();
        home->logIn("系统管理员", QDate(2024, 3, 7));
        cid = fv::insertRow(*home->db, "BCustom",
                            {{"CNum", "HY240300001"}, {"CName", "李四"}, {"theType", "会员"}, {"theDel", "否"},
                             {"MDName", "总店"}, {"theJF", 20}},
                            true);
    }

    // Points afterwards are the starting 20 plus the typed value: "-50" gives -30 and "2.25" gives
    // 22.25. The last three inputs leave 20 and write no journal row.
    void addsTypedPoints_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("points");   // afterwards
        QTest::addColumn<int>("journalRows");
        QTest::newRow("negative, below zero") << "-50" << -30.0 << 1;
        QTest::newRow("fraction") << "2.25" << 22.25 << 1;
        QTest::newRow("empty") << "" << 20.0 << 0;
        QTest::newRow("a sign alone") << "-" << 20.0 << 0;
        QTest::newRow("a point alone") << "." << 20.0 << 0;
    }
    void addsTypedPoints() {
        QFETCH(QString, typed);
        QFETCH(double, points);
        QFETCH(int, journalRows);
        fv::Db& db = *home->db;
        fv::ui::MessageRecorder rec;
        fv::TfrmC_ZJJF dialog(db, cid, nullptr);
        QCOMPARE(dialog.windowTitle(), QString("HY240300001 增加积分"));
        QCOMPARE(dialog.findChild<QLineEdit*>("edCName")->text(), QString("李四"));
        QVERIFY(dialog.findChild<QLineEdit*>("edCName")->isReadOnly());
        dialog.findChild<QLineEdit*>("edAddPoints")->setText(typed);
        dialog.findChild<QPushButton*>("btnSave")->click();

        // The same success message and Accepted result are expected even for the inputs that add
        // nothing.
        QCOMPARE(rec.messages, QStringList{"HY240300001 增加积分 保存成功！"});
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(db.scalar("SELECT theJF FROM BCustom WHERE CID = ?", {cid}).toDouble(), points);
        QCOMPARE(db.rowCount("SELECT ID FROM BC_JF WHERE CID = ? AND theType = '增加积分' AND theDate = '2024-03-07'",
                             {cid}),
                 journalRows);
        // The journal row holds the amount added, that is the balance after minus the starting 20,
        // for example -50 in the first case.
        if (journalRows)
            QCOMPARE(db.scalar("SELECT theJF FROM BC_JF WHERE CID = ?", {cid}).toDouble(), points - 20.0);
    }

    // Two refusals happen in one open dialog: "1a2" is not a number, and "1000000000" is out of
    // range. Each shows its own message and the dialog is never accepted. Neither the balance nor
    // the journal changes.
    void textThatIsNotANumberIsRefused() {
        fv::Db& db = *home->db;
        fv::ui::MessageRecorder rec;
        fv::TfrmC_ZJJF dialog(db, cid, nullptr);
        auto* box = dialog.findChild<QLineEdit*>("edAddPoints");
        // The letter stays in the box, so the refusal must come from the save and not from
        // filtering the typing.
        QTest::keyClicks(box, "1a2");  // kept as typed, refused when saved
        QCOMPARE(box->text(), QString("1a2"));
        dialog.findChild<QPushButton*>("btnSave")->click();
        box->setText("1000000000");
        dialog.findChild<QPushButton*>("btnSave")->click();
        QCOMPARE(rec.messages, QStringList({"增加积分 不是有效的数字！请重新录入！", "增加积分 超出范围"}));
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(db.scalar("SELECT theJF FROM BCustom WHERE CID = ?", {cid}).toDouble(), 20.0);
        QCOMPARE(db.rowCount("SELECT ID FROM BC_JF"), 0);
    }

private:
    std::unique_ptr<fv::test::ShellHome> home;
    qint64 cid = 0;
};

QTEST_MAIN(AddPointsTest)
#include "test_add_points.moc"

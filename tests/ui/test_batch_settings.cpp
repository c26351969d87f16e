// 会员折扣批量设置 / 会员积分批量设置: "设置" waits for a "查询"; an empty or zero value is refused
// with the field's message; after the confirmation (No changes nothing) the value goes to the
// live members matching the criteria of the last "查询" and to no one else, the list shows it,
// and "设置" waits for the next "查询". The points ratio may be fractional.
#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <memory>

#include "data/money.h"
#include "shell_fixture.h"
#include "ui/kit/message.h"
#include "ui/members/batch_settings_screen.h"

namespace {

void addMember(fv::Db& db, const QString& card, const QString& name, int count, int yuan, bool voided = false) {
    fv::insertRow(db, "BCustom",
                  {{"CNum", card}, {"CName", name}, {"theType", "会员"}, {"theDel", voided ? "是" : "否"},
                   {"MDName", "总店"}, {"theDate", QDate::currentDate().toString("yyyy-MM-dd")}, {"theCount", count},
                   {"theMoney", fv::Money::yuan(yuan).toVariant()}, {"theZK", 95}, {"theJFType", 1}},
                  true);
}

// Types into a box as the user does (it ticks its criterion).
void type(QLineEdit* edit, const QString& text) {
    edit->setText(text);
    emit edit->textEdited(text);
}

bool query(fv::BatchSettingsScreen& s) {
    s.findChild<QPushButton*>("btnQuery")->click();
    return QTest::qWaitFor([&] { return s.totalsReady(); });
}

QStringList values(fv::Db& db, const QString& column) {
    return db.column("SELECT CNum || '=' || " + column + " FROM BCustom ORDER BY CNum");
}

}  // namespace

class BatchSettingsTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        home = std::make_unique<fv::test::ShellHome>();
        home->logIn("系统管理员", QDate(2024, 3, 7));
        fv::Db& db = *home->db;
        addMember(db, "B1", "王五", 3, 150);
        addMember(db, "B2", "王小二", 5, 500);
        addMember(db, "B3", "赵六", 4, 300);         // another name
        addMember(db, "B4", "王七", 120, 800);      // outside the count range
        addMember(db, "B5", "王八", 2, 200, true);  // voided
    }

    void setsTheListedMembersOnly() {
        fv::Db& db = *home->db;
        fv::ui::MessageRecorder rec;
        fv::TfrmCustom_ZK s(db);
        auto* set = s.findChild<QPushButton*>("btnSet");
        auto* value = s.findChild<QLineEdit*>("edValue");
        QCOMPARE(s.windowTitle(), QString("会员折扣批量设置"));
        QVERIFY(!set->isEnabled());  // until "查询"

        s.findChild<QCheckBox*>("chktheCount")->setChecked(true);  // 1 … 99
        auto* name = s.findChild<QLineEdit*>("edCName");
        type(name, "王");
        QVERIFY(query(s));
        QCOMPARE(s.totalsText(), QString("记录数：2    消费次数合计：8    消费金额合计：650"));
        QVERIFY(set->isEnabled());

        // Criteria changed after "查询" do not count: the kept ones do.
        type(name, "赵");

        for (const QString& refused : {QString(""), QString("0"), QString("000")}) {
            value->setText(refused);
            set->click();
            QCOMPARE(rec.messages.takeLast(), QString("折扣 不能为空"));
        }
        value->setText("150");
        set->click();
        QCOMPARE(rec.messages.takeLast(), QString("折扣 只能录入 1 到 100 的整数（100 表示不折扣）！"));
        QVERIFY(rec.questions.isEmpty());

        value->setText("100");
        rec.answer = [](const QString&) { return false; };
        set->click();
        QCOMPARE(rec.questions.takeLast(), QString("确认批量设置会员折扣吗？"));
        QCOMPARE(values(db, "theZK"), (QStringList{"B1=95.0", "B2=95.0", "B3=95.0", "B4=95.0", "B5=95.0"}));

        rec.answer = [](const QString&) { return true; };
        set->click();
        QCOMPARE(values(db, "theZK"), (QStringList{"B1=100.0", "B2=100.0", "B3=95.0", "B4=95.0", "B5=95.0"}));
        auto* grid = s.findChild<QTableView*>("grid");
        QTRY_COMPARE(grid->model()->index(0, 0).data().toString(), QString("100"));  // listed again
        QVERIFY(!set->isEnabled());  // until the next "查询"
        QVERIFY(rec.messages.isEmpty());
    }

    void thePointsRatioMayBeFractional() {
        fv::Db& db = *home->db;
        fv::ui::MessageRecorder rec;
        fv::TfrmCustom_JF s(db);
        auto* value = s.findChild<QLineEdit*>("edValue");
        QCOMPARE(s.windowTitle(), QString("会员积分批量设置"));
        type(s.findChild<QLineEdit*>("edCNum"), "B3");
        QVERIFY(query(s));

        value->clear();
        QTest::keyClicks(value, "0.9x");
        QCOMPARE(value->text(), QString("0.9x"));  // kept as typed, refused by name
        s.findChild<QPushButton*>("btnSet")->click();
        QCOMPARE(rec.messages, QStringList{"积分比例 只能录入大于 0、不大于 1000 的数字（如 1 或 0.9）！"});
        rec.messages.clear();
        value->setText("0.9");
        s.findChild<QPushButton*>("btnSet")->click();
        QCOMPARE(rec.questions, QStringList{"确认批量设置会员积分吗？"});
        QCOMPARE(db.scalar("SELECT theJFType FROM BCustom WHERE CNum = 'B3'").toDouble(), 0.9);
        QCOMPARE(db.rowCount("SELECT CID FROM BCustom WHERE theJFType = 1"), 4);

        query(s);
        value->setText("0.0");
        s.findChild<QPushButton*>("btnSet")->click();
        QCOMPARE(rec.messages, QStringList{"积分 不能为空"});
    }

private:
    std::unique_ptr<fv::test::ShellHome> home;
};

QTEST_MAIN(BatchSettingsTest)
#include "test_batch_settings.moc"

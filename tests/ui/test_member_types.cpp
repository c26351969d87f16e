// 会员类别管理: a type is saved with exact money and its numbers; a taken name, empty fields, a
// zero points ratio and texts that are no numbers are refused with nothing written.
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "data/money.h"
#include "shell_fixture.h"
#include "ui/kit/message.h"
#include "ui/members/member_types.h"

using fv::ui::MasterDataScreen;

namespace {

// Fills the four line edits named "ed" plus the column, in the order name, 最低消费, 享受折扣 and 积分比例.
void fill(QWidget* s, const QString& name, const QString& threshold, const QString& discount, const QString& ratio) {
    for (const auto& [column, text] : {std::pair{"theName", name}, {"theM", threshold}, {"theZK", discount},
                                       {"theJF", ratio}})
        s->findChild<QLineEdit*>(QString("ed") + column)->setText(text);
}
void click(QWidget* s, const char* button) { s->findChild<QPushButton*>(button)->click(); }

}  // namespace

class MemberTypesTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        home = std::make_unique<fv::test::ShellHome>();
        // Logs in without naming a work date, since saving a type does not depend on one.
        home->logIn("系统管理员");
    }

    void addsATypeWithExactNumbers() {
        fv::Db& db = *home->db;
        fv::ui::MessageRecorder rec;
        fv::TfrmCType s(db);
        click(&s, "btnNew");
        fill(&s, "白金卡", "50000.25", "88", "0.5");
        click(&s, "btnSave");
        QCOMPARE(rec.messages, QStringList());
        // A successful save leaves adding mode and shows no message.
        QCOMPARE(s.mode(), MasterDataScreen::Mode::Browsing);
        // Newest first: the new type heads the list, its threshold shown as typed.
        QCOMPARE(s.currentValue("theName"), QString("白金卡"));
        QCOMPARE(s.currentValue("theM"), QString("50000.25"));
        auto row = db.exec("SELECT theM, theZK, theJF, theState FROM theCType WHERE theName = ?", {"白金卡"});
        QVERIFY(row.next());
        // Money keeps four decimal places: 50000.25 is stored as 50000.25 × 10000 = 500002500,
        // with no floating-point loss.
        QCOMPARE(fv::Money::fromVariant(row.value(0)), fv::Money::fromRaw(500002500));
        QCOMPARE(row.value(1).toDouble(), 88.0);
        QCOMPARE(row.value(2).toDouble(), 0.5);
        // A new type starts out 启用.
        QCOMPARE(row.value(3).toString(), QString("启用"));
    }

    void refusals_data() {
        QTest::addColumn<QStringList>("typed");  // name, 最低消费, 享受折扣, 积分比例
        QTest::addColumn<QString>("refusal");
        // Refused as a duplicate, so a type named 银卡 must already exist after the fixture and
        // login.
        QTest::newRow("taken name") << QStringList{"银卡", "1", "90", "1"} << "会员类别 添加重复！";
        QTest::newRow("no name") << QStringList{"", "1", "90", "1"} << "会员类别 不能为空！请重新录入！";
        QTest::newRow("no threshold") << QStringList{"新卡", "", "90", "1"} << "最低消费 不能为空！请重新录入！";
        QTest::newRow("no discount") << QStringList{"新卡", "1", "", "1"} << "享受折扣 不能为空！请重新录入！";
        QTest::newRow("no ratio") << QStringList{"新卡", "1", "90", ""} << "积分比例 不能为空！请重新录入！";
        QTest::newRow("ratio 0") << QStringList{"新卡", "1", "90", "0"} << "积分比例 不能为 0！";
        QTest::newRow("ratio 0.0") << QStringList{"新卡", "1", "90", "0.0"} << "积分比例 不能为 0！";
        // 1.2.3 is no number, and 1000000000 exceeds the money bound. The refusals differ, so the
        // parse is checked before the range.
        QTest::newRow("threshold 1.2.3") << QStringList{"新卡", "1.2.3", "90", "1"} << "最低消费 不是有效的数字！请重新录入！";
        QTest::newRow("threshold past the bound") << QStringList{"新卡", "1000000000", "90", "1"} << "最低消费 超出范围";
        const QString discount = "享受折扣 只能录入 1 到 100 的整数（100 表示不折扣）！";
        // 享受折扣 must be a whole number from 1 to 100, so 9.5 and 200 are both refused with the same
        // text.
        QTest::newRow("discount 9.5") << QStringList{"新卡", "1", "9.5", "1"} << discount;
        QTest::newRow("discount 200") << QStringList{"新卡", "1", "200", "1"} << discount;
        // 积分比例 may be at most 1000, so a value just past it is refused.
        QTest::newRow("ratio above 1,000") << QStringList{"新卡", "1", "90", "1000.0001"}
                                           << "积分比例 只能录入大于 0、不大于 1000 的数字（如 1 或 0.9）！";
    }

    void refusals() {
        QFETCH(QStringList, typed);
        QFETCH(QString, refusal);
        fv::Db& db = *home->db;
        fv::ui::MessageRecorder rec;
        fv::TfrmCType s(db);
        const int before = db.rowCount("SELECT ID FROM theCType");
        click(&s, "btnNew");
        fill(&s, typed[0], typed[1], typed[2], typed[3]);
        click(&s, "btnSave");
        QCOMPARE(rec.messages, QStringList{refusal});
        // After a refusal the screen stays in adding mode with the typed values, and the table
        // gains no row.
        QCOMPARE(s.mode(), MasterDataScreen::Mode::Adding);
        QCOMPARE(db.rowCount("SELECT ID FROM theCType"), before);
    }

private:
    std::unique_ptr<fv::test::ShellHome> home;
};

QTEST_MAIN(MemberTypesTest)
#include "test_member_types.moc"

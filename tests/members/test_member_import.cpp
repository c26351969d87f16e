// Member import from a sheet's texts: which rows are skipped and why, columns found by heading,
// defaults and cuts, the points journal, and that a missing heading or a cancel writes nothing;
// on both engines.
#include "data/rows.h"
#include "members/member_import.h"
#include "support/test_db.h"

using namespace fv;
using namespace fv::members;
using fv::test::DbTest;

namespace {

const ImportOptions Options{"金卡", Points::parse(u"0.5").value(), {"2026-03-15", "小张", "总店"}};

// A sheet in the import's columns, each row given as heading → text (other cells empty).
struct Sheet {
    QStringList headings = ImportHeadings;
    QList<QStringList> rows;
    Sheet& row(const QList<std::pair<QString, QString>>& cells) {
        QStringList r(headings.size(), QString());
        for (const auto& [heading, text] : cells) r[headings.indexOf(heading)] = text;
        rows << r;
        return *this;
    }
};

}  // namespace

class MemberImportTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        freshDatabase();
    }
    ImportResult import(const Sheet& sheet, const ImportProgress& progress = {}) {
        return importMembers(*db, sheet.headings, sheet.rows, Options, progress);
    }
    // The stored columns of the member with the card number ('' for a missing one).
    QStringList member(const QString& card, const QStringList& columns) {
        QSqlQuery q = db->exec("SELECT " + columns.join(", ") + " FROM BCustom WHERE CNum = ?", {card});
        QStringList values;
        if (!q.next()) return values;
        for (int i = 0; i < columns.size(); ++i) {
            const QVariant v = q.value(i);
            values << (v.typeId() == QMetaType::Double ? Points::fromVariant(v).toString() : v.toString());
        }
        return values;
    }
    int count(const QString& table) { return db->scalar("SELECT COUNT(*) FROM " + table).toInt(); }
};

TEST_F(MemberImportTest, SkipsRowsItCannotTakeAndCountsWhy) {
    insertRow(*db, "BCustom", {{"CNum", "V1"}, {"theType", "会员"}, {"theDel", "是"}}, true);
    insertRow(*db, "BCustom", {{"CNum", "R1"}, {"theType", "订花人"}, {"theDel", "否"}}, true);
    Sheet sheet;
    // Columns in another order and one the import does not know: found by heading all the same.
    std::reverse(sheet.headings.begin(), sheet.headings.end());
    sheet.headings.insert(3, "会员等级");
    sheet.row({{"卡号", ""}, {"姓名", "无卡"}})
        .row({{"卡号", "V1"}, {"姓名", "已注销会员的卡"}})
        .row({{"卡号", "R1"}, {"姓名", "订花人的卡"}})
        .row({{"卡号", " N1 "}, {"姓名", "张三"}, {"性别", "女士"}, {"电话号码", "13800138000"}, {"公历生日", "2024-06-05"},
              {"农历生日", "2-30"}})
        .row({{"卡号", "N1"}, {"姓名", "表中重复"}})
        .row({{"卡号", "N2"}, {"折扣", "9折"}})
        .row({{"卡号", "N3"}, {"折扣", "95.5"}})
        .row({{"卡号", "N4"}, {"积分比例", "1.2.3"}})
        .row({{"卡号", "N5"}, {"积分比例", "-1"}})
        .row({{"卡号", "N6"}, {"积分", "一百"}})
        .row({{"卡号", "N8"}, {"折扣", "150"}})
        .row({{"卡号", "N9"}, {"折扣", "0"}})
        .row({{"卡号", "N10"}, {"积分比例", "1001"}})
        .row({{"卡号", "N11"}, {"积分", "1000000000"}})
        .row({{"卡号", "N7"}, {"折扣", "90"}, {"积分比例", "0"}, {"积分", "12.5"}, {"公历生日", "13-45"}});

    const ImportResult result = import(sheet);
    ASSERT_TRUE(result.problem.isEmpty()) << result.problem.toStdString();
    ASSERT_FALSE(result.cancelled);
    const ImportReport& r = result.report;
    EXPECT_EQ(r.imported, 2);
    EXPECT_EQ(r.emptyCard, 1);
    EXPECT_EQ(r.cardTaken, 2);
    EXPECT_EQ(r.cardRepeated, 1);
    EXPECT_EQ(r.badNumber, 9);
    EXPECT_EQ(r.shopRatio, 1);
    EXPECT_EQ(r.birthdayCleared, 1);
    EXPECT_EQ(r.describe(),
              "导入 2 条，跳过 13 条（卡号为空 1 条，卡号已存在 2 条，卡号在表中重复 1 条，折扣、积分比例或积分无效 9 条）"
              "；积分比例为 0 的 1 条改用默认积分比例；生日无效的 1 条未导入生日");

    const QStringList columns = {"CName", "thePY", "CSex", "CPhone", "CBir", "NLBir", "theZK", "theJFType", "theJF",
                                 "CType", "theType", "theDel", "theDate", "MDName", "UseDate"};
    EXPECT_EQ(member("N1", columns), (QStringList{"张三", "ZS", "女士", "13800138000", "06-05", "02-30", "100", "1", "0",
                                                  "金卡", "会员", "否", "2026-03-15", "总店", "1900-12-31"}));
    EXPECT_EQ(member("N7", {"CBir", "theZK", "theJFType", "theJF"}), (QStringList{"", "90", "0.5", "12.5"}));
    EXPECT_EQ(count("BCustom"), 4) << "the two rows written before and the two imported";
}

TEST_F(MemberImportTest, MissingHeadingsAreNamedAndNothingIsWritten) {
    Sheet sheet;
    sheet.headings.removeOne("积分");
    sheet.headings.replace(sheet.headings.indexOf("电话号码"), "电话");
    sheet.row({{"卡号", "N1"}, {"姓名", "张三"}});
    const ImportResult result = import(sheet);
    EXPECT_EQ(result.problem, "缺少列：电话号码、积分");
    EXPECT_EQ(count("BCustom"), 0);
    EXPECT_EQ(missingImportHeadings(ImportHeadings), "");
}

TEST_F(MemberImportTest, CellsBecomeOneLineCutToTheirGbkWidthsNeverInsideACharacter) {
    const QString tenChinese = "一二三四五六七八九十";
    const struct {
        QString heading, column, text, stored;
    } cases[] = {
        {"姓名", "CName", "a" + tenChinese, "a一二三四五六七八九"},  // 21 bytes: the 20th is half a character
        {"性别", "CSex", "男性别", "男性"},
        {"联系地址", "CAddress", QString(39, u'x') + "路", QString(39, u'x')},
        {"QQ号码", "theQQ", "1234567890123456", "123456789012345"},
        {"电子邮箱", "theMail", tenChinese + tenChinese, tenChinese + "一二三四五"},
        {"备注", "Remark", QString(100, u'备') + "x", QString(100, u'备')},
        {"工作单位", "CUnit", QString(" 花语\r\n公司\t%1店 ").arg(QChar(1)), "花语  公司 店"},
    };
    Sheet sheet;
    int n = 0;
    for (const auto& c : cases) sheet.row({{"卡号", QString("C%1").arg(++n)}, {c.heading, c.text}});
    sheet.row({{"卡号", "1234567890123"}});  // the card number too, before it is checked
    sheet.row({{"卡号", "1234567890124"}});
    const ImportResult result = import(sheet);
    EXPECT_EQ(result.report.imported, int(std::size(cases)) + 1);
    EXPECT_EQ(result.report.cardRepeated, 1);
    n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.heading.toStdString());
        EXPECT_EQ(member(QString("C%1").arg(++n), {c.column}), QStringList{c.stored});
    }
    EXPECT_EQ(member("123456789012", {"CNum"}), QStringList{"123456789012"});
}

TEST_F(MemberImportTest, OpeningPointsAreJournalled) {
    Sheet sheet;
    sheet.row({{"卡号", "P1"}, {"积分", "120.5"}}).row({{"卡号", "P2"}, {"积分", "0"}}).row({{"卡号", "P3"}});
    ASSERT_EQ(import(sheet).report.imported, 3);
    QSqlQuery q = db->exec("SELECT c.CNum, j.theJF, j.theType, j.theDate, j.UName, j.MDName FROM BC_JF j "
                           "JOIN BCustom c ON c.CID = j.CID");
    ASSERT_TRUE(q.next()) << "the row with points has its journal row";
    EXPECT_EQ(q.value(0).toString(), "P1");
    EXPECT_EQ(Points::fromVariant(q.value(1)).toString(), "120.5");
    EXPECT_EQ(q.value(2).toString(), JournalImport);
    EXPECT_EQ(q.value(3).toString(), "2026-03-15");
    EXPECT_EQ(q.value(4).toString(), "小张");
    EXPECT_EQ(q.value(5).toString(), "总店");
    EXPECT_FALSE(q.next()) << "no journal rows for zero points";
}

TEST_F(MemberImportTest, CancelHalfwayWritesNothing) {
    Sheet sheet;
    for (int i = 0; i < 250; ++i) sheet.row({{"卡号", QString("K%1").arg(i)}, {"积分", "5"}});
    QList<std::pair<int, int>> calls;
    const ImportResult result = import(sheet, [&](int done, int total) {
        calls.append({done, total});
        return done < 200;
    });
    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(calls, (QList<std::pair<int, int>>{{100, 250}, {200, 250}}));
    EXPECT_EQ(count("BCustom"), 0);
    EXPECT_EQ(count("BC_JF"), 0);

    // Run to the end, the same sheet is imported whole.
    calls.clear();
    EXPECT_EQ(import(sheet, [&](int done, int total) { calls.append({done, total}); return true; }).report.imported, 250);
    EXPECT_EQ(calls.last(), std::make_pair(250, 250));
    EXPECT_EQ(count("BC_JF"), 250);
}

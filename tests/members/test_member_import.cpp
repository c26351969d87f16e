// Member import from a sheet's texts: every row checked as the member forms check it and each
// skipped row reported with its reason, columns found by heading, defaults, texts kept whole, the
// points journal, and that a missing heading or a cancel writes nothing; on both engines.
#include "data/rows.h"
#include "members/member_import.h"
#include "members/points.h"
#include "support/test_db.h"

using namespace fv;
using namespace fv::members;
using fv::test::DbTest;

namespace {

const ImportOptions Options{"金卡", {"2026-03-15", "小张", "总店"}};

// A sheet in the import's columns, each row given as heading → text over a row that passes every
// check (other cells empty).
struct Sheet {
    QStringList headings = ImportHeadings;
    QList<QStringList> rows;
    Sheet& row(const QList<std::pair<QString, QString>>& cells) {
        QStringList r(headings.size(), QString());
        const QList<std::pair<QString, QString>> passing = {{"姓名", "张三"}, {"性别", "女士"}, {"电话号码", "13800138000"}};
        for (const auto& [heading, text] : passing + cells)
            if (headings.contains(heading)) r[headings.indexOf(heading)] = text;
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
    ImportResult import(const Sheet& sheet, const ImportProgress& progress = {}, const ImportOptions& options = Options) {
        return importMembers(*db, sheet.headings, sheet.rows, options, progress);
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

// Each bad row is skipped with the reason a form would give (its first one), the good rows around
// them are imported, whatever order the sheet's columns are in.
TEST_F(MemberImportTest, BadRowsAreSkippedWithTheirReasonsAndGoodRowsImported) {
    insertRow(*db, "BCustom", {{"CNum", "V1"}, {"theType", "会员"}, {"theDel", "是"}}, true);
    insertRow(*db, "BCustom", {{"CNum", "R1"}, {"theType", "订花人"}, {"theDel", "否"}}, true);
    const struct {
        QList<std::pair<QString, QString>> cells;
        QString reason;
    } bad[] = {
        {{{"卡号", ""}}, "卡号 不能为空！请重新录入！"},
        {{{"卡号", "12345678901234567890"}}, "卡号 太长！最多 12 个字节（一个汉字两个字节）。"},
        {{{"卡号", "B3"}, {"姓名", ""}}, "姓名 不能为空！请重新录入！"},
        {{{"卡号", "B4"}, {"性别", "1"}}, "性别 只能是 先生、女士、未知 之一！"},
        {{{"卡号", "B5"}, {"性别", ""}}, "请选择 性别！"},
        {{{"卡号", "B6"}, {"电话号码", ""}}, "电话号码 不能为空！请重新录入！"},
        {{{"卡号", "B7"}, {"电话号码", "138号"}}, "电话号码 只能录入数字、空格、“,”和“-”！"},
        {{{"卡号", "B8"}, {"积分", "-5"}}, "积分 只能录入不小于 0 的数字！"},
        {{{"卡号", "B9"}, {"积分", "一百"}}, "积分 只能录入不小于 0 的数字！"},
        {{{"卡号", "B10"}, {"积分", "1000000000"}}, "积分 超出范围！"},
        {{{"卡号", "B11"}, {"折扣", "150"}}, "折扣 只能录入 1 到 100 的整数（100 表示不折扣）！"},
        {{{"卡号", "B12"}, {"折扣", "0"}}, "折扣 只能录入 1 到 100 的整数（100 表示不折扣）！"},
        {{{"卡号", "B13"}, {"折扣", "9折"}}, "折扣 只能录入 1 到 100 的整数（100 表示不折扣）！"},
        {{{"卡号", "B14"}, {"积分比例", "0"}}, "积分比例 不能为 0！"},
        {{{"卡号", "B15"}, {"积分比例", "1000.5"}}, "积分比例 只能录入大于 0、不大于 1000 的数字（如 1 或 0.9）！"},
        {{{"卡号", "B16"}, {"公历生日", "13-45"}}, "公历生日 不是有效的月日！请按 06-16 的格式录入。"},
        {{{"卡号", "B17"}, {"QQ号码", "12ab"}}, "QQ号码 只能录入数字！"},
        {{{"卡号", "B18"}, {"喜好", "玫瑰百合郁金"}}, "喜好 太长！最多 10 个字节（一个汉字两个字节）。"},
        {{{"卡号", "B19"}, {"备注", QString(101, u'备')}}, "备注 太长！最多 200 个字节（一个汉字两个字节）。"},
        {{{"卡号", "V1"}}, "卡号已存在"},
        {{{"卡号", "R1"}}, "卡号已存在"},
        {{{"卡号", "N1"}}, "卡号在表中重复"},
    };
    Sheet sheet;
    // Columns in another order and one the import does not know: found by heading all the same.
    std::reverse(sheet.headings.begin(), sheet.headings.end());
    sheet.headings.insert(3, "会员等级");
    sheet.row({{"卡号", " N1 "}, {"姓名", "李四"}, {"公历生日", "2024-06-05"}, {"农历生日", "2-30"}, {"折扣", "90"},
               {"积分比例", "0.5"}, {"积分", "12.5"}});
    QList<SkippedRow> expected;
    for (const auto& b : bad) {
        sheet.row(b.cells);
        expected.append({int(sheet.rows.size()), b.reason});
    }
    sheet.row({{"卡号", "N2"}, {"性别", "先生"}});

    const ImportResult result = import(sheet);
    ASSERT_TRUE(result.problem.isEmpty()) << result.problem.toStdString();
    EXPECT_EQ(result.report.imported, 2);
    EXPECT_EQ(result.report.skipped, expected);
    EXPECT_EQ(result.report.describe(), QString("导入 2 条，跳过 %1 条").arg(std::size(bad)));
    EXPECT_EQ(skippedRowLines(result.report.skipped).section(u'\n', 0, 1),
              "第 2 行：卡号 不能为空！请重新录入！\n第 3 行：卡号 太长！最多 12 个字节（一个汉字两个字节）。");

    const QStringList columns = {"CName", "thePY", "CSex", "CPhone", "CBir", "NLBir", "theZK", "theJFType", "theJF",
                                 "CType", "theType", "theDel", "theDate", "MDName", "UseDate"};
    EXPECT_EQ(member("N1", columns), (QStringList{"李四", "LS", "女士", "13800138000", "06-05", "02-30", "90", "0.5",
                                                  "12.5", "金卡", "会员", "否", "2026-03-15", "总店", "1900-12-31"}));
    EXPECT_EQ(member("N2", {"CSex", "theZK", "theJFType", "theJF"}), (QStringList{"先生", "100", "1", "0"}))
        << "empty numbers take the sheet's defaults";
    EXPECT_EQ(count("BCustom"), 4) << "the two rows written before and the two imported";
}

// A sheet's "男" and "女" are the sex list's "先生" and "女士"; a sex the list does not have is
// refused with the list named.
TEST_F(MemberImportTest, ManAndWomanAreTheListsSexesAndAnUnknownSexIsRefused) {
    const QString unknown = "性别 只能是 先生、女士、未知 之一！";
    const struct {
        QString written, stored, reason;
    } cases[] = {
        {"男", "先生", ""}, {"女", "女士", ""}, {"女士", "女士", ""}, {"未知", "未知", ""},
        {"男士", "", unknown}, {"F", "", unknown},
    };
    Sheet sheet;
    QList<SkippedRow> skipped;
    for (const auto& c : cases) {
        sheet.row({{"卡号", "S" + QString::number(sheet.rows.size())}, {"性别", c.written}});
        if (!c.reason.isEmpty()) skipped.append({int(sheet.rows.size()), c.reason});
    }
    const ImportResult result = import(sheet);
    EXPECT_EQ(result.report.skipped, skipped);
    for (int i = 0; i < int(std::size(cases)); ++i) {
        SCOPED_TRACE(cases[i].written.toStdString());
        EXPECT_EQ(member("S" + QString::number(i), {"CSex"}).value(0), cases[i].stored);
    }
}

// A text the forms let through but its column cannot hold never reaches the database: the row is
// skipped naming the field (on PostgreSQL the insert would fail as too long).
TEST_F(MemberImportTest, ATextLongerThanItsColumnIsSkippedNamingTheField) {
    Sheet sheet;
    sheet.row({{"卡号", "W1"}});
    const ImportResult result = import(sheet, {}, {"十一个字的会员类别名称", Options.actor});
    EXPECT_EQ(result.report.skipped, (QList<SkippedRow>{{1, "会员分类 太长！最多 10 个字符。"}}));
    EXPECT_EQ(count("BCustom"), 0);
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

// Cells become one line; texts up to their limits are kept whole, however many characters that
// is in GBK bytes.
TEST_F(MemberImportTest, CellsBecomeOneLineAndTextsUpToTheirLimitsAreKeptWhole) {
    const struct {
        QString heading, column, text, stored;
    } cases[] = {
        {"卡号", "CNum", "123456789012", "123456789012"},
        {"姓名", "CName", "a一二三四五六七八九", "a一二三四五六七八九"},  // 19 bytes
        {"联系地址", "CAddress", QString(38, u'x') + "路", QString(38, u'x') + "路"},
        {"备注", "Remark", QString(100, u'备'), QString(100, u'备')},
        {"工作单位", "CUnit", QString(" 花语\r\n公司\t%1店 ").arg(QChar(1)), "花语  公司 店"},
    };
    Sheet sheet;
    int n = 0;
    for (const auto& c : cases) sheet.row({{"卡号", QString("C%1").arg(++n)}, {c.heading, c.text}});
    const ImportResult result = import(sheet);
    EXPECT_EQ(result.report.imported, int(std::size(cases)));
    EXPECT_EQ(result.report.skipped, QList<SkippedRow>{});
    n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.heading.toStdString());
        const QString card = c.column == "CNum" ? c.stored : QString("C%1").arg(n + 1);
        ++n;
        EXPECT_EQ(member(card, {c.column}), QStringList{c.stored});
    }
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

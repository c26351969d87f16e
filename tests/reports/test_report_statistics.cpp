// The comprehensive statistics and a handful of monthly statistics over the report shop, whose
// figures are worked out by hand in report_fixture.h: every dimension of each table, the sorts,
// a range without data, and cross-tabs of orders, receipts, expenses and material documents.
#include <gtest/gtest.h>

#include "reports/comprehensive_statistics.h"
#include "reports/monthly_reports.h"
#include "reports/report_fixture.h"
#include "support/test_db.h"

namespace fv::reports {
namespace {

// Groups as "item|count|amount".
QStringList groupsOf(const Statistics& s) {
    // Each group becomes one string, so a whole result compares to a QStringList in one EXPECT_EQ.
    // A group without an amount ends with an empty third field, as in "x|3|".
    QStringList out;
    // The groups keep the order runStatistics returned, so the expected lists below also check its
    // default ordering and its sorts.
    for (const StatisticsGroup& g : s.groups)
        out << g.item + "|" + QString::number(g.count) + "|" + (g.amount ? amountText2(*g.amount) : QString());
    return out;
}

// A cross-tab becomes text rows: a header of 月份, the categories and 合计, then one row per month
// with its cells and month total, then a totals row ending in the grand total.
QList<QStringList> rowsOf(const CrossTab& t) {
    QList<QStringList> rows{QStringList{"月份"} + t.categories + QStringList{"合计"}};
    for (qsizetype m = 0; m < t.months.size(); ++m) {
        QStringList row{t.months[m]};
        // The cells of month m are read in the order of categories, one per header column. t.text
        // prints figures without trailing zeros, as in "79.2" and "0".
        for (const Sum s : t.cells[m]) row << t.text(s);
        rows << (row << t.text(t.monthTotals[m]));
    }
    QStringList totals{"合计"};
    for (const Sum s : t.categoryTotals) totals << t.text(s);
    rows << (totals << t.text(t.grandTotal));
    return rows;
}

// Every test runs on a fresh database filled by makeReportShop, whose figures the expected values
// below depend on.
class ReportStatisticsTest : public test::DbTest {
protected:
    void SetUp() override {
        test::DbTest::SetUp();
        // When the base setup failed or skipped the test, this returns before the shop is written.
        if (HasFatalFailure() || IsSkipped()) return;
        test::makeReportShop(freshDatabase());
    }
    // The default range, 2026-03-01 to 2026-05-31, covers the shop's three months. By default
    // there is no sort and the order is ascending.
    Statistics run(const QString& table, const QString& dimension, const QString& from = "2026-03-01",
                   const QString& to = "2026-05-31", StatisticsSort sort = StatisticsSort::None, bool descending = false) {
        return runStatistics(*db, {table, dimension, from, to, sort, descending});
    }
};

// One expected result per table and dimension. The names are passed to runStatistics as they
// stand.
struct DimensionCase {
    const char* table;
    const char* dimension;
    QStringList groups;
    // The count is kept as text because it is compared through QString::number.
    const char* count;
    const char* amount;
};

// Order dimensions count the 5 orders for 707.20. 花型 counts 6 lines for 706.00 (616.00 + 90.00)
// because it adds line amounts. 收款方式 counts 6 receipts for 475.20 (79.20 + 30.00 + 366.00), so its
// totals differ from the order total.
TEST_F(ReportStatisticsTest, EveryDimensionOverTheThreeMonths) {
    const DimensionCase cases[] = {
        {"订单", "门店名称", {"分店|3|442.00", "总店|2|265.20"}, "5", "707.20"},
        {"订单", "客户类型", {"会员|2|265.20", "散客|3|442.00"}, "5", "707.20"},
        {"订单", "订花用途", {"爱情|5|707.20"}, "5", "707.20"},
        {"订单", "加送物品", {"恋人|5|707.20"}, "5", "707.20"},
        {"订单", "收花人性别", {"女|5|707.20"}, "5", "707.20"},
        {"订单", "送花区域", {"东城|2|265.20", "北城|1|60.00", "西城|2|382.00"}, "5", "707.20"},
        // Line amounts (quantity × price, before the order's discount) of the lines' patterns.
        {"订单", "花型", {"花束|4|616.00", "鲜花|2|90.00"}, "6", "706.00"},
        // Each receipt once, with its own amount; O4's later collection counts with O4.
        {"订单", "收款方式", {"会员卡|1|79.20", "微信|1|30.00", "现金|4|366.00"}, "6", "475.20"},
        {"订单", "接单人", {"小李|1|118.00", "小王|3|325.20", "小赵|1|264.00"}, "5", "707.20"},
        {"订单", "花艺技师", {"小李|5|707.20"}, "5", "707.20"},
        {"订单", "递送人", {"小赵|5|707.20"}, "5", "707.20"},
        {"订单", "订单类型", {"电话订单|3|325.20", "网络订单|1|264.00", "门店自取|1|118.00"}, "5", "707.20"},
        {"进货", "供货商", {"花卉批发|2|160.00"}, "2", "160.00"},
        {"进货", "付款方式", {"现金|2|160.00"}, "2", "160.00"},
        {"进货", "经手人", {"小王|2|160.00"}, "2", "160.00"},
        // The voided expense of April counts nowhere.
        {"支出", "支出类别", {"管理费用|1|301.50", "销售费用|1|80.00"}, "2", "381.50"},
        {"支出", "帐户", {"现金|2|381.50"}, "2", "381.50"},
        {"支出", "经手人", {"小李|1|301.50", "小王|1|80.00"}, "2", "381.50"},
    };
    // The cases must cover every dimension of every statistics table exactly once in number.
    // Adding a dimension without adding a case here makes this check fail.
    int dimensions = 0;
    for (const QString& table : statisticsTables()) dimensions += int(statisticsDimensions(table).size());
    EXPECT_EQ(dimensions, int(std::size(cases)));
    for (const DimensionCase& c : cases) {
        SCOPED_TRACE((QString(c.table) + " " + c.dimension).toStdString());
        const Statistics s = run(c.table, c.dimension);
        EXPECT_EQ(groupsOf(s), c.groups);
        EXPECT_EQ(QString::number(s.count), QString(c.count));
        // A result without an amount compares as an empty string. Every case here has an amount.
        EXPECT_EQ(s.amount ? amountText2(*s.amount) : QString(), QString(c.amount));
    }
}

// With Count descending, 小王 (3) comes first, and 小李 and 小赵 tie at 1 and stay in ascending item
// order. With Amount ascending, the order is 118.00 < 264.00 < 325.20. With Item descending, the
// ascending order 小李, 小王, 小赵 is reversed.
TEST_F(ReportStatisticsTest, SortsByTheChosenKeyTiesByItem) {
    EXPECT_EQ(groupsOf(run("订单", "接单人", "2026-03-01", "2026-05-31", StatisticsSort::Count, true)),
              (QStringList{"小王|3|325.20", "小李|1|118.00", "小赵|1|264.00"}));
    EXPECT_EQ(groupsOf(run("订单", "接单人", "2026-03-01", "2026-05-31", StatisticsSort::Amount, false)),
              (QStringList{"小李|1|118.00", "小赵|1|264.00", "小王|3|325.20"}));
    EXPECT_EQ(groupsOf(run("订单", "接单人", "2026-03-01", "2026-05-31", StatisticsSort::Item, true)),
              (QStringList{"小赵|1|264.00", "小王|3|325.20", "小李|1|118.00"}));
}

TEST_F(ReportStatisticsTest, DateRangeBoundsTheRowsInclusively) {
    // Both ends of the range count. 2026-04-10 to 2026-04-18 picks one order per store, 264.00 and
    // 79.20.
    EXPECT_EQ(groupsOf(run("订单", "门店名称", "2026-04-10", "2026-04-18")),
              (QStringList{"分店|1|264.00", "总店|1|79.20"}));
    // A range with no rows gives no groups, a count of 0 and no amount at all, rather than a zero
    // amount.
    const Statistics none = run("支出", "支出类别", "2027-01-01", "2027-12-31");
    EXPECT_TRUE(none.groups.empty());
    EXPECT_EQ(none.count, 0);
    EXPECT_FALSE(none.amount.has_value());
    // A dimension that the 订单 table does not offer throws std::invalid_argument.
    EXPECT_THROW(run("订单", "包装"), std::invalid_argument);
}

struct CrossTabCase {
    const char* group;
    const char* item;
    QList<QStringList> rows;
};

// A month with no rows is left out: 支出 has no 2026-04 row. A month that is present shows 0 in its
// empty categories. Month totals add across: 118 + 186 = 304 and 264 + 79.2 = 343.2.
TEST_F(ReportStatisticsTest, MonthlyCrossTabsOfTheShop) {
    const CrossTabCase cases[] = {
        {"订单月报表", "按门店统计",
         {{"月份", "分店", "总店", "合计"},
          {"2026-03", "118", "186", "304"},
          {"2026-04", "264", "79.2", "343.2"},
          {"2026-05", "60", "0", "60"},
          {"合计", "442", "265.2", "707.2"}}},
        // Receipts by the month of their order: O4's collection of May counts in April.
        {"订单月报表", "按收款方式统计",
         {{"月份", "会员卡", "微信", "现金", "合计"},
          {"2026-03", "0", "0", "236", "236"},
          {"2026-04", "79.2", "0", "100", "179.2"},
          {"2026-05", "0", "30", "30", "60"},
          {"合计", "79.2", "30", "366", "475.2"}}},
        {"支出月报表", "按支出类别统计",
         {{"月份", "管理费用", "销售费用", "合计"},
          {"2026-03", "301.5", "0", "301.5"},
          {"2026-05", "0", "80", "80"},
          {"合计", "301.5", "80", "381.5"}}},
        {"花材进货月报表", "按供货商统计",
         {{"月份", "花卉批发", "合计"}, {"2026-03", "100", "100"}, {"2026-05", "60", "60"}, {"合计", "160", "160"}}},
        {"花材销售月报表", "按仓库统计", {{"月份", "分店仓库", "合计"}, {"2026-04", "40", "40"}, {"合计", "40", "40"}}},
        {"花材摆租月报表", "按经手人统计", {{"月份", "小王", "合计"}, {"2026-04", "20", "20"}, {"合计", "20", "20"}}},
        {"花材报损月报表", "按花材分类统计",
         {{"月份", "辅料", "鲜花", "合计"}, {"2026-03", "2", "10", "12"}, {"合计", "2", "10", "12"}}},
        {"花材报溢月报表", "按仓库统计", {{"月份", "总店仓库", "合计"}, {"2026-05", "6", "6"}, {"合计", "6", "6"}}},
    };
    for (const CrossTabCase& c : cases) {
        SCOPED_TRACE((QString(c.group) + " " + c.item).toStdString());
        // Each case's group and item must name an existing monthly report, because the lookup
        // result is dereferenced directly.
        EXPECT_EQ(rowsOf(runMonthlyReport(*db, *findMonthlyReport(c.group, c.item))), c.rows);
    }
}

}  // namespace
}  // namespace fv::reports

// The monthly statistics of the report menu: every item's statement runs on both engines, the
// pivot of months by category (live rows only, empty and missing values as one empty category,
// values with quotes), and the workbook read back by an independent reader: title merged and
// borders drawn across every column whatever the number of categories, totals, and the chart.
#include <QDir>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "data/menu_catalogue.h"
#include "data/rows.h"
#include "export/workbook_writer.h"
#include "export/xlsx_check.h"
#include "reports/cross_tab_sheet.h"
#include "reports/monthly_reports.h"
#include "support/test_db.h"

namespace fv::reports {
namespace {

using test::yuan;

// The pivot as rows of text: the heading, one row per month, the totals.
QList<QStringList> rowsOf(const CrossTab& t) {
    QList<QStringList> rows{QStringList{"月份"} + t.categories + QStringList{"合计"}};
    for (qsizetype m = 0; m < t.months.size(); ++m) {
        QStringList row{t.months[m]};
        for (const Sum s : t.cells[m]) row << t.text(s);
        rows << (row << t.text(t.monthTotals[m]));
    }
    QStringList totals{"合计"};
    for (const Sum s : t.categoryTotals) totals << t.text(s);
    rows << (totals << t.text(t.grandTotal));
    return rows;
}

TEST(MonthlyReportTable, OneItemPerSubMenuEntryWithItsTitle) {
    ASSERT_EQ(monthlyReports().size(), 58u);
    // The sub-menus are the report menu's "…月报表" items, in menu order.
    QStringList menuGroups;
    for (const TopMenu& top : mainMenus())
        if (menuCaption(QString::fromUtf8(top.caption)) == "报表")
            for (const char* item : top.items)
                if (menuCaption(QString::fromUtf8(item)).endsWith("月报表") &&
                    !QString::fromUtf8(item).startsWith("收款") && !QString::fromUtf8(item).startsWith("付款"))
                    menuGroups << menuCaption(QString::fromUtf8(item));
    EXPECT_EQ(monthlyReportGroups(), menuGroups);

    const MonthlyReport* byMethod = findMonthlyReport("订单月报表", "按收款方式统计");
    ASSERT_TRUE(byMethod);
    EXPECT_EQ(byMethod->title, "订单月报表-按收款方式（金额）");
    EXPECT_EQ(findMonthlyReport("花材摆租月报表", "按经手人统计")->title, "花材摆租月报表-按经手人（租金）");
    EXPECT_EQ(findMonthlyReport("花材调拨月报表", "按花材分类统计")->title, "花材调拨月报表-按花材分类（数量）");
    EXPECT_EQ(findMonthlyReport("花材调拨月报表", "按花材分类统计")->kind, MeasureKind::Quantity);
    EXPECT_FALSE(findMonthlyReport("订单月报表", "按包装统计"));
}

class MonthlyReportTest : public test::DbTest {};

// Every statement is valid SQL on the engine with the real schema, and reads nothing of an empty shop.
TEST_F(MonthlyReportTest, EveryItemRunsOnAnEmptyShop) {
    Db& d = freshDatabase();
    for (const MonthlyReport& r : monthlyReports()) {
        SCOPED_TRACE((r.group + " " + r.item).toStdString());
        const CrossTab t = runMonthlyReport(d, r);
        EXPECT_TRUE(t.months.isEmpty());
        EXPECT_TRUE(t.categories.isEmpty());
        EXPECT_TRUE(t.grandTotal == 0);
    }
}

// Voided rows count nowhere; an empty and a missing value are the one empty category; a value
// with a quote is an ordinary category; months without live rows are left out.
TEST_F(MonthlyReportTest, PivotsLiveRowsByMonthAndCategory) {
    Db& d = freshDatabase();
    int n = 0;
    const auto expense = [&](const char* date, const QVariant& type, const char* sum, const char* voided = "否") {
        insertRow(d, "UOut",
                  {{"theDate", date}, {"myDate", date}, {"theNum", QString("E%1").arg(++n)}, {"OutType", type},
                   {"theSum", yuan(sum).toVariant()}, {"theDel", voided}});
    };
    expense("2025-11-03", "房租", "1000");
    expense("2025-11-20", "房租", "0.5");
    expense("2025-11-21", "O'Brien", "12.25");
    expense("2025-12-01", "", "3");
    expense("2025-12-02", QVariant(QMetaType(QMetaType::QString)), "4");
    expense("2026-01-15", "房租", "999", "是");
    expense("2026-02-01", "水电", "7.75");

    const CrossTab t = runMonthlyReport(d, *findMonthlyReport("支出月报表", "按支出类别统计"));
    EXPECT_EQ(rowsOf(t), (QList<QStringList>{{"月份", "", "O'Brien", "房租", "水电", "合计"},
                                             {"2025-11", "0", "12.25", "1000.5", "0", "1012.75"},
                                             {"2025-12", "7", "0", "0", "0", "7"},
                                             {"2026-02", "0", "0", "0", "7.75", "7.75"},
                                             {"合计", "7", "12.25", "1000.5", "7.75", "1027.5"}}));
}

// Quantities read as whole pieces, amounts of lines as quantity × price.
TEST_F(MonthlyReportTest, LineMeasuresOfTransfersAndLosses) {
    Db& d = freshDatabase();
    const qint64 rose = insertRow(d, "BHC", {{"theName", "红玫瑰"}, {"theType", "鲜花"}, {"theDel", "否"}}, true);
    const qint64 vase = insertRow(d, "BHC", {{"theName", "花瓶"}, {"theType", "花器"}, {"theDel", "否"}}, true);
    const auto header = [&](const char* table, const char* number, const char* date, const char* voided) {
        insertRow(d, table, {{"theNum", number}, {"theDate", date}, {"OName", "总店仓库"}, {"HName", "分店仓库"},
                             {"theDel", voided}});
    };
    const auto line = [&](const char* table, const char* number, qint64 item, int count, const char* price) {
        insertRow(d, table, {{"theNum", number}, {"HCID", item}, {"HCCount", count}, {"HCPrice", yuan(price).toVariant()}});
    };
    header("HC_DB", "D1", "2026-01-05", "否");
    line("HC_DB_List", "D1", rose, 30, "2");
    line("HC_DB_List", "D1", vase, 2, "15");
    header("HC_DB", "D2", "2026-01-09", "是");
    line("HC_DB_List", "D2", rose, 500, "2");
    const CrossTab transfers = runMonthlyReport(d, *findMonthlyReport("花材调拨月报表", "按花材分类统计"));
    EXPECT_EQ(rowsOf(transfers), (QList<QStringList>{{"月份", "花器", "鲜花", "合计"},
                                                     {"2026-01", "2", "30", "32"},
                                                     {"合计", "2", "30", "32"}}));

    insertRow(d, "HC_BS", {{"theNum", "S1"}, {"theDate", "2026-02-05"}, {"HName", "分店仓库"}, {"theDel", "否"}});
    line("HC_BS_List", "S1", rose, 3, "2.5");
    line("HC_BS_List", "S1", vase, 1, "15");
    const CrossTab losses = runMonthlyReport(d, *findMonthlyReport("花材报损月报表", "按花材名称统计"));
    EXPECT_EQ(rowsOf(losses), (QList<QStringList>{{"月份", "红玫瑰", "花瓶", "合计"},
                                                  {"2026-02", "7.5", "15", "22.5"},
                                                  {"合计", "7.5", "15", "22.5"}}));
}

// "A" … "Z", "AA" …: the column letters of a 1-based column.
QString columnLetters(int column) {
    QString s;
    for (; column > 0; column = (column - 1) / 26) s.prepend(QChar('A' + (column - 1) % 26));
    return s;
}

// A cross-tab of two months by `categories` categories, the first one empty; cell (m, k) holds
// k + 1 yuan plus m × 0.5.
CrossTab madeTable(int categories) {
    CrossTab t;
    t.months = {"2026-01", "2026-02"};
    t.cells.assign(2, std::vector<Sum>(categories, 0));
    t.monthTotals.assign(2, 0);
    t.categoryTotals.assign(categories, 0);
    for (int k = 0; k < categories; ++k) t.categories << (k == 0 ? QString() : QString("类别%1").arg(k));
    for (int m = 0; m < 2; ++m)
        for (int k = 0; k < categories; ++k) {
            const Sum s = (k + 1) * Money::Scale + m * Money::Scale / 2;
            t.cells[m][k] = s;
            t.monthTotals[m] += s;
            t.categoryTotals[k] += s;
            t.grandTotal += s;
        }
    return t;
}

class CrossTabSheetTest : public ::testing::TestWithParam<int> {};

TEST_P(CrossTabSheetTest, TitleAndBordersReachTheLastColumn) {
    const int categories = GetParam();
    const CrossTab t = madeTable(categories);
    QTemporaryDir dir;
    const QString path = dir.filePath("monthly.xlsx");
    ASSERT_TRUE(spreadsheet::writeDocument(path, crossTabSheet(t, "花店", "支出月报表-按支出类别（金额）")).written());

    const QJsonObject sheet = test::readSheet(path);
    const int columns = categories + 3;
    const QString last = columnLetters(columns);
    EXPECT_EQ(sheet.value("merged").toArray().toVariantList(), QVariantList{"A1:" + last + "1"});
    EXPECT_EQ(sheet.value("title").toString(), "花店-支出月报表-按支出类别（金额）");

    const QList<QStringList> rows = test::sheetRows(sheet);
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows[0].value(0), "s:花店-支出月报表-按支出类别（金额）");
    EXPECT_EQ(rows[1].mid(0, 4), (QStringList{"s:序号", "s:月份", "-", "s:类别1"}));
    EXPECT_EQ(rows[1].value(columns - 1), "s:合计");
    EXPECT_EQ(rows[2].mid(0, 4), (QStringList{"n:1", "s:2026-01", "n:1", "n:2"}));
    EXPECT_EQ(rows[3].mid(0, 4), (QStringList{"n:2", "s:2026-02", "n:1.5", "n:2.5"}));
    EXPECT_EQ(rows[4].mid(0, 4), (QStringList{"-", "s:合计", "n:2.5", "n:4.5"}));
    // Month totals and the grand total: Σ(k+1) per month, plus 0.5 per category in February.
    const double january = categories * (categories + 1) / 2.0;
    EXPECT_EQ(rows[2].value(columns - 1), "n:" + QString::number(january, 'g', 15));
    EXPECT_EQ(rows[4].value(columns - 1), "n:" + QString::number(2 * january + categories * 0.5, 'g', 15));

    for (int row = 2; row <= 5; ++row)
        for (int column : {1, columns}) {
            SCOPED_TRACE(QString("row %1 column %2").arg(row).arg(column).toStdString());
            EXPECT_EQ(test::cellAt(sheet, row, column).value("border").toString(), "thin");
        }
    const QJsonObject title = test::cellAt(sheet, 1, 1);
    EXPECT_EQ(title.value("font").toString(), "宋体");
    EXPECT_EQ(title.value("size").toDouble(), 16);
    EXPECT_TRUE(title.value("bold").toBool());
    EXPECT_EQ(test::cellAt(sheet, 2, columns).value("size").toDouble(), 12);
    EXPECT_EQ(test::cellAt(sheet, 2, columns).value("h").toString(), "center");
    // Stored widths carry the spreadsheet's padding of 5 pixels over 7-pixel characters.
    EXPECT_NEAR(sheet.value("widths").toObject().value(last).toDouble(), 10 + 5.0 / 7, 0.01);

    // The chart: one series per category over the months, each named by its heading.
    const QJsonArray charts = sheet.value("charts").toArray();
    ASSERT_EQ(charts.size(), 1);
    const QJsonObject chart = charts[0].toObject();
    EXPECT_EQ(chart.value("kind").toArray().toVariantList(), QVariantList{"barChart"});
    EXPECT_EQ(chart.value("title").toString(), "支出月报表-按支出类别（金额）");
    const QJsonArray series = chart.value("series").toArray();
    ASSERT_EQ(series.size(), categories);
    const QJsonObject lastSeries = series[categories - 1].toObject();
    EXPECT_EQ(lastSeries.value("categories").toString(), "Sheet1!$B$3:$B$4");
    const QString column = columnLetters(columns - 1);
    EXPECT_EQ(lastSeries.value("values").toString(), QString("Sheet1!$%1$3:$%1$4").arg(column));
    EXPECT_EQ(lastSeries.value("name").toString(), QString("Sheet1!$%1$2").arg(column));
}

INSTANTIATE_TEST_SUITE_P(Categories, CrossTabSheetTest, ::testing::Values(5, 6, 23, 24));

// A report without any live row: the headings and the totals row, no chart.
TEST(CrossTabSheet, EmptyReportHasHeadingsAndTotalsOnly) {
    QTemporaryDir dir;
    const QString path = dir.filePath("empty.xlsx");
    ASSERT_TRUE(spreadsheet::writeDocument(path, crossTabSheet(CrossTab{}, "花店", "订单月报表-按门店（金额）")).written());
    const QJsonObject sheet = test::readSheet(path);
    EXPECT_EQ(test::sheetRows(sheet), (QList<QStringList>{{"s:花店-订单月报表-按门店（金额）", "-", "-"},
                                                          {"s:序号", "s:月份", "s:合计"},
                                                          {"-", "s:合计", "n:0"}}));
    EXPECT_EQ(sheet.value("merged").toArray().toVariantList(), QVariantList{"A1:C1"});
    EXPECT_TRUE(sheet.value("charts").toArray().isEmpty());
}

}  // namespace
}  // namespace fv::reports

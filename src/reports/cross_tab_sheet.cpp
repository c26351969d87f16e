/*
 * Lays a CrossTab out at fixed positions: title at row 0, headings at row 1, months from row 2,
 * with 序号 in column 0, the month in column 1, categories from column 2, then a 合计 column and a 合计
 * row. The figures come from the table's own cells and totals, converted by its number(). The
 * chart, added only when there are months, refers to sheet cells rather than holding values, so
 * its ranges must match the rows and columns written above.
 */
#include "reports/cross_tab_sheet.h"

#include <algorithm>

#include "export/workbook_writer.h"

namespace fv::reports {

using spreadsheet::CellRange;
using spreadsheet::CellStyle;
using spreadsheet::HorizontalAlign;

spreadsheet::SheetDocument crossTabSheet(const CrossTab& t, const QString& shopName, const QString& title) {
    constexpr int kTitleRow = 0, kHeadingRow = 1, kFirstMonthRow = 2;
    constexpr int kMonthColumn = 1, kFirstCategoryColumn = 2;
    const int categories = int(t.categories.size()), months = int(t.months.size());
    // With 3 categories the total column is 5; with 12 months the totals row is 14.
    const int totalColumn = kFirstCategoryColumn + categories;
    const int totalsRow = kFirstMonthRow + months;

    spreadsheet::SheetDocument d;
    d.title = shopName + "-" + title;
    d.footerCentre = spreadsheet::formattedFooterCentre();

    d.setText(kTitleRow, 0, d.title);
    d.merge({kTitleRow, 0, kTitleRow, totalColumn});
    d.setText(kHeadingRow, 0, "序号");
    d.setText(kHeadingRow, kMonthColumn, "月份");
    for (int k = 0; k < categories; ++k) d.setText(kHeadingRow, kFirstCategoryColumn + k, t.categories[k]);
    d.setText(kHeadingRow, totalColumn, "合计");

    for (int m = 0; m < months; ++m) {
        const int row = kFirstMonthRow + m;
        d.setNumber(row, 0, m + 1);
        d.setText(row, kMonthColumn, t.months[m]);
        for (int k = 0; k < categories; ++k) d.setNumber(row, kFirstCategoryColumn + k, t.number(t.cells[m][k]));
        d.setNumber(row, totalColumn, t.number(t.monthTotals[m]));
    }
    d.setText(totalsRow, kMonthColumn, "合计");
    for (int k = 0; k < categories; ++k) d.setNumber(totalsRow, kFirstCategoryColumn + k, t.number(t.categoryTotals[k]));
    d.setNumber(totalsRow, totalColumn, t.number(t.grandTotal));

    d.format({kTitleRow, 0, kTitleRow, totalColumn}, [](CellStyle& s) {
        s.fontSize = 16;
        s.bold = true;
        s.horizontal = HorizontalAlign::Center;
        s.verticalCenter = true;
    });
    d.format({kHeadingRow, 0, kHeadingRow, totalColumn}, [](CellStyle& s) {
        s.fontSize = 12;
        s.horizontal = HorizontalAlign::Center;
        s.verticalCenter = true;
    });
    // One border range frames the heading, every month row and the totals row, leaving the title
    // row unframed.
    d.format({kHeadingRow, 0, totalsRow, totalColumn}, [](CellStyle& s) { s.border = true; });
    d.setColumnWidth(0, 4);
    d.setColumnWidth(kMonthColumn, 8);
    for (int c = kFirstCategoryColumn; c <= totalColumn; ++c) d.setColumnWidth(c, 10);

    if (months > 0) {
        spreadsheet::DocumentChart chart;
        chart.title = title;
        // Ranges end at totalsRow - 1 so the 合计 row is not plotted as a month; with 12 months they
        // cover rows 2 to 13.
        chart.categories = {kFirstMonthRow, kMonthColumn, totalsRow - 1, kMonthColumn};
        const auto seriesOf = [&](int column) {
            return spreadsheet::ChartSeries{kHeadingRow, column, {kFirstMonthRow, column, totalsRow - 1, column}};
        };
        // Up to kMaxChartSeries categories each get a series named by its heading cell; beyond
        // that a single series plots the 合计 column.
        if (categories <= kMaxChartSeries)
            for (int k = 0; k < categories; ++k) chart.series.push_back(seriesOf(kFirstCategoryColumn + k));
        else
            chart.series.push_back(seriesOf(totalColumn));
        chart.row = totalsRow + 2;
        chart.column = 0;
        // Width grows with the months: 6 months stays at 1, 24 gives 2, and 60 is capped at 4.
        chart.widthScale = std::clamp(months / 12.0, 1.0, 4.0);
        chart.heightScale = 1.5;
        d.chart = chart;
    }
    return d;
}

}  // namespace fv::reports

// The workbook of a monthly statistic: the shop's title merged over the whole table, the heading
// row (序号, 月份, one column per category, 合计), one row per month, the "合计" row, borders
// around the table, and a column chart of the months by category drawn from the sheet's cells.
#pragma once

#include <QString>

#include "export/sheet_document.h"
#include "reports/monthly_reports.h"

namespace fv::reports {

// More categories than a chart takes series: the chart then shows the months' totals alone.
inline constexpr int kMaxChartSeries = 255;

// Lays the table out for the shop `shopName`; its title is shopName + "-" + the report's title.
// A table without months has no chart.
spreadsheet::SheetDocument crossTabSheet(const CrossTab& table, const QString& shopName, const QString& title);

}  // namespace fv::reports

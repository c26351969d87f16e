// The monthly statistics of the report menu: each item sums one measure of one kind of document
// over all its live history, month by month and split by one dimension (a store, a warehouse, a
// handler…). The items are rows of one table; runMonthlyReport reads one of them with a single
// grouped statement and pivots the answer in memory into a table of months by category.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "data/db.h"
#include "reports/report_sums.h"

namespace fv::reports {

// What the measure counts: an amount (ten-thousandths of a yuan) or a number of pieces.
enum class MeasureKind { Amount, Quantity };

// One menu item. The SQL parts are fixed texts of this table, never taken from input.
struct MonthlyReport {
    QString group;      // the sub-menu, "订单月报表"
    QString item;       // the item, "按门店统计"
    QString title;      // the sheet's title after the shop name, "订单月报表-按门店（金额）"
    QString dateField;  // "yyyy-mm-dd" text whose first seven characters give the month
    QString liveFlag;   // the '否' column of live rows
    QString measure;    // the summed expression
    QString dimension;  // the grouping column
    QString source;     // the FROM clause
    MeasureKind kind = MeasureKind::Amount;
};

// Every item, in menu order, sub-menu by sub-menu.
const std::vector<MonthlyReport>& monthlyReports();
// The sub-menus in menu order ("订单月报表", "花材进货月报表", …).
QStringList monthlyReportGroups();
// The item of a sub-menu, or null.
const MonthlyReport* findMonthlyReport(const QString& group, const QString& item);

// Months by categories; each figure is a sum that cannot overflow, in ten-thousandths of a yuan
// for amounts and in pieces for quantities. Months ascend ("2024-01" …); categories ascend by
// their text, the empty category (rows with an empty or missing value) first. Every month has at
// least one live row.
struct CrossTab {
    MeasureKind kind = MeasureKind::Amount;
    QStringList months;
    QStringList categories;
    std::vector<std::vector<Sum>> cells;  // [month][category], zero where there is no row
    std::vector<Sum> monthTotals;         // per month, over all categories
    std::vector<Sum> categoryTotals;      // per category, over all months
    Sum grandTotal = 0;

    // A figure as the sheet shows it: an amount in the general format ("12.5"), a quantity whole.
    QString text(Sum figure) const;
    // The figure as a spreadsheet number (yuan, or pieces).
    double number(Sum figure) const;
};

// The report's statement: months, categories and sums of the live rows, one row per pair.
QString monthlyReportSql(const MonthlyReport& report);
// Runs the report over all history. Throws DbError.
CrossTab runMonthlyReport(Db& db, const MonthlyReport& report);

}  // namespace fv::reports

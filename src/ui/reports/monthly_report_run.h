// A monthly statistic of the report menu: read over all history, laid out as a workbook with its
// chart, and opened like an export (or kept in the Export folder with its place named when
// nothing opens it). There is no window of its own.
#pragma once

#include "data/db.h"
#include "reports/monthly_reports.h"
#include "ui/kit/spreadsheet_export.h"

class QWidget;

namespace fv::ui {

// Runs the statistic under a wait cursor; a database error is shown and nothing is written.
ExportOutcome openMonthlyReport(QWidget* parent, Db& db, const reports::MonthlyReport& report);

}  // namespace fv::ui

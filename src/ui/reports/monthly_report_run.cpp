/*
 * Runs a monthly statistic and opens it as a workbook document under a wait cursor. A failed read
 * returns Failed before anything is written.
 */
#include "ui/reports/monthly_report_run.h"

#include <QApplication>

#include "reports/cross_tab_sheet.h"
#include "session/session.h"
#include "ui/kit/form_helpers.h"

namespace fv::ui {

ExportOutcome openMonthlyReport(QWidget* parent, Db& db, const reports::MonthlyReport& report) {
    reports::CrossTab table;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool read = runGuarded(parent, [&] {
        // The destructor restores the cursor when the lambda ends, whether runMonthlyReport
        // returns normally or throws. This keeps the override set above balanced.
        struct Restore {
            ~Restore() { QApplication::restoreOverrideCursor(); }
        } restore;
        table = reports::runMonthlyReport(db, report);
    });
    if (!read) return ExportOutcome::Failed;
    // The workbook is titled with the report's title and headed with the session's DName.
    return showReportDocument(parent, reports::crossTabSheet(table, Session().DName, report.title), report.title);
}

}  // namespace fv::ui

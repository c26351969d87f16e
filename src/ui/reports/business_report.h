// 营业报表: the criteria dialog TfrmZHBB ("生成" opens the report for the range, store and
// handler chosen) and the report window TfrmYYBB (eleven grids, the totals with the card share and
// the money the report does not read, a chart of the sections' income and outgo, and "Excel").
#pragma once

#include <QDialog>

#include "data/db.h"
#include "reports/business_report.h"

class QLabel;

namespace fv {

namespace ui {
class ReportCriteria;
class ReportPanel;
}  // namespace ui

class TfrmZHBB : public QDialog {
    Q_OBJECT
public:
    explicit TfrmZHBB(Db& db, QWidget* parent = nullptr);

public slots:
    // "生成": checks the criteria and shows the report.
    void generate();

private:
    Db& db_;
    ui::ReportCriteria* criteria_;
};

class TfrmYYBB : public QDialog {
    Q_OBJECT
public:
    // Reads the report for the criteria and shows it.
    TfrmYYBB(Db& db, const reports::BusinessCriteria& criteria, QWidget* parent = nullptr);

    const reports::BusinessReport& report() const { return report_; }
    ui::ReportPanel* panel() const { return panel_; }

public slots:
    // "Excel".
    void exportReport();

private:
    reports::BusinessReport report_;
    ui::ReportPanel* panel_;
};

}  // namespace fv

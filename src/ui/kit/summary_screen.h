// The screen family of the day and month money summaries: the criteria group "统计条件", the
// buttons 统计 / 取消 / Excel / 退出, a progress bar stepped once per source statement (the
// report's own side for the grid, then the other side for the chart), the grid and a chart of
// money in against money out per period.
#pragma once

#include <QWidget>
#include <optional>

#include "data/db.h"
#include "reports/money_summaries.h"

class QProgressBar;
class QPushButton;

namespace fv::ui {

class ReportCriteria;
class ReportPanel;

struct SummaryScreenSpec {
    const char* objectName;
    QString caption;      // the window's caption
    reports::SummarySide side;
    bool byMonth;
};

class SummaryScreen : public QWidget {
    Q_OBJECT
public:
    SummaryScreen(Db& db, const SummaryScreenSpec& spec, QWidget* parent = nullptr);

    ReportPanel* panel() const { return panel_; }
    const std::optional<reports::Summary>& summary() const { return summary_; }

public slots:
    // "统计".
    void run();
    // "取消": stops a run after its current statement.
    void cancel() { cancelled_ = true; }
    // "Excel".
    void exportSummary();

private:
    Db& db_;
    SummaryScreenSpec spec_;
    ReportCriteria* criteria_;
    QPushButton *run_, *cancel_, *excel_;
    QProgressBar* progress_;
    ReportPanel* panel_;
    std::optional<reports::Summary> summary_;
    reports::SummaryCriteria ran_;
    bool cancelled_ = false;
};

}  // namespace fv::ui

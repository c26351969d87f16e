/*
 * A screen that totals money in or money out over a chosen period. run reads the criteria,
 * computes the summary for the screen's own side and then for the other side, shows the own side's
 * grid, and charts both sides as income bars and an expense line. exportSummary writes the last
 * shown grid. One progress bar spans both computations, and the step callback stops them once
 * cancelled_ is set. summary_ and ran_ change only after both sides finish, so a cancelled or
 * failed run keeps the previous result and its export.
 */
#include "ui/kit/summary_screen.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "export/row_source.h"
#include "session/session.h"
#include "ui/kit/form_helpers.h"
#include "ui/kit/master_data_screen.h"
#include "ui/kit/message.h"
#include "ui/kit/report_criteria.h"
#include "ui/kit/report_panel.h"
#include "ui/kit/spreadsheet_export.h"

namespace fv::ui {

namespace {

// Only two sides exist, so this flips one to the other.
reports::SummarySide otherSide(reports::SummarySide s) {
    return s == reports::SummarySide::MoneyIn ? reports::SummarySide::MoneyOut : reports::SummarySide::MoneyIn;
}

}  // namespace

SummaryScreen::SummaryScreen(Db& db, const SummaryScreenSpec& spec, QWidget* parent)
    : QWidget(parent), db_(db), spec_(spec) {
    setObjectName(spec.objectName);
    setWindowTitle(spec.caption);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    layout->addLayout(top);
    const bool in = spec.side == reports::SummarySide::MoneyIn;
    // The date caption follows the screen's side.
    criteria_ = new ReportCriteria(db, {"统计条件", in ? "收款日期" : "付款日期", "请选择 经手人！", true, 1}, this);
    top->addWidget(criteria_);
    auto* buttons = new QVBoxLayout;
    run_ = namedButton(this, "统计", "btnStat");
    cancel_ = namedButton(this, "取消", "btnCancel");
    excel_ = namedButton(this, "Excel", "btnExcel");
    QPushButton* exit = namedButton(this, "退出", "btnExit");
    for (QPushButton* b : {run_, cancel_, excel_, exit}) buttons->addWidget(b);
    // Both stay off until a run is going or a result exists.
    cancel_->setEnabled(false);
    excel_->setEnabled(false);
    top->addLayout(buttons);
    top->addStretch(1);
    progress_ = new QProgressBar(this);
    progress_->setObjectName("progress");
    progress_->setValue(0);
    layout->addWidget(progress_);
    panel_ = new ReportPanel(this);
    layout->addWidget(panel_, 1);

    connect(run_, &QPushButton::clicked, this, &SummaryScreen::run);
    connect(cancel_, &QPushButton::clicked, this, &SummaryScreen::cancel);
    connect(excel_, &QPushButton::clicked, this, &SummaryScreen::exportSummary);
    connect(exit, &QPushButton::clicked, this, [this] { closeScreen(this); });
}

void SummaryScreen::run() {
    const std::optional<ReportCriteria::Chosen> c = criteria_->read();
    if (!c) return;
    const reports::SummaryCriteria criteria{{c->from, c->to}, spec_.byMonth, c->store, c->handler, c->warehouse};
    // If the own side takes 4 steps and the other 3, the range is 0 to 7 and the other side's
    // steps continue from 4.
    const int own = reports::summarySteps(spec_.side);
    progress_->setRange(0, own + reports::summarySteps(otherSide(spec_.side)));
    progress_->setValue(0);
    cancelled_ = false;
    run_->setEnabled(false);
    cancel_->setEnabled(true);
    // Each step lets the window repaint and take a click on 取消.
    const auto stepped = [this](int offset) {
        return [this, offset](int done, int) {
            progress_->setValue(offset + done);
            QCoreApplication::processEvents();
            // Returning false asks runSummary to stop.
            return !cancelled_;
        };
    };
    std::optional<reports::Summary> shown, other;
    runGuarded(this, [&] {
        shown = reports::runSummary(db_, spec_.side, criteria, stepped(0));
        // The other side is computed only when the own side produced a result.
        if (shown) other = reports::runSummary(db_, otherSide(spec_.side), criteria, stepped(own));
    });
    run_->setEnabled(true);
    cancel_->setEnabled(false);
    // A missing side (cancelled, failed or thrown) shows nothing new and keeps the previous grid,
    // chart and Excel button.
    if (!shown || !other) return;
    summary_ = shown;
    ran_ = criteria;
    panel_->showGrids({summary_->grid}, summary_->counts, 80, 80);
    const bool in = spec_.side == reports::SummarySide::MoneyIn;
    // Whichever side the screen shows, 收入 gets the money-in flow and 支出 the money-out flow.
    const QList<Money> own_ = reports::periodFlow(*summary_), others = reports::periodFlow(*other);
    panel_->chart()->setData(summary_->grid.labels, {{"收入", in ? own_ : others, ReportChart::Style::Bars},
                                                     {"支出", in ? others : own_, ReportChart::Style::Line}});
    excel_->setEnabled(true);
}

void SummaryScreen::exportSummary() {
    if (!summary_) return;
    spreadsheet::ExportRequest request;
    request.shopName = Session().DName;
    // The title uses ran_, the criteria of the shown result, so criteria edited after the run do
    // not change it.
    request.title = reports::summaryConditionText(spec_.side, ran_) + reports::summaryName(spec_.side, spec_.byMonth);
    for (int c = 0; c < summary_->grid.columns.size(); ++c)
        request.columns << spreadsheet::ExportColumn{summary_->grid.columns[c], c == 0 ? 12.0 : 12.0,
                                                     c == 0 ? spreadsheet::CellKind::Text : spreadsheet::CellKind::Number};
    // The same text the window shows, counts as whole numbers where summary_->counts says so.
    spreadsheet::ListRowSource rows(reportRows(summary_->grid, summary_->counts));
    exportSheet(this, request, rows);
}

}  // namespace fv::ui

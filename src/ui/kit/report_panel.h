// The body of every report window: the report's grids, each in a group titled with its caption,
// the total lines under them and the chart beside them. The report screens (criteria, buttons,
// what is charted) are declarations around it.
#pragma once

#include <QList>
#include <QPair>
#include <QWidget>

#include "reports/report_grid.h"
#include "ui/kit/report_chart.h"

class QGridLayout;
class QLabel;
class QTableWidget;
class QVBoxLayout;

namespace fv::ui {

// A grid's rows as the window shows them: the label, then each amount with two decimals (counts
// as whole numbers where `counts` says so).
QList<QStringList> reportRows(const reports::ReportGrid& g, const QList<bool>& counts = {});

class ReportPanel : public QWidget {
    Q_OBJECT
public:
    // `gridsPerRow`: how many grids stand side by side.
    explicit ReportPanel(QWidget* parent = nullptr, int gridsPerRow = 1);

    // Replaces the grids. Each table is named "grid" + its number from 1; the first column is
    // `firstWidth` wide and the others `otherWidth`.
    void showGrids(const QList<reports::ReportGrid>& grids, const QList<bool>& counts = {}, int firstWidth = 80,
                   int otherWidth = 60);
    // Replaces the total lines, each "caption" + text, named "total" + its number from 1.
    void showTotals(const QList<QPair<QString, QString>>& totals);

    QList<QTableWidget*> tables() const { return tables_; }
    QList<QLabel*> totals() const { return totals_; }
    ReportChart* chart() const { return chart_; }

private:
    int gridsPerRow_;
    QWidget* gridArea_;
    QGridLayout* gridLayout_;
    QVBoxLayout* totalsLayout_;
    QList<QTableWidget*> tables_;
    QList<QLabel*> totals_;
    ReportChart* chart_;
};

}  // namespace fv::ui

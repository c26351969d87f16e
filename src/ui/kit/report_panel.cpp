/*
 * Lays out a report: a scrollable area of summary tables with a column of totals labels beneath,
 * split 3:2 against a ReportChart. showGrids and showTotals each delete what they showed before
 * and rebuild, so they can run on every query. reportRows turns a grid into the text rows the
 * tables show.
 */
#include "ui/kit/report_panel.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScrollArea>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

#include "ui/kit/summary_table.h"

namespace fv::ui {

// The first cell is the row label. A column flagged in counts shows its raw value divided by
// Money::Scale; the others show two decimals. Columns beyond the end of counts show as amounts.
QList<QStringList> reportRows(const reports::ReportGrid& g, const QList<bool>& counts) {
    QList<QStringList> rows;
    for (int i = 0; i < g.rowCount(); ++i) {
        QStringList cells{g.labels[i]};
        for (int c = 0; c < g.values[i].size(); ++c)
            cells << (c < counts.size() && counts[c] ? QString::number(g.values[i][c].raw() / Money::Scale)
                                                     : g.values[i][c].toString2());
        rows << cells;
    }
    return rows;
}

// gridsPerRow sets how many captioned boxes share one row of the grid area.
ReportPanel::ReportPanel(QWidget* parent, int gridsPerRow) : QWidget(parent), gridsPerRow_(gridsPerRow) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* splitter = new QSplitter(Qt::Horizontal);
    layout->addWidget(splitter);

    auto* left = new QWidget;
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    gridArea_ = new QWidget;
    gridLayout_ = new QGridLayout(gridArea_);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setWidget(gridArea_);
    leftLayout->addWidget(scroll, 1);
    totalsLayout_ = new QVBoxLayout;
    leftLayout->addLayout(totalsLayout_);
    splitter->addWidget(left);

    chart_ = new ReportChart;
    splitter->addWidget(chart_);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
}

void ReportPanel::showGrids(const QList<reports::ReportGrid>& grids, const QList<bool>& counts, int firstWidth,
                            int otherWidth) {
    // Removing the items also deletes their widgets, so the previous tables and boxes go away.
    while (QLayoutItem* item = gridLayout_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    tables_.clear();
    for (int i = 0; i < grids.size(); ++i) {
        const reports::ReportGrid& g = grids[i];
        QWidget* holder = gridArea_;
        // Tables are named from 1: "grid1", "grid2" and so on.
        QTableWidget* table = summaryTable(holder, "grid" + QString::number(i + 1), g.columns);
        table->setColumnWidth(0, firstWidth);
        for (int c = 1; c < g.columns.size(); ++c) table->setColumnWidth(c, otherWidth);
        showSummaryRows(table, reportRows(g, counts));
        // A lone uncaptioned grid sits bare. Otherwise each is boxed and laid out row by row: with
        // gridsPerRow 2, the fourth grid (i = 3) goes to row 1, column 1.
        if (grids.size() == 1 && g.caption.isEmpty()) {
            gridLayout_->addWidget(table, 0, 0);
        } else {
            auto* box = new QGroupBox(g.caption);
            auto* boxLayout = new QVBoxLayout(box);
            boxLayout->addWidget(table);
            gridLayout_->addWidget(box, i / gridsPerRow_, i % gridsPerRow_);
        }
        tables_ << table;
    }
}

void ReportPanel::showTotals(const QList<QPair<QString, QString>>& totals) {
    while (QLayoutItem* item = totalsLayout_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    totals_.clear();
    for (int i = 0; i < totals.size(); ++i) {
        // Caption and value are joined with no separator; the labels are named "total1", "total2"
        // and so on.
        auto* label = new QLabel(totals[i].first + totals[i].second);
        label->setObjectName("total" + QString::number(i + 1));
        totalsLayout_->addWidget(label);
        totals_ << label;
    }
}

}  // namespace fv::ui

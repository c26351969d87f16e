/*
 * Builds read-only tables that select whole rows, then fills them from plain lists of cell texts
 * or reads them back that way. summaryTable stores the index of the first figure column on the
 * table itself, so showSummaryRows can right-align figures without being told again. summaryRows
 * returns the texts in the same row and column order.
 */
#include "ui/kit/summary_table.h"

#include <QHeaderView>
#include <QTableWidget>

namespace fv::ui {

namespace {
// Property key under which summaryTable stores firstFigure and showSummaryRows reads it back.
const char* const FirstFigure = "firstFigure";
}

QTableWidget* summaryTable(QWidget* parent, const QString& objectName, const QStringList& captions, int firstFigure) {
    auto* table = new QTableWidget(0, int(captions.size()), parent);
    table->setObjectName(objectName);
    table->setHorizontalHeaderLabels(captions);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
    table->setProperty(FirstFigure, firstFigure);
    return table;
}

void showSummaryRows(QTableWidget* table, const QList<QStringList>& rows) {
    const int firstFigure = table->property(FirstFigure).toInt();
    // Emptying the table first drops the previous rows' items before the new row count is set.
    table->setRowCount(0);
    table->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < table->columnCount(); ++c) {
            // value(c) gives an empty text when a row is shorter than the column count; texts
            // beyond the last column are ignored.
            auto* item = new QTableWidgetItem(rows[r].value(c));
            if (c >= firstFigure) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            table->setItem(r, c, item);
        }
    }
}

QList<QStringList> summaryRows(const QTableWidget* table) {
    QList<QStringList> rows;
    for (int r = 0; r < table->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < table->columnCount(); ++c) row << (table->item(r, c) ? table->item(r, c)->text() : QString());
        rows << row;
    }
    return rows;
}

}  // namespace fv::ui

// The read-only tables of the report screens: a few rows of names and figures computed in one go
// (a summary of an order report, a list of commissions), shown whole. Figures are right-aligned.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QTableWidget;
class QWidget;

namespace fv::ui {

// A table named objectName with these column captions; the columns from `firstFigure` on hold
// figures.
QTableWidget* summaryTable(QWidget* parent, const QString& objectName, const QStringList& captions, int firstFigure = 1);
// Replaces the rows (each a cell text per column).
void showSummaryRows(QTableWidget* table, const QList<QStringList>& rows);
// The rows as shown, cell texts per column (for tests and exports).
QList<QStringList> summaryRows(const QTableWidget* table);

}  // namespace fv::ui

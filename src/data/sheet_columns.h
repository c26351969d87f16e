// The columns of an imported sheet, found by their headings (blanks around a heading ignored),
// and the rows an import skipped.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace fv {

// Where each wanted heading stands; one that is not there gets headings.size().
QList<qsizetype> headingPlaces(const QStringList& headings, const QStringList& wanted);
// "缺少列：a、b" naming the wanted headings that are not there, or '' when all are.
QString missingHeadings(const QStringList& headings, const QStringList& wanted);

// A row an import did not take: its number among the sheet's rows (1 for the first row under the
// headings, as the import dialog's grid numbers them) and why.
struct SkippedRow {
    int row = 0;
    QString reason;
    bool operator==(const SkippedRow&) const = default;
};
// One line a row: "第 2 行：卡号已存在".
QString skippedRowLines(const QList<SkippedRow>& rows);

}  // namespace fv

/*
 * Finds wanted headings among a sheet's headings, names the missing ones, and writes one line per
 * skipped row; missingHeadings relies on headingPlaces marking an absent heading with
 * headings.size().
 */
#include "data/sheet_columns.h"

namespace fv {

QList<qsizetype> headingPlaces(const QStringList& headings, const QStringList& wanted) {
    QList<qsizetype> places;
    for (const QString& w : wanted) {
        qsizetype i = 0;
        while (i < headings.size() && headings[i].trimmed() != w) ++i;
        places << i;
    }
    return places;
}

QString missingHeadings(const QStringList& headings, const QStringList& wanted) {
    const QList<qsizetype> places = headingPlaces(headings, wanted);
    QStringList missing;
    for (qsizetype c = 0; c < wanted.size(); ++c)
        if (places[c] == headings.size()) missing << wanted[c];
    return missing.isEmpty() ? QString() : QStringLiteral("缺少列：") + missing.join(u'、');
}

QString skippedRowLines(const QList<SkippedRow>& rows) {
    QStringList lines;
    for (const SkippedRow& r : rows) lines << QStringLiteral("第 %1 行：%2").arg(r.row).arg(r.reason);
    return lines.join(u'\n');
}

}  // namespace fv

// The columns of an imported sheet, found by their headings (blanks around a heading ignored).
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace fv {

// Where each wanted heading stands; one that is not there gets headings.size().
QList<qsizetype> headingPlaces(const QStringList& headings, const QStringList& wanted);
// "缺少列：a、b" naming the wanted headings that are not there, or '' when all are.
QString missingHeadings(const QStringList& headings, const QStringList& wanted);

}  // namespace fv

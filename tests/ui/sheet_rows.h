// Reading an exported .xlsx with an independent reader (openpyxl, tests/export/check_xlsx.py).
#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QStringList>
#include "source_dir.h"

namespace fv::test {

// The first sheet as the reader describes it (cells, merged ranges, column widths); empty when
// the reader fails.
inline QJsonObject sheetDescription(const QString& path) {
    QProcess reader;
    reader.start("/usr/bin/python3", {QString(FLORVANE_SOURCE_DIR) + "/tests/export/check_xlsx.py", path});
    if (!reader.waitForFinished(60000) || reader.exitCode() != 0) return {};
    return QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
}

// The cells of the first sheet, row by row, as text: numbers in their shortest form, an empty
// cell "-". No rows when the reader fails.
inline QList<QStringList> sheetRows(const QString& path) {
    QList<QStringList> rows;
    const QJsonObject sheet = sheetDescription(path);
    for (const QJsonValue& row : sheet.value("rows").toArray()) {
        QStringList cells;
        for (const QJsonValue& cell : row.toArray()) {
            const QJsonValue v = cell.toObject().value("v");
            cells << (v.isNull() ? "-" : v.isDouble() ? QString::number(v.toDouble(), 'g', 15) : v.toString());
        }
        rows << cells;
    }
    return rows;
}

}  // namespace fv::test

// Reads a written .xlsx back through an independent reader (openpyxl, via check_xlsx.py beside
// this file) and renders cells compactly for comparisons: "s:text" for a text cell, "n:12.5" for
// a number cell, "-" for an empty one.
#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include "source_dir.h"

namespace fv::test {

// The sheet as check_xlsx.py describes it; an empty object (and a test failure) when it cannot.
inline QJsonObject readSheet(const QString& path) {
    QProcess reader;
    // Debian's own interpreter: another python3 earlier on PATH may lack openpyxl.
    reader.start("/usr/bin/python3", {QString(FLORVANE_SOURCE_DIR) + "/tests/export/check_xlsx.py", path});
    if (!reader.waitForFinished(60000) || reader.exitCode() != 0) {
        ADD_FAILURE() << "check_xlsx.py failed on " << path.toStdString() << ": "
                      << reader.readAllStandardError().toStdString();
        return {};
    }
    return QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
}

inline QString cellText(const QJsonObject& cell) {
    const QJsonValue v = cell.value("v");
    if (v.isNull() || v.isUndefined()) return "-";
    if (v.isDouble()) return "n:" + QString::number(v.toDouble(), 'g', 15);
    return cell.value("t").toString() + ":" + v.toString();
}

// Every row of the sheet, each cell rendered as above.
inline QList<QStringList> sheetRows(const QJsonObject& sheet) {
    QList<QStringList> rows;
    for (const QJsonValue& row : sheet.value("rows").toArray()) {
        QStringList cells;
        for (const QJsonValue& cell : row.toArray()) cells << cellText(cell.toObject());
        rows << cells;
    }
    return rows;
}

// One cell's description; row and column count from 1 as in the sheet.
inline QJsonObject cellAt(const QJsonObject& sheet, int row, int column) {
    return sheet.value("rows").toArray().at(row - 1).toArray().at(column - 1).toObject();
}

}  // namespace fv::test

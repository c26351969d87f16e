// Import of materials from a spreadsheet's rows ("花材导入"). The caller reads the sheet (headings
// and rows as texts) and hands them over; the import finds its columns by heading and, in one
// transaction, adds the new materials, counts the rows whose code a live material already has,
// skips the rows it cannot take with the reason for each, and books the opening stock of every
// row into the chosen warehouse through the stock movement journal.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "data/actor.h"
#include "data/db.h"
#include "data/sheet_columns.h"

namespace fv::stock {

// The headings the sheet must have, in the order of the columns they fill.
extern const QStringList MaterialImportHeadings;

struct MaterialImportOptions {
    bool withStock = false;  // "仓库名称" ticked: the rows' 库存数量 go into `warehouse`
    QString warehouse;
    Actor actor;  // work date of the new materials and the journal rows, user and store
};

// Called every few rows and after the last with the rows handled so far and the total;
// returning false cancels the import.
using MaterialImportProgress = std::function<bool(int rowsDone, int totalRows)>;

struct MaterialImportReport {
    int imported = 0;  // new materials
    int existing = 0;  // the code belongs to a live material: its stock was added to that one
    QList<SkippedRow> skipped;

    // "导入 3 条，已存在 1 条（库存已加到原花材），跳过 2 条".
    QString describe() const;
};

struct MaterialImportResult {
    QString problem;         // a missing heading or no warehouse chosen: nothing was written
    bool cancelled = false;  // cancelled through the progress: nothing was written
    MaterialImportReport report;
};

inline const QString StockNotImported = QStringLiteral("库存数量 未导入：请选择 仓库名称");

// What the screen says before an import without a warehouse (withStock off) would leave out the
// sheet's stock: StockNotImported when a row's 库存数量 holds anything but nothing or 0; ''
// otherwise, and when the 库存数量 heading is missing (the import names it).
QString stockLeftOutNote(const QStringList& headings, const QList<QStringList>& rows,
                         const MaterialImportOptions& options);

// Imports the rows in order: each cell made one trimmed line; an empty code takes a new code,
// empty prices and stock are 0; a category not yet known is added, enabled. A row is skipped,
// with the first reason found, when it breaks a check of the material form (required fields,
// the texts' lengths, prices that are amounts from 0 up to the money bound), has a unit that is
// not in the unit list or a stock that is no whole number up to the quantity bound, or holds a
// text longer than its column. Runs as one transaction of its own (a savepoint inside the
// caller's) and is never run again on a busy database: an error reaches the caller with nothing
// written.
MaterialImportResult importMaterials(Db& db, const QStringList& headings, const QList<QStringList>& rows,
                                     const MaterialImportOptions& options,
                                     const MaterialImportProgress& progress = {});

}  // namespace fv::stock

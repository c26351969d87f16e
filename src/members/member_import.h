// Import of members from a spreadsheet's rows ("导入会员"). The caller reads the sheet (headings
// and rows as texts) and hands them over; the import finds its columns by heading, checks every
// row as the member forms check what is typed, skips the rows it cannot take with the reason for
// each, and writes the others as new members, all in one transaction.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "data/actor.h"
#include "data/db.h"
#include "data/sheet_columns.h"

namespace fv::members {

// The headings the sheet must have, in the order of the columns they fill.
extern const QStringList ImportHeadings;

// "缺少列：电话号码、积分" naming every missing heading in the order above; '' when all are there.
QString missingImportHeadings(const QStringList& headings);

struct ImportOptions {
    QString memberType;  // CType of every imported member
    Actor actor;         // work date, store (MDName) and operator of the journal rows
};

// Called every few rows and after the last with the rows handled so far and the total;
// returning false cancels the import.
using ImportProgress = std::function<bool(int rowsDone, int totalRows)>;

struct ImportReport {
    int imported = 0;
    QList<SkippedRow> skipped;

    // The counts for the user: "导入 3 条，跳过 2 条".
    QString describe() const;
};

struct ImportResult {
    QString problem;         // a missing heading: nothing was written
    bool cancelled = false;  // cancelled through the progress: nothing was written
    ImportReport report;
};

// Imports the rows: each cell made one trimmed line (line breaks and tabs to blanks, other
// control characters dropped); an empty discount is 100, an empty points ratio 1, empty points
// 0; birthdays of the form "yyyy-mm-dd" (a date cell) give their month and day; a sex "男" or "女"
// is the sex list's "先生" or "女士". A row is skipped,
// with the first reason found, when it breaks a check of the member forms (required fields, a
// sex of the sex list, the texts' lengths and characters, the discount, the points ratio, the
// birthdays), has points that are no number from 0 up to the points bound, holds a text longer
// than its column, or has a card number that a person (of any kind, voided or not) or an earlier
// row already has. Runs as one transaction of its own (a savepoint inside the caller's) and is
// never run again on a busy database: the error reaches the caller with nothing written, as it
// does for any failing statement.
ImportResult importMembers(Db& db, const QStringList& headings, const QList<QStringList>& rows,
                           const ImportOptions& options, const ImportProgress& progress = {});

}  // namespace fv::members

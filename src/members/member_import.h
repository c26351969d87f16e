// Import of members from a spreadsheet's rows ("导入会员"). The caller reads the sheet (headings
// and rows as texts) and hands them over; the import finds its columns by heading, skips the
// rows it cannot take and writes the others as new members, all in one transaction.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "data/actor.h"
#include "data/db.h"
#include "members/points.h"

namespace fv::members {

// The headings the sheet must have, in the order of the columns they fill.
extern const QStringList ImportHeadings;

// "缺少列：电话号码、积分" naming every missing heading in the order above; '' when all are there.
QString missingImportHeadings(const QStringList& headings);

struct ImportOptions {
    QString memberType;  // CType of every imported member
    Points shopRatio;    // the shop's points ratio, for a row whose ratio is 0
    Actor actor;         // work date, store (MDName) and operator of the journal rows
};

// Called every few rows and after the last with the rows handled so far and the total;
// returning false cancels the import.
using ImportProgress = std::function<bool(int rowsDone, int totalRows)>;

struct ImportReport {
    int imported = 0;
    // Skipped rows, by reason.
    int emptyCard = 0;     // no card number
    int cardTaken = 0;     // a person (of any kind, voided or not) already has the card number
    int cardRepeated = 0;  // an earlier row of the sheet has the card number
    int badNumber = 0;     // 折扣 is no whole number from 1 to 100, 积分比例 none from 0 to 1,000, or
                           // 积分 no number below the points bound
    // Imported rows that were changed.
    int shopRatio = 0;        // points ratio 0, given the shop's ratio
    int birthdayCleared = 0;  // a birthday that is no month and day, left empty

    int skipped() const { return emptyCard + cardTaken + cardRepeated + badNumber; }
    // The counts for the user: "导入 3 条，跳过 2 条（卡号为空 1 条，卡号已存在 1 条）…".
    QString describe() const;
};

struct ImportResult {
    QString problem;         // a missing heading: nothing was written
    bool cancelled = false;  // cancelled through the progress: nothing was written
    ImportReport report;
};

// Imports the rows: each cell made one trimmed line (line breaks and tabs to blanks, other
// control characters dropped) and cut to its column's width in GBK bytes; an empty
// discount is 100, an empty points ratio 1, empty points 0; birthdays of the form
// "yyyy-mm-dd" (a date cell) give their month and day. Every row is counted in the report.
// Runs as one transaction of its own (a savepoint inside the caller's) and is never run again
// on a busy database: the error reaches the caller with nothing written, as it does for any
// failing statement.
ImportResult importMembers(Db& db, const QStringList& headings, const QList<QStringList>& rows,
                           const ImportOptions& options, const ImportProgress& progress = {});

}  // namespace fv::members

// Maintenance without a window: create or upgrade the home folder's database and describe it,
// describe it or audit it without changing anything, choose the database the home folder uses, or
// write a receipt's printer bytes to a file (a reprint, or a copy to send a customer).
#pragma once

#include <QCommandLineParser>
#include <QTextStream>

#include "data/db.h"

namespace fv {

// Runs the maintenance option the command line names; returns the program's exit code
// (0 done, 1 refused or failed (a receipt of no live document: "单号 … 不存在" on standard error),
// 2 wrong arguments, 3 the check found problems).
int runMaintenance(const QCommandLineParser& cli);

// Brings the database up to date and writes what was done to out.
void prepareDatabase(Db& db, QTextStream& out);
// Writes the engine, the schema version and the row count of every table.
void describeDatabase(Db& db, QTextStream& out);
// Audits the stored data without changing it (checks/integrity_checks.h): writes one line per
// finding and returns how many. The engine's check is its quick one unless `fullEngineCheck`.
int checkDatabase(Db& db, QTextStream& out, bool fullEngineCheck = false);

}  // namespace fv

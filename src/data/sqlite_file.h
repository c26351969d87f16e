// The SQLite database file itself: creating it, refusing a file that is not a usable database,
// checking it for damage and copying it before an upgrade.
#pragma once

#include <QString>

namespace fv {

class Db;

// Creates an empty database (WAL journal) at file when there is no file there. It is built under
// a temporary name and linked into place, so no other process ever sees a half-made file; when
// another process got there first, its file is kept.
void createSqliteFile(const QString& file);

// Throws DbError naming the file when it cannot be read, is empty, or is not an SQLite database.
// Such a file is left exactly as it is: it may be a shop's data that only a person can rescue.
void requireSqliteFile(const QString& file);

// Runs PRAGMA quick_check on an SQLite database; throws DbError naming the file when it reports
// damage. Does nothing on PostgreSQL.
void checkIntegrity(Db& db);

// Copies the whole SQLite database with SQLite's online backup beside it, as
// "<file>.v<version>-<yyyyMMdd-HHmmss>.bak", and returns the copy's path. The copy is written
// under a temporary name first, so a copy that exists is complete.
QString backupSqlite(Db& db, int version);

}  // namespace fv

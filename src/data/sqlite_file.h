// The SQLite database file itself: creating it, refusing a file that is not a usable database,
// checking it for damage and copying it before an upgrade.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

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

// The same check of the file through a read-only connection of its own, so that any thread may
// run it while the program's connection reads the file. Throws DbError (checkIntegrity's message)
// when the file is damaged. `stop` is asked now and then while the check runs; when it answers
// true, the check ends at once and returns false, the file neither passed nor refused.
bool checkSqliteFile(const QString& file, const std::function<bool()>& stop = {});

// Called between the steps of a long copy with the pages copied and the pages in all; returning
// false stops the copy.
using CopyProgress = std::function<bool(int done, int total)>;

// Copies the whole database at `from` to `to` with SQLite's online backup: one read transaction
// holds its snapshot from the first page to the last, so the copy is consistent while other
// connections write. The copy is written under a temporary name, switched to a rollback journal
// (a lone file that opens read-only without side files) and then renamed over `to`, replacing a
// file there; a failed or stopped copy leaves `to` as it was. Throws DbError with the reason.
void copySqliteDatabase(const QString& from, const QString& to, const CopyProgress& progress = {});

// A row of a database's schema table (sqlite_master).
struct SqliteObject {
    QString type, name, table, sql;  // sql is empty for the indexes SQLite makes for a constraint
};
QList<SqliteObject> sqliteObjects(Db& db);

// What a database file holds, read without changing it.
struct SqliteFileFacts {
    QStringList tables;  // as the file spells them
    int version = 0;     // the schema version record; 0 when there is none
    QList<SqliteObject> objects;
};
// Opens the file read-only, checks it (PRAGMA quick_check) and reads its schema and schema
// version. Throws DbError naming the file when it is not an SQLite database or is damaged.
SqliteFileFacts inspectSqliteFile(const QString& file);

// Renames from over to in one step (replacing a file there) and makes the change durable;
// returns why it failed, empty when done.
QString renameOver(const QString& from, const QString& to);

// Copies the whole SQLite database with SQLite's online backup beside it, as
// "<file>.v<version>-<yyyyMMdd-HHmmss>.bak", and returns the copy's path. The copy is written
// under a temporary name first, so a copy that exists is complete.
QString backupSqlite(Db& db, int version);

}  // namespace fv

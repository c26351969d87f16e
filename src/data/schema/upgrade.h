// Bringing a database up to the current schema.
//
// upgradeSteps() is the ordered list of changes the schema went through. runUpgradeSteps()
// applies them with the historical rules: the table list is read once at the start, so a table
// created during the run counts as absent for the rest of it (a second run completes what the
// first could not). ensureSchema() is what the program calls on opening a database: it creates a
// missing database with its default rows, skips a current one after one look at the version
// record, and otherwise runs the steps, completes whatever the steps never covered, and stamps
// the version — all in one transaction that holds the database's write lock, so that clients
// starting together create or upgrade it once. Before an upgrade it checks an SQLite file for
// damage and copies it beside itself.
#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <iterator>
#include <vector>

#include "data/db.h"

namespace fv::schema {

struct UpgradeStep {
    int number;
    const char* table;
    bool create;          // true: only when the table is missing; false: only when it exists
    const char* changes;  // "name TYPE [=fill], ..., alter name TYPE" in their order
    void (*seed)(Db&) = nullptr;  // after a create: its rows; otherwise: converts existing rows
};

const std::vector<UpgradeStep>& upgradeSteps();

// The number of the last upgrade step each schema version knew: a database of version v holds
// what the steps up to LastStepOfVersion[v] make. Extend it whenever CurrentVersion is raised.
inline constexpr int LastStepOfVersion[] = {0, 97, 97, 98, 102, 103, 104, 105, 117, 121, 122, 122, 123, 124, 128, 149, 150};
static_assert(std::size(LastStepOfVersion) == CurrentVersion + 1);

// The tables and columns ("table.column") the upgrade steps after a version add, in lower case:
// what a database of that version may lack and still be brought up to date.
struct LaterAdditions {
    QSet<QString> tables;
    QSet<QString> columns;
};
LaterAdditions addedAfterVersion(int version);

// Plain indexes a database of an earlier version may still hold, with their tables.
struct RetiredIndex {
    std::string_view table;
    Index index;
};
const std::vector<RetiredIndex>& retiredIndexes();

// The historical column operations.
void newTable(Db& db, const QString& table);
// Adds the column when missing and fills every existing row with the fill value (numbers and
// switches are given as text, money in yuan). Returns whether the column was added.
bool newField(Db& db, const QString& table, const QString& field, const QString& fill, const QString& typeText);
// Widens a text column when it exists and is narrower. Returns whether anything changed.
bool medField(Db& db, const QString& table, const QString& field, const QString& typeText);

// Creates every table, index and the person search index of the current description in an empty
// database (no rows).
void createSchema(Db& db);

// Runs every step once, in order. Returns a line per change made.
QStringList runUpgradeSteps(Db& db);

// Creates missing tables and columns of the current description, widens narrower text
// columns and creates missing indexes. Returns a line per change made.
QStringList completeSchema(Db& db);

enum class SchemaAction { Created, Upgraded, Current };

struct SchemaReport {
    SchemaAction action = SchemaAction::Current;
    int fromVersion = 0;  // 0: no version record
    QStringList changes;
    QString backupFile;  // SQLite: the copy taken before an upgrade
};

// The key of the PostgreSQL advisory lock held while the schema is created or upgraded.
inline constexpr qint64 SchemaLockKey = 0x466c6f7276616e65;  // "Florvane"

int storedVersion(Db& db);  // 0 when the database has no version record
SchemaReport ensureSchema(Db& db);

}  // namespace fv::schema

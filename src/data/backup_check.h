// Whether a backup holds this program's own schema and nothing else (data/schema/schema_objects.h).
//
// The reference is what this program makes in an empty database (SQLite: the schema run into a
// database in memory; PostgreSQL: the statements pg_dump writes for the catalogue's tables, keys
// and indexes). A backup of an older schema version may lack the tables and columns the later
// upgrade steps add and any index (the upgrade after the restore makes them), and may still hold
// the indexes earlier versions made. Beside them only what the engine or the program makes on its
// own is allowed: SQLite's sqlite_sequence and statistics tables, the person search index as a
// whole (its FTS5 table, shadow tables, view and triggers), PostgreSQL's pg_trgm extension and the
// trigram indexes.
#pragma once

#include <QString>
#include <QStringList>

#include "data/db.h"
#include "data/sqlite_file.h"

namespace fv::backup {

// SQLite: what differs between a database file's schema (its sqlite_master rows) and this
// program's for a database of that schema version: one line per foreign, changed or missing
// object, empty when none.
QStringList sqliteSchemaDifferences(const QList<SqliteObject>& objects, int version);

// PostgreSQL: a dump checked against this program's schema.
struct DumpCheck {
    QStringList differences;  // as for SQLite
    // The entries to restore (a pg_restore --use-list): the dump's entries without the pg_trgm
    // extension and its comment, which are left as the server has them, and without privileges.
    QStringList restoreList;
    QStringList trigramIndexEntries;  // those of restoreList that need pg_trgm on the server
};
// `list`: the dump's pg_restore --list; `statements`: the schema as the restore sends it
// (schemaCommand in data/pg_tools.h); `version`: the dump's schema version.
DumpCheck checkDump(Db& db, const QString& list, const QString& statements, int version);

}  // namespace fv::backup

// A database's schema as a restore compares it with this program's own: every table's column
// definitions and every other object's statement, each by its normalised SQL text, so that an
// added trigger, view, table or index, a changed column or a missing table is told by name.
//
// Normalised text: the statement's words and signs one space apart, names and key words in lower
// case, string literals as written, comments dropped; "IF NOT EXISTS", "USING btree" (the default
// index method) and a closing ";" dropped; "character varying" read as "varchar".
#pragma once

#include <QHash>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

namespace fv::schema {

struct SqlDialect {
    // SQLite: a quoted name ("x", `x` or [x]) is the same name in any case; PostgreSQL keeps a
    // quoted name's case (and quotes only with ").
    bool foldQuotedNames = true;
    // Schema names dropped where they qualify a name (PostgreSQL: the dump's schema).
    QStringList schemas;
};

QStringList normalisedTokens(const QString& sql, const SqlDialect& dialect = {});
QString normalisedSql(const QString& sql, const SqlDialect& dialect = {});

// The word for a kind of object in a message ("trigger" → "触发器"); an unknown kind as written.
QString kindWord(const QString& kind);

struct SchemaObjects {
    // table → column → definition after the column's name; the entry "" holds whatever else the
    // table's statement says (table constraints, options).
    QMap<QString, QMap<QString, QString>> tables;
    // "<kind> <name>" → normalised statement, for every other object.
    QMap<QString, QString> others;
    // The table an object of `others` belongs to, where it has one.
    QHash<QString, QString> tableOf;
    // A table, "table.column" or object key → its name as the database spells it. Names are keys in
// lower case where the dialect folds them.
    QHash<QString, QString> spelling;

    // A table from its CREATE TABLE statement; one that is not a plain CREATE TABLE with a column
    // list keeps the whole statement under "".
    void addTable(const QString& name, const QString& sql, const SqlDialect& dialect = {});
    void addObject(const QString& kind, const QString& name, const QString& table, const QString& sql,
                   const SqlDialect& dialect = {});
};

// What a backup of `version` must hold and may hold, beside `current` (what a database of the
// current version holds).
struct SchemaReference {
    SchemaObjects current;
    int version = 0;
    // Tables and columns ("table.column") an older version lacks (the upgrade adds them).
    QSet<QString> laterTables, laterColumns;
    // Objects of `current` the engine or the program makes on their own, which may be absent: each
    // group entirely or not at all.
    QList<QSet<QString>> optionalGroups;
    // Objects (key → statement) a database of an earlier version may hold, beside or instead of
    // those of `current`.
    QMap<QString, QString> tolerated;
    // Objects of `current` whose statement the engine writes (it may differ between its versions):
    // compared by their names only.
    QSet<QString> engineWritten;
};

// One line per difference ("多出 触发器 AddMoney", "字段 UOrder.MHJ 与本程序的不同", "缺少 表 UOrder");
// empty when the backup holds only this program's objects and all it needs.
QStringList schemaDifferences(const SchemaReference& reference, const SchemaObjects& backup);

}  // namespace fv::schema

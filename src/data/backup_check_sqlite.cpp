// The check of an SQLite backup's schema (backup_check.h).
#include "data/backup_check.h"

#include "data/schema/ddl.h"
#include "data/schema/schema_objects.h"
#include "data/schema/upgrade.h"
#include "data/text_search.h"

namespace fv::backup {

namespace {

// Tables SQLite makes on its own (ANALYZE's statistics), with the statements it writes for them.
const QStringList EngineTables = {"CREATE TABLE sqlite_stat1(tbl,idx,stat)",
                                  "CREATE TABLE sqlite_stat4(tbl,idx,neq,nlt,ndlt,sample)"};

void addObjects(schema::SchemaObjects& into, const QList<SqliteObject>& objects) {
    for (const SqliteObject& o : objects) {
        if (o.type == "table" && schema::findTable(o.name.toStdString())) into.addTable(o.name, o.sql);
        else into.addObject(o.type, o.name, o.type == "index" || o.type == "trigger" ? o.table : QString(), o.sql);
    }
}

schema::SchemaReference referenceFor(int version) {
    schema::SchemaReference reference;
    {
        Db memory = Db::openSqliteInMemory();
        schema::createSchema(memory);
        addObjects(reference.current, sqliteObjects(memory));
    }
    reference.version = version;
    const schema::LaterAdditions later = schema::addedAfterVersion(version);
    reference.laterTables = later.tables;
    reference.laterColumns = later.columns;
    // Besides the catalogue's tables and indexes, an empty database holds the key counter table
    // and the person search index's objects, each of which may be absent (the search index only as
    // a whole). FTS5 writes the search index's shadow tables ("<index>_data", ...) and SQLite the
    // counter table, in words that may change with the engine's version.
    QSet<QString> search, virtualTables;
    for (auto o = reference.current.others.cbegin(); o != reference.current.others.cend(); ++o)
        if (o->startsWith("create virtual table ")) virtualTables << o.key() + "_";
    for (const QString& key : reference.current.others.keys()) {
        if (key == "table sqlite_sequence") {
            reference.optionalGroups.append({key});
            reference.engineWritten << key;
        } else if (!key.startsWith("index ")) {
            search << key;
            for (const QString& prefix : virtualTables)
                if (key.startsWith(prefix)) reference.engineWritten << key;
        }
    }
    reference.optionalGroups.append(search);
    for (const QString& sql : EngineTables) {
        const QString name = schema::normalisedTokens(sql).value(2);
        reference.tolerated.insert("table " + name, schema::normalisedSql(sql));
    }
    // The search index of an earlier version held fewer columns; the upgrade makes it anew.
    if (version < PersonSearchDigitsVersion) {
        Db memory = Db::openSqliteInMemory();
        schema::createSchema(memory);
        createEarlierPersonSearch(memory);
        schema::SchemaObjects earlier;
        addObjects(earlier, sqliteObjects(memory));
        for (const QString& key : search)
            if (const auto o = earlier.others.constFind(key); o != earlier.others.cend()) reference.tolerated.insert(key, *o);
    }
    for (const schema::RetiredIndex& r : schema::retiredIndexes()) {
        const QString sql = schema::indexDdl(schema::toQString(r.table), r.index, false);
        reference.tolerated.insert("index " + schema::normalisedTokens(sql).value(2), schema::normalisedSql(sql));
    }
    return reference;
}

}  // namespace

QStringList sqliteSchemaDifferences(const QList<SqliteObject>& objects, int version) {
    schema::SchemaObjects found;
    addObjects(found, objects);
    return schema::schemaDifferences(referenceFor(version), found);
}

}  // namespace fv::backup

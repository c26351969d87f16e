/*
 * Generates schema statements from table descriptions and runs them through Db, which supplies
 * each engine's column definition. Table, column and index names are checked as plain identifiers
 * before they are spliced into the text, because they cannot be bound. createIndexes uses Db's
 * Savepoint so that a refused unique index does not undo the surrounding work.
 */
#include "data/schema/ddl.h"

#include <QRegularExpression>

namespace fv::schema {

QString toQString(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

const QString& checkedIdentifier(const QString& name) {
    static const QRegularExpression plain("^[A-Za-z_][A-Za-z0-9_]*$");
    // The argument is returned so that a caller can check a name and splice it in one expression.
    if (!plain.match(name).hasMatch()) throw DbError("无效的表名或字段名：" + name);
    return name;
}

void createTable(Db& db, const Table& t) {
    QStringList cols;
    for (const Column& c : t.columns) cols << db.columnDdl(c);
    db.exec("CREATE TABLE " + checkedIdentifier(toQString(t.name)) + " (" + cols.join(", ") + ")");
}

void addColumn(Db& db, const QString& table, const Column& c) {
    checkedIdentifier(table);
    checkedIdentifier(toQString(c.name));
    db.exec("ALTER TABLE " + table + " ADD COLUMN " + db.columnDdl(c));
}

QString indexDdl(const QString& table, const Index& ix, bool unique) {
    QStringList cols;
    for (auto c : ix.columns) cols << checkedIdentifier(toQString(c));
    // For example, table Orders with columns (No, Shop) gives the name ix_orders_no_shop.
    const QString name = ("ix_" + checkedIdentifier(table) + "_" + cols.join("_")).toLower();
    return QString("CREATE%1 INDEX IF NOT EXISTS %2 ON %3 (%4)").arg(unique ? " UNIQUE" : "", name, table, cols.join(", "));
}

QStringList createIndexes(Db& db, const Table& t) {
    QStringList warnings;
    const QString table = toQString(t.name);
    for (const Index& ix : t.indexes) {
        // A plain index has no savepoint around it, so its failure propagates to the caller.
        if (!ix.unique) {
            db.exec(indexDdl(table, ix, false));
            continue;
        }
        try {
            Savepoint attempt(db);  // a savepoint, so a refused index leaves the outer work intact
            db.exec(indexDdl(table, ix, true));
            // If the statement throws, release is skipped and the catch builds the plain index
            // instead, adding a warning that names the table and its columns.
            attempt.release();
        } catch (const DbError&) {
            db.exec(indexDdl(table, ix, false));
            QStringList cols;
            for (auto c : ix.columns) cols << toQString(c);
            warnings << QString("%1(%2) 有重复值，已建普通索引").arg(table, cols.join(", "));
        }
    }
    return warnings;
}

}  // namespace fv::schema

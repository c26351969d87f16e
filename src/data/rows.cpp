/*
 * Builds one INSERT from (column, value) pairs checked against the schema catalogue and hands it
 * to Db in one of three ways: run at once returning the new key, queued without a key, or queued
 * with the key passed to a callback. All three go through rowInsert, so they check and fill
 * columns identically.
 */
#include "data/rows.h"

#include "data/schema/ddl.h"

namespace fv {

namespace {

struct RowInsert {
    QString sql;
    QVariantList values;
    QString key;
};

RowInsert rowInsert(const QString& table, const Fields& fields, bool blankText) {
    const schema::Table* t = schema::findTable(table.toStdString());
    // An unknown table or column throws DbError before any SQL reaches Db. The catalogue matches
    // names case-insensitively.
    if (!t) throw DbError("未知的表：" + table);
    QStringList names, marks;
    QVariantList values;
    for (const auto& [name, value] : fields) {
        if (!t->column(name.toStdString())) throw DbError("表 " + table + " 没有字段 " + name);
        names << name;
        marks << "?";
        values << value;
    }
    // Columns the fields already name, in any case, are skipped. For example, fields {name} on a
    // table with Text Name and Memo Note add only Note = "".
    if (blankText) {
        for (const schema::Column& c : t->columns) {
            const QString name = schema::toQString(c.name);
            if ((c.type == schema::Type::Text || c.type == schema::Type::Memo) &&
                !names.contains(name, Qt::CaseInsensitive)) {
                names << name;
                marks << "?";
                values << QString("");
            }
        }
    }
    // The table name is the catalogue's spelling. The key column handed to Db is the table's first
    // column, which the schema makes the Key.
    return {"INSERT INTO " + schema::toQString(t->name) + " (" + names.join(", ") + ") VALUES (" + marks.join(", ") +
                ")",
            values, schema::toQString(t->columns.front().name)};
}

}  // namespace

qint64 insertRow(Db& db, const QString& table, const Fields& fields, bool blankText) {
    const RowInsert r = rowInsert(table, fields, blankText);
    return db.insert(r.sql, r.values, r.key);
}

void writeRow(Db& db, const QString& table, const Fields& fields, bool blankText) {
    const RowInsert r = rowInsert(table, fields, blankText);
    db.write(r.sql, r.values);
}

void insertRowLater(Db& db, const QString& table, const Fields& fields, bool blankText,
                    std::function<void(qint64)> key) {
    const RowInsert r = rowInsert(table, fields, blankText);
    db.insertLater(r.sql, r.values, std::move(key), r.key);
}

}  // namespace fv

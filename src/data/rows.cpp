#include "data/rows.h"

#include "data/schema/ddl.h"

namespace fv {

qint64 insertRow(Db& db, const QString& table, const Fields& fields, bool blankText) {
    const schema::Table* t = schema::findTable(table.toStdString());
    if (!t) throw DbError("未知的表：" + table);
    QStringList names, marks;
    QVariantList values;
    for (const auto& [name, value] : fields) {
        if (!t->column(name.toStdString())) throw DbError("表 " + table + " 没有字段 " + name);
        names << name;
        marks << "?";
        values << value;
    }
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
    const QString key = schema::toQString(t->columns.front().name);
    return db.insert("INSERT INTO " + schema::toQString(t->name) + " (" + names.join(", ") + ") VALUES (" +
                         marks.join(", ") + ")",
                     values, key);
}

}  // namespace fv

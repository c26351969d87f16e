/*
 * Looks up a column in the schema and reports its byte width for text columns only. requireFits
 * measures the text in GBK bytes against that width and throws before anything is written.
 */
#include "settings/column_fit.h"

#include "data/db.h"
#include "data/schema/schema.h"
#include "data/text/gbk.h"

namespace fv::settings {

int columnWidth(const QString& table, const QString& column) {
    const schema::Table* t = schema::findTable(table.toStdString());
    if (!t) return 0;
    const schema::Column* c = t->column(column.toStdString());
    return c && c->type == schema::Type::Text ? c->width : 0;
}

void requireFits(const QString& table, const QString& column, const QString& text) {
    const int width = columnWidth(table, column);
    // With a width of 10, six Chinese characters take 12 GBK bytes and throw. A width of 0
    // (unknown or non-text column) skips the check.
    if (width > 0 && text::gbkLength(text) > width)
        throw DbError(QString("%1.%2 最多 %3 个字节（一个汉字两个字节），录入的内容过长。").arg(table, column).arg(width));
}

}  // namespace fv::settings

/*
 * Checks a text against the schema's declared width of its column, counting characters as the
 * database counts them.
 */
#include "data/column_width.h"

#include "data/schema/schema.h"

namespace fv {

int textColumnWidth(std::string_view table, std::string_view column) {
    const schema::Table* t = schema::findTable(table);
    const schema::Column* c = t ? t->column(column) : nullptr;
    // Key, memo, number and money columns give 0, so their texts are never refused here.
    return c && c->type == schema::Type::Text ? c->width : 0;
}

Problem checkColumnWidth(std::string_view table, std::string_view column, const QString& label, const QString& text) {
    const int width = textColumnWidth(table, column);
    if (width <= 0) return {};
    // Characters as the database counts them: a pair of surrogates is one.
    qsizetype characters = 0;
    for (const QChar c : text)
        if (!c.isLowSurrogate()) ++characters;
    // With a width of 50, a text of 50 characters passes and one of 51 returns the message, with
    // the column's name as the field.
    if (characters <= width) return {};
    return {QStringLiteral("%1 太长！最多 %2 个字符。").arg(label).arg(width),
            QString::fromUtf8(column.data(), qsizetype(column.size()))};
}

}  // namespace fv

// Texts checked against the column they are written to, as the schema declares it: a VARCHAR(n)
// holds n characters on both engines (PostgreSQL refuses a longer text, SQLite would keep it), so a
// text that passes here never reaches the database as "value too long", whatever a sheet or
// another source let through.
#pragma once

#include <QString>
#include <string_view>

#include "data/problem.h"

namespace fv {

// The declared width of a text column of the schema, in characters; 0 when the table or column
// is unknown or the column is not a bounded text.
int textColumnWidth(std::string_view table, std::string_view column);

// "联系地址 太长！最多 50 个字符。" when the text has more characters than the column holds,
// with the column as the field; empty when it fits.
Problem checkColumnWidth(std::string_view table, std::string_view column, const QString& label, const QString& text);

}  // namespace fv

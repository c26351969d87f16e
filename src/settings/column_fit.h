// Text widths of the settings tables: what an input field may take, and the check every write
// makes so that no text longer than its column reaches the database (SQLite would keep it,
// PostgreSQL would refuse it half-way through an action).
#pragma once

#include <QString>

namespace fv::settings {

// Width in GBK bytes of a text column of the schema; 0 for other columns or unknown names.
int columnWidth(const QString& table, const QString& column);

// Throws DbError naming the column when the text is longer (in GBK bytes) than the column.
void requireFits(const QString& table, const QString& column, const QString& text);

}  // namespace fv::settings

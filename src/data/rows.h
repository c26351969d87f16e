// Writing a row from a list of (column, value) pairs; column names come from code, values are bound.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include "data/db.h"

namespace fv {

using Fields = QList<QPair<QString, QVariant>>;

// Inserts one row and returns its new key. With blankText, every text column of the table's
// description that the fields do not name is written as the empty text (as the shop's screens
// do), so that no text column of a new row is left null.
qint64 insertRow(Db& db, const QString& table, const Fields& fields, bool blankText = false);
// The same row for a save that needs not its key: it goes with the transaction's next round trip.
void writeRow(Db& db, const QString& table, const Fields& fields, bool blankText = false);
// The same row, its key passed to `key` once the answer is in (Db::insertLater).
void insertRowLater(Db& db, const QString& table, const Fields& fields, bool blankText,
                    std::function<void(qint64)> key);

}  // namespace fv

// The stock movement journal (KC_JL): every change of a count that no document explains, such as
// the opening stock of an import or a corrected count. The documents' lines explain the other
// changes, so the ledger's counts can always be accounted for.
#pragma once

#include <QString>

#include "data/actor.h"
#include "data/db.h"
#include "stock/stock_ledger.h"

namespace fv::stock {

// Reasons written to the journal.
inline const QString JournalOpeningStock = QStringLiteral("期初导入");

// Moves `delta` (negative lowers) of the item into the warehouse through the ledger and writes
// the journal row with the actor's work date, user and store and the reason, both in the
// caller's transaction (or one of their own when there is none). A zero delta changes nothing
// and writes nothing.
void moveStockWithJournal(Db& db, StockKind kind, qint64 itemId, qint64 delta, const QString& warehouse,
                          const Actor& actor, const QString& reason);

}  // namespace fv::stock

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
inline const QString JournalCountSet = QStringLiteral("库存修改");
inline const QString JournalRowDeleted = QStringLiteral("库存删除");

// Moves `delta` (negative lowers) of the item into the warehouse through the ledger and writes
// the journal row with the actor's work date, user and store and the reason, both in the
// caller's transaction (or one of their own when there is none). A zero delta changes nothing
// and writes nothing.
void moveStockWithJournal(Db& db, StockKind kind, qint64 itemId, qint64 delta, const QString& warehouse,
                          const Actor& actor, const QString& reason);

// Writes the journal row of a change the caller made to the ledger itself, in the caller's
// transaction: the item, the warehouse, the change, the actor's work date, user and store, the
// time of this computer's clock ("yyyy-mm-dd hh:mm:ss") and the reason. Nothing for a zero
// change.
void writeJournal(Db& db, StockKind kind, qint64 itemId, const QString& warehouse, qint64 delta, const Actor& actor,
                  const QString& reason);

}  // namespace fv::stock

#include "stock/stock_journal.h"

#include "data/transaction.h"

namespace fv::stock {

void moveStockWithJournal(Db& db, StockKind kind, qint64 itemId, qint64 delta, const QString& warehouse,
                          const Actor& actor, const QString& reason) {
    if (delta == 0) return;
    const QString kindText = kind == StockKind::Material ? QStringLiteral("花材") : QStringLiteral("花艺");
    inTransaction(db, [&] {
        moveStock(db, kind, itemId, delta, warehouse);
        db.run("INSERT INTO KC_JL (theKind, ItemID, WName, theCount, theDate, UName, MDName, theType) "
               "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
               {kindText, itemId, warehouse, delta, actor.workDate, actor.userName, actor.storeName, reason});
    });
}

}  // namespace fv::stock

/*
 * Records stock changes that no document explains. writeJournal appends one KC_JL row, and
 * moveStockWithJournal pairs it with the ledger movement in one transaction.
 */
#include "stock/stock_journal.h"

#include <QDateTime>

#include "data/transaction.h"

namespace fv::stock {

void writeJournal(Db& db, StockKind kind, qint64 itemId, const QString& warehouse, qint64 delta, const Actor& actor,
                  const QString& reason) {
    if (delta == 0) return;
    const QString time = QDateTime::currentDateTime().toString("yyyy-MM-dd hh:mm:ss");
    const QString kindText = kind == StockKind::Material ? QStringLiteral("花材") : QStringLiteral("花艺");
    // theCount holds the signed change, so a lowering is stored as a negative number.
    db.write("INSERT INTO KC_JL (theKind, ItemID, WName, theCount, theDate, theTime, UName, MDName, theType) "
             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
             {kindText, itemId, warehouse, delta, actor.workDate, time, actor.userName, actor.storeName, reason});
}

void moveStockWithJournal(Db& db, StockKind kind, qint64 itemId, qint64 delta, const QString& warehouse,
                          const Actor& actor, const QString& reason) {
    if (delta == 0) return;
    inTransaction(db, [&] {
        // The movement comes first, so when moveStock throws, as on passing the count bound, no
        // journal row is written.
        moveStock(db, kind, itemId, delta, warehouse);
        writeJournal(db, kind, itemId, warehouse, delta, actor, reason);
    });
}

}  // namespace fv::stock

// The stock ledger: one running count per (item, warehouse) for flower materials (HCKC) and
// finished arrangements (SPKC). Stock documents raise and lower the counts line by line when
// they are saved, and the opposite way when they are voided.
//
// A missing row means 0. The first movement of an item in a warehouse creates its row (a first
// movement out creates a negative one); a count that returns to 0 keeps its row. Counts may go
// below zero. Every movement changes the count relatively (count = count ± n) inside the
// caller's transaction, so two clients never overwrite each other's movements, and the same
// statement refuses a movement that would take a count past MaxStockCount either side of zero
// (the transaction then fails with StockCountOutOfRange).
#pragma once

#include <QString>

#include "data/db.h"

namespace fv::stock {

// The largest stock count either side of zero (the counts are 32-bit INTEGER columns).
inline constexpr qint64 MaxStockCount = 999'999'999;
inline const QString StockCountOutOfRange = QStringLiteral("库存数量 超出范围");

enum class StockKind {
    Material,     // HCKC: HCID, HCCount, HName
    Arrangement,  // SPKC: SPID, SPCount, WName
};

// The ledger table of a kind and its item, count and warehouse columns (fixed texts, never input).
struct LedgerNames {
    QString table;
    QString item;
    QString count;
    QString warehouse;
};
const LedgerNames& ledgerNames(StockKind kind);

// The four movements of the documents. The quantity is a whole number >= 0 as typed on a
// document line (see quantity.h); a negative one is refused with DbError, since the direction is
// the operation's. Each runs in the caller's transaction, like moveStock below.
//
// Raise / lower a material's count in a warehouse (HCKC).
void HCKC_Up(Db& db, qint64 materialId, int quantity, const QString& warehouse);
void HCKC_Down(Db& db, qint64 materialId, int quantity, const QString& warehouse);
// Raise / lower an arrangement's count in a warehouse (SPKC).
void HYKC_Up(Db& db, qint64 arrangementId, int quantity, const QString& warehouse);
void HYKC_Down(Db& db, qint64 arrangementId, int quantity, const QString& warehouse);

// Adds `delta` (negative lowers) to the item's count in the warehouse; what the four
// operations above do. Runs in the caller's transaction when there is one and is atomic on its
// own otherwise. A database error throws DbError and leaves nothing changed.
void moveStock(Db& db, StockKind kind, qint64 itemId, qint64 delta, const QString& warehouse);

struct StockMove {
    qint64 itemId = 0;
    QString warehouse;
    qint64 delta = 0;
    // A movement out that may not take the count below zero (the shop does not allow negative
    // stock): its statement lowers the count only WHERE count >= the quantity, and throws
    // NotEnoughStock when it changed nothing.
    bool notBelowZero = false;
};

// The refusal of a movement out that would take a count below zero: thrown inside the caller's
// transaction, which then rolls back; the caller names the item to the user.
struct NotEnoughStock {
    qint64 itemId = 0;
    QString warehouse;
    StockKind kind = StockKind::Material;  // the ledger whose count it is
};

// The same as moveStock, for a movement that may not take the count below zero (see StockMove).
void moveStockNotBelowZero(Db& db, StockKind kind, qint64 itemId, qint64 delta, const QString& warehouse);

// Applies a document's movements in key order, by item and then warehouse, whatever the order
// of its lines: two documents over the same items then lock their rows in the same order and
// do not deadlock each other. All or nothing, in the caller's transaction or one of its own
// (retried on deadlock, see data/transaction.h).
void moveStocks(Db& db, StockKind kind, QList<StockMove> moves);

// Quantity on hand: the sum of the item's rows in the warehouse (0 without a row; an older
// database may hold more than one row for a pair, and they all count).
qint64 onHand(Db& db, StockKind kind, qint64 itemId, const QString& warehouse);

// Whether the ledger table has its unique index on (item, warehouse). New databases do; an older
// database whose rows repeat a pair gets a plain index instead, and movements then take the
// slower path that finds the pair's row first. Read once per connection (Db::schemaFact).
bool hasUniqueStockIndex(Db& db, StockKind kind);

}  // namespace fv::stock

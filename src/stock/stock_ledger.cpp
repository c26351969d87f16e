// Stock movements: an upsert on the (item, warehouse) unique index, or, on an older database
// without that index, an update of the pair's row followed by an insert when there was none.
#include "stock/stock_ledger.h"

#include <algorithm>

#include "data/bounded_update.h"
#include "data/transaction.h"

namespace fv::stock {

namespace {

// A ledger's names with what its movements need.
struct Ledger : LedgerNames {
    QString uniqueIndex;  // the name the schema generator gives the (item, warehouse) index
    qint64 lockTag;       // high half of the PostgreSQL advisory-lock keys of the fallback path
    QString upsertSql = {};  // built once by withUpsert: a movement is a hot path
};

// The movement's statement: one upsert on the (item, warehouse) unique index, whose update is
// skipped when the count would pass MaxStockCount.
Ledger withUpsert(Ledger l) {
    const QString moved = l.table + "." + l.count + " + excluded." + l.count;
    l.upsertSql = "INSERT INTO " + l.table + " (" + l.item + ", " + l.count + ", " + l.warehouse +
                  ") VALUES (?, ?, ?) ON CONFLICT (" + l.item + ", " + l.warehouse + ") DO UPDATE SET " + l.count +
                  " = " + moved + " WHERE ABS(" + moved + ") <= " + QString::number(MaxStockCount);
    return l;
}

const Ledger& ledgerOf(StockKind kind) {
    static const Ledger material = withUpsert({{"HCKC", "HCID", "HCCount", "HName"}, "ix_hckc_hcid_hname", 0x464B01});
    static const Ledger arrangement =
        withUpsert({{"SPKC", "SPID", "SPCount", "WName"}, "ix_spkc_spid_wname", 0x464B02});
    return kind == StockKind::Material ? material : arrangement;
}

void checkQuantity(int quantity) {
    // A sign slip would turn a sale into a purchase; the direction is the operation's name.
    if (quantity < 0) throw DbError(QStringLiteral("数量不能为负数：%1").arg(quantity));
}

// One statement, atomic on its own and free of the find-then-insert race: the unique index
// decides whether the row exists. It changes no row only where the count would pass the bound.
void upsert(Db& db, const Ledger& l, qint64 itemId, qint64 delta, const QString& warehouse) {
    db.write(l.upsertSql, {itemId, delta, warehouse}, [](int changed) {
        if (changed == 0) throw DbError(StockCountOutOfRange);
    });
}

// Without the unique index: change the pair's first row, insert only when the pair has none.
// Only one row moves, so the pair's summed quantity changes by exactly delta even where an old
// database repeats the pair. Two clients are kept apart by SQLite's write lock (taken when the
// transaction begins) and on PostgreSQL by a transaction-long advisory lock on the item.
void updateOrInsert(Db& db, const Ledger& l, qint64 itemId, qint64 delta, const QString& warehouse) {
    inTransaction(db, [&] {
        if (db.engine() == Engine::PostgreSQL)
            db.scalar("SELECT pg_advisory_xact_lock(?)", {(l.lockTag << 32) | (itemId & 0xFFFFFFFFLL)});
        const QString pairRow = "(SELECT MIN(ID) FROM " + l.table + " WHERE " + l.item + " = ? AND " + l.warehouse + " = ?)";
        SqlFragment update{"UPDATE " + l.table + " SET " + l.count + " = " + l.count + " + ? WHERE ID = " + pairRow,
                           {delta, itemId, warehouse}};
        update += staysWithin(l.count, delta, MaxStockCount);
        const SqlFragment pairExists{"SELECT 1 FROM " + l.table + " WHERE " + l.item + " = ? AND " + l.warehouse + " = ?",
                                     {itemId, warehouse}};
        const int updated = runBounded(db, update, pairExists, StockCountOutOfRange);
        if (updated == 0)
            db.run("INSERT INTO " + l.table + " (" + l.item + ", " + l.count + ", " + l.warehouse +
                       ") VALUES (?, ?, ?)",
                   {itemId, delta, warehouse});
    });
}

// A movement out held at zero: the pair's row is lowered only while it holds the quantity; a pair
// without a row holds nothing. On an older database without the unique index the pair's first
// row is the one that moves, as in updateOrInsert.
void lowerNotBelowZero(Db& db, StockKind kind, qint64 itemId, qint64 delta, const QString& warehouse) {
    const Ledger& l = ledgerOf(kind);
    const QString pair = l.item + " = ? AND " + l.warehouse + " = ?";
    const QString where =
        hasUniqueStockIndex(db, kind) ? pair : "ID = (SELECT MIN(ID) FROM " + l.table + " WHERE " + pair + ")";
    db.write("UPDATE " + l.table + " SET " + l.count + " = " + l.count + " + ? WHERE " + where + " AND " + l.count +
                 " >= ?",
             {delta, itemId, warehouse, -delta}, [itemId, warehouse, kind](int changed) {
                 if (changed == 0) throw NotEnoughStock{itemId, warehouse, kind};
             });
}

}  // namespace

const LedgerNames& ledgerNames(StockKind kind) { return ledgerOf(kind); }

bool hasUniqueStockIndex(Db& db, StockKind kind) {
    const Ledger& l = ledgerOf(kind);
    return db.schemaFact("unique index " + l.uniqueIndex, [&] {
        if (db.engine() == Engine::SQLite)
            return db.scalar("SELECT \"unique\" FROM pragma_index_list(?) WHERE name = ?", {l.table, l.uniqueIndex})
                       .toInt() == 1;
        return db.scalar("SELECT indisunique FROM pg_index WHERE indexrelid = to_regclass(?)", {l.uniqueIndex})
            .toBool();
    });
}

void moveStock(Db& db, StockKind kind, qint64 itemId, qint64 delta, const QString& warehouse) {
    const Ledger& l = ledgerOf(kind);
    if (hasUniqueStockIndex(db, kind))
        upsert(db, l, itemId, delta, warehouse);
    else
        updateOrInsert(db, l, itemId, delta, warehouse);
}

void moveStockNotBelowZero(Db& db, StockKind kind, qint64 itemId, qint64 delta, const QString& warehouse) {
    if (delta >= 0) return moveStock(db, kind, itemId, delta, warehouse);
    lowerNotBelowZero(db, kind, itemId, delta, warehouse);
}

void moveStocks(Db& db, StockKind kind, QList<StockMove> moves) {
    std::sort(moves.begin(), moves.end(), [](const StockMove& a, const StockMove& b) {
        return a.itemId != b.itemId ? a.itemId < b.itemId : a.warehouse < b.warehouse;
    });
    inTransaction(db, [&] {
        for (const StockMove& m : moves) {
            if (m.notBelowZero) moveStockNotBelowZero(db, kind, m.itemId, m.delta, m.warehouse);
            else moveStock(db, kind, m.itemId, m.delta, m.warehouse);
        }
    });
}

qint64 onHand(Db& db, StockKind kind, qint64 itemId, const QString& warehouse) {
    const Ledger& l = ledgerOf(kind);
    return db
        .scalar("SELECT COALESCE(SUM(" + l.count + "), 0) FROM " + l.table + " WHERE " + l.item + " = ? AND " +
                    l.warehouse + " = ?",
                {itemId, warehouse})
        .toLongLong();
}

void HCKC_Up(Db& db, qint64 materialId, int quantity, const QString& warehouse) {
    checkQuantity(quantity);
    moveStock(db, StockKind::Material, materialId, quantity, warehouse);
}

void HCKC_Down(Db& db, qint64 materialId, int quantity, const QString& warehouse) {
    checkQuantity(quantity);
    moveStock(db, StockKind::Material, materialId, -qint64(quantity), warehouse);
}

void HYKC_Up(Db& db, qint64 arrangementId, int quantity, const QString& warehouse) {
    checkQuantity(quantity);
    moveStock(db, StockKind::Arrangement, arrangementId, quantity, warehouse);
}

void HYKC_Down(Db& db, qint64 arrangementId, int quantity, const QString& warehouse) {
    checkQuantity(quantity);
    moveStock(db, StockKind::Arrangement, arrangementId, -qint64(quantity), warehouse);
}

}  // namespace fv::stock

#include "stock/stock_counts.h"

#include "data/transaction.h"
#include "stock/stock_journal.h"

namespace fv::stock {

namespace {

// After a guarded change found nothing to change: the count the row holds now, or that it is gone.
CountAnswer refusal(Db& db, const LedgerNames& l, qint64 rowId) {
    const QVariantList row = db.firstRow("SELECT " + l.count + " FROM " + l.table + " WHERE ID = ?", {rowId});
    if (row.isEmpty()) return {CountOutcome::Gone};
    return {CountOutcome::Changed, row[0].toLongLong()};
}

}  // namespace

CountAnswer setStockCount(Db& db, StockKind kind, qint64 rowId, qint64 shown, qint64 count, const Actor& actor) {
    if (count < -MaxStockCount || count > MaxStockCount) throw DbError(StockCountOutOfRange);
    const LedgerNames& l = ledgerNames(kind);
    return inTransaction(db, [&] {
        // The guard is the count read under the row's lock: the change is count - shown.
        const QList<QVariantList> rows =
            db.allRows("UPDATE " + l.table + " SET " + l.count + " = ? WHERE ID = ? AND " + l.count + " = ? RETURNING " +
                           l.item + ", " + l.warehouse,
                       {count, rowId, shown});
        if (rows.isEmpty()) return refusal(db, l, rowId);
        writeJournal(db, kind, rows[0][0].toLongLong(), rows[0][1].toString(), count - shown, actor, JournalCountSet);
        return CountAnswer{};
    });
}

CountAnswer deleteStockRow(Db& db, StockKind kind, qint64 rowId, qint64 shown, const Actor& actor) {
    const LedgerNames& l = ledgerNames(kind);
    return inTransaction(db, [&] {
        const QList<QVariantList> rows =
            db.allRows("DELETE FROM " + l.table + " WHERE ID = ? AND " + l.count + " = ? RETURNING " + l.item + ", " +
                           l.warehouse,
                       {rowId, shown});
        if (rows.isEmpty()) return refusal(db, l, rowId);
        writeJournal(db, kind, rows[0][0].toLongLong(), rows[0][1].toString(), -shown, actor, JournalRowDeleted);
        return CountAnswer{};
    });
}

int deleteStockRows(Db& db, StockKind kind, const SqlFragment& rowIds, const Actor& actor) {
    const LedgerNames& l = ledgerNames(kind);
    return inTransaction(db, [&] {
        // The delete returns each row's count as it removed it: what the journal takes out.
        const QList<QVariantList> rows =
            db.allRows("DELETE FROM " + l.table + " WHERE ID IN (" + rowIds.sql + ") RETURNING " + l.item + ", " +
                           l.warehouse + ", " + l.count,
                       rowIds.values);
        for (const QVariantList& r : rows)
            writeJournal(db, kind, r[0].toLongLong(), r[1].toString(), -r[2].toLongLong(), actor, JournalRowDeleted);
        return int(rows.size());
    });
}

}  // namespace fv::stock

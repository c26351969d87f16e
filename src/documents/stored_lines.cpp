/*
 * Reads a document's stored lines as (item, count) pairs, and turns lines into stock movements
 * passed to stock::moveStocks in a single call.
 */
#include "documents/stored_lines.h"

#include "stock/stock_ledger.h"

namespace fv::documents {

QList<QPair<qint64, int>> storedLines(Db& db, const DocumentKind& kind, const QString& number) {
    QList<QPair<qint64, int>> lines;
    // Rows are ordered by theBH, then by key, so lines with equal theBH keep their insertion
    // order.
    for (const QVariantList& l : db.allRows(QString("SELECT %1, %2 FROM %3 WHERE theNum = ? ORDER BY theBH, ID")
                                                .arg(itemColumn(kind), countColumn(kind), kind.lineTable()),
                                            {number}))
        lines.append({l[0].toLongLong(), l[1].toInt()});
    return lines;
}

void moveLines(Db& db, const DocumentKind& kind, const QList<QPair<qint64, int>>& lines, const QString& warehouse,
               const QString& source, bool reverse, bool notBelowZero) {
    // Reversing flips the direction: for example, voiding an Out kind gives in = true, so its
    // lines come back.
    const bool in = (kind.stock == StockDirection::In) != reverse;
    // Only forward movements are guarded, and only the side that goes out. A void putting stock
    // back is never held at zero.
    const bool guarded = notBelowZero && !reverse;
    QList<stock::StockMove> moves;
    for (const auto& [item, count] : lines) {
        // The count is widened to qint64 before it is negated: 5 out becomes -5.
        moves.append({item, warehouse, in ? count : -qint64(count), guarded && !in});
        // A kind with bill materials moves those in its second warehouse, not the lines.
        if (!kind.sourceWarehouseColumn.isEmpty() && !kind.billMaterials)
            moves.append({item, source, in ? -qint64(count) : count, guarded && in});
    }
    stock::moveStocks(db, kind.items, moves);
}

}  // namespace fv::documents

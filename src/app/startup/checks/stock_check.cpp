// Stock per (item, warehouse) against what moved it: the live stock documents whose save moved
// stock (theKC '是') and the materials a live arrangement loss put back, the issued lines of live
// stock-taking orders, the returns that put goods back (UO_TH.theKC '是', into their own
// warehouse), the materials productions recorded that they took, and the stock movement journal
// for every change without a document.
#include <QSqlQuery>

#include "app/startup/checks/checked_kinds.h"
#include "app/startup/checks/integrity_checks.h"
#include "orders/order.h"

namespace fv::checks {

namespace {

using documents::StockDirection;
using stock::StockKind;

struct Ledger {
    StockKind kind;
    QString table, item, count, warehouse;  // the stock table and its columns
    QString catalogue, caption;             // the item's catalogue and what it is called
    QString orderLine, journalKind;         // UO_Bill.theType and KC_JL.theKind of these items
};

const Ledger Materials{StockKind::Material, "HCKC", "HCID", "HCCount", "HName",
                       "BHC", "花材", orders::MaterialLine, "花材"};
const Ledger Arrangements{StockKind::Arrangement, "SPKC", "SPID", "SPCount", "WName",
                          "BSP", "花艺", orders::ArrangementLine, "花艺"};

// One SELECT per source of movements: (item, warehouse, stored, expected).
QString movements(const Ledger& l) {
    QStringList parts = {
        QString("SELECT %1 AS item, %2 AS wh, %3 AS stored, 0 AS expected FROM %4").arg(l.item, l.warehouse, l.count, l.table),
        "SELECT ItemID, WName, 0, theCount FROM KC_JL WHERE theKind = ?",
        // A returned line's goods left stock like any other; its return counts what came back. (A
        // void puts back no returned line, so the line of a voided order still counts when it was
        // returned before the void.)
        "SELECT b.theID, b.theMD, 0, -b.theCount FROM UO_Bill b JOIN UOrder o ON o.theNum = b.theNum "
        "WHERE b.theType = ? AND b.theCK = '是' AND o.theKC = '是' AND (o.theDel = '否' OR b.theTH = '是')",
        "SELECT theID, theCK, 0, theCount FROM UO_TH WHERE theType = ? AND theKC = '是'",
    };
    // A document's lines name the item and count; its header the warehouse (as the save wrote them),
    // a transfer's header the warehouse the lines left as well, and whether its stock is moved now
    // (theKC: a rental's record of what is out).
    const auto documentPart = [&l](const documents::DocumentKind& kind, const QString& warehouse, bool out) {
        return QString("SELECT x.%1, h.%2, 0, %3x.%4 FROM %5 x JOIN %6 h ON h.theNum = x.theNum "
                       "WHERE h.theDel = '否' AND h.theKC = '是'")
            .arg(l.item, warehouse, out ? "-" : "", l.count, kind.lineTable(), kind.table);
    };
    for (const documents::DocumentKind* kind : stockDocumentKinds()) {
        if (kind->items != l.kind || kind->stock == StockDirection::None) continue;
        const bool out = kind->stock == StockDirection::Out;
        parts << documentPart(*kind, documents::warehouseColumn(*kind), out);
        if (!kind->sourceWarehouseColumn.isEmpty() && !kind->billMaterials)
            parts << documentPart(*kind, kind->sourceWarehouseColumn, !out);
    }
    // The materials a production recorded that it took, out of its second warehouse.
    for (const documents::DocumentKind* kind : stockDocumentKinds()) {
        if (l.kind != StockKind::Material || !kind->billMaterials) continue;
        parts << QString("SELECT x.HCID, h.%1, 0, %2x.HCCount FROM %3 x JOIN %4 h ON h.theNum = x.theNum "
                         "WHERE h.theDel = '否' AND h.theKC = '是'")
                     .arg(kind->sourceWarehouseColumn, kind->billMaterials->stock == StockDirection::Out ? "-" : "",
                          kind->billMaterials->table, kind->table);
    }
    // The materials a live arrangement loss put back into its warehouse, as it recorded them.
    for (const documents::DocumentKind* kind : stockDocumentKinds())
        if (l.kind == StockKind::Material && !kind->returnedMaterialsTable.isEmpty())
            parts << QString("SELECT x.HCID, h.%1, 0, x.HCCount FROM %2 x JOIN %3 h ON h.theNum = x.theNum "
                             "WHERE h.theDel = '否' AND h.theKC = '是'")
                         .arg(documents::warehouseColumn(*kind), kind->returnedMaterialsTable, kind->table);
    return parts.join(" UNION ALL ");
}

int checkLedger(Db& db, QTextStream& out, const Ledger& l) {
    QSqlQuery q = db.exec(QString("SELECT m.item, m.wh, m.stored, m.expected, c.theName FROM ("
                                  "SELECT item, wh, SUM(stored) AS stored, SUM(expected) AS expected FROM (%1) moves "
                                  "GROUP BY item, wh HAVING SUM(stored) <> SUM(expected)) m "
                                  "LEFT JOIN %2 c ON c.ID = m.item ORDER BY m.item, m.wh")
                              .arg(movements(l), l.catalogue),
                          {l.journalKind, l.orderLine, l.orderLine});
    int findings = 0;
    while (q.next()) {
        out << QString("库存不符：%1 %2（ID %3）在仓库 %4 的库存为 %5，按单据、订单和库存调整记录应为 %6\n")
                   .arg(l.caption, q.value(4).toString())
                   .arg(q.value(0).toLongLong())
                   .arg(q.value(1).toString())
                   .arg(q.value(2).toLongLong())
                   .arg(q.value(3).toLongLong());
        ++findings;
    }
    return findings;
}

}  // namespace

int checkStock(Db& db, QTextStream& out) { return checkLedger(db, out, Materials) + checkLedger(db, out, Arrangements); }

}  // namespace fv::checks

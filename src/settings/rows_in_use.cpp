/*
 * Builds refusal messages for deleting a store or warehouse by counting rows in other tables that
 * name it. countedUses runs each COUNT query with the name and joins the nonzero counts. Each
 * public check wraps these in a sentence, or returns empty text when nothing refers to the name.
 */
#include "settings/rows_in_use.h"

#include <QStringList>

namespace fv::settings {

namespace {

// One counting query, with the caption and measure word used in the message.
struct Use {
    const char* select;  // counts the rows naming the store or warehouse
    const char* what;    // "用户 2 个"
    const char* unit;
};

// "用户 2 个、员工 3 个" for the uses that count any rows; empty when none does.
QString countedUses(Db& db, const QString& name, std::initializer_list<Use> uses) {
    QStringList parts;
    for (const Use& u : uses) {
        // A query that yields no value converts to 0 and is left out.
        const qint64 n = db.scalar(u.select, {name}).toLongLong();
        if (n > 0) parts << QString("%1 %2 %3").arg(QString::fromUtf8(u.what)).arg(n).arg(QString::fromUtf8(u.unit));
    }
    // For example, 2 users, 0 warehouses and 3 staff give "用户 2 个、员工 3 个".
    return parts.join(u'、');
}

}  // namespace

QString refuseStoreDelete(Db& db, const QString& store) {
    const QString uses = countedUses(db, store,
                                     {{"SELECT COUNT(*) FROM SUser WHERE MDName = ?", "用户", "个"},
                                      {"SELECT COUNT(*) FROM BWare WHERE MDName = ?", "仓库", "个"},
                                      {"SELECT COUNT(*) FROM BArtificer WHERE MDName = ?", "员工", "个"}});
    if (uses.isEmpty()) return {};
    return QString("门店 %1 仍有 %2，不能删除。").arg(store, uses);
}

QString refuseWarehouseDelete(Db& db, const QString& warehouse) {
    QStringList reasons;
    const QString stock = countedUses(db, warehouse,
                                      {{"SELECT COUNT(*) FROM HCKC WHERE HName = ?", "花材库存", "条"},
                                       {"SELECT COUNT(*) FROM SPKC WHERE WName = ?", "花艺库存", "条"}});
    if (!stock.isEmpty()) reasons << "仍有 " + stock;
    const QStringList stores = db.column("SELECT theName FROM BStore WHERE theCK = ? ORDER BY ID", {warehouse});
    // Stores whose default warehouse (theCK) is this one, listed in ID order.
    if (!stores.isEmpty()) reasons << "是门店 " + stores.join(u'、') + " 的默认仓库";
    if (reasons.isEmpty()) return {};
    // The reasons are joined with a comma, so a warehouse that has stock and is also a default
    // gets one message naming both.
    return QString("仓库 %1 %2，不能删除。").arg(warehouse, reasons.join(u'，'));
}

}  // namespace fv::settings

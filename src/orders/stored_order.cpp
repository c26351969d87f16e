#include "orders/stored_order.h"

#include <QSqlQuery>

#include "members/stored_value.h"
#include "orders/order.h"
#include "orders/order_checks.h"
#include "orders/posting.h"
#include "stock/stock_ledger.h"

namespace fv::orders {

std::optional<StoredOrder> readStoredOrder(Db& db, qint64 orderId) {
    QSqlQuery q = db.exec(
        "SELECT ID, CID, theNum, TNum, theState, DDType, CNum, UName, theDel, theKC, MHJ, MSJ, MYE, theJF, "
        "DName, DPhone, SName, SPhone FROM UOrder WHERE ID = ?" + db.forUpdate(),
        {orderId});
    if (!q.next()) return std::nullopt;
    StoredOrder o;
    o.id = q.value(0).toLongLong();
    o.cid = q.value(1).toLongLong();
    o.number = q.value(2).toString();
    o.tempNumber = q.value(3).toString();
    o.state = q.value(4).toString();
    o.customerKind = q.value(5).toString();
    o.cardNumber = q.value(6).toString();
    o.orderTaker = q.value(7).toString();
    o.live = q.value(8).toString() != "是";
    o.takesStock = q.value(9).toString() == "是";
    o.total = Money::fromVariant(q.value(10));
    o.received = Money::fromVariant(q.value(11));
    o.owed = Money::fromVariant(q.value(12));
    o.points = members::Points::fromVariant(q.value(13));
    o.DName = q.value(14).toString();
    o.DPhone = q.value(15).toString();
    o.SName = q.value(16).toString();
    o.SPhone = q.value(17).toString();
    q.finish();
    return o;
}

QList<StoredLine> readStoredLines(Db& db, const QString& number) {
    QSqlQuery q = db.exec(
        "SELECT ID, theID, theType, theMD, theCount, theCK, theTH, CKDate, theHYS FROM UO_Bill WHERE theNum = ? "
        "ORDER BY myBH, ID",
        {number});
    QList<StoredLine> lines;
    while (q.next())
        lines.append({q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(2).toString(), q.value(3).toString(),
                      q.value(4).toInt(), q.value(5).toString() == "是", q.value(6).toString() == "是",
                      q.value(7).toString(), q.value(8).toString()});
    return lines;
}

void takeCardPayment(Db& db, const Receipt& receipt, qint64 memberId) {
    if (receipt.method != members::CardMethod) return;
    const auto refuse = [] { throw Refused{{CardNoLongerCovers, field::Receipts}}; };
    if (memberId <= 0) refuse();
    members::payByCardLater(db, memberId, receipt.amount, refuse);
}

void addReceipt(Db& db, const QString& number, const QString& tempNumber, const Receipt& receipt, qint64 memberId,
                  const QString& payee, const Actor& actor) {
    takeCardPayment(db, receipt, memberId);
    SaveUO_SK(db, number, receipt, tempNumber, payee, actor);
}

QVariantList filled(QVariantList values) {
    for (QVariant& v : values)
        if (v.metaType().id() == QMetaType::QString && v.toString().isNull()) v = QStringLiteral("");
    return values;
}

void insertLine(Db& db, const QString& number, int n, const OrderLine& line, bool issued, const QString& issueDate,
                bool returned) {
    db.write("INSERT INTO UO_Bill (theNum, theName, theUnit, theCount, thePrice, theMoney, Remark, theType, theID, "
           "theJJ, theHX, theBH, myBH, theMD, SNum, theTH, theCK, CKDate, theHYS) "
           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
           filled({number, line.name, line.unit, line.count, line.price.toVariant(), line.amount().toVariant(),
                   line.remark, line.kind, line.itemId, line.cost.toVariant(), line.category, QString::number(n), n,
                   line.warehouse, line.code, returned ? "是" : "否", issued ? "是" : "否",
                   issued ? issueDate : QString(), line.florist}));
}

void moveStocks(Db& db, const QList<LineStock>& moves) {
    QList<stock::StockMove> materials, arrangements;
    for (const LineStock& m : moves)
        (m.kind == MaterialLine ? materials : arrangements).append({m.itemId, m.warehouse, m.delta});
    if (!materials.isEmpty()) stock::moveStocks(db, stock::StockKind::Material, materials);
    if (!arrangements.isEmpty()) stock::moveStocks(db, stock::StockKind::Arrangement, arrangements);
}

}  // namespace fv::orders

/*
 * Reads orders, their lines and their receipts from UOrder, UO_Bill and UO_SK inside a
 * transaction, and writes the lines, receipts, issue marks and stock moves of the order actions.
 * Every order read goes through readOrders, which locks each picked row with Db::forUpdate in ID
 * order, so the single, by-line and batch reads all take their locks in one order. issueLines
 * returns negative deltas that moveStocks passes to the stock ledger, split by kind. A card
 * receipt draws on the member's balance before its UO_SK row is saved, and a refusal is thrown as
 * Refused so the enclosing transaction rolls back.
 */
#include "orders/stored_order.h"

#include <algorithm>

#include "members/stored_value.h"
#include "orders/order.h"
#include "orders/order_checks.h"
#include "orders/posting.h"
#include "stock/stock_ledger.h"

namespace fv::orders {

namespace {

// Maps a row of readOrders' SELECT by position, so any change to that column list must be mirrored
// here. Text marks stand for booleans: only a theDel of exactly '是' makes an order not live, so
// empty or other text counts as live; theKC counts only when it is exactly '是'.
StoredOrder storedOrderOf(const QVariantList& r) {
    StoredOrder o;
    o.id = r[0].toLongLong();
    o.cid = r[1].toLongLong();
    o.number = r[2].toString();
    o.tempNumber = r[3].toString();
    o.state = r[4].toString();
    o.customerKind = r[5].toString();
    o.cardNumber = r[6].toString();
    o.orderTaker = r[7].toString();
    o.live = r[8].toString() != "是";
    o.takesStock = r[9].toString() == "是";
    o.total = Money::fromVariant(r[10]);
    o.received = Money::fromVariant(r[11]);
    o.owed = Money::fromVariant(r[12]);
    o.points = members::Points::fromVariant(r[13]);
    o.DName = r[14].toString();
    o.DPhone = r[15].toString();
    o.SName = r[16].toString();
    o.SPhone = r[17].toString();
    return o;
}

// The orders `which` picks (a condition on UOrder), in key order, each locked.
QList<StoredOrder> readOrders(Db& db, const SqlFragment& which) {
    QList<StoredOrder> orders;
    // which.sql is spliced in as text and its values are bound. ORDER BY ID together with
    // forUpdate makes two actions that read overlapping orders lock them in the same sequence.
    for (const QVariantList& r : db.allRows(
             "SELECT ID, CID, theNum, TNum, theState, DDType, CNum, UName, theDel, theKC, MHJ, MSJ, MYE, theJF, "
             "DName, DPhone, SName, SPhone FROM UOrder WHERE " + which.sql + " ORDER BY ID" + db.forUpdate(),
             which.values))
        orders.append(storedOrderOf(r));
    return orders;
}

// When several orders match, the one with the lowest ID is returned, but every matching row stays
// locked until the transaction ends.
std::optional<StoredOrder> firstOf(const QList<StoredOrder>& orders) {
    if (orders.isEmpty()) return std::nullopt;
    return orders.first();
}

}  // namespace

std::optional<StoredOrder> readStoredOrder(Db& db, qint64 orderId) {
    return firstOf(readOrders(db, {"ID = ?", {orderId}}));
}

// If no line has that ID, the subquery yields NULL, theNum = NULL matches nothing, and nullopt
// comes back.
std::optional<StoredOrder> readStoredOrderOfLine(Db& db, qint64 lineId) {
    return firstOf(readOrders(db, {"theNum = (SELECT theNum FROM UO_Bill WHERE ID = ?)", {lineId}}));
}

// The whole key list is sorted before it is split, so the batches and their locks stay ascending
// across statements. For example, 1,200 IDs are read as three statements of 500, 500 and 200 keys.
// An empty list runs no statement, and IDs with no order are simply absent.
QList<StoredOrder> readStoredOrders(Db& db, const QList<qint64>& orderIds) {
    QList<qint64> sorted = orderIds;
    std::sort(sorted.begin(), sorted.end());
    QVariantList keys;
    for (qint64 id : sorted) keys.append(id);
    QList<StoredOrder> orders;
    for (qsizetype from = 0; from < keys.size(); from += ValuesPerList)
        orders += readOrders(db, oneOf("ID", keys.mid(from, ValuesPerList)));
    return orders;
}

// Builds one placeholder per value. For example, ID with three values gives "ID IN (?, ?, ?)".
// readStoredOrders only calls it with a nonempty slice.
SqlFragment oneOf(const QString& column, const QVariantList& values) {
    return {column + " IN (" + QStringList(values.size(), "?").join(", ") + ")", values};
}

QList<StoredLine> readStoredLines(Db& db, const QString& number) {
    QList<StoredLine> lines;
    // The brace list follows StoredLine's member order: theCK goes to issued and theTH to
    // returned, each true only for '是'. Lines come in myBH order, with ties broken by ID.
    for (const QVariantList& r : db.allRows("SELECT ID, theID, theType, theMD, theCount, theCK, theTH, CKDate, "
                                            "theHYS FROM UO_Bill WHERE theNum = ? ORDER BY myBH, ID",
                                            {number}))
        lines.append({r[0].toLongLong(), r[1].toLongLong(), r[2].toString(), r[3].toString(), r[4].toInt(),
                      r[5].toString() == "是", r[6].toString() == "是", r[7].toString(), r[8].toString()});
    return lines;
}

QList<StoredReceipt> readStoredReceipts(Db& db, const QString& number) {
    QList<StoredReceipt> receipts;
    for (const QVariantList& r :
         db.allRows("SELECT ID, theType, theMoney FROM UO_SK WHERE theNum = ? ORDER BY ID", {number}))
        receipts.append({r[0].toLongLong(), r[1].toString(), Money::fromVariant(r[2])});
    return receipts;
}

// Receipts other than card receipts return before any check. A card receipt with no member (an id
// of 0 or less) is refused outright; otherwise payByCardLater is given refuse, whose Refused throw
// rolls back the whole action in refusable().
void takeCardPayment(Db& db, const Receipt& receipt, qint64 memberId) {
    if (receipt.method != members::CardMethod) return;
    const auto refuse = [] { throw Refused{{CardNoLongerCovers, field::Receipts}}; };
    if (memberId <= 0) refuse();
    members::payByCardLater(db, memberId, receipt.amount, refuse);
}

void addReceipt(Db& db, const QString& number, const QString& tempNumber, const Receipt& receipt, qint64 memberId,
                  const QString& payee, const Actor& actor) {
    // The card is charged first, so a refused card payment throws before any UO_SK row exists.
    takeCardPayment(db, receipt, memberId);
    SaveUO_SK(db, number, receipt, tempNumber, payee, actor);
}

// Only string-typed null QStrings become ''. For example, QString() turns into '' while 0 and an
// already empty string stay as they are.
QVariantList filled(QVariantList values) {
    for (QVariant& v : values)
        if (v.metaType().id() == QMetaType::QString && v.toString().isNull()) v = QStringLiteral("");
    return values;
}

void insertLine(Db& db, const QString& number, int n, const OrderLine& line, bool issued, const QString& issueDate,
                bool returned) {
    // The 19 values must match the 19 columns in order. n is written twice, as text to theBH and
    // as a number to myBH, which orders readStoredLines. CKDate is set only for an issued line;
    // otherwise filled turns its null QString into ''.
    db.write("INSERT INTO UO_Bill (theNum, theName, theUnit, theCount, thePrice, theMoney, Remark, theType, theID, "
           "theJJ, theHX, theBH, myBH, theMD, SNum, theTH, theCK, CKDate, theHYS) "
           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
           filled({number, line.name, line.unit, line.count, line.price.toVariant(), line.amount().toVariant(),
                   line.remark, line.kind, line.itemId, line.cost.toVariant(), line.category, QString::number(n), n,
                   line.warehouse, line.code, returned ? "是" : "否", issued ? "是" : "否",
                   issued ? issueDate : QString(), line.florist}));
}

// Any kind other than MaterialLine is treated as an arrangement. Materials are moved before
// arrangements, and an empty group makes no ledger call.
void moveStocks(Db& db, const QList<LineStock>& moves) {
    QList<stock::StockMove> materials, arrangements;
    for (const LineStock& m : moves)
        (m.kind == MaterialLine ? materials : arrangements).append({m.itemId, m.warehouse, m.delta});
    if (!materials.isEmpty()) stock::moveStocks(db, stock::StockKind::Material, materials);
    if (!arrangements.isEmpty()) stock::moveStocks(db, stock::StockKind::Arrangement, arrangements);
}

// The theCK = '否' guard makes only the statement that actually flips a line return it, so an
// already issued line yields no move. Each count is negated, so a count of 3 gives -3. issueDate
// is bound ahead of which.values to match the placeholder order.
QList<LineStock> issueLines(Db& db, const SqlFragment& which, const QString& issueDate) {
    QList<LineStock> out;
    for (const QVariantList& r : db.allRows("UPDATE UO_Bill SET theCK = '是', CKDate = ? WHERE theCK = '否' AND " +
                                                which.sql + " RETURNING theType, theID, theMD, theCount",
                                            QVariantList{issueDate} + which.values))
        out.append({r[0].toString(), r[1].toLongLong(), r[2].toString(), -qint64(r[3].toInt())});
    return out;
}

}  // namespace fv::orders

/*
 * Reads an order line for the return dialog, checks a typed return against it, and saves the
 * return. lineOf turns a row of LineColumns into a ReturnableLine. It serves both the plain read
 * and the row returned by the marking update, so its indices must follow the column order of
 * LineColumns. returnLine does its work inside refusable: any Refused thrown there carries its
 * Problem out as the result. On success, returnLine marks the line, moves stock when the order
 * takes stock, writes the return row and bumps the order's version.
 */
#include "orders/order_returns.h"

#include "orders/order.h"
#include "orders/order_actions.h"
#include "orders/order_edit.h"
#include "orders/stored_order.h"
#include "stock/quantity.h"

namespace fv::orders {

namespace {

const QString CountCaption = QStringLiteral("退货数量");
const QString PriceCaption = QStringLiteral("退货单价");
constexpr AmountFormat PriceFormat{4, false};

const char* const LineColumns = "theNum, theType, theID, theName, theUnit, theCount, thePrice, Remark, theCK, theTH";

// The indices follow LineColumns. A flag is true only for exactly "是", so NULL or '否' reads as
// false.
ReturnableLine lineOf(qint64 id, const QVariantList& r) {
    return {id,
            r[2].toLongLong(),
            r[0].toString(),
            r[1].toString(),
            r[3].toString(),
            r[4].toString(),
            r[7].toString(),
            r[5].toInt(),
            Money::fromVariant(r[6]),
            r[8].toString() == "是",
            r[9].toString() == "是"};
}

}  // namespace

std::optional<ReturnableLine> readReturnableLine(Db& db, qint64 lineId) {
    const QVariantList r = db.firstRow(QString("SELECT %1 FROM UO_Bill WHERE ID = ?").arg(LineColumns), {lineId});
    if (r.isEmpty()) return std::nullopt;
    return lineOf(lineId, r);
}

Problem whyNotReturnable(const ReturnableLine& line) {
    // The issue mark is checked first, so a line that is neither issued nor returned reports "
    // 未出库！".
    if (!line.issued) return {line.name + " 未出库！", {}};
    if (line.returned) return {line.name + " 已经 退货！", {}};
    return {};
}

Money returnAmount(const QString& count, const QString& price) {
    const std::optional<int> n = stock::parseQuantity(count).value;
    const std::optional<Money> p = readAmountField(price, PriceCaption, PriceFormat).value;
    // An unreadable count or price, or a product that timesWithinBound cannot give, yields zero. A
    // count of "3" and a price of "2.5" give 7.5.
    if (!n || !p) return {};
    return p->timesWithinBound(*n).value_or(Money());
}

Problem checkReturn(const LineReturn& r, const ReturnableLine& line) {
    using namespace returnField;
    if (r.count.trimmed().isEmpty()) return {CountCaption + " 不能为空！", Count};
    const stock::ParsedQuantity count = stock::parseQuantity(r.count, CountCaption);
    if (!count.ok()) return {count.error, Count};
    // The parse rejects text that is not a whole number; zero parses fine and is rejected here.
    if (*count.value == 0) return {CountCaption + " 必须大于0！", Count};
    const Typed<Money> price = readAmountField(r.price, PriceCaption, PriceFormat);
    if (price.isEmpty()) return {PriceCaption + " 不能为空！", Price};
    if (!price.value) return {price.problem, Price};
    if (r.method.trimmed().isEmpty()) return {"请选择 退款方式！", Method};
    if (r.handler.trimmed().isEmpty()) return {"请选择 经手人！", Handler};
    if (r.warehouse.trimmed().isEmpty()) return {"请选择 仓库名称！", Warehouse};
    // The bounds come last, after every box is checked, so an empty method is reported before a
    // quantity above the bought one.
    if (*count.value > line.count) return {"退货数量 不能大于购买数量！", Count};
    if (*price.value > line.price) return {"退货单价 不能大于购买单价！", Price};
    return {};
}

Problem returnLine(Db& db, const LineReturn& r, const Actor& actor) {
    return refusable(db, [&] {
        // The order first, locked: a void, an edit or another return of its lines waits for this one.
        const std::optional<StoredOrder> o = readStoredOrderOfLine(db, r.lineId);
        if (!o) throw Refused{{OrderChangedMeanwhile, {}}};  // an edit replaced the order's lines
        if (!o->live) throw Refused{{OrderVoided, {}}};
        // Only an issued line not yet returned is marked, with NULL theTH counting as not
        // returned. Of two concurrent saves, only one gets a row back.
        const QList<QVariantList> marked =
            db.allRows(QString("UPDATE UO_Bill SET theTH = '是' WHERE ID = ? AND theCK = '是' AND "
                               "COALESCE(theTH, '否') <> '是' RETURNING %1")
                           .arg(LineColumns),
                       {r.lineId});
        // No row means either the line is gone or it is not eligible. Reading the line again tells
        // which case it is and picks the message.
        if (marked.isEmpty()) {
            const std::optional<ReturnableLine> now = readReturnableLine(db, r.lineId);
            throw Refused{now ? whyNotReturnable(*now) : Problem{OrderChangedMeanwhile, {}}};
        }
        const ReturnableLine line = lineOf(r.lineId, marked.first());
        // The check runs against the line as stored, not the one the dialog showed.
        if (Problem p = checkReturn(r, line)) throw Refused{p};
        // checkReturn has just passed, so both values are known to parse.
        const int count = *stock::parseQuantity(r.count).value;
        const Money price = *readAmountField(r.price, PriceCaption, PriceFormat).value;
        // Goods come back only where they left: the order took its issued lines out of stock.
        if (o->takesStock) moveStocks(db, {{line.kind, line.itemId, r.warehouse, count}});
        // theKC records whether stock moved. myDate falls back to the work date when the dialog
        // date is empty. theMoney is computed from the same boxes by returnAmount.
        db.write("INSERT INTO UO_TH (theNum, theType, theName, theUnit, thePrice, theCount, theMoney, MDName, UName, "
                 "Remark, theDate, theCK, InName, MType, myDate, theID, theKC) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 filled({o->number, line.kind, line.name, line.unit, price.toVariant(), count,
                         returnAmount(r.count, r.price).toVariant(), actor.storeName, r.handler, r.remark,
                         actor.workDate, r.warehouse, actor.userName, r.method,
                         r.date.isEmpty() ? actor.workDate : r.date, line.itemId, o->takesStock ? "是" : "否"}));
        // Bumping the version makes an edit opened before this return fail its changed-meanwhile
        // check.
        db.write("UPDATE UOrder SET theVer = theVer + 1 WHERE ID = ?", {o->id});
    });
}

}  // namespace fv::orders

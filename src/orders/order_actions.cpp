/*
 * Carries out the actions on a saved order, each inside refusable or inTransaction and each
 * starting from the order as stored at that moment. liveOrder and liveOrders read the order; a
 * single-order action stops with OrderVoided on a voided one, while the batch actions skip it.
 * Delivery and pick-up, single or batched, all go through handOver, which sets the state, issues
 * the stock-taking lines not yet issued and moves their stock in one call. Every write moves
 * theVer so that an edit opened earlier is refused, and voidOrder touches the shared rows in the
 * posting's order.
 */
#include "orders/order_actions.h"

#include "funds/money_ledger.h"
#include "members/consumption.h"
#include "members/orderers_recipients.h"
#include "members/stored_value.h"
#include "orders/order.h"
#include "orders/order_returns.h"
#include "orders/stored_order.h"

namespace fv::orders {

namespace {

// Reads the order as stored now; a missing or voided order throws Refused with OrderVoided, which
// ends the action.
StoredOrder liveOrder(Db& db, qint64 orderId) {
    const std::optional<StoredOrder> o = readStoredOrder(db, orderId);
    if (!o || !o->live) throw Refused{{OrderVoided, {}}};
    return *o;
}

// Hands the orders over: each gets the state (and the delivery's values), then the lines of the
// stock-taking ones not yet issued are issued and their goods leave stock, all orders' goods
// together so that their stock rows are taken in one order.
void handOver(Db& db, const QList<StoredOrder>& orders, const QString& state, const QVariantList& deliveryValues,
              const Actor& actor) {
    // Numbers of the stock-taking orders, collected so that their lines are issued after every
    // state is written.
    QVariantList stockTaking;
    for (const StoredOrder& o : orders) {
        // Pick-up passes no delivery values and writes only the state. Delivery passes date, time,
        // deliverer and florist; a null deliverer or florist leaves PSName or AName as stored
        // through COALESCE, which is how deliverAll keeps the staff unchanged.
        if (deliveryValues.isEmpty())
            db.write("UPDATE UOrder SET theState = ?, theVer = theVer + 1 WHERE ID = ?", {state, o.id});
        else
            db.write("UPDATE UOrder SET theState = ?, YDate = ?, YTime = ?, PSName = COALESCE(?, PSName), "
                     "AName = COALESCE(?, AName), theVer = theVer + 1 WHERE ID = ?",
                     QVariantList{state} + deliveryValues + QVariantList{o.id});
        if (o.takesStock) stockTaking.append(o.number);
    }
    QList<LineStock> out;
    // Numbers go to oneOf in chunks of ValuesPerList, so no single list of values is longer than
    // that; issueLines gives the goods of the lines it marked issued.
    for (qsizetype from = 0; from < stockTaking.size(); from += ValuesPerList)
        out += issueLines(db, oneOf("theNum", stockTaking.mid(from, ValuesPerList)), actor.workDate);
    // One call for the goods of all the orders, so that their stock rows are taken in one order.
    moveStocks(db, out);
}

// Unlike liveOrder this refuses nothing: missing and voided orders are dropped, and the batch goes
// on with the rest.
QList<StoredOrder> liveOrders(Db& db, const QList<qint64>& orderIds) {
    QList<StoredOrder> live;
    for (const StoredOrder& o : readStoredOrders(db, orderIds))
        if (o.live) live.append(o);
    return live;
}

// Zero-padded to two digits: hour 9 and minute 5 give "09 时05 分".
QString deliveryTime(int hour, int minute) {
    return QString("%1 时%2 分").arg(hour, 2, 10, QChar('0')).arg(minute, 2, 10, QChar('0'));
}

}  // namespace

// The void and its take-backs run as one refusable action; any Refused thrown inside becomes the
// returned Problem.
Problem voidOrder(Db& db, qint64 orderId, const Actor& actor) {
    return refusable(db, [&] {
        const StoredOrder o = liveOrder(db, orderId);
        // Marked first: a second void from another workstation finds it voided and stops.
        db.write("UPDATE UOrder SET theDel = '是', DelDate = ?, theVer = theVer + 1 WHERE ID = ? AND theDel = '否'",
                 {actor.workDate, o.id}, [](int changed) {
                     // Only a row still marked '否' is changed, so a count other than 1 means the
                     // order was voided meanwhile.
                     if (changed != 1) throw Refused{{OrderVoided, {}}};
                 });
        // A return refunded its goods already; voiding the order would take the rest back twice.
        const QList<StoredLine> lines = readStoredLines(db, o.number);
        // Checked after the mark; a returned line throws, which ends the action with
        // ReturnsBlockVoid.
        for (const StoredLine& line : lines)
            if (line.returned) throw Refused{{ReturnsBlockVoid, {}}};
        // Shared rows in the posting's order: stock, recipient, member, orderer.
        if (o.takesStock) {
            // Only lines marked issued took goods out, so only they go back, each with its full
            // count.
            QList<LineStock> back;
            for (const StoredLine& line : lines)
                if (line.issued) back.append({line.kind, line.itemId, line.warehouse, line.count});
            moveStocks(db, back);
        }
        // The recipient's totals fall by the total as stored, the amount the posting added.
        members::SDhr_Down(db, o.SName, o.SPhone, o.total, members::RecipientKind);
        const QString card = members::CardMethod;
        // The order's card receipts summed in SQL; the refund happens only for a non-zero sum and
        // an order with a member.
        const Money cardPaid = Money::fromVariant(
            db.scalar("SELECT SUM(theMoney) FROM UO_SK WHERE theNum = ? AND theType = ?", {o.number, card}));
        if (!cardPaid.isZero() && o.cid > 0) members::refundCardPayment(db, o.cid, cardPaid);
        // A walk-in order takes back the orderer's totals; a member order takes back the member's
        // total and points, then has the member's type reconsidered.
        if (o.customerKind == WalkInOrder) {
            members::SDhr_Down(db, o.DName, o.DPhone, o.total, members::OrdererKind);
        } else if (o.cid > 0) {
            members::HY_Down(db, o.cid, o.total, o.points, actor.workDate);
            members::upgradeLater(db, o.cid);
        }
        // Removes the ledger rows posted for the order's payments.
        funds::accountDelLater(db, funds::PostingKind::OrderPayment, o.number);
    });
}

Problem deliver(Db& db, qint64 orderId, const Delivery& d, const Actor& actor) {
    // Checked before any read, so a missing deliverer never starts the transaction.
    if (d.deliverer.trimmed().isEmpty()) return {QStringLiteral("请选择 递送人！"), QStringLiteral("PSName")};
    return refusable(db, [&] {
        const StoredOrder o = liveOrder(db, orderId);
        // An empty florist is passed as null, so AName keeps its stored value.
        handOver(db, {o}, Delivered,
                 {d.date, deliveryTime(d.hour, d.minute), d.deliverer, d.florist.isEmpty() ? QVariant() : d.florist},
                 actor);
    });
}

// No refusal: voided orders are skipped, and the rest are delivered on the work date at 10:00 with
// staff unchanged.
void deliverAll(Db& db, const QList<qint64>& orderIds, const Actor& actor) {
    inTransaction(db, [&] {
        handOver(db, liveOrders(db, orderIds), Delivered, {actor.workDate, deliveryTime(10, 0), QVariant(), QVariant()},
                 actor);
    });
}

Problem pickUp(Db& db, qint64 orderId, const Actor& actor) {
    return refusable(db, [&] { handOver(db, {liveOrder(db, orderId)}, PickedUp, {}, actor); });
}

void pickUpAll(Db& db, const QList<qint64>& orderIds, const Actor& actor) {
    inTransaction(db, [&] { handOver(db, liveOrders(db, orderIds), PickedUp, {}, actor); });
}

// Reads the order through the line; a line whose order is missing or voided is refused with
// OrderVoided.
Problem issueLine(Db& db, qint64 lineId, const Actor& actor) {
    return refusable(db, [&] {
        const std::optional<StoredOrder> o = readStoredOrderOfLine(db, lineId);
        if (!o || !o->live) throw Refused{{OrderVoided, {}}};
        const QList<LineStock> out = issueLines(db, {"ID = ?", {lineId}}, actor.workDate);
        // issueLines gives nothing when the line was already issued, which is the refusal.
        if (out.isEmpty()) throw Refused{{LineAlreadyIssued, {}}};
        db.write("UPDATE UOrder SET theVer = theVer + 1 WHERE ID = ?", {o->id});
        // The version moves in any case; stock leaves only for a stock-taking order.
        if (o->takesStock) moveStocks(db, out);
    });
}

// All orders change in one transaction; there is no live check, so voided orders are updated too.
void vaseBack(Db& db, const QList<qint64>& orderIds) {
    inTransaction(db, [&] {
        for (qint64 id : orderIds) db.write("UPDATE UOrder SET theHQ = '否', theVer = theVer + 1 WHERE ID = ?", {id});
    });
}

// A single update; the order's voided state is not checked.
void setInvoice(Db& db, qint64 orderId, bool issued) {
    db.run("UPDATE UOrder SET theFP = ?, theVer = theVer + 1 WHERE ID = ?", {issued ? "已开" : "未开", orderId});
}

// A box that is no amount, zero or negative gets the same message; for example "abc" gives no
// amount and is refused.
Problem checkCollection(const Collection& c) {
    const std::optional<Money> amount = readAmount(c.amount);
    if (!amount || amount->isZero() || *amount < Money())
        return {QStringLiteral("现收 不能为空！"), QStringLiteral("amount")};
    if (c.handler.trimmed().isEmpty()) return {QStringLiteral("请选择 经手人！"), QStringLiteral("handler")};
    return {};
}

Problem collect(Db& db, qint64 orderId, const Collection& c, const Actor& actor) {
    if (Problem p = checkCollection(c)) return p;
    // checkCollection has passed, so this reading has a value.
    const std::optional<Money> amount = readAmount(c.amount);
    return refusable(db, [&] {
        const StoredOrder o = liveOrder(db, orderId);
        // Compared with MYE as stored now, not with what the dialog showed.
        if (*amount > o.owed) throw Refused{{CollectionAboveOwed, QStringLiteral("amount")}};
        const QString method = c.byCard ? members::CardMethod : c.method;
        if (c.byCard) {
            // The same refusal serves an order without a member and the callback used when the
            // balance does not cover the amount.
            const auto refuse = [] { throw Refused{{members::InsufficientBalance, QStringLiteral("card")}}; };
            if (o.cid <= 0) refuse();
            members::payByCardLater(db, o.cid, *amount, refuse);
        }
        // Settling sets MYE to 0 whatever remains: with 100 owed and 60 collected, settle leaves
        // MYE 0 and no settle leaves 40; MSJ rises by 60 either way.
        if (c.settle)
            db.write("UPDATE UOrder SET MYE = 0, MSJ = MSJ + ?, theVer = theVer + 1 WHERE ID = ?",
                     {amount->toVariant(), o.id});
        else
            db.write("UPDATE UOrder SET MYE = MYE - ?, MSJ = MSJ + ?, theVer = theVer + 1 WHERE ID = ?",
                     {amount->toVariant(), amount->toVariant(), o.id});
        // A new receipt (ID 0) with no date, so the receipt save dates it.
        SaveUO_SK(db, o.number, {0, method, *amount, c.remark, {}}, o.tempNumber, o.orderTaker, actor);
        // The collection row's date falls back to the work date, and a null remark is stored as an
        // empty string.
        db.write("INSERT INTO UO_YS (theDate, theNum, MDName, theType, theMoney, InName, Remark, myDate, theJSR) "
               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 {actor.workDate, o.number, actor.storeName, method, amount->toVariant(), actor.userName,
                  c.remark.isNull() ? QString("") : c.remark, c.date.isEmpty() ? actor.workDate : c.date, c.handler});
    });
}

// Write-off is refused unless MYE as stored is above 0; that amount is what UOrder_Bad records.
Problem writeOff(Db& db, qint64 orderId, const QString& remark, const Actor& actor) {
    return refusable(db, [&] {
        const StoredOrder o = liveOrder(db, orderId);
        if (o.owed <= Money()) throw Refused{{QStringLiteral("该订单没有应收金额！"), {}}};
        // The subquery gives an empty name when the order has no member (null CID) or no customer
        // row matches.
        db.write("UPDATE UOrder SET MYE = 0, theVer = theVer + 1 WHERE ID = ?", {o.id});
        // The member's name as stored now, taken by the insert itself.
        db.write("INSERT INTO UOrder_Bad (theDate, theNum, CNum, CName, theMoney, Remark) "
                 "SELECT ?, ?, ?, COALESCE((SELECT CName FROM BCustom WHERE CID = ?), ''), ?, ?",
                 {actor.workDate, o.number, o.cardNumber, o.cid > 0 ? QVariant(o.cid) : QVariant(),
                  o.owed.toVariant(), remark.isNull() ? QString("") : remark});
    });
}

}  // namespace fv::orders

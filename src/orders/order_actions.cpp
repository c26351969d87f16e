#include "orders/order_actions.h"

#include "funds/money_ledger.h"
#include "members/consumption.h"
#include "members/orderers_recipients.h"
#include "members/stored_value.h"
#include "orders/order.h"
#include "orders/stored_order.h"

namespace fv::orders {

namespace {

StoredOrder liveOrder(Db& db, qint64 orderId) {
    const std::optional<StoredOrder> o = readStoredOrder(db, orderId);
    if (!o || !o->live) throw Refused{{OrderVoided, {}}};
    return *o;
}

// Marks the lines not yet issued as issued on the work date and, for a stock-taking order, takes
// their goods out of stock. The guarded update issues each line once, however many workstations
// deliver the order at the same moment.
void issueRemainingLines(Db& db, const StoredOrder& o, const Actor& actor) {
    if (!o.takesStock) return;
    QList<LineStock> out;
    for (const StoredLine& line : readStoredLines(db, o.number)) {
        if (line.issued) continue;
        if (db.run("UPDATE UO_Bill SET theCK = '是', CKDate = ? WHERE ID = ? AND theCK = '否'", {actor.workDate, line.id}) == 1)
            out.append({line.kind, line.itemId, line.warehouse, -qint64(line.count)});
    }
    moveStocks(db, out);
}

void handOver(Db& db, const StoredOrder& o, const QString& state, const QVariantList& deliveryValues,
              const Actor& actor) {
    if (deliveryValues.isEmpty())
        db.run("UPDATE UOrder SET theState = ?, theVer = theVer + 1 WHERE ID = ?", {state, o.id});
    else
        db.run("UPDATE UOrder SET theState = ?, YDate = ?, YTime = ?, PSName = COALESCE(?, PSName), "
               "AName = COALESCE(?, AName), theVer = theVer + 1 WHERE ID = ?",
               QVariantList{state} + deliveryValues + QVariantList{o.id});
    issueRemainingLines(db, o, actor);
}

QString deliveryTime(int hour, int minute) {
    return QString("%1 时%2 分").arg(hour, 2, 10, QChar('0')).arg(minute, 2, 10, QChar('0'));
}

}  // namespace

Problem voidOrder(Db& db, qint64 orderId, const Actor& actor) {
    return refusable(db, [&] {
        const StoredOrder o = liveOrder(db, orderId);
        // Marked first: a second void from another workstation finds it voided and stops.
        db.write("UPDATE UOrder SET theDel = '是', DelDate = ?, theVer = theVer + 1 WHERE ID = ? AND theDel = '否'",
                 {actor.workDate, o.id}, [](int changed) {
                     if (changed != 1) throw Refused{{OrderVoided, {}}};
                 });
        // Shared rows in the posting's order: stock, recipient, member, orderer.
        if (o.takesStock) {
            QList<LineStock> back;
            for (const StoredLine& line : readStoredLines(db, o.number))
                if (line.issued && !line.returned) back.append({line.kind, line.itemId, line.warehouse, line.count});
            moveStocks(db, back);
        }
        members::SDhr_Down(db, o.SName, o.SPhone, o.total, members::RecipientKind);
        const QString card = members::CardMethod;
        const Money cardPaid = Money::fromVariant(
            db.scalar("SELECT SUM(theMoney) FROM UO_SK WHERE theNum = ? AND theType = ?", {o.number, card}));
        if (!cardPaid.isZero() && o.cid > 0) members::refundCardPayment(db, o.cid, cardPaid);
        if (o.customerKind == WalkInOrder) {
            members::SDhr_Down(db, o.DName, o.DPhone, o.total, members::OrdererKind);
        } else if (o.cid > 0) {
            members::HY_Down(db, o.cid, o.total, o.points, actor.workDate);
            members::upgradeLater(db, o.cid);
        }
        funds::accountDelLater(db, funds::PostingKind::OrderPayment, o.number);
    });
}

Problem deliver(Db& db, qint64 orderId, const Delivery& d, const Actor& actor) {
    if (d.deliverer.trimmed().isEmpty()) return {QStringLiteral("请选择 递送人！"), QStringLiteral("PSName")};
    return refusable(db, [&] {
        const StoredOrder o = liveOrder(db, orderId);
        handOver(db, o, Delivered,
                 {d.date, deliveryTime(d.hour, d.minute), d.deliverer, d.florist.isEmpty() ? QVariant() : d.florist},
                 actor);
    });
}

void deliverAll(Db& db, const QList<qint64>& orderIds, const Actor& actor) {
    inTransaction(db, [&] {
        for (qint64 id : orderIds) {
            const std::optional<StoredOrder> o = readStoredOrder(db, id);
            if (!o || !o->live) continue;
            handOver(db, *o, Delivered, {actor.workDate, deliveryTime(10, 0), QVariant(), QVariant()}, actor);
        }
    });
}

Problem pickUp(Db& db, qint64 orderId, const Actor& actor) {
    return refusable(db, [&] { handOver(db, liveOrder(db, orderId), PickedUp, {}, actor); });
}

void pickUpAll(Db& db, const QList<qint64>& orderIds, const Actor& actor) {
    inTransaction(db, [&] {
        for (qint64 id : orderIds)
            if (const std::optional<StoredOrder> o = readStoredOrder(db, id); o && o->live)
                handOver(db, *o, PickedUp, {}, actor);
    });
}

Problem issueLine(Db& db, qint64 lineId, const Actor& actor) {
    return refusable(db, [&] {
        const QVariant number = db.scalar("SELECT theNum FROM UO_Bill WHERE ID = ?", {lineId});
        const QVariant orderId = db.scalar("SELECT ID FROM UOrder WHERE theNum = ?", {number});
        const StoredOrder o = liveOrder(db, orderId.toLongLong());
        if (db.run("UPDATE UO_Bill SET theCK = '是', CKDate = ? WHERE ID = ? AND theCK = '否'", {actor.workDate, lineId}) != 1)
            throw Refused{{LineAlreadyIssued, {}}};
        db.run("UPDATE UOrder SET theVer = theVer + 1 WHERE ID = ?", {o.id});
        if (!o.takesStock) return;
        for (const StoredLine& line : readStoredLines(db, o.number))
            if (line.id == lineId) moveStocks(db, {{line.kind, line.itemId, line.warehouse, -qint64(line.count)}});
    });
}

void vaseBack(Db& db, const QList<qint64>& orderIds) {
    inTransaction(db, [&] {
        for (qint64 id : orderIds) db.run("UPDATE UOrder SET theHQ = '否', theVer = theVer + 1 WHERE ID = ?", {id});
    });
}

void setInvoice(Db& db, qint64 orderId, bool issued) {
    db.run("UPDATE UOrder SET theFP = ?, theVer = theVer + 1 WHERE ID = ?", {issued ? "已开" : "未开", orderId});
}

Problem checkCollection(const Collection& c) {
    const std::optional<Money> amount = readAmount(c.amount);
    if (!amount || amount->isZero() || *amount < Money())
        return {QStringLiteral("现收 不能为空！"), QStringLiteral("amount")};
    if (c.handler.trimmed().isEmpty()) return {QStringLiteral("请选择 经手人！"), QStringLiteral("handler")};
    return {};
}

Problem collect(Db& db, qint64 orderId, const Collection& c, const Actor& actor) {
    if (Problem p = checkCollection(c)) return p;
    const std::optional<Money> amount = readAmount(c.amount);
    return refusable(db, [&] {
        const StoredOrder o = liveOrder(db, orderId);
        if (*amount > o.owed) throw Refused{{CollectionAboveOwed, QStringLiteral("amount")}};
        const QString method = c.byCard ? members::CardMethod : c.method;
        if (c.byCard && (o.cid <= 0 || !members::payByCard(db, o.cid, *amount)))
            throw Refused{{members::InsufficientBalance, QStringLiteral("card")}};
        if (c.settle)
            db.run("UPDATE UOrder SET MYE = 0, MSJ = MSJ + ?, theVer = theVer + 1 WHERE ID = ?",
                   {amount->toVariant(), o.id});
        else
            db.run("UPDATE UOrder SET MYE = MYE - ?, MSJ = MSJ + ?, theVer = theVer + 1 WHERE ID = ?",
                   {amount->toVariant(), amount->toVariant(), o.id});
        SaveUO_SK(db, o.number, {0, method, *amount, c.remark, {}}, o.tempNumber, o.orderTaker, actor);
        db.run("INSERT INTO UO_YS (theDate, theNum, MDName, theType, theMoney, InName, Remark, myDate, theJSR) "
               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
               {actor.workDate, o.number, actor.storeName, method, amount->toVariant(), actor.userName,
                c.remark.isNull() ? QString("") : c.remark, c.date.isEmpty() ? actor.workDate : c.date, c.handler});
    });
}

Problem writeOff(Db& db, qint64 orderId, const QString& remark, const Actor& actor) {
    return refusable(db, [&] {
        const StoredOrder o = liveOrder(db, orderId);
        if (o.owed <= Money()) throw Refused{{QStringLiteral("该订单没有应收金额！"), {}}};
        const QVariant name = o.cid > 0 ? db.scalar("SELECT CName FROM BCustom WHERE CID = ?", {o.cid}) : QVariant();
        db.run("UPDATE UOrder SET MYE = 0, theVer = theVer + 1 WHERE ID = ?", {o.id});
        db.run("INSERT INTO UOrder_Bad (theDate, theNum, CNum, CName, theMoney, Remark) VALUES (?, ?, ?, ?, ?, ?)",
               {actor.workDate, o.number, o.cardNumber, name.isValid() ? name.toString() : QString(""),
                o.owed.toVariant(), remark.isNull() ? QString("") : remark});
    });
}

}  // namespace fv::orders

/*
 * Reads a stored order back for its edit and saves the edit. readOrder fills an Order from UOrder,
 * UO_Bill and UO_SK and attaches AsRead, which holds the version, the stored amounts and the facts
 * the view showed; saveEdit needs that snapshot and throws invalid_argument without it. saveEdit
 * runs saveEditOnce in one transaction: it reads the order again, runs the checks, writes the
 * header under a version guard, rewrites the lines while netting their stock movement, then moves
 * the recipient, receipts and orderer or member totals. A Refused thrown at any step becomes the
 * Problem of the returned PostResult.
 */
#include "orders/order_edit.h"

#include <QHash>
#include <QSqlQuery>
#include <stdexcept>

#include "data/services.h"
#include "funds/money_ledger.h"
#include "members/consumption.h"
#include "members/orderers_recipients.h"
#include "members/stored_value.h"
#include "orders/order_actions.h"
#include "orders/order_checks.h"
#include "orders/stored_order.h"

namespace fv::orders {

namespace {

QString text(const QSqlQuery& q, const char* column) { return q.value(column).toString(); }
// Stored amounts become text, so that the fee and received boxes of a read order hold what a user
// could have typed.
QString amountText(const QSqlQuery& q, const char* column) { return Money::fromVariant(q.value(column)).toString(); }

// Goods out of stock per (kind, item, warehouse): what the issued lines took (a returned line's
// goods came back through its return, which stays as it is).
using StockKey = std::tuple<QString, qint64, QString>;
// Combines the hashes of kind, item and warehouse, so equal keys always land together in StockOut.
struct StockKeyHash {
    size_t operator()(const StockKey& k) const noexcept {
        return qHash(std::get<0>(k)) ^ qHash(std::get<1>(k)) ^ (qHash(std::get<2>(k)) << 1);
    }
};
using StockOut = std::unordered_map<StockKey, int, StockKeyHash>;

// The marks each edited line keeps or gets. A line read back keeps its return mark, florist value
// and (when the state leaves it) its issue mark and date; the state decides the rest.
struct LineMarks {
    bool issued = false, returned = false;
    QString issueDate, florist;
};
// Defaults: issued and dated on the work date exactly when the new state hands the goods over,
// with the line's own florist. A stored line is matched only by ID, kind and item, so a line whose
// item changed counts as new. Example: an issued line of an order moved from 已送 back to 未送 becomes
// unissued, unless it was returned, and its goods come back through the stock delta.
LineMarks marksFor(const OrderLine& line, const QList<StoredLine>& stored, bool handedOverNow, bool handedOverBefore,
                   const QString& workDate) {
    LineMarks m{handedOverNow, false, handedOverNow ? workDate : QString(), line.florist};
    for (const StoredLine& s : stored) {
        if (s.id != line.storedId || s.kind != line.kind || s.itemId != line.itemId) continue;
        m.returned = s.returned;
        if (m.florist.isEmpty()) m.florist = s.florist;
        if (s.returned || (!handedOverNow && !handedOverBefore)) m.issued = s.issued;  // kept as it was
        // The stored issue date is kept only when the line stays issued.
        if (m.issued && s.issued) m.issueDate = s.issueDate;
        break;
    }
    return m;
}

// Walk-in orders and orders without a member earn nothing. Otherwise the stored points are scaled
// by newTotal ÷ old total, half-up, with the raw product held in 128 bits: 50 points on 500 become
// 60 on 600. A zero stored total has no ratio to scale by, so the points are worked out afresh.
members::Points editedPoints(const StoredOrder& old, const Order& o, Money newTotal, members::Points multiplier) {
    if (o.walkIn || old.cid <= 0) return {};
    // The stored points scaled by the new total keep the ratio and multiplier of the posting.
    if (!old.total.isZero()) {
        const __int128 n = __int128(old.points.raw()) * newTotal.raw();
        return members::Points::fromRaw(divideRounded(n, old.total.raw(), Rounding::HalfUp));
    }
    return orderPoints(o, multiplier);
}

// Removed receipts go with their own ledger rows; new ones come with theirs.
void saveReceipts(Db& db, const StoredOrder& old, const Order& o, const Actor& actor) {
    // Stored receipts whose IDs the edit no longer holds are deleted with their ledger rows;
    // receipts with ID 0 were added in this edit and are written new.
    QList<qint64> kept;
    for (const Receipt& r : o.receipts)
        if (r.id > 0) kept << r.id;
    for (const StoredReceipt& stored : readStoredReceipts(db, old.number))
        if (!kept.contains(stored.id)) deleteReceipt(db, stored, old.cid);
    for (const Receipt& r : o.receipts)
        if (r.id == 0) addReceipt(db, old.number, old.tempNumber, r, old.cid, o.orderTaker, actor);
}

// What the view shows of an order, for telling the user what another action changed.
ShownFacts shownFacts(const Order& o, int issuedLines, int returnedLines) {
    // Dereferences asRead, so readOrder calls it only after attaching the snapshot.
    QStringList goods;
    for (const OrderLine& line : o.lines) goods << QString("%1 %2 %3").arg(line.name).arg(line.count).arg(line.unit);
    const AsRead& r = *o.asRead;
    return {{"订单状态", o.state},
            {"送达日期", o.YDate},
            {"送达时间", deliveryTime(o)},
            {"递送人", o.deliverer},
            {"花艺技师", o.florist},
            {"接单人", o.orderTaker},
            {"订单类型", o.BType},
            {"订花人", o.DName},
            {"订花电话", o.DPhone},
            {"收花人", o.SName},
            {"收花电话", o.SPhone},
            {"区域", o.SArea},
            {"收花地址", o.SAdd},
            {"订花用途", o.YYt},
            {"留言", o.YLY},
            {"送花要求", o.YYQ},
            {"备注", o.remark},
            {"开发票", o.invoice ? "已开" : "未开"},
            {"花器回收", o.vaseBack ? "是" : "否"},
            {"商品明细", goods.join("，")},
            {"已出库", QString("%1 行").arg(issuedLines)},
            {"已退货", QString("%1 行").arg(returnedLines)},
            {"商品金额", r.goods.toString()},
            {"合计金额", r.total.toString()},
            {"实收金额", r.received.toString()},
            {"应收金额", r.owed.toString()},
            {"收款", QString("%1 笔，共 %2 元").arg(o.receipts.size()).arg(receiptsSum(o).toString())}};
}

// The header, written first: the update finds the order as the edit read it, or the edit stops
// before anything else is written and says what changed. Its answer comes with the lines' read.
void updateHeader(Db& db, const StoredOrder& old, const Order& o, Money newTotal, members::Points points,
                  const Actor& actor) {
    // The update matches only while theVer equals the version read. If another action moved it,
    // the count written is not 1: the order is read again and the edit is refused with the facts
    // shown before and now, or with empty facts if the order can no longer be read.
    db.write(
        "UPDATE UOrder SET YYt = ?, YDate = ?, YTime = ?, YWP = ?, SName = ?, SSex = ?, SPhone = ?, SAdd = ?, "
        "MXh = ?, MSdf = ?, MQt = ?, MHJ = ?, MSJ = ?, MYE = ?, theState = ?, Remark = ?, AName = ?, InName = ?, "
        "YLY = ?, UName = ?, BType = ?, theHQ = ?, DDState = ?, SArea = ?, PSName = ?, MZR = ?, DName = ?, "
        "DSex = ?, DPhone = ?, theJF = ?, YYQ = ?, MJJ = ?, theDX = ?, theVer = theVer + 1 WHERE ID = ? AND theVer = ?",
        filled({o.YYt, o.YDate, deliveryTime(o), o.YWP, o.SName, o.SSex, o.SPhone, o.SAdd, goodsAmount(o).toVariant(),
                amountOrZero(o.deliveryFee).toVariant(), amountOrZero(o.otherFee).toVariant(), newTotal.toVariant(),
                storedReceived(o).toVariant(), storedOwed(o).toVariant(), o.state, o.remark, o.florist,
                actor.userName, o.YLY, o.orderTaker, o.BType, o.vaseBack ? "是" : "否",
                o.gift ? GiftSettlement : NormalSettlement, o.SArea, o.deliverer,
                amountOrZero(o.allowance).toVariant(), o.DName, o.DSex, o.DPhone, points.toVariant(), o.YYQ,
                costOfGoods(o).toVariant(), NumToChar(newTotal), old.id, o.asRead->base.version}),
        [&db, &o, id = old.id](int written) {
            if (written == 1) return;
            const std::optional<Order> now = readOrder(db, id);
            throw Refused{
                staleEdit(OrderChangedMeanwhile, o.asRead->base.shown, now ? now->asRead->base.shown : ShownFacts{})};
        });
}

// A person's count and consumption move from the stored order to the edited one, unless neither
// the person nor the amount changed.
void movePersonTotals(Db& db, const QString& kind, const QString& oldName, const QString& oldPhone, Money oldTotal,
                      const QString& name, const QString& phone, Money total, const QString& workDate) {
    // Nothing moves unless the name, phone or total changed; otherwise the old totals go down in
    // full and the new ones go up, so 300 to 350 for the same person is down 300 and up 350.
    if (name == oldName && phone == oldPhone && total == oldTotal) return;
    members::SDhr_Down(db, oldName, oldPhone, oldTotal, kind);
    members::SDhr_Up(db, name, phone, total, kind, workDate);
}

PostResult saveEditOnce(Db& db, qint64 orderId, const Order& o, const PostingContext& ctx) {
    // Only an order that came from readOrder carries the version and stored amounts the save
    // needs.
    if (!o.asRead) throw std::invalid_argument("an edit saves an order read by readOrder");
    const Actor& actor = ctx.actor;
    const std::optional<StoredOrder> found = readStoredOrder(db, orderId);
    // Read inside the transaction: a void since the edit opened stops the save.
    if (!found || !found->live) throw Refused{{OrderVoided, {}}};
    const StoredOrder& old = *found;
    // checkForEdit comes first; the payment checks run only when it passes, and the first problem
    // found is thrown.
    if (Problem p = checkForEdit(o); p || (p = checkPayment(o, PaymentOrigin::Edit))) throw Refused{p};
    const Money newTotal = total(o);
    const members::Points points = editedPoints(old, o, newTotal, ctx.pointsMultiplier);
    // The header goes first, so a stale edit stops before any line, stock or total is touched.
    updateHeader(db, old, o, newTotal, points, actor);

    // Lines: rewritten with their marks; stock moves by what the marks change.
    const QList<StoredLine> stored = readStoredLines(db, old.number);
    // Per key, stored issued lines count minus and edited issued lines plus; 3 stored issued and 5
    // now issued give +2, a move of −2. Nothing is netted unless the order took stock as stored.
    StockOut delta;
    if (old.takesStock)
        for (const StoredLine& s : stored)
            if (s.issued) delta[{s.kind, s.itemId, s.warehouse}] -= s.count;
    // All lines are deleted and written again, numbered from 1 in the edited order.
    db.write("DELETE FROM UO_Bill WHERE theNum = ?", {old.number});
    int n = 0;
    for (const OrderLine& line : o.lines) {
        const LineMarks m = marksFor(line, stored, handedOver(o.state), handedOver(old.state), actor.workDate);
        OrderLine kept = line;
        kept.florist = m.florist;
        insertLine(db, old.number, ++n, kept, m.issued, m.issueDate, m.returned);
        // The edited line's own warehouse forms the key, so a line moved between warehouses nets
        // as out of one and into the other.
        if (old.takesStock && m.issued) delta[{line.kind, line.itemId, line.warehouse}] += line.count;
    }
    QList<LineStock> moves;
    for (const auto& [key, out] : delta)
        if (out != 0) moves.append({std::get<0>(key), std::get<1>(key), std::get<2>(key), -qint64(out)});
    moveStocks(db, moves);
    mySaveDD_HC(db, old.number);

    // Shared rows in the posting's order: stock (above), recipient, member, orderer.
    movePersonTotals(db, members::RecipientKind, old.SName, old.SPhone, old.total, o.SName, o.SPhone, newTotal,
                     actor.workDate);
    saveReceipts(db, old, o, actor);
    // The stored customer kind decides: a walk-in orderer moves like the recipient, and a member's
    // totals move only when the total or the points changed.
    if (old.customerKind == WalkInOrder) {
        movePersonTotals(db, members::OrdererKind, old.DName, old.DPhone, old.total, o.DName, o.DPhone, newTotal,
                         actor.workDate);
    } else if (old.cid > 0 && (newTotal != old.total || points != old.points)) {
        members::HY_Down(db, old.cid, old.total, old.points, actor.workDate);
        members::HY_Up(db, old.cid, newTotal, points, actor.workDate);
    }
    // The number and ID stay those of the stored order; the empty Problem means the save went
    // through.
    return {old.number, old.id, {}};
}

}  // namespace

// Returns none when no UOrder row has this ID. The number is stored, so autoNumber is off, and the
// whole YTime goes into timeText with no slot.
std::optional<Order> readOrder(Db& db, qint64 orderId) {
    QSqlQuery q = db.exec("SELECT * FROM UOrder WHERE ID = ?", {orderId});
    if (!q.next()) return std::nullopt;
    Order o;
    o.number = text(q, "theNum");
    o.autoNumber = false;
    o.orderDate = text(q, "myDate");
    o.walkIn = text(q, "DDType") == WalkInOrder;
    o.memberId = q.value("CID").toLongLong();
    o.cardNumber = text(q, "CNum");
    o.memberType = text(q, "CType");
    o.DName = text(q, "DName"), o.DSex = text(q, "DSex"), o.DPhone = text(q, "DPhone");
    o.SName = text(q, "SName"), o.SSex = text(q, "SSex"), o.SPhone = text(q, "SPhone");
    o.SArea = text(q, "SArea"), o.SAdd = text(q, "SAdd"), o.YYt = text(q, "YYt"), o.YWP = text(q, "YWP");
    o.YDate = text(q, "YDate"), o.timeText = text(q, "YTime"), o.YLY = text(q, "YLY"), o.YYQ = text(q, "YYQ");
    o.deliveryFee = amountText(q, "MSdf"), o.otherFee = amountText(q, "MQt"), o.allowance = amountText(q, "MZR");
    o.orderTaker = text(q, "UName"), o.florist = text(q, "AName"), o.deliverer = text(q, "PSName");
    o.BType = text(q, "BType"), o.state = text(q, "theState"), o.warehouse = text(q, "WName");
    o.remark = text(q, "Remark");
    o.invoice = text(q, "theFP") == "已开";
    o.vaseBack = text(q, "theHQ") == "是";
    o.takeStock = text(q, "theKC") == "是";
    o.notice = text(q, "theTZ") == "是";
    o.payOnDelivery = text(q, "theJK") == "是";
    o.gift = text(q, "DDState") == GiftSettlement;
    o.received = amountText(q, "MSJ");
    o.tempNumber = text(q, "TNum");
    // Goods are priced again, when the edit changes them, with the discount the order was posted with.
    o.discount = text(q, "theZK");
    AsRead read;
    read.base.version = q.value("theVer").toInt();
    read.goods = Money::fromVariant(q.value("MXh"));
    read.deliveryFee = Money::fromVariant(q.value("MSdf"));
    read.otherFee = Money::fromVariant(q.value("MQt"));
    read.allowance = Money::fromVariant(q.value("MZR"));
    read.total = Money::fromVariant(q.value("MHJ"));
    read.received = Money::fromVariant(q.value("MSJ"));
    read.owed = Money::fromVariant(q.value("MYE"));
    read.gift = o.gift;
    // Finishes the header query before the next queries run.
    q.finish();
    if (o.memberId > 0)
        o.pointsRatio = db.scalar("SELECT theJFType FROM BCustom WHERE CID = ?", {o.memberId}).toString();

    // Ordered by myBH and ID, the order in which saveEditOnce writes the lines; the issued and
    // returned counts serve only the shown facts.
    QSqlQuery lines = db.exec(
        "SELECT ID, theType, theID, theName, theUnit, theCount, thePrice, Remark, theJJ, theHX, theMD, SNum, theHYS, "
        "theCK, theTH FROM UO_Bill WHERE theNum = ? ORDER BY myBH, ID",
        {o.number});
    int issued = 0, returned = 0;
    while (lines.next()) {
        OrderLine l{text(lines, "theType"), lines.value("theID").toLongLong(), text(lines, "theName"),
                    text(lines, "theUnit"), lines.value("theCount").toInt(), Money::fromVariant(lines.value("thePrice")),
                    text(lines, "Remark"), Money::fromVariant(lines.value("theJJ")), text(lines, "theHX"),
                    text(lines, "theMD"), text(lines, "SNum"), text(lines, "theHYS")};
        l.storedId = lines.value("ID").toLongLong();
        o.lines << l;
        issued += text(lines, "theCK") == "是";
        returned += text(lines, "theTH") == "是";
    }
    QSqlQuery receipts =
        db.exec("SELECT ID, theType, theMoney, Remark, theDate FROM UO_SK WHERE theNum = ? ORDER BY ID", {o.number});
    while (receipts.next())
        o.receipts << Receipt{receipts.value(0).toLongLong(), receipts.value(1).toString(),
                              Money::fromVariant(receipts.value(2)), receipts.value(3).toString(),
                              receipts.value(4).toString()};
    // asRead is not attached yet, so goodsAmount sums the lines rather than returning a stored
    // amount.
    read.linesAmount = goodsAmount(o);  // not read back yet: the sum of the lines
    o.asRead = read;
    o.asRead->base.shown = shownFacts(o, issued, returned);
    return o;
}

// Member orders need the orderer and the recipient; any order still to be delivered needs the
// recipient. Empty fee boxes are refused here, because readAmount reads an empty box as 0. The
// allowance may be empty or negative but not positive: "5" is refused, while "-5" and "" pass.
Problem checkForEdit(const Order& o) {
    const auto recipient = [&]() -> Problem {
        if (o.SName.trimmed().isEmpty()) return {"收花人 姓名 不能为空！请选择或录入收花人！", field::Recipient};
        if (o.SSex.isEmpty()) return {"请选择 收花人性别！", field::RecipientSex};
        if (o.SPhone.trimmed().isEmpty()) return {"收花电话 不能为空！", field::RecipientPhone};
        if (o.SArea.isEmpty()) return {"请选择 区域！", field::Area};
        if (o.YYt.isEmpty()) return {"请选择 订花用途！", field::Use};
        return {};
    };
    if (!o.walkIn) {
        if (o.DName.trimmed().isEmpty()) return {"订花人 不能为空！请选择或录入订花人！", field::Orderer};
        if (o.DSex.isEmpty()) return {"请选择 订花人性别！", field::OrdererSex};
        if (Problem p = recipient()) return p;
    }
    if (o.state == ToDeliver)
        if (Problem p = recipient()) return p;
    if (o.lines.isEmpty()) return {"商品明细 不能为空！请重新选择", field::Lines};
    if (o.deliveryFee.trimmed().isEmpty() || !readAmount(o.deliveryFee))
        return {"礼仪速递 不能为空，请重新录入！", field::DeliveryFee};
    if (o.otherFee.trimmed().isEmpty() || !readAmount(o.otherFee)) return {"其它费用 不能为空，请重新录入！", field::OtherFee};
    if (!readAmount(o.allowance) || *readAmount(o.allowance) > Money())
        return {"折让金额不能大于0，请重新录入！", field::Allowance};
    if (o.orderTaker.isEmpty()) return {"请选择 接单人！", field::OrderTaker};
    if (o.florist.isEmpty()) return {"请选择 花艺师！", field::Florist};
    if (o.deliverer.isEmpty()) return {"请选择 递送人！", field::Deliverer};
    if (o.BType.isEmpty()) return {"请选择 订单类型！", field::OrderType};
    return {};
}

// Runs the save as one transaction; a Refused is returned as a PostResult with no number, ID 0 and
// the problem, while any other exception propagates.
PostResult saveEdit(Db& db, qint64 orderId, const Order& edited, const PostingContext& ctx) {
    try {
        return inTransaction(db, [&] { return saveEditOnce(db, orderId, edited, ctx); });
    } catch (const Refused& r) {
        return {{}, 0, r.problem};
    }
}

}  // namespace fv::orders

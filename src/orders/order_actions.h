// What happens to an order after its save: void, delivery, pick-up, issuing a line by hand, vase
// recovery, the invoice flag, collection of the amount owed and write-off as bad debt.
//
// Each action is one transaction that reads the order and its lines as stored when it runs, never
// what a list showed earlier: another workstation may have delivered, edited or voided the order
// meanwhile. Stock leaves for a line only when the order takes its goods out of stock (theKC '是')
// and the line is issued (theCK '是'); a void puts back exactly those lines.
// Every action moves the order's version (theVer), so that an edit opened before it is refused
// rather than writing over what the action did.
#pragma once

#include <QList>
#include <QString>

#include "data/actor.h"
#include "data/db.h"
#include "data/money.h"
#include "members/member_records.h"
#include "orders/posting.h"

namespace fv::orders {


inline const QString OrderVoided = QStringLiteral("该订单已注销！");
inline const QString LineAlreadyIssued = QStringLiteral("该商品已出库！");

// Voids a live order: card receipts back to the member's balance, the order's ledger rows
// removed, recipient, walk-in orderer and member totals and points taken back as posted, the
// member's type reconsidered, the order marked voided, and the issued lines of a stock-taking
// order put back into their warehouses. Lines, receipts and consumption rows stay. An order
// already voided is refused (OrderVoided), and so is one with a returned line (ReturnsBlockVoid).
Problem voidOrder(Db& db, qint64 orderId, const Actor& actor);

// The delivery dialog's "已送": state 已送 with the actual date, time ("HH 时MM 分" as the shop
// writes it), delivery person and florist; a stock-taking order's lines not yet issued leave stock
// and are marked issued. No delivery person: "请选择 递送人！".
struct Delivery {
    QString date;  // "yyyy-MM-dd"
    int hour = 0, minute = 0;
    QString deliverer, florist;
};
Problem deliver(Db& db, qint64 orderId, const Delivery& d, const Actor& actor);
// "全部已送": every order delivered on the work date at "10 时 00分", staff unchanged.
void deliverAll(Db& db, const QList<qint64>& orderIds, const Actor& actor);
// "已取" / "全部已取": state 已取, lines issued as on delivery.
Problem pickUp(Db& db, qint64 orderId, const Actor& actor);
void pickUpAll(Db& db, const QList<qint64>& orderIds, const Actor& actor);

// "出库" of one line (UO_Bill.ID): marks it issued on the work date and, for a stock-taking
// order, lowers its stock. A line already issued is refused (LineAlreadyIssued).
Problem issueLine(Db& db, qint64 lineId, const Actor& actor);

// Vase recovery: theHQ := '否'.
void vaseBack(Db& db, const QList<qint64>& orderIds);
// The invoice flag: theFP := '已开' or '未开'.
void setInvoice(Db& db, qint64 orderId, bool issued);

// The collection dialog's "已收".
struct Collection {
    QString amount;        // 现收 as typed
    QString method;        // 收款方式
    bool byCard = false;   // 会员卡: paid from the member's stored value
    bool settle = true;    // 结清: nothing owed afterwards
    QString date;          // 收款日期 (UO_YS.myDate)
    QString handler;       // 经手人
    QString remark;
};
inline const QString CollectionAboveOwed = QStringLiteral("现收金额 大于 应收金额！");
// The checks of what was typed, before anything is read: 现收 given and not zero, a handler.
Problem checkCollection(const Collection& c);
// Checks (现收, 经手人, not above what is owed now, the card's balance) and records the
// collection: the order's MSJ / MYE, a receipt with its ledger row, the UO_YS row; a card
// collection lowers the balance only where it covers the amount.
Problem collect(Db& db, qint64 orderId, const Collection& c, const Actor& actor);

// Write-off: records the amount owed now (read in the transaction) in UOrder_Bad with the
// member's card number and name, and sets MYE to 0; MSJ stays. Nothing owed: refused.
Problem writeOff(Db& db, qint64 orderId, const QString& remark, const Actor& actor);

}  // namespace fv::orders

// An order as the entry and edit screens hold it: header, goods lines, fees, flags and the
// receipts taken in the payment dialog, with the money computations every order screen shares.
//
// The value is plain data; nothing here reads or writes the database. Amounts are exact: line
// amounts are quantity × price, the goods amount their sum, and the discounted total is rounded
// half-up to the ten-thousandth of a yuan (the stored precision) once, where the discount
// multiplies. The fee boxes keep the text as typed, so that the payment checks can tell an empty
// box from a zero.
#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "data/money.h"
#include "data/stale_edit.h"
#include "members/points.h"

namespace fv::orders {

inline const QString ArrangementLine = QStringLiteral("花艺");
inline const QString MaterialLine = QStringLiteral("花材");

inline const QString MemberOrder = QStringLiteral("会员");
inline const QString WalkInOrder = QStringLiteral("散客");

inline const QString ToDeliver = QStringLiteral("未送");
inline const QString Delivered = QStringLiteral("已送");
inline const QString ToPickUp = QStringLiteral("未取");
inline const QString PickedUp = QStringLiteral("已取");

inline const QString NormalSettlement = QStringLiteral("正常");
inline const QString GiftSettlement = QStringLiteral("赠送");

// One goods line (UO_Bill).
struct OrderLine {
    QString kind;       // ArrangementLine (BSP) or MaterialLine (BHC)
    qint64 itemId = 0;  // theID: the item's ID in its catalogue
    QString name, unit;
    int count = 0;      // whole units
    Money price;        // unit price
    QString remark;
    Money cost;         // theJJ, cost price per unit
    QString category;   // theHX
    QString warehouse;  // theMD: where the line is issued from
    QString code;       // SNum: the item's catalogue code
    QString florist;    // theHYS
    qint64 storedId = 0;  // UO_Bill.ID of a line read back by the edit screen; 0 for a new line

    // quantity × price; 0 for a line past the amount bound, which checkForPayment refuses (the
    // totals shown while typing never overflow).
    Money amount() const { return price.timesWithinBound(count).value_or(Money()); }
};

// One receipt of the payment dialog (UO_SK). id is 0 for a receipt taken in this dialog and the
// stored row's ID for one read back by the edit screen.
struct Receipt {
    qint64 id = 0;
    QString method;  // a payment method, or members::CardMethod (paid from stored value)
    Money amount;
    QString remark;
    QString date;    // stored receipts: theDate; new ones are dated by the save
};

// A saved order as its edit read it: the version and what the view showed (EditBase), and the
// stored amounts. The edit keeps the stored goods amount and total while the goods and fees are
// as read, and moves the stored amount owed by what it changes.
struct AsRead {
    EditBase base;
    Money goods, deliveryFee, otherFee, allowance;  // MXh, MSdf, MQt, MZR
    Money total, received, owed;                    // MHJ, MSJ, MYE
    Money linesAmount;                              // the sum of the lines as read
    bool gift = false;
};

struct Order {
    // 订单编号: the number typed or proposed; with autoNumber the save issues a fresh one.
    QString number;
    bool autoNumber = true;
    QString orderDate;  // myDate, "yyyy-MM-dd"

    // The customer. A member order has memberId > 0; a walk-in order (walkIn) has memberId 0.
    bool walkIn = false;
    qint64 memberId = 0;
    QString cardNumber;   // CNum
    QString memberType;   // CType
    QString discount;     // percentage the member pays (theZK), "100" = no discount
    QString pointsRatio;  // yuan per point (theJFType)

    QString DName, DSex, DPhone;  // orderer
    QString SName, SSex, SPhone;  // recipient
    QString SArea, SAdd;
    QString YYt, YWP;             // use, object
    QString YDate;                // delivery date, "yyyy-MM-dd"
    // YTime = timeSlot + timeText. Entry takes a slot from the list and a typed time; an order read
    // back holds its whole stored YTime in timeText and no slot, so an edit writes it back as read
    // unless it was typed over.
    QString timeSlot, timeText;
    QString YLY, YYQ;             // message, delivery requirements

    // Fee boxes as typed: 礼仪速递, 其它费用, 折让金额 (zero or negative). Empty reads 0.
    QString deliveryFee = "0", otherFee = "0", allowance = "0";

    QString orderTaker, florist, deliverer;  // UName, AName, PSName
    QString BType;                           // order type
    QString state = ToDeliver;               // theState
    QString warehouse;                       // WName
    QString remark;

    bool invoice = false;           // theFP 已开 / 未开
    bool vaseBack = false;          // theHQ
    bool nextYearReminder = false;  // 来年同日提醒
    bool takeStock = false;         // theKC
    bool notice = false;            // theTZ
    bool payOnDelivery = false;     // theJK

    QList<OrderLine> lines;

    // What the payment dialog settled: gift (nothing to pay), the amount received now (实收金额,
    // as typed) and the receipts that make it up.
    bool gift = false;
    QString received;
    QList<Receipt> receipts;

    QString pictureFile;  // a picture chosen for the order, copied by the save
    bool messageWritten = false;  // "更多留言" saved a formatted message under `number`
    QString tempNumber;   // TNum: drawn by the save of a new order; kept by an edit

    std::optional<AsRead> asRead;  // a saved order read back for its edit; none for a new order
};

// Reads a typed amount box named `caption`: empty, "0.", ".", ".0" and "-" read 0; otherwise an
// amount of either sign with at most four decimals within the amount bound, or the refusal
// naming the box (see readAmountField).
Typed<Money> readAmountBox(const QString& typed, const QString& caption);
// The same without the refusal: text that is no such amount gives none.
std::optional<Money> readAmount(const QString& typed);
// The same, with anything that is no number read as 0 (for totals shown while typing).
Money amountOrZero(const QString& typed);

// 商品金额: the sum of the line amounts (each within the amount bound, see checkForPayment); a read
// order's stored amount while its goods and fees are as read.
Money goodsAmount(const Order& o);
// The discount percentage the order uses (100 when the text is empty or no number). A read
// order's is the one it was posted with.
Money discountPercent(const Order& o);
// 合计金额: goods × discount ÷ 100 (half-up to the ten-thousandth) + delivery + other + allowance;
// a read order's stored total while its goods and fees are as read.
Money total(const Order& o);
// 进货金额: the sum of quantity × cost price.
Money costOfGoods(const Order& o);
// The sum of the receipts.
Money receiptsSum(const Order& o);
// 实收金额 and 应收金额 as stored: both 0 for a gift; otherwise received as typed and owedFor it.
Money storedReceived(const Order& o);
Money storedOwed(const Order& o);
// 应收金额 of an order that is not a gift with `received` received: total − received for a new
// order. An edited order owes what it owed as stored, moved by the change of the total and of the
// amount received, so that an order settled short or written off stays settled; an edit never
// makes it owe less than nothing.
Money owedFor(const Order& o, Money received);
// A picked-up order, and a delivered one that owes nothing as stored, is finished: the view only
// shows it.
bool isFinished(const Order& o);
// Points the order earns: total ÷ points ratio × multiplier for a member order, 0 for a walk-in
// order or a ratio that is not above 0.
members::Points orderPoints(const Order& o, members::Points multiplier);
// YTime as stored.
inline QString deliveryTime(const Order& o) { return o.timeSlot + o.timeText; }
// True when the state hands the goods over at once (已送, 已取): every line is issued.
bool handedOver(const QString& state);

}  // namespace fv::orders

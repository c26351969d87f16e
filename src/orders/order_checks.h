// The checks of order entry's "收款" and of the payment dialog, in the order the shop knows them:
// each gives the first refusal's message and the box to focus. No database access: what the
// checks need from the database (the member's balance) is handed in.
//
// Boxes are named by the field names below; the screens give their widgets these object names.
#pragma once

#include "members/member_records.h"
#include "orders/order.h"

namespace fv::orders {


// Entry boxes a refusal can name.
namespace field {
inline const QString CardNumber = QStringLiteral("CNum");
inline const QString Orderer = QStringLiteral("DName");
inline const QString OrdererSex = QStringLiteral("DSex");
inline const QString RecipientSex = QStringLiteral("SSex");
inline const QString Recipient = QStringLiteral("SName");
inline const QString RecipientPhone = QStringLiteral("SPhone");
inline const QString Area = QStringLiteral("SArea");
inline const QString Use = QStringLiteral("YYt");
inline const QString TimeSlot = QStringLiteral("timeSlot");
inline const QString Lines = QStringLiteral("lines");
inline const QString Goods = QStringLiteral("MXh");
inline const QString DeliveryFee = QStringLiteral("MSdf");
inline const QString OtherFee = QStringLiteral("MQt");
inline const QString Allowance = QStringLiteral("MZR");
inline const QString OrderTaker = QStringLiteral("UName");
inline const QString Florist = QStringLiteral("AName");
inline const QString Deliverer = QStringLiteral("PSName");
inline const QString OrderType = QStringLiteral("BType");
inline const QString State = QStringLiteral("theState");
inline const QString Number = QStringLiteral("theNum");
// Payment dialog boxes.
inline const QString Method = QStringLiteral("method");
inline const QString Amount = QStringLiteral("amount");
inline const QString Card = QStringLiteral("card");
inline const QString Received = QStringLiteral("received");
inline const QString Add = QStringLiteral("add");
inline const QString Receipts = QStringLiteral("receipts");
}  // namespace field

// "收款" on the entry screen: member, orderer, the terms the order is priced with (a discount or
// points ratio stored outside the rules names the member or setting to correct), recipient, time
// slot, lines, amounts (each line, the goods amount, the fees and the total within the amount
// bound), staff and order type, then the state and its tick boxes. A typed number (autoNumber off) must not be empty;
// whether it is unused is checked by the save.
Problem checkForPayment(const Order& o);

// Where the payment dialog was opened from.
enum class PaymentOrigin { Entry, Edit };  // "In", "Up"

// A receipt about to be added in the payment dialog.
struct ReceiptInput {
    QString method;
    QString amount;        // 收款金额 as typed
    bool byCard = false;   // 会员卡 ticked
    Money cardBalance;     // the member's stored balance, read when 添加 was pressed
};
// "添加": method, amount, not above what is still to receive, and for a card receipt a member
// order whose balance covers it. The password is asked by the dialog after these pass.
Problem checkReceipt(const Order& o, const ReceiptInput& in);

// "保存" of the payment dialog: a gift takes no receipts; otherwise 实收金额 is not above the
// total and the receipts add up to it exactly.
Problem checkPayment(const Order& o, PaymentOrigin origin);

}  // namespace fv::orders

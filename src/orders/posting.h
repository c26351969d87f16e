// Posting a new order: the whole save as one transaction, and the shared services the order
// screens use (receipts with their ledger rows, the material consumption of an order).
//
// post() writes the stock moves, the card payments (each lowering the member's balance only where
// it covers it), the orderer and recipient rows and counts, the member's consumption, points and
// upgrade; then the temporary number and its UTemp row, the number (drawn again with autoNumber),
// the lines, the material consumption, the header, the receipts (each with its own ledger row) and
// the anniversary reminder. Any failure rolls everything back; nothing outside the
// database is touched, so the screen can simply try again. The order's files (picture, message
// document) are written afterwards by writeOrderFiles.
#pragma once

#include <QStringList>

#include "data/actor.h"
#include "data/db.h"
#include "members/member_records.h"
#include "members/orderers_recipients.h"
#include "members/points.h"
#include "orders/order.h"

namespace fv::orders {

// The shop's settings a save reads (from the session).
struct PostingContext {
    Actor actor;
    members::NewPersonTerms terms;  // a new orderer or recipient row's discount and points ratio
    members::Points pointsMultiplier = members::Points::whole(1);  // Session.PointsRate
    bool autoUpgrade = false;       // Session.DSJ: upgrade the member's type after the order
};

struct PostResult {
    QString number;  // the order's number as saved
    qint64 orderId = 0;
    Problem problem;  // a refusal (the number is taken, a card no longer covers a receipt)
    bool saved() const { return !problem; }
};

inline const QString NumberTaken = QStringLiteral("订单编号 已存在，请重新录入！");
inline const QString NumberNotAFileName =
    QStringLiteral("订单编号 只能包含字母、数字、“_”和“-”，请重新录入！");
inline const QString CardNoLongerCovers =
    QStringLiteral("会员 账户余额 不足，请删除会员卡收款后重新收款！（账户余额在收款后已被使用）");

// Saves a new order as one transaction, after the entry and payment checks. A refusal rolls back and leaves the database as it was;
// a database error throws DbError after the rollback.
PostResult post(Db& db, const Order& order, const PostingContext& ctx);

// One receipt of an order with its ledger row (source "UOrder", the order number, the receipt's
// own key in UAList.SKID), in the caller's transaction. Does not touch the member's balance.
void SaveUO_SK(Db& db, const QString& number, const Receipt& receipt, const QString& tempNumber,
                 const QString& payee, const Actor& actor);
// Removes one receipt and its own ledger row, in the caller's transaction; a card receipt's amount
// goes back to the member's balance (memberId, the order's CID).
void deleteReceipt(Db& db, qint64 receiptId, qint64 memberId);
// The same for a receipt read already (readStoredReceipts).
struct StoredReceipt;
void deleteReceipt(Db& db, const StoredReceipt& receipt, qint64 memberId);

// Rebuilds UO_HC of the order from its stored lines: material lines as they are, arrangement
// lines through their bills of materials (quantity × bill quantity).
void mySaveDD_HC(Db& db, const QString& number);

// After the commit: copies the chosen picture as the order's picture (with its thumbnail) and
// writes the order's message document Rtf/<number>.rtf: the message box as plain text, or, when
// "更多留言" wrote a formatted message (order.messageWritten), that document, moved to the saved
// number when the save drew a newer one. Returns what could not be written, one line per file;
// the order itself stays saved.
QStringList writeOrderFiles(const QString& homeDir, const QString& number, const Order& order);
// An entry closed without a save: the formatted message "更多留言" wrote under the number shown
// is removed when no order carries that number, since the next entry proposes the same number
// and would show it as its own.
void discardUnsavedMessage(Db& db, const QString& homeDir, const QString& shownNumber);

}  // namespace fv::orders

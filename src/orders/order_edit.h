// Saving an edited order (the order view's "收款" → payment dialog → save), as one transaction.
//
// The edit keeps what the stored order knows and the screen does not: each kept line's return
// mark, issue mark and date and florist value. Stock follows the state: lines issued by the new
// state leave stock, lines no longer issued come back, by the difference per item and warehouse,
// so nothing is ever moved twice. The points keep the rate the order was posted with (the stored
// points scaled by the new total). Receipts removed in the dialog go, each with its own ledger row
// (a card receipt's amount back to the balance); new ones are added with theirs. The stored
// orderer, recipient and member totals are taken back and the new ones counted, where the person
// or the total changed.
//
// The edit writes over what its screen read: when another action changed the order since, the
// save writes nothing and says what changed (OrderChangedMeanwhile and a line for each change).
#pragma once

#include "data/db.h"
#include "orders/order.h"
#include "orders/posting.h"

namespace fv::orders {

inline const QString OrderChangedMeanwhile = QStringLiteral("该订单已被其他操作修改，请重新打开后再修改。");

// Reads a stored order into the value the edit screen shows (lines with storedId, receipts with
// their ids, received as stored, the discount it was posted with, asRead). No value for an
// unknown order.
std::optional<Order> readOrder(Db& db, qint64 orderId);

// The view's "收款" checks, in their order.
Problem checkForEdit(const Order& o);

// Saves the edit of a live order read by readOrder; a voided order is refused, and so is one
// changed since it was read.
PostResult saveEdit(Db& db, qint64 orderId, const Order& edited, const PostingContext& ctx);

}  // namespace fv::orders

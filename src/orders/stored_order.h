// An order as stored, read inside the transaction of an action on it, and the stock moves of its
// lines. Shared by the actions after the save and by the edit save.
#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "data/actor.h"
#include "data/db.h"
#include "data/money.h"
#include "data/sql_fragment.h"
#include "data/transaction.h"
#include "members/member_records.h"
#include "members/points.h"

namespace fv::orders {

// A refusal found inside a transaction: thrown to roll the transaction back.
struct Refused {
    Problem problem;
};
// Runs `work` as one transaction; a refusal rolls it back and is returned.
template <class Work>
Problem refusable(Db& db, Work&& work) {
    try {
        inTransaction(db, work);
        return {};
    } catch (const Refused& r) {
        return r.problem;
    }
}

struct StoredOrder {
    qint64 id = 0, cid = 0;
    QString number, tempNumber, state, customerKind, cardNumber, orderTaker;
    bool live = false, takesStock = false;
    Money total, received, owed;
    members::Points points;
    QString DName, DPhone, SName, SPhone;
};
// The order, locked until the end of the transaction (see Db::forUpdate).
std::optional<StoredOrder> readStoredOrder(Db& db, qint64 orderId);
// The order a line (UO_Bill.ID) belongs to, locked the same way.
std::optional<StoredOrder> readStoredOrderOfLine(Db& db, qint64 lineId);
// The orders of the keys that exist, in key order, each locked; a long list is read a part at a time.
QList<StoredOrder> readStoredOrders(Db& db, const QList<qint64>& orderIds);

struct StoredLine {
    qint64 id = 0, itemId = 0;
    QString kind, warehouse;
    int count = 0;
    bool issued = false, returned = false;
    QString issueDate, florist;
};
QList<StoredLine> readStoredLines(Db& db, const QString& number);

struct StoredReceipt {
    qint64 id = 0;
    QString method;
    Money amount;
};
// The order's receipts (UO_SK), in key order.
QList<StoredReceipt> readStoredReceipts(Db& db, const QString& number);

struct OrderLine;
// Inserts line number n (from 1) of the order with its return and issue marks.
void insertLine(Db& db, const QString& number, int n, const OrderLine& line, bool issued, const QString& issueDate,
                bool returned);

struct Receipt;
// A card receipt takes its amount from the member's balance where it still covers it, else the
// whole action is refused (CardNoLongerCovers); other receipts take nothing.
void takeCardPayment(Db& db, const Receipt& receipt, qint64 memberId);
// Adds one receipt with its ledger row, a card receipt after takeCardPayment.
void addReceipt(Db& db, const QString& number, const QString& tempNumber, const Receipt& receipt, qint64 memberId,
                  const QString& payee, const Actor& actor);

// Text columns hold '' rather than NULL for an empty box, as every list filters them with = and LIKE.
QVariantList filled(QVariantList values);

// Goods of a line moving in its warehouse: a negative delta takes them out of stock, a positive
// one puts them back.
struct LineStock {
    QString kind;  // ArrangementLine or MaterialLine
    qint64 itemId = 0;
    QString warehouse;
    qint64 delta = 0;
};
// Moves the goods of an action's lines: materials first, then arrangements, each in key order as
// the stock documents do, so two actions over the same goods take their stock rows in the same
// order and never wait on each other in a circle.
void moveStocks(Db& db, const QList<LineStock>& moves);

// Marks as issued on `issueDate` the lines `which` picks (a condition on UO_Bill) that are not
// issued yet, and returns the goods those lines take out of stock (negative deltas). The guarded
// update issues each line once, however many workstations issue it at the same moment.
QList<LineStock> issueLines(Db& db, const SqlFragment& which, const QString& issueDate);

// "column IN (?, …)" over the values (a column name from the code, never input). A longer list is
// bound ValuesPerList values at a time, so that no statement passes an engine's limit of values.
SqlFragment oneOf(const QString& column, const QVariantList& values);
inline constexpr qsizetype ValuesPerList = 500;

}  // namespace fv::orders

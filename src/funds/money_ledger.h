// The money ledger UAList: one row per movement of money into or out of the shop, tagged with
// the kind (theT) and number of the document that posted it. A document's save posts its rows;
// its void removes them again by kind and number. Rows are never updated.
//
// Every operation runs in the caller's transaction (the save or void it belongs to); each is a
// single statement, so a lone call is atomic as well.
#pragma once

#include <QString>

#include "data/actor.h"
#include "data/db.h"
#include "data/money.h"
#include "funds/posting_kinds.h"

namespace fv::funds {

struct LedgerEntry {
    Money amount;
    QString method;   // payment method ("收支方式", theName): an AType name, or "会员卡"
    QString number;   // the document's number (theNum)
    QString kind;     // the document's kind (theT), see posting_kinds.h
    QString handler;  // theJSR
    QString summary;  // Remark
    qint64 receipt = 0;  // SKID: the order receipt the row books, 0 for other documents
};

// Inserts an incoming row (InMoney = amount, OutMoney = 0) / an outgoing row (OutMoney =
// amount, InMoney = 0), dated with the actor's work date and naming the actor's user and store.
// Returns the new row's ID.
qint64 AccountUp(Db& db, const Actor& actor, const LedgerEntry& entry);
qint64 AccountDown(Db& db, const Actor& actor, const LedgerEntry& entry);

// Deletes every row of the document (kind and number); returns how many there were.
int AccountDel(Db& db, const QString& kind, const QString& number);
inline int AccountDel(Db& db, PostingKind kind, const QString& number) {
    return AccountDel(db, documentKind(kind), number);
}
// The same for a void that needs not the count: it goes with the transaction's next round trip.
void accountDelLater(Db& db, const QString& kind, const QString& number);
inline void accountDelLater(Db& db, PostingKind kind, const QString& number) {
    accountDelLater(db, documentKind(kind), number);
}

// Deletes the row that books one order receipt; inside a transaction it goes with the next round trip.
void deleteReceiptRow(Db& db, qint64 receiptId);

// Deletes one row by its key (the ledger list's correction); its document is not touched.
void deleteLedgerRow(Db& db, qint64 id);

// One movement of a known posting kind; the kind gives the direction, theT and, unless the
// summary is given (an expense's names its type and detail), the summary.
struct Posting {
    PostingKind kind;
    Money amount;
    QString method;
    QString number;
    QString handler;
    QString summary = {};  // empty: summary(kind, number)
    qint64 receipt = 0;    // SKID
};
qint64 post(Db& db, const Actor& actor, const Posting& posting);
// The same row for a save that needs not its key: it goes with the transaction's next round trip.
void postLater(Db& db, const Actor& actor, const Posting& posting);
// The same row for a receipt this connection has just inserted into `receiptTable` (the posting's
// receipt is ignored): its key is taken in SQL, and the row goes with the transaction's next round
// trip.
void postForLastReceipt(Db& db, const Actor& actor, const Posting& posting, const QString& receiptTable);

}  // namespace fv::funds

/*
 * Writes and removes rows of the money ledger table UAList. Every insert goes through one
 * statement builder and one value builder. Together they map the actor and an entry onto the
 * eleven columns in order, and put the amount into InMoney or OutMoney by direction. A Posting is
 * first turned into a LedgerEntry through its posting kind, which supplies the direction, theT and
 * the default summary. The plain variants use db.insert or db.run and return a key or a count. The
 * Later variants queue through db.write for the transaction's next round trip. Deletions match
 * rows by document kind and number, by row key or by receipt key.
 */
#include "funds/money_ledger.h"

#include "data/transaction.h"

namespace fv::funds {

namespace {

// The ledger row's insert; `receipt` is the SKID's expression (a bound value by default).
QString insertEntry(const QString& receipt = QStringLiteral("?")) {
    return "INSERT INTO UAList (theDate, theName, InMoney, OutMoney, Remark, UName, MDName, theJSR, theT, theNum, "
           "SKID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, " + receipt + ")";
}

// The list follows the column order of the insert, with the receipt last, which postForLastReceipt
// relies on when it drops it. An In entry of 30 gives InMoney 30 and OutMoney Money(); Out swaps
// them.
QVariantList entryValues(const Actor& actor, const LedgerEntry& e, Direction d) {
    const Money in = d == Direction::In ? e.amount : Money();
    const Money out = d == Direction::Out ? e.amount : Money();
    return {actor.workDate, e.method, in.toVariant(), out.toVariant(), e.summary, actor.userName, actor.storeName,
            e.handler, e.kind, e.number, e.receipt};
}

qint64 insertEntry(Db& db, const Actor& actor, const LedgerEntry& e, Direction d) {
    return db.insert(insertEntry(), entryValues(actor, e, d));
}

// Fields follow LedgerEntry's order: amount, method, number, kind, handler, summary, receipt. An
// empty summary becomes summary(kind, number), so an expense posted without one gets the expense
// lead with its type and detail left empty.
LedgerEntry entryOf(const Posting& p) {
    return {p.amount, p.method, p.number, postingKind(p.kind).documentKind, p.handler,
            p.summary.isEmpty() ? summary(p.kind, p.number) : p.summary, p.receipt};
}

}  // namespace

qint64 AccountUp(Db& db, const Actor& actor, const LedgerEntry& entry) {
    return insertEntry(db, actor, entry, Direction::In);
}

qint64 AccountDown(Db& db, const Actor& actor, const LedgerEntry& entry) {
    return insertEntry(db, actor, entry, Direction::Out);
}

namespace {
// Shared by the counted and the queued void, so both remove exactly the same rows.
const QString DeleteDocumentRows = QStringLiteral("DELETE FROM UAList WHERE theT = ? AND theNum = ?");
}

int AccountDel(Db& db, const QString& kind, const QString& number) { return db.run(DeleteDocumentRows, {kind, number}); }

void accountDelLater(Db& db, const QString& kind, const QString& number) { db.write(DeleteDocumentRows, {kind, number}); }

void deleteLedgerRow(Db& db, qint64 id) {
    inTransaction(db, [&] { db.run("DELETE FROM UAList WHERE ID = ?", {id}); });
}

void deleteReceiptRow(Db& db, qint64 receiptId) {
    // Rows of other documents carry SKID 0, so without this guard an id of 0 would delete every
    // one of them.
    if (receiptId > 0) db.write("DELETE FROM UAList WHERE SKID = ?", {receiptId});
}

qint64 post(Db& db, const Actor& actor, const Posting& p) {
    return insertEntry(db, actor, entryOf(p), postingKind(p.kind).direction);
}

void postLater(Db& db, const Actor& actor, const Posting& p) {
    db.write(insertEntry(), entryValues(actor, entryOf(p), postingKind(p.kind).direction));
}

void postForLastReceipt(Db& db, const Actor& actor, const Posting& p, const QString& receiptTable) {
    QVariantList values = entryValues(actor, entryOf(p), postingKind(p.kind).direction);
    values.removeLast();  // the receipt's key comes from the insert just before
    // lastKey's result is spliced into the statement as SQL text in place of the SKID placeholder,
    // which is why the values list is one shorter.
    db.write(insertEntry(db.lastKey(receiptTable)), values);
}

}  // namespace fv::funds

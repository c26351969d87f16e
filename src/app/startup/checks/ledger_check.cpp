// The money ledger against the documents that post to it. Every ledger row names its document by
// kind (theT, the document's table) and number; an order's rows name the receipt they book as
// well (SKID). A void removes a document's rows, so a live document has exactly the rows of its
// save and a voided one has none.
#include <QSqlQuery>

#include "app/startup/checks/checked_kinds.h"
#include "app/startup/checks/integrity_checks.h"
#include "data/money.h"

namespace fv::checks {

namespace {

const QString OrderKind = funds::documentKind(funds::PostingKind::OrderPayment);

// Each receipt of a live order has exactly one ledger row of that order, for its amount; a
// receipt whose order is not there at all cannot be accounted for.
int checkReceipts(Db& db, QTextStream& out) {
    QSqlQuery q = db.exec(
        "SELECT k.ID, k.theNum, k.theMoney, o.ID, COUNT(a.ID), COALESCE(SUM(a.InMoney - a.OutMoney), 0) "
        "FROM UO_SK k LEFT JOIN UOrder o ON o.theNum = k.theNum "
        "LEFT JOIN UAList a ON a.SKID = k.ID AND a.theT = ? AND a.theNum = k.theNum "
        "WHERE o.ID IS NULL OR o.theDel = '否' "
        "GROUP BY k.ID, k.theNum, k.theMoney, o.ID "
        "HAVING o.ID IS NULL OR COUNT(a.ID) <> 1 OR COALESCE(SUM(a.InMoney - a.OutMoney), 0) <> k.theMoney "
        "ORDER BY k.ID",
        {OrderKind});
    int findings = 0;
    while (q.next()) {
        const QString receipt = QString("订单 %1 的收款（ID %2，%3 元）")
                                    .arg(q.value(1).toString())
                                    .arg(q.value(0).toLongLong())
                                    .arg(Money::fromVariant(q.value(2)).toString2());
        if (q.value(3).isNull())
            out << "收款没有订单：" << receipt << "，找不到这张订单\n";
        else
            out << QString("收款与资金台账不符：%1有 %2 条台账记录，合计 %3 元\n")
                       .arg(receipt)
                       .arg(q.value(4).toLongLong())
                       .arg(MoneySum::fromVariant(q.value(5)).toString2());
        ++findings;
    }
    return findings;
}

// Ledger rows of an order that book no receipt of that order (the receipt is gone, or belongs
// to another order).
int checkOrderRows(Db& db, QTextStream& out) {
    QSqlQuery q = db.exec(
        "SELECT a.ID, a.theNum, a.SKID FROM UAList a WHERE a.theT = ? AND NOT EXISTS "
        "(SELECT 1 FROM UO_SK k WHERE k.ID = a.SKID AND k.theNum = a.theNum) ORDER BY a.ID",
        {OrderKind});
    int findings = 0;
    while (q.next()) {
        out << QString("资金台账记录没有对应的收款：台账 ID %1（订单 %2，收款 ID %3）\n")
                   .arg(q.value(0).toLongLong())
                   .arg(q.value(1).toString())
                   .arg(q.value(2).toLongLong());
        ++findings;
    }
    return findings;
}

// Ledger rows of every posting kind whose document is missing or voided. Rows without a number
// come from before their documents were numbered and name nothing to look for.
int checkRowsHaveDocuments(Db& db, QTextStream& out) {
    int findings = 0;
    for (const funds::PostingKindInfo& kind : funds::postingKinds()) {
        QSqlQuery q = db.exec(QString("SELECT a.ID, a.theNum FROM UAList a WHERE a.theT = ? AND a.theNum <> '' AND "
                                      "NOT EXISTS (SELECT 1 FROM %1 d WHERE d.theNum = a.theNum AND d.theDel = '否') "
                                      "ORDER BY a.ID")
                                  .arg(kind.documentKind),
                              {kind.documentKind});
        while (q.next()) {
            out << QString("资金台账记录没有有效单据：台账 ID %1（%2，单号 %3），单据不存在或已注销\n")
                       .arg(q.value(0).toLongLong())
                       .arg(kind.documentKind, q.value(1).toString());
            ++findings;
        }
    }
    return findings;
}

// A document whose amount goes to the ledger: its table, the column of that amount and its kind.
struct AmountSource {
    QString table, amountColumn;
    funds::PostingKind posting;
};

QList<AmountSource> amountSources() {
    QList<AmountSource> sources = {{"UAddMeony", "AMoney", funds::PostingKind::StoredValueTopUp},
                                   {"UOut", "theSum", funds::PostingKind::Expense}};
    for (const documents::DocumentKind* kind : stockDocumentKinds())
        if (kind->posting) sources.append({kind->table, kind->paidColumn, *kind->posting});
    for (const funds::PartnerMoneyKind* kind : partnerMoneyKinds()) sources.append({kind->table, "theMoney", kind->posting});
    return sources;
}

// Each live numbered document's ledger rows add up to its amount (in for money received, out
// for money paid).
int checkDocumentAmounts(Db& db, QTextStream& out) {
    int findings = 0;
    for (const AmountSource& s : amountSources()) {
        const QString kind = funds::documentKind(s.posting);
        const QString signedSum = funds::direction(s.posting) == funds::Direction::In
                                      ? "COALESCE(SUM(a.InMoney - a.OutMoney), 0)"
                                      : "COALESCE(SUM(a.OutMoney - a.InMoney), 0)";
        QSqlQuery q = db.exec(QString("SELECT d.theNum, d.%1, %2 FROM %3 d "
                                      "LEFT JOIN UAList a ON a.theT = ? AND a.theNum = d.theNum "
                                      "WHERE d.theDel = '否' AND d.theNum <> '' GROUP BY d.ID, d.theNum, d.%1 "
                                      "HAVING %2 <> d.%1 ORDER BY d.ID")
                                  .arg(s.amountColumn, signedSum, s.table),
                              {kind});
        while (q.next()) {
            out << QString("单据金额与资金台账不符：%1 单号 %2 金额 %3 元，台账记录合计 %4 元\n")
                       .arg(s.table, q.value(0).toString(), Money::fromVariant(q.value(1)).toString2(),
                            MoneySum::fromVariant(q.value(2)).toString2());
            ++findings;
        }
    }
    return findings;
}

}  // namespace

int checkLedger(Db& db, QTextStream& out) {
    return checkReceipts(db, out) + checkOrderRows(db, out) + checkRowsHaveDocuments(db, out) +
           checkDocumentAmounts(db, out);
}

}  // namespace fv::checks

// Running balances against the records that move them: each member's consumption, points and
// stored value, and each partner unit's receivable and payable.
#include <QSqlQuery>

#include "app/startup/checks/checked_kinds.h"
#include "app/startup/checks/integrity_checks.h"
#include "data/money.h"
#include "members/points.h"
#include "members/stored_value.h"
#include "orders/order.h"

namespace fv::checks {

namespace {

using members::Points;

// Count and total of the live member orders, and points: the orders' plus the points journal's.
int checkConsumption(Db& db, QTextStream& out) {
    // Points are REAL columns holding four decimals: the SQL filter lets through anything that may
    // differ, the exact comparison is made on the values rounded to four decimals.
    QSqlQuery q = db.exec(
        "SELECT c.CID, c.CNum, c.CName, c.theCount, c.theMoney, c.theJF, COALESCE(o.n, 0), COALESCE(o.total, 0), "
        "COALESCE(o.points, 0) + COALESCE(j.points, 0) FROM BCustom c "
        "LEFT JOIN (SELECT CID, COUNT(*) AS n, SUM(MHJ) AS total, SUM(theJF) AS points FROM UOrder "
        " WHERE theDel = '否' AND DDType = ? AND CID > 0 GROUP BY CID) o ON o.CID = c.CID "
        "LEFT JOIN (SELECT CID, SUM(theJF) AS points FROM BC_JF GROUP BY CID) j ON j.CID = c.CID "
        "WHERE c.theType = '会员' AND (COALESCE(c.theCount, 0) <> COALESCE(o.n, 0) "
        " OR COALESCE(c.theMoney, 0) <> COALESCE(o.total, 0) "
        " OR ABS(COALESCE(c.theJF, 0) - COALESCE(o.points, 0) - COALESCE(j.points, 0)) > 0.00004) "
        "ORDER BY c.CID",
        {orders::MemberOrder});
    // The SQL returns a member when any one of the three figures differs, so each figure is tested
    // again here, and a row adds zero, one or two findings.
    int findings = 0;
    while (q.next()) {
        const QString who = QString("会员 %1（%2，CID %3）").arg(q.value(1).toString(), q.value(2).toString()).arg(q.value(0).toLongLong());
        const qlonglong count = q.value(3).toLongLong(), orders = q.value(6).toLongLong();
        const Money total = Money::fromVariant(q.value(4));
        const MoneySum ordered = MoneySum::fromVariant(q.value(7));
        // The stored total is widened to MoneySum to compare with the summed order totals on one
        // type; a wrong count and a wrong total make a single finding together.
        if (count != orders || MoneySum(total) != ordered) {
            out << QString("会员消费不符：%1消费次数 %2、消费金额 %3，按有效订单应为 %4、%5\n")
                       .arg(who)
                       .arg(count)
                       .arg(total.toString2())
                       .arg(orders)
                       .arg(ordered.toString2());
            ++findings;
        }
        // Column 8 already adds the order points and the BC_JF points journal, so one comparison
        // covers both sources.
        const Points points = Points::fromVariant(q.value(5)), earned = Points::fromVariant(q.value(8));
        if (points != earned) {
            out << QString("会员积分不符：%1积分 %2，按有效订单与积分记录应为 %3\n")
                       .arg(who, points.toString(), earned.toString());
            ++findings;
        }
    }
    return findings;
}

int checkStoredValue(Db& db, QTextStream& out) {
    int findings = 0;
    // Each mismatch members::checkBalances returns becomes one line and one finding; the
    // recomputation itself happens there.
    for (const members::BalanceMismatch& m : members::checkBalances(db)) {
        out << QString("储值余额不符：会员 %1（%2，CID %3）账户余额 %4，按储值与消费记录应为 %5\n")
                   .arg(m.cardNumber, m.name)
                   .arg(m.cid)
                   .arg(m.stored.toString2(), m.recomputed.toString2());
        ++findings;
    }
    return findings;
}

// What moves a unit's balances: the amount left owed on each live stock document of a kind with
// a partner (theYE), less each live receipt or payment.
QString partnerMovements() {
    using documents::PartnerBalance;
    // Gives every UNION ALL branch the same CID, ys, yf shape: the amount goes into ys for a
    // receivable side and into yf otherwise, with 0 in the other column.
    const auto columns = [](PartnerBalance b, const QString& amount) {
        return b == PartnerBalance::Receivable ? amount + " AS ys, 0 AS yf" : "0 AS ys, " + amount + " AS yf";
    };
    QStringList parts;
    // Kinds with PartnerBalance::None leave unit balances alone and add no branch.
    for (const documents::DocumentKind* kind : stockDocumentKinds())
        if (kind->partner != PartnerBalance::None)
            parts << QString("SELECT CID, %1 FROM %2 WHERE theDel = '否'").arg(columns(kind->partner, "theYE"), kind->table);
    for (const funds::PartnerMoneyKind* kind : partnerMoneyKinds()) {
        // A receipt or payment lowers the side it belongs to, so its theMoney enters negated: a
        // receivable document leaving 100 owed and a live receipt of 30 give ys = 70.
        const PartnerBalance lowered =
            kind->side == funds::PartnerSide::Receivable ? PartnerBalance::Receivable : PartnerBalance::Payable;
        parts << QString("SELECT CID, %1 FROM %2 WHERE theDel = '否'").arg(columns(lowered, "-theMoney"), kind->table);
    }
    return parts.join(" UNION ALL ");
}

int checkPartnerBalances(Db& db, QTextStream& out) {
    // A unit without any movement joins to nothing and is compared against 0; only units whose
    // stored theYS or theYF differs come back.
    QSqlQuery q = db.exec(QString("SELECT u.ID, u.UName, u.theYS, u.theYF, COALESCE(m.ys, 0), COALESCE(m.yf, 0) "
                                  "FROM Units u LEFT JOIN (SELECT CID, SUM(ys) AS ys, SUM(yf) AS yf FROM (%1) moves "
                                  "GROUP BY CID) m ON m.CID = u.ID "
                                  "WHERE COALESCE(u.theYS, 0) <> COALESCE(m.ys, 0) OR COALESCE(u.theYF, 0) <> COALESCE(m.yf, 0) "
                                  "ORDER BY u.ID")
                              .arg(partnerMovements()));
    int findings = 0;
    while (q.next()) {
        const QString unit = QString("往来单位 %1（ID %2）").arg(q.value(1).toString()).arg(q.value(0).toLongLong());
        // stored and expected are column indexes, 2 against 4 for 应收 and 3 against 5 for 应付. The
        // stored balance is read as Money and converted to MoneySum to compare with the summed
        // movements, and each side that differs is its own finding.
        const auto compare = [&](const QString& caption, int stored, int expected) {
            const MoneySum s = Money::fromVariant(q.value(stored)), e = MoneySum::fromVariant(q.value(expected));
            if (s == e) return;
            out << QString("往来单位余额不符：%1%2 %3 元，按单据应为 %4 元\n").arg(unit, caption, s.toString2(), e.toString2());
            ++findings;
        };
        compare("应收", 2, 4);
        compare("应付", 3, 5);
    }
    return findings;
}

}  // namespace

// Consumption and points findings come first, then stored-value findings, all written to out in
// that order.
int checkMembers(Db& db, QTextStream& out) { return checkConsumption(db, out) + checkStoredValue(db, out); }

// Partner findings come only from the balance comparison above.
int checkPartners(Db& db, QTextStream& out) { return checkPartnerBalances(db, out); }

}  // namespace fv::checks

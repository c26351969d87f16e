#include "orders/order_report.h"

#include <QMap>
#include <QSqlQuery>
#include <algorithm>

#include "data/sql_fragment.h"
#include "funds/expenses.h"
#include "orders/order.h"

namespace fv::orders {

namespace {

// Live orders dated in the range, of the store and order taker when given.
SqlFragment orderConditions(const OrderReportConditions& c, const QString& dateColumn) {
    SqlFragment f{" AND UOrder.theDel = ? AND " + dateColumn + " >= ? AND " + dateColumn + " <= ?",
                  {QStringLiteral("否"), c.from, c.to}};
    if (!c.store.isEmpty()) f += {" AND UOrder.MDName = ?", {c.store}};
    if (!c.orderTaker.isEmpty()) f += {" AND UOrder.UName = ?", {c.orderTaker}};
    return f;
}

SqlFragment orderKind(const QString& kind) { return {" AND UOrder.DDType = ?", {kind}}; }

// Rows of (name, amount) from a statement selecting exactly those two.
QList<AmountSummary> amounts(Db& db, const SqlFragment& statement) {
    QList<AmountSummary> rows;
    QSqlQuery q = db.exec(statement.sql, statement.values);
    while (q.next()) rows.append({q.value(0).toString(), Money::fromVariant(q.value(1))});
    return rows;
}

// Per person: the orders' total, received and owed, largest total first.
QList<PersonSummary> persons(Db& db, const QString& name, const QString& from, const SqlFragment& where) {
    const QString sql = "SELECT " + name + ", SUM(UOrder.MHJ), SUM(UOrder.MSJ), SUM(UOrder.MYE) FROM " + from +
                        " WHERE 1 = 1" + where.sql + " GROUP BY " + name + " ORDER BY SUM(UOrder.MHJ) DESC, " + name;
    QList<PersonSummary> rows;
    QSqlQuery q = db.exec(sql, where.values);
    while (q.next())
        rows.append({q.value(0).toString(), Money::fromVariant(q.value(1)), Money::fromVariant(q.value(2)),
                     Money::fromVariant(q.value(3))});
    return rows;
}

// Largest amount first, equal amounts by name.
void largestFirst(QList<AmountSummary>& rows) {
    std::sort(rows.begin(), rows.end(), [](const AmountSummary& x, const AmountSummary& y) {
        return x.amount != y.amount ? x.amount > y.amount : x.name < y.name;
    });
}

struct Patterns {
    QList<AmountSummary> members, walkIns, all;
};

// Per line pattern: the line amounts of member, walk-in and all orders, from one pass over the
// orders' lines.
Patterns patterns(Db& db, const SqlFragment& where) {
    QSqlQuery q = db.exec("SELECT UOrder.DDType, UO_Bill.theHX, SUM(UO_Bill.theMoney) FROM UOrder INNER JOIN UO_Bill "
                          "ON UO_Bill.theNum = UOrder.theNum WHERE 1 = 1" +
                              where.sql + " GROUP BY UOrder.DDType, UO_Bill.theHX",
                          where.values);
    Patterns p;
    QMap<QString, Money> all;
    while (q.next()) {
        const QString kind = q.value(0).toString(), pattern = q.value(1).toString();
        const Money amount = Money::fromVariant(q.value(2));
        if (kind == MemberOrder) p.members.append({pattern, amount});
        if (kind == WalkInOrder) p.walkIns.append({pattern, amount});
        all[pattern] += amount;
    }
    for (auto i = all.cbegin(); i != all.cend(); ++i) p.all.append({i.key(), i.value()});
    for (auto* rows : {&p.members, &p.walkIns, &p.all}) largestFirst(*rows);
    return p;
}

}  // namespace

PersonSummary OrderReport::totalOf(const QList<PersonSummary>& rows) {
    PersonSummary total;
    for (const PersonSummary& r : rows) {
        total.total += r.total;
        total.received += r.received;
        total.owed += r.owed;
    }
    return total;
}

Money OrderReport::totalOf(const QList<AmountSummary>& rows) {
    Money total;
    for (const AmountSummary& r : rows) total += r.amount;
    return total;
}

Money OrderReport::turnover() const { return totalOf(members).total + totalOf(walkIns).total; }
Money OrderReport::received() const { return totalOf(members).received + totalOf(walkIns).received; }
Money OrderReport::owed() const { return totalOf(members).owed + totalOf(walkIns).owed; }
Money OrderReport::spent() const { return totalOf(badDebts) + totalOf(expenses); }

OrderReport orderReport(Db& db, const OrderReportConditions& c) {
    const SqlFragment byOrderDate = orderConditions(c, "UOrder.myDate");
    SqlFragment members = byOrderDate, walkIns = byOrderDate;
    members += orderKind(MemberOrder);
    walkIns += orderKind(WalkInOrder);

    OrderReport r;
    r.members = persons(db, "BCustom.CName", "UOrder INNER JOIN BCustom ON BCustom.CID = UOrder.CID", members);
    Patterns p = patterns(db, byOrderDate);
    r.memberPatterns = std::move(p.members);
    r.walkInPatterns = std::move(p.walkIns);
    r.allPatterns = std::move(p.all);

    const SqlFragment receipts = orderConditions(c, "UO_SK.theDate");
    r.receiptMethods = amounts(db, {"SELECT UO_SK.theType, SUM(UO_SK.theMoney) FROM UO_SK INNER JOIN UOrder ON "
                                    "UOrder.theNum = UO_SK.theNum WHERE 1 = 1" +
                                        receipts.sql +
                                        " GROUP BY UO_SK.theType ORDER BY SUM(UO_SK.theMoney) DESC, UO_SK.theType",
                                    receipts.values});

    r.walkIns = persons(db, "UOrder.DName", "UOrder", walkIns);

    const SqlFragment badDebts = orderConditions(c, "UOrder_Bad.theDate");
    r.badDebts = amounts(db, {"SELECT UOrder_Bad.theNum, SUM(UOrder_Bad.theMoney) FROM UOrder_Bad INNER JOIN UOrder "
                              "ON UOrder.theNum = UOrder_Bad.theNum WHERE 1 = 1" +
                                  badDebts.sql + " GROUP BY UOrder_Bad.theNum ORDER BY UOrder_Bad.theNum",
                              badDebts.values});

    SqlFragment expenses{" AND ", {}};
    expenses += funds::liveExpenses();
    expenses += {" AND UOut.myDate >= ? AND UOut.myDate <= ?", {c.from, c.to}};
    if (!c.store.isEmpty()) expenses += {" AND UOut.MDName = ?", {c.store}};
    if (!c.orderTaker.isEmpty()) expenses += {" AND UOut.UName = ?", {c.orderTaker}};
    r.expenses = amounts(db, {"SELECT UOut.OutType, SUM(UOut.theSum) FROM UOut WHERE 1 = 1" + expenses.sql +
                                  " GROUP BY UOut.OutType ORDER BY SUM(UOut.theSum) DESC, UOut.OutType",
                              expenses.values});
    return r;
}

}  // namespace fv::orders

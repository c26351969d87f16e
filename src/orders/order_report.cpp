/*
 * Builds the order report's four statements and fills an OrderReport from their rows.
 * orderReportSteps pairs each statement with a fill function, and orderReport runs them in order,
 * each step writing only its own summaries. Because of this, a caller can run the steps one at a
 * time and show progress between them. Three statements share orderConditions and differ only in
 * the date column that bounds the range. The expenses statement builds its own conditions on UOut.
 * The totals are summed from the filled lists on each call, so they count only the steps that have
 * run.
 */
#include "orders/order_report.h"

#include <QMap>
#include <algorithm>

#include "funds/expenses.h"
#include "orders/order.h"

namespace fv::orders {

namespace {

// Live orders dated in the range, of the store and order taker when given.
SqlFragment orderConditions(const OrderReportConditions& c, const QString& dateColumn) {
    // Only orders marked theDel '否' count, and both ends of the range are included. The store and
    // order taker always restrict UOrder, even when the range is bounded by a receipt or bad-debt
    // date.
    SqlFragment f{" AND UOrder.theDel = ? AND " + dateColumn + " >= ? AND " + dateColumn + " <= ?",
                  {QStringLiteral("否"), c.from, c.to}};
    // An empty store or order taker adds no condition, so every one is counted.
    if (!c.store.isEmpty()) f += {" AND UOrder.MDName = ?", {c.store}};
    if (!c.orderTaker.isEmpty()) f += {" AND UOrder.UName = ?", {c.orderTaker}};
    return f;
}

// Rows of (name, amount).
QList<AmountSummary> amounts(const QList<QVariantList>& rows) {
    QList<AmountSummary> out;
    for (const QVariantList& r : rows) out.append({r.value(0).toString(), Money::fromVariant(r.value(1))});
    return out;
}

// Largest amount first, equal amounts by name.
void largestFirst(QList<AmountSummary>& rows) {
    std::sort(rows.begin(), rows.end(), [](const AmountSummary& x, const AmountSummary& y) {
        // Equal amounts fall back to the name, ascending: two patterns of 50 named "A" and "B"
        // come as A, then B.
        return x.amount != y.amount ? x.amount > y.amount : x.name < y.name;
    });
}

// The parts of the orders' statement, told apart by its first column.
enum OrdersPart { MemberNames = 1, WalkInNames = 2, LinePatterns = 3 };

// One pass over the orders of the range (kept aside by the WITH clause, which each part then reads):
// per member name and per walk-in orderer the orders' total, received and owed, largest total
// first; per order kind and line pattern the line amounts.
SqlFragment ordersStatement(const SqlFragment& where) {
    // The WITH clause selects the orders of the range once, and all three unioned parts read that
    // result. The conditions begin with " AND", so "WHERE 1 = 1" is put in front of them.
    SqlFragment f{"WITH o AS MATERIALIZED (SELECT UOrder.theNum, UOrder.DDType, UOrder.CID, UOrder.DName, UOrder.MHJ, "
                  "UOrder.MSJ, UOrder.MYE FROM UOrder WHERE 1 = 1" +
                      where.sql + ") ",
                  where.values};
    // Part 1 groups member orders by the BCustom name; the inner join drops an order whose CID has
    // no customer. Part 2 groups walk-in orders by DName. Part 3 sums line amounts per kind and
    // pattern and carries the kind in the sixth column. The two bound values follow the
    // conditions' values, in the same order as their placeholders. The final ORDER BY puts each
    // part's rows largest first, then by name.
    f += {"SELECT 1, BCustom.CName, SUM(o.MHJ), SUM(o.MSJ), SUM(o.MYE), NULL FROM o INNER JOIN BCustom ON BCustom.CID "
          "= o.CID WHERE o.DDType = ? GROUP BY BCustom.CName "
          "UNION ALL SELECT 2, o.DName, SUM(o.MHJ), SUM(o.MSJ), SUM(o.MYE), NULL FROM o WHERE o.DDType = ? "
          "GROUP BY o.DName "
          "UNION ALL SELECT 3, UO_Bill.theHX, SUM(UO_Bill.theMoney), NULL, NULL, o.DDType FROM o INNER JOIN UO_Bill "
          "ON UO_Bill.theNum = o.theNum GROUP BY o.DDType, UO_Bill.theHX "
          "ORDER BY 1, 3 DESC, 2",
          {MemberOrder, WalkInOrder}};
    return f;
}

// Fills the persons and the patterns (member, walk-in and all orders) from the orders' statement.
void fillOrders(OrderReport& r, const QList<QVariantList>& rows) {
    // Sums each pattern over every order kind. A line of a kind that is neither member nor walk-in
    // still counts here, but not in the per-kind lists.
    QMap<QString, Money> all;
    for (const QVariantList& row : rows) {
        const QString name = row.value(1).toString();
        const Money amount = Money::fromVariant(row.value(2));
        const int part = row.value(0).toInt();
        // Parts 1 and 2 carry received and owed in columns 3 and 4; part 3 leaves them NULL and
        // has no use for them.
        if (part != LinePatterns) {
            (part == MemberNames ? r.members : r.walkIns)
                .append({name, amount, Money::fromVariant(row.value(3)), Money::fromVariant(row.value(4))});
            continue;
        }
        const QString kind = row.value(5).toString();
        if (kind == MemberOrder) r.memberPatterns.append({name, amount});
        if (kind == WalkInOrder) r.walkInPatterns.append({name, amount});
        all[name] += amount;
    }
    // A QMap iterates in key order, so allPatterns is sorted again below by amount. The per-kind
    // lists are sorted as well, which also settles ties by name.
    for (auto i = all.cbegin(); i != all.cend(); ++i) r.allPatterns.append({i.key(), i.value()});
    for (auto* patterns : {&r.memberPatterns, &r.walkInPatterns, &r.allPatterns}) largestFirst(*patterns);
}

}  // namespace

// Sums the three amounts. The name stays empty, and an empty list gives zero.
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

// Each call sums the lists again: member totals of 300 and walk-in totals of 200 give 500.
Money OrderReport::turnover() const { return totalOf(members).total + totalOf(walkIns).total; }
Money OrderReport::received() const { return totalOf(members).received + totalOf(walkIns).received; }
Money OrderReport::owed() const { return totalOf(members).owed + totalOf(walkIns).owed; }
Money OrderReport::spent() const { return totalOf(badDebts) + totalOf(expenses); }

QList<OrderReportStep> orderReportSteps(const OrderReportConditions& c) {
    QList<OrderReportStep> steps;
    steps.append({ordersStatement(orderConditions(c, "UOrder.myDate")), fillOrders});

    // Receipts are dated by their own date. A receipt taken in the range counts even when its
    // order is dated outside the range, as long as the order is live and matches the store and
    // order taker.
    const SqlFragment receipts = orderConditions(c, "UO_SK.theDate");
    steps.append({{"SELECT UO_SK.theType, SUM(UO_SK.theMoney) FROM UO_SK INNER JOIN UOrder ON UOrder.theNum = "
                   "UO_SK.theNum WHERE 1 = 1" +
                       receipts.sql + " GROUP BY UO_SK.theType ORDER BY SUM(UO_SK.theMoney) DESC, UO_SK.theType",
                   receipts.values},
                  [](OrderReport& r, const QList<QVariantList>& rows) { r.receiptMethods = amounts(rows); }});

    const SqlFragment badDebts = orderConditions(c, "UOrder_Bad.theDate");
    steps.append({{"SELECT UOrder_Bad.theNum, SUM(UOrder_Bad.theMoney) FROM UOrder_Bad INNER JOIN UOrder ON "
                   "UOrder.theNum = UOrder_Bad.theNum WHERE 1 = 1" +
                       badDebts.sql + " GROUP BY UOrder_Bad.theNum ORDER BY UOrder_Bad.theNum",
                   badDebts.values},
                  [](OrderReport& r, const QList<QVariantList>& rows) { r.badDebts = amounts(rows); }});

    // liveExpenses is joined after " AND " so that it follows "WHERE 1 = 1". Store and order taker
    // restrict UOut's own MDName and UName, not the orders'.
    SqlFragment expenses{" AND ", {}};
    expenses += funds::liveExpenses();
    expenses += {" AND UOut.myDate >= ? AND UOut.myDate <= ?", {c.from, c.to}};
    if (!c.store.isEmpty()) expenses += {" AND UOut.MDName = ?", {c.store}};
    if (!c.orderTaker.isEmpty()) expenses += {" AND UOut.UName = ?", {c.orderTaker}};
    steps.append({{"SELECT UOut.OutType, SUM(UOut.theSum) FROM UOut WHERE 1 = 1" + expenses.sql +
                       " GROUP BY UOut.OutType ORDER BY SUM(UOut.theSum) DESC, UOut.OutType",
                   expenses.values},
                  [](OrderReport& r, const QList<QVariantList>& rows) { r.expenses = amounts(rows); }});
    return steps;
}

OrderReport orderReport(Db& db, const OrderReportConditions& c) {
    OrderReport r;
    // Steps run in the order they were built. If a statement throws, the function returns no
    // report.
    for (const OrderReportStep& step : orderReportSteps(c)) step.fill(r, db.allRows(step.statement.sql, step.statement.values));
    return r;
}

}  // namespace fv::orders

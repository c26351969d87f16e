// The order report (订单报表): eight summaries of one date range, optionally of one store and of
// one order taker, and the totals under them. Every summary reads live orders only; its 支出
// counts live expenses only (a voided expense keeps its row, marked theDel = '是').
//
// | summary                 | rows                                            | dated by          |
// |-------------------------|-------------------------------------------------|-------------------|
// | members                 | per member name: total, received, owed           | UOrder.myDate     |
// | memberPatterns          | per line pattern (theHX): line amounts           | UOrder.myDate     |
// | walkInPatterns          | the same for walk-in orders                      | UOrder.myDate     |
// | allPatterns             | the same for all orders                          | UOrder.myDate     |
// | receiptMethods          | per receipt method: received                     | UO_SK.theDate     |
// | walkIns                 | per orderer name: total, received, owed          | UOrder.myDate     |
// | badDebts                | per written-off order: the amount written off    | UOrder_Bad.theDate|
// | expenses                | per expense type (OutType): theSum               | UOut.myDate       |
//
// The store and the order taker restrict the orders (UOrder.MDName, UOrder.UName), and the
// expenses by their store and handler (UOut.MDName, UOut.UName). Rows come largest amount first.
//
// The report is read by four statements, each filling its own summaries: the orders' persons and
// patterns (one pass over the orders of the range), the receipts, the bad debts and the expenses.
// A window runs them one at a time off its thread and shows how far it has come.
#pragma once

#include <QList>
#include <QString>
#include <QVariantList>
#include <functional>

#include "data/db.h"
#include "data/money.h"
#include "data/sql_fragment.h"

namespace fv::orders {

struct OrderReportConditions {
    QString from, to;   // "yyyy-MM-dd", inclusive; always applied
    QString store;      // empty: every store
    QString orderTaker; // empty: every order taker
};

// A person's orders: 合计金额 (MHJ), 实收金额 (MSJ), 应收金额 (MYE).
struct PersonSummary {
    QString name;
    Money total, received, owed;
};

// One named amount: a pattern's line amounts, a method's receipts, an order's bad debt, an
// expense type's spending.
struct AmountSummary {
    QString name;
    Money amount;
};

struct OrderReport {
    QList<PersonSummary> members;
    QList<AmountSummary> memberPatterns, walkInPatterns, allPatterns, receiptMethods;
    QList<PersonSummary> walkIns;
    QList<AmountSummary> badDebts, expenses;

    // A summary's 金额合计 (the sum of its rows; zero without rows).
    static PersonSummary totalOf(const QList<PersonSummary>& rows);
    static Money totalOf(const QList<AmountSummary>& rows);

    // The labels under the summaries: 营业总计, 实收总计, 应收总计 (members and walk-ins),
    // 支出总计 (bad debts and expenses) and 结余总计 (received less spent).
    Money turnover() const;
    Money received() const;
    Money owed() const;
    Money spent() const;
    Money balance() const { return received() - spent(); }
};

// One statement of the report and how its rows fill the report.
struct OrderReportStep {
    SqlFragment statement;
    std::function<void(OrderReport& report, const QList<QVariantList>& rows)> fill;
};
QList<OrderReportStep> orderReportSteps(const OrderReportConditions& conditions);

// Reads the eight summaries, running the steps on `db` (throws DbError).
OrderReport orderReport(Db& db, const OrderReportConditions& conditions);

}  // namespace fv::orders

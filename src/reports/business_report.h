// The business report (营业报表): for a range of business days, optionally one store and one
// handler, the grouped sums of everything that brought money in or took it out, and the totals
// of the two sides. One statement reads all sections; the report only reads.
#pragma once

#include "data/db.h"
#include "reports/report_grid.h"

namespace fv::reports {

struct BusinessCriteria {
    DateRange dates;
    QString store;    // empty: every store
    QString handler;  // empty: every handler
};

// The sections in the order the window shows them.
enum class BusinessSection {
    Orders,             // 订单
    MaterialSales,      // 花材销售
    MaterialPurchases,  // 花材进货
    Loss,               // 花材报损
    Expenses,           // 支出
    TopUps,             // 会员储值
    Receipts,           // 收款
    Payments,           // 付款
    Overflow,           // 花材报溢
    Returns,            // 订单退货
    Collections,        // 订单应收转已收
};
inline constexpr int BusinessSectionCount = 11;

struct BusinessTotals {
    Money in, receivedIn, receivable;  // 收款合计, 实收合计, 应收合计
    Money out, paidOut, payable;       // 付款合计, 实付合计, 应付合计
    Money balance() const { return in - out; }               // 合计结余
    Money realBalance() const { return receivedIn - paidOut; }  // 实际结余
};

struct BusinessReport {
    QList<ReportGrid> grids;  // BusinessSectionCount grids, in BusinessSection order
    BusinessTotals totals;
    Money fromCard;  // the part of 实收合计 paid from members' stored value (counted at its top-up)
    // Money that moved in the range through kinds the report's sections do not read, so that the
    // report can be reconciled with the money ledger.
    Money arrangementSales, arrangementPurchases, rentalDeposits;

    const ReportGrid& grid(BusinessSection s) const { return grids[int(s)]; }
};

// The totals of the sections' grids: overflow counts as money in, returns as money out, a
// top-up's bonus nowhere, and collections of receivables in no total.
BusinessTotals businessTotals(const QList<ReportGrid>& grids);

BusinessReport businessReport(Db& db, const BusinessCriteria& c);

// "营业日期：d1 至 d2", with ",门店名称：s" and ",接单经办人：u" for the criteria given.
QString businessConditionText(const BusinessCriteria& c);

// The lines below the totals: "其中会员卡：…" and the kinds the report does not read.
QString cardShareText(const BusinessReport& r);
QString unreadKindsText(const BusinessReport& r);

}  // namespace fv::reports

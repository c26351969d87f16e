/*
 * Builds the business report from one UNION ALL statement: a branch per section summing up to
 * three amounts per group, plus branches for the member-card share and three further kinds, every
 * row tagged with a part number. businessReport routes each row by that number into a section's
 * grid or into a single amount, sorts every grid into a fixed order and computes the totals from
 * the grids' column sums. The criteria filter every branch alike; only their values are bound,
 * while table and field names come from the fixed tables here. The remaining functions format the
 * criteria and the extra amounts as text.
 */
#include "reports/business_report.h"

#include <algorithm>
#include <array>

#include "data/sql_fragment.h"
#include "funds/expenses.h"

namespace fv::reports {

namespace {

// The theDel value of a row that has not been voided.
const QString Live = QStringLiteral("否");
// The UO_SK.theType of a payment made with a member card.
const QString CardMethod = QStringLiteral("会员卡");

// One section: where its rows come from, the fields the criteria filter, what it groups by and
// what it sums. Every name is fixed here; the criteria's values are bound.
struct SectionSpec {
    const char* caption;
    // The FROM clause, possibly with joins; the label is the expression each branch groups by.
    const char* source;
    const char* liveTable;  // the table whose theDel marks a voided row; none: every row counts
    const char* date;
    const char* store;
    const char* handler;  // none: the handler criterion does not apply
    const char* label;
    // The first column heads the labels; the rest head the sums, in order.
    QStringList columns;
    // A null sum is selected as 0, so every branch has the same five columns, as UNION ALL
    // requires.
    std::array<const char*, 3> sums;  // null where the section has fewer columns
    bool bySumDescending = false;
};

// A section's place here is its part number and its grid's index, and businessTotals indexes those
// grids by BusinessSection values.
const std::array<SectionSpec, BusinessSectionCount>& sections() {
    static const std::array<SectionSpec, BusinessSectionCount> s = {{
        {"订单", "UOrder", "UOrder", "UOrder.myDate", "UOrder.MDName", "UOrder.UName", "UOrder.DDType",
         {"客户类型", "合计金额", "实收金额", "应收金额"}, {"UOrder.MHJ", "UOrder.MSJ", "UOrder.MYE"}},
        {"花材销售", "HC_XS LEFT JOIN Units ON HC_XS.CID = Units.ID", "HC_XS", "HC_XS.myDate", "HC_XS.MDName",
         "HC_XS.theJSR", "Units.UName", {"经销商", "合计金额", "实收金额", "应收金额"},
         {"HC_XS.theHJ", "HC_XS.theMoney", "HC_XS.theYE"}},
        {"花材进货", "HC_In LEFT JOIN Units ON HC_In.CID = Units.ID", "HC_In", "HC_In.myDate", "HC_In.MDName",
         "HC_In.theJSR", "Units.UName", {"供货商", "合计金额", "实付金额", "应付金额"},
         {"HC_In.theHJ", "HC_In.theMoney", "HC_In.theYE"}},
        {"花材报损",
         "HC_BS JOIN HC_BS_List ON HC_BS_List.theNum = HC_BS.theNum JOIN BHC ON BHC.ID = HC_BS_List.HCID", "HC_BS",
         "HC_BS.myDate", "HC_BS.MDName", "HC_BS.theJSR", "BHC.theType", {"花材分类", "报损金额"},
         {"HC_BS_List.HCCount * HC_BS_List.HCPrice", nullptr, nullptr}},
        {"支出", "UOut", "UOut", "UOut.myDate", "UOut.MDName", "UOut.UName", "UOut.OutType",
         {"支出类型", "合计", "金额", "手续费"}, {"UOut.theSum", "UOut.theMoney", "UOut.theSXF"}},
        {"会员储值", "UAddMeony LEFT JOIN BCustom ON BCustom.CID = UAddMeony.CID", "UAddMeony", "UAddMeony.myDate",
         "UAddMeony.MDName", "UAddMeony.UName", "BCustom.CNum", {"卡号", "储值金额", "赠送金额"},
         {"UAddMeony.AMoney", "UAddMeony.ZMoney", nullptr}},
        {"收款", "UA_In LEFT JOIN Units ON UA_In.CID = Units.ID", "UA_In", "UA_In.myDate", "UA_In.MDName",
         "UA_In.theJSR", "Units.UName", {"经销商", "金额"}, {"UA_In.theMoney", nullptr, nullptr}},
        {"付款", "UA_Out LEFT JOIN Units ON UA_Out.CID = Units.ID", "UA_Out", "UA_Out.myDate", "UA_Out.MDName",
         "UA_Out.theJSR", "Units.UName", {"供货商", "金额"}, {"UA_Out.theMoney", nullptr, nullptr}},
        {"花材报溢",
         "HC_BY JOIN HC_BY_List ON HC_BY_List.theNum = HC_BY.theNum JOIN BHC ON BHC.ID = HC_BY_List.HCID", "HC_BY",
         "HC_BY.myDate", "HC_BY.MDName", "HC_BY.theJSR", "BHC.theType", {"花材分类", "报溢金额"},
         {"HC_BY_List.HCCount * HC_BY_List.HCPrice", nullptr, nullptr}},
        {"订单退货", "UO_TH", nullptr, "UO_TH.theDate", "UO_TH.MDName", "UO_TH.UName", "UO_TH.theDate",
         {"退货日期", "金额"}, {"UO_TH.theMoney", nullptr, nullptr}, true},
        {"订单应收转已收", "UO_YS", nullptr, "UO_YS.theDate", "UO_YS.MDName", nullptr, "UO_YS.theDate",
         {"收款日期", "金额"}, {"UO_YS.theMoney", nullptr, nullptr}, true},
    }};
    return s;
}

// The kinds that move money outside the sections, read with the same criteria: the amount each
// document paid or took.
struct UnreadSpec {
    const char* table;
    const char* date;
    const char* amount;
};
// The kind at index k is tagged BusinessSectionCount + 1 + k; businessReport stores the three, in
// this order, as arrangement sales, arrangement purchases and rental deposits.
const std::array<UnreadSpec, 3> Unread = {{{"SP_XS", "myDate", "theMoney"},
                                           {"SP_JH", "myDate", "theMoney"},
                                           {"HC_BZ", "BZDate", "theYJ"}}};

// The criteria's conditions on a source; an empty live table or handler field leaves that
// condition out.
SqlFragment conditions(const QString& liveTable, const QString& date, const QString& store, const QString& handler,
                       const BusinessCriteria& c) {
    // BETWEEN includes both ends of the date range. E.g. a store given, no handler, on UO_YS:
    // "UO_YS.theDate BETWEEN ? AND ? AND UO_YS.MDName = ?" with values from, to and the store.
    SqlFragment where{QString("%1 BETWEEN ? AND ?").arg(date), {c.dates.from, c.dates.to}};
    if (!liveTable.isEmpty()) {
        // Expenses name their live rows in one place; the other tables mark them alike.
        const SqlFragment live =
            liveTable == "UOut" ? funds::liveExpenses("UOut") : SqlFragment{liveTable + ".theDel = ?", {Live}};
        where += SqlFragment{" AND " + live.sql, live.values};
    }
    // Store and handler conditions apply only when the criteria name one; the handler also needs
    // the section to have a handler field.
    if (!c.store.isEmpty()) where += {QString(" AND %1 = ?").arg(store), {c.store}};
    if (!c.handler.isEmpty() && !handler.isEmpty()) where += {QString(" AND %1 = ?").arg(handler), {c.handler}};
    return where;
}

// The whole report as one statement: a branch per section, grouped by its label, and one per
// further amount (the card share and the unread kinds), each tagged with its number.
SqlFragment reportStatement(const BusinessCriteria& c) {
    SqlFragment all;
    const auto add = [&all](const QString& select, const SqlFragment& where, const QString& tail) {
        // Branches are joined by UNION ALL, so identical rows from different parts are all kept.
        if (!all.isEmpty()) all.sql += " UNION ALL ";
        all += SqlFragment{select + " WHERE " + where.sql + tail, where.values};
    };
    for (int i = 0; i < BusinessSectionCount; ++i) {
        const SectionSpec& s = sections()[size_t(i)];
        QStringList sums;
        // E.g. the loss section selects "SUM(HC_BS_List.HCCount * HC_BS_List.HCPrice), 0, 0".
        for (const char* m : s.sums) sums << (m ? QString("SUM(%1)").arg(m) : QString("0"));
        // .arg(i) fills %1 first; the three-string arg then fills %2, %3 and %4.
        add(QString("SELECT %1 AS part, %2 AS label, %3 FROM %4").arg(i).arg(s.label, sums.join(", "), s.source),
            conditions(s.liveTable, s.date, s.store, s.handler, c), QString(" GROUP BY %1").arg(s.label));
    }
    // The card share is filtered like orders, adds the card payment method and has no GROUP BY, so
    // it gives one row; with no match its SUM is NULL.
    SqlFragment card = conditions("UOrder", "UOrder.myDate", "UOrder.MDName", "UOrder.UName", c);
    card += {" AND UO_SK.theType = ?", {CardMethod}};
    add(QString("SELECT %1 AS part, '' AS label, SUM(UO_SK.theMoney), 0, 0 FROM UO_SK JOIN UOrder ON "
                "UOrder.theNum = UO_SK.theNum")
            .arg(BusinessSectionCount),
        card, {});
    for (size_t k = 0; k < Unread.size(); ++k) {
        const UnreadSpec& u = Unread[k];
        const QString t = u.table;
        // Each kind reads its own date field and the table's MDName and theJSR, and treats the
        // table itself as the live table.
        add(QString("SELECT %1 AS part, '' AS label, SUM(%2.%3), 0, 0 FROM %2")
                .arg(BusinessSectionCount + 1 + int(k))
                .arg(t, u.amount),
            conditions(t, t + "." + u.date, t + ".MDName", t + ".theJSR", c),
            {});
    }
    return all;
}

// A NULL sum (a branch with no rows) reads as zero.
Money amount(const QVariant& v) { return v.isNull() ? Money() : Money::fromVariant(v); }

}  // namespace

// Column numbers count the sums after the label; a column the grid lacks gives zero. The side
// amounts count both as in and as received in: orders totalling 1,000 with 800 received and 200
// topped up give in 1,200 and received in 1,000.
BusinessTotals businessTotals(const QList<ReportGrid>& grids) {
    const auto sum = [&](BusinessSection s, int column) {
        const QList<Money> sums = grids[int(s)].sums();
        return column < sums.size() ? sums[column] : Money();
    };
    using S = BusinessSection;
    BusinessTotals t;
    const Money sideIn = sum(S::TopUps, 0) + sum(S::Receipts, 0) + sum(S::Overflow, 0);
    t.in = sum(S::Orders, 0) + sum(S::MaterialSales, 0) + sideIn;
    t.receivedIn = sum(S::Orders, 1) + sum(S::MaterialSales, 1) + sideIn;
    t.receivable = sum(S::Orders, 2) + sum(S::MaterialSales, 2);
    const Money sideOut = sum(S::Loss, 0) + sum(S::Expenses, 0) + sum(S::Payments, 0) + sum(S::Returns, 0);
    t.out = sum(S::MaterialPurchases, 0) + sideOut;
    t.paidOut = sum(S::MaterialPurchases, 1) + sideOut;
    t.payable = sum(S::MaterialPurchases, 2);
    return t;
}

BusinessReport businessReport(Db& db, const BusinessCriteria& c) {
    BusinessReport r;
    // Grids are made first, empty, in section order, so the part number of a row indexes its grid.
    for (const SectionSpec& s : sections()) r.grids.append({s.caption, s.columns, {}, {}});
    const SqlFragment statement = reportStatement(c);
    for (const QVariantList& row : db.allRows(statement.sql, statement.values)) {
        const int part = row[0].toInt();
        // Parts past the sections carry one amount, in the first sum column.
        if (part >= BusinessSectionCount) {
            const Money m = amount(row[2]);
            if (part == BusinessSectionCount) r.fromCard = m;
            else if (part == BusinessSectionCount + 1) r.arrangementSales = m;
            else if (part == BusinessSectionCount + 2) r.arrangementPurchases = m;
            else r.rentalDeposits = m;
            continue;
        }
        ReportGrid& g = r.grids[part];
        g.labels << row[1].toString();
        QList<Money> values;
        // Only as many sums as the section has columns after the label are read; the placeholder
        // zeros of shorter sections are ignored.
        for (int i = 1; i < g.columns.size(); ++i) values << amount(row[1 + i]);
        g.values << values;
    }
    // Rows in a fixed order on every engine: by label, or by the sum, largest first.
    for (int i = 0; i < BusinessSectionCount; ++i) {
        ReportGrid& g = r.grids[i];
        QList<int> order(g.rowCount());
        for (int k = 0; k < order.size(); ++k) order[k] = k;
        const bool bySum = sections()[size_t(i)].bySumDescending;
        // A stable sort of indexes: sections marked by sum put the largest first sum first, with
        // ties by label; the others sort by label ascending.
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            if (bySum && g.values[a][0] != g.values[b][0]) return g.values[a][0] > g.values[b][0];
            return g.labels[a] < g.labels[b];
        });
        ReportGrid sorted{g.caption, g.columns, {}, {}};
        // The comma operator appends the label and its values for each index together.
        for (int k : order) sorted.labels << g.labels[k], sorted.values << g.values[k];
        g = sorted;
    }
    // Totals are taken after sorting; column sums do not depend on row order.
    r.totals = businessTotals(r.grids);
    return r;
}

QString businessConditionText(const BusinessCriteria& c) {
    // The store and handler parts appear only when the criteria set them.
    QString text = "营业日期：" + c.dates.from + " 至 " + c.dates.to;
    if (!c.store.isEmpty()) text += ",门店名称：" + c.store;
    if (!c.handler.isEmpty()) text += ",接单经办人：" + c.handler;
    return text;
}

QString cardShareText(const BusinessReport& r) { return "其中会员卡：" + r.fromCard.toStringGrouped(); }

// The three further amounts, in Unread's order.
QString unreadKindsText(const BusinessReport& r) {
    return QString("未计入本报表：花艺销售实收 %1，花艺进货实付 %2，摆租押金 %3")
        .arg(r.arrangementSales.toStringGrouped(), r.arrangementPurchases.toStringGrouped(),
             r.rentalDeposits.toStringGrouped());
}

}  // namespace fv::reports

/*
 * Builds the money-in and money-out summary grids, by day or by month, from fixed lists of
 * sources. For each source, sourceStatement makes one grouped statement over the whole range.
 * runSummary fills a grid whose rows are summaryPeriods and whose columns are the period caption
 * followed by each source's captions in list order; a column cursor moves on by each source's
 * caption count, and progress is reported after each source. periodFlow then finds columns by
 * caption, so its lists must match the captions here.
 */
#include "reports/money_summaries.h"

#include <QDate>
#include <QHash>

#include "data/sql_fragment.h"
#include "funds/expenses.h"

namespace fv::reports {

namespace {

// One source of a summary: its table and fields (fixed names), and its measures, the count first.
struct SourceSpec {
    const char* table;
    bool live;  // only rows with theDel = '否'
    const char* date;
    const char* handler;
    const char* warehouse;  // null: the warehouse criterion does not apply
    QList<const char*> sums;      // SUM(...) after the count
    // captions has exactly one more entry than sums: runSummary advances its column cursor by
    // captions.size() and places the count first, then each sum.
    QStringList captions;         // the count's column, then one per sum
};

const QList<SourceSpec>& moneyIn() {
    static const QList<SourceSpec> s = {
        {"UOrder", true, "myDate", "UName", "WName", {"MHJ", "MSJ", "MYE"}, {"订单数量", "订单合计", "订单实收", "订单应收"}},
        {"UO_YS", false, "myDate", "theJSR", nullptr, {"theMoney"}, {"应收已收数量", "应收已收金额"}},
        {"SP_XS", true, "myDate", "theJSR", "WName", {"theHJ", "theMoney", "theYE"},
         {"花艺销售数量", "花艺销售合计", "花艺销售实收", "花艺销售应收"}},
        {"HC_XS", true, "myDate", "theJSR", "HName", {"theHJ", "theMoney", "theYE"},
         {"花材销售数量", "花材销售合计", "花材销售实收", "花材销售应收"}},
        {"HC_BZ", true, "BZDate", "theJSR", "WName", {"theHJ", "theYJ", "theZJ"},
         {"花材摆租数量", "花材摆租合计", "花材摆租押金", "花材摆租租金"}},
        {"UAddMeony", true, "myDate", "UName", nullptr, {"AMoney", "ZMoney"}, {"会员储值数量", "会员储值金额", "会员赠送金额"}},
        {"UA_In", true, "myDate", "theJSR", nullptr, {"theMoney"}, {"往来单位收款数量", "往来单位收款金额"}},
    };
    return s;
}

const QList<SourceSpec>& moneyOut() {
    static const QList<SourceSpec> s = {
        {"HC_In", true, "myDate", "theJSR", "HName", {"theHJ", "theMoney", "theYE"},
         {"花材进货数量", "花材进货合计", "花材进货实付", "花材进货应付"}},
        {"SP_JH", true, "myDate", "theJSR", "WName", {"theHJ", "theMoney", "theYE"},
         {"花艺进货数量", "花艺进货合计", "花艺进货实付", "花艺进货应付"}},
        {"UA_Out", true, "myDate", "theJSR", nullptr, {"theMoney"}, {"往来单位付款数量", "往来单位付款金额"}},
        {"UOut", true, "myDate", "UName", nullptr, {"theMoney", "theSXF", "theSum"}, {"支出数量", "支出金额", "手续费", "支出合计"}},
        {"UO_TH", false, "myDate", "UName", nullptr, {"theMoney"}, {"订单退货数量", "订单退货金额"}},
    };
    return s;
}

const QList<SourceSpec>& sources(SummarySide side) { return side == SummarySide::MoneyIn ? moneyIn() : moneyOut(); }

QString firstMonth(const SummaryCriteria& c) { return c.dates.from.left(7); }
QString lastMonth(const SummaryCriteria& c) { return c.dates.to.left(7); }

// "SELECT period, COUNT(ID), SUM(…)… FROM table WHERE … GROUP BY period" over the whole range.
SqlFragment sourceStatement(const SourceSpec& s, const SummaryCriteria& c) {
    const QString date = s.date;
    // By month, the group key is the date's first seven characters, the yyyy-MM form
    // summaryPeriods uses for its labels.
    const QString period = c.byMonth ? QString("substr(%1, 1, 7)").arg(date) : date;
    QStringList measures{"COUNT(ID)"};
    for (const char* m : s.sums) measures << QString("SUM(%1)").arg(m);
    // A month range reads from the first day of the first month to the last of the last.
    SqlFragment where{date + " BETWEEN ? AND ?",
                      {c.byMonth ? firstMonth(c) + "-01" : c.dates.from, c.byMonth ? lastMonth(c) + "-31" : c.dates.to}};
    if (s.live) {
        // Expenses take their live condition from funds::liveExpenses; every other live source
        // uses theDel = '否'.
        const SqlFragment live = QString(s.table) == "UOut" ? funds::liveExpenses() : SqlFragment{"theDel = ?", {"否"}};
        where += SqlFragment{" AND " + live.sql, live.values};
    }
    if (!c.store.isEmpty()) where += {" AND MDName = ?", {c.store}};
    if (!c.handler.isEmpty()) where += {QString(" AND %1 = ?").arg(s.handler), {c.handler}};
    // A source without a warehouse field is read unfiltered rather than left out when a warehouse
    // is chosen.
    if (!c.warehouse.isEmpty() && s.warehouse) where += {QString(" AND %1 = ?").arg(s.warehouse), {c.warehouse}};
    // %1 appears twice so the period expression is both selected and grouped on.
    return {QString("SELECT %1, %2 FROM %3 WHERE %4 GROUP BY %1").arg(period, measures.join(", "), s.table, where.sql),
            where.values};
}

}  // namespace

// One progress step per source: 7 for money in, 5 for money out.
int summarySteps(SummarySide side) { return int(sources(side).size()); }

QStringList summaryPeriods(const SummaryCriteria& c) {
    QStringList periods;
    if (c.byMonth) {
        QDate m = QDate::fromString(firstMonth(c) + "-01", Qt::ISODate);
        const QDate last = QDate::fromString(lastMonth(c) + "-01", Qt::ISODate);
        // If either date fails to parse, the loop makes no periods.
        for (; m.isValid() && m <= last; m = m.addMonths(1)) periods << m.toString("yyyy-MM");
    } else {
        const QDate last = QDate::fromString(c.dates.to, Qt::ISODate);
        for (QDate d = QDate::fromString(c.dates.from, Qt::ISODate); d.isValid() && d <= last; d = d.addDays(1))
            periods << d.toString(Qt::ISODate);
    }
    return periods;
}

std::optional<Summary> runSummary(Db& db, SummarySide side, const SummaryCriteria& c,
                                  const std::function<bool(int, int)>& progress) {
    Summary s;
    s.side = side;
    const QList<SourceSpec>& specs = sources(side);
    const bool in = side == SummarySide::MoneyIn;
    s.grid.caption = summaryName(side, c.byMonth);
    // This period caption has no matching entry in counts or in the values rows, so value column j
    // is grid column j + 1.
    s.grid.columns << (in ? (c.byMonth ? "收款月份" : "收款日期") : (c.byMonth ? "付款月份" : "付款日期"));
    for (const SourceSpec& spec : specs)
        for (int i = 0; i < spec.captions.size(); ++i) s.grid.columns << spec.captions[i], s.counts << (i == 0);
    s.grid.labels = summaryPeriods(c);
    QHash<QString, int> row;
    // Maps each period label to its row so statement rows land by their period text.
    for (int i = 0; i < s.grid.labels.size(); ++i) row.insert(s.grid.labels[i], i);
    s.grid.values = QList<QList<Money>>(s.grid.labels.size(), QList<Money>(s.counts.size()));
    int column = 0;
    for (int step = 0; step < specs.size(); ++step) {
        const SourceSpec& spec = specs[step];
        const SqlFragment statement = sourceStatement(spec, c);
        for (const QVariantList& r : db.allRows(statement.sql, statement.values)) {
            const auto at = row.constFind(r[0].toString());
            // A period with no matching label is skipped.
            if (at == row.cend()) continue;
            QList<Money>& values = s.grid.values[*at];
            // The count is stored as Money::yuan so it fits the grid's Money cells beside the
            // sums.
            values[column] = Money::yuan(r[1].toLongLong());
            for (int i = 2; i < r.size(); ++i)
                values[column + i - 1] = r[i].isNull() ? Money() : Money::fromVariant(r[i]);
        }
        column += int(spec.captions.size());
        // A progress callback that returns false stops the run, and no partial summary is
        // returned.
        if (progress && !progress(step + 1, int(specs.size()))) return std::nullopt;
    }
    return s;
}

QList<Money> periodFlow(const Summary& s) {
    static const QStringList in = {"订单实收", "花艺销售实收", "花材销售实收", "花材摆租押金", "会员储值金额", "往来单位收款金额"};
    static const QStringList out = {"花材进货实付", "花艺进货实付", "往来单位付款金额", "支出合计", "订单退货金额"};
    QList<int> columns;
    // indexOf minus 1 turns a caption's grid column into its values index, since values have no
    // period column.
    for (const QString& c : s.side == SummarySide::MoneyIn ? in : out) columns << int(s.grid.columns.indexOf(c)) - 1;
    QList<Money> flow;
    for (const QList<Money>& row : s.grid.values) {
        Money sum;
        // For money in this adds the received parts of orders, arrangement and material sales,
        // rental deposits, top-ups and unit receipts, leaving totals, receivables, counts and
        // bonuses out.
        for (int c : columns) sum += row[c];
        flow << sum;
    }
    return flow;
}

QString summaryName(SummarySide side, bool byMonth) {
    if (side == SummarySide::MoneyIn) return byMonth ? "收款月报表" : "收款日报表";
    return byMonth ? "付款月报表" : "付款日报表";
}

QString summaryConditionText(SummarySide side, const SummaryCriteria& c) {
    const QString dateCaption =
        side == SummarySide::MoneyIn ? " 收款日期：" : (c.byMonth ? " 付款日期：" : " 进货日期：");
    QString text = dateCaption + c.dates.from + " 至 " + c.dates.to + " ";
    if (!c.store.isEmpty()) text += "门店名称：" + c.store;
    if (!c.handler.isEmpty()) text += "经手人：" + c.handler;
    if (!c.warehouse.isEmpty()) text += "仓库名称：" + c.warehouse;
    return text;
}

}  // namespace fv::reports

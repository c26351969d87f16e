// The day and month summaries of money in (收款日报表, 收款月报表) and money out (付款日报表,
// 付款月报表): one row per day or month of the range, even without data, one group of counts
// and sums per source. Each source is one grouped statement over the whole range, pivoted into
// the periods in memory; nothing is written, so two workstations running a summary at once never
// meet.
#pragma once

#include <functional>
#include <optional>

#include "data/db.h"
#include "reports/report_grid.h"

namespace fv::reports {

enum class SummarySide { MoneyIn, MoneyOut };

struct SummaryCriteria {
    DateRange dates;
    bool byMonth = false;  // one row per month, from the start date's month to the end date's
    QString store, handler, warehouse;  // empty: not restricted
};

// The summary as shown: the grid's label column is the period ("yyyy-MM-dd" or "yyyy-MM"); the
// columns whose `counts` entry is true hold counts (as whole amounts).
struct Summary {
    SummarySide side = SummarySide::MoneyIn;
    ReportGrid grid;
    QList<bool> counts;  // one per amount column
};

// The number of source statements of a side: the steps of the progress bar.
int summarySteps(SummarySide side);

// The periods of the range: each day, or each month from the start's to the end's.
QStringList summaryPeriods(const SummaryCriteria& c);

// Runs the summary, one source statement after another. After each, `progress(done, steps)` is
// called; when it returns false the run stops and nothing is returned.
std::optional<Summary> runSummary(Db& db, SummarySide side, const SummaryCriteria& c,
                                  const std::function<bool(int, int)>& progress = {});

// The money that came in (money in) or went out (money out) in each period, for the chart: the
// sum of the side's received or paid columns (order receipts, sales received, rental deposits,
// top-ups and partner receipts; purchases paid, partner payments, expenses with their fees and
// returns). Collected receivables are left out: the order's received amount holds them already.
QList<Money> periodFlow(const Summary& s);

// The report's name for the export title and window ("收款日报表", …).
QString summaryName(SummarySide side, bool byMonth);
// " 收款日期：d1 至 d2 " (" 进货日期：" for the day summary of money out, " 付款日期：" for its
// month summary) followed by "门店名称：…", "经手人：…", "仓库名称：…" for the criteria given.
QString summaryConditionText(SummarySide side, const SummaryCriteria& c);

}  // namespace fv::reports

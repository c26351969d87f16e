// Speed of the list screens on large databases, measured through the screens themselves:
// 资金流动记录 over 2,000,000 ledger rows (three years), "查询" with a one-month date filter
// until the first screenful of rows and the totals line are there.
#include <QCheckBox>
#include <QDateEdit>
#include <QPushButton>
#include <QTableView>
#include <benchmark/benchmark.h>

#include "session/session.h"
#include "support/large_db.h"
#include "ui/funds/money_ledger_list.h"

using namespace fv;

namespace {

const QDate LastDay(2026, 12, 13);

Db& ledgerDatabase() {
    static Db db = [] {
        Db d = bench::newShopDatabase(bench::scratchFolder() + "/money_list.ehb");
        bench::addMoneyLedger(d, 2000000, LastDay);
        return d;
    }();
    return db;
}

// One month ending `monthsBack` months before the last day.
void MoneyLedgerListOneMonth(benchmark::State& state) {
    Db& db = ledgerDatabase();
    Session() = loadSession(db, "系统管理员", QString(), LastDay, bench::scratchFolder() + "/");
    TfrmA_List screen(db);
    const QDate end = LastDay.addMonths(-int(state.range(0)));
    screen.findChild<QDateEdit*>("edtheDateFrom")->setDate(end.addMonths(-1));
    screen.findChild<QDateEdit*>("edtheDateTo")->setDate(end);
    screen.findChild<QCheckBox*>("chktheDate")->setChecked(true);
    auto* grid = screen.findChild<QTableView*>("grid");
    for (auto _ : state) {
        screen.runQuery();
        benchmark::DoNotOptimize(grid->model()->index(0, 0).data());
    }
    state.counters["rows"] = double(screen.rowCount());
    state.counters["fetched"] = grid->model()->rowCount();
}
BENCHMARK(MoneyLedgerListOneMonth)->ArgName("monthsBack")->Arg(0)->Arg(30)->Unit(benchmark::kMillisecond);

}  // namespace

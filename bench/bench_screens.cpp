// Speed of the list screens on large databases, measured through the screens themselves
// (会员查询 and the opening of 订单录入: see below):
// 资金流动记录 over 2,000,000 ledger rows (three years), "查询" under each filter below, timed
// twice: until the first screenful of rows is in the grid (the window's own work), and until the
// totals line, computed off the window's thread, is shown. Goals: first screenful under 100 ms,
// totals under 1 s. Two contains texts have no goal: one that matches nothing (it reads every
// row) and one whose 1 % of rows all lie in ten days two years back (the newest-first list reads
// every newer row before its first screenful is found).
#include <QCheckBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QTableView>
#include <benchmark/benchmark.h>
#include <memory>

#include "session/session.h"
#include "support/large_db.h"
#include "support/screens/screen_actions.h"
#include "ui/funds/money_ledger_list.h"
#include "ui/members/member_query.h"
#include "ui/orders/order_entry.h"

using namespace fv;

namespace {

const QDate LastDay(2026, 12, 13);
constexpr int LedgerRows = 2000000;

Db& ledgerDatabase() {
    static Db db = [] {
        Db d = bench::newShopDatabase(bench::scratchFolder() + "/money_list.ehb");
        bench::addMoneyLedger(d, LedgerRows, LastDay);
        return d;
    }();
    return db;
}

enum Filter { NoFilter, OneMonth, OneYear, ContainsOnePercent, ContainsNothing, ContainsOnePercentLongAgo };

// The filter rows as a user sets them.
void setFilter(TfrmA_List& screen, Filter filter) {
    auto dates = [&](const QDate& from) {
        screen.findChild<QDateEdit*>("edtheDateFrom")->setDate(from);
        screen.findChild<QDateEdit*>("edtheDateTo")->setDate(LastDay);
        screen.findChild<QCheckBox*>("chktheDate")->setChecked(true);  // also when the dates were already so
    };
    auto summary = [&](const QString& text) {
        auto* edit = screen.findChild<QLineEdit*>("edRemark");
        edit->setText(text);
        emit edit->textEdited(text);
    };
    switch (filter) {
    case NoFilter: break;
    case OneMonth: dates(LastDay.addMonths(-1)); break;
    case OneYear: dates(LastDay.addYears(-1).addDays(1)); break;
    // Documents numbered 090 to 099 on their day ("…单号：241213-090"): about 1 % of the rows,
    // found on every day.
    case ContainsOnePercent: summary("-09"); break;
    case ContainsNothing: summary("无此摘要"); break;
    // The numbers of 10–19 January 2025 (ten days of 1,095): about 0.9 % of the rows.
    case ContainsOnePercentLongAgo: summary("25011"); break;
    }
}

void setLabel(benchmark::State& state, Filter filter) {
    static const char* const names[] = {"no filter",        "one month", "one year", "contains ~1%",
                                        "contains nothing", "contains ~1%, all two years back"};
    state.SetLabel(names[filter]);
}

// "查询" until the grid has its first screenful; the totals still run meanwhile, and are let
// finish, untimed, before the next "查询" so that they do not share the machine with it.
void MoneyLedgerListFirstScreenful(benchmark::State& state) {
    Db& db = ledgerDatabase();
    Session() = loadSession(db, "系统管理员", QString(), LastDay, bench::scratchFolder() + "/");
    const auto filter = Filter(state.range(0));
    TfrmA_List screen(db);
    setFilter(screen, filter);
    auto* grid = screen.findChild<QTableView*>("grid");
    for (auto _ : state) {
        bench::listFirstScreenful(screen);
        state.PauseTiming();
        bench::waitForTotals(screen);
        state.ResumeTiming();
    }
    setLabel(state, filter);
    state.counters["rows"] = double(screen.rowCount());
    state.counters["fetched"] = grid->model()->rowCount();
}

// "查询" until the totals line shows the count and the sums.
void MoneyLedgerListTotals(benchmark::State& state) {
    Db& db = ledgerDatabase();
    Session() = loadSession(db, "系统管理员", QString(), LastDay, bench::scratchFolder() + "/");
    const auto filter = Filter(state.range(0));
    TfrmA_List screen(db);
    setFilter(screen, filter);
    for (auto _ : state) {
        screen.runQuery();
        bench::waitForTotals(screen);
    }
    setLabel(state, filter);
    state.counters["rows"] = double(screen.rowCount());
}

void filters(benchmark::internal::Benchmark* b) {
    b->ArgName("filter")->Unit(benchmark::kMillisecond)->UseRealTime();
    for (int f = NoFilter; f <= ContainsOnePercentLongAgo; ++f) b->Arg(f);
}
BENCHMARK(MoneyLedgerListFirstScreenful)->Apply(filters);
BENCHMARK(MoneyLedgerListTotals)->Apply(filters);

// 会员查询 over 1,000,000 persons (a third of them members, joined over ten years in two
// stores the user may both see), with its default filter: members entered in the month up to
// the work date. Goal: first screenful under 100 ms.
constexpr int Persons = 1000000;

Db& personDatabase() {
    static Db db = [] {
        Db d = bench::newShopDatabase(bench::scratchFolder() + "/members.ehb");
        bench::addShopPersons(d, Persons, LastDay);
        d.run("INSERT INTO MDLevel (UName, MDName) VALUES ('系统管理员', '分店')");
        return d;
    }();
    return db;
}

void MemberQueryFirstScreenful(benchmark::State& state) {
    Db& db = personDatabase();
    Session() = loadSession(db, "系统管理员", QString(), LastDay, bench::scratchFolder() + "/");
    TfrmCustom_Q screen(db);
    auto* grid = screen.findChild<QTableView*>("grid");
    for (auto _ : state) {
        bench::listFirstScreenful(screen);
        state.PauseTiming();
        bench::waitForTotals(screen);
        state.ResumeTiming();
    }
    state.SetLabel("one month");
    state.counters["rows"] = double(screen.rowCount());
    state.counters["fetched"] = grid->model()->rowCount();
}
BENCHMARK(MemberQueryFirstScreenful)->Unit(benchmark::kMillisecond)->UseRealTime();

void MemberQueryTotals(benchmark::State& state) {
    Db& db = personDatabase();
    Session() = loadSession(db, "系统管理员", QString(), LastDay, bench::scratchFolder() + "/");
    TfrmCustom_Q screen(db);
    for (auto _ : state) {
        screen.runQuery();
        bench::waitForTotals(screen);
    }
    state.SetLabel("one month");
    state.counters["rows"] = double(screen.rowCount());
}
BENCHMARK(MemberQueryTotals)->Unit(benchmark::kMillisecond)->UseRealTime();

// 订单录入 opening on the same 1,000,000 persons: the screen built with its lists filled, shown,
// and the events of its showing handled, until the card box has the focus for the first key.
// Goal: under 150 ms.
void OrderEntryOpening(benchmark::State& state) {
    Db& db = personDatabase();
    Session() = loadSession(db, "系统管理员", QString(), LastDay, bench::scratchFolder() + "/");
    QString focused;
    for (auto _ : state) {
        auto screen = bench::openOrderEntry(db);
        focused = bench::focusedBox(*screen);
        state.PauseTiming();
        screen.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    if (focused.isEmpty()) state.SkipWithError("no box has the focus after opening");
    state.SetLabel(("focus in " + focused).toStdString());
}
BENCHMARK(OrderEntryOpening)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

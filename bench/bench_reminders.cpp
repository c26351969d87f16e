// Speed of the main window's reminder counters on a busy shop: 1,000,000 orders, 200,000
// persons with 20,000 anniversaries and 20,000 stocked items in two warehouses.
#include <benchmark/benchmark.h>

#include "session/reminders.h"
#include "data/lunar/lunar.h"
#include "support/large_db.h"

using namespace fv;

namespace {

const QDate WorkDate(2026, 12, 13);

Db& largeShopDatabase() {
    static Db db = [] {
        Db d = bench::newShopDatabase(bench::scratchFolder() + "/reminders.ehb");
        bench::addShopOrders(d, 1000000, WorkDate);
        bench::addPersons(d, 200000);
        bench::addStock(d, 20000);
        return d;
    }();
    return db;
}

SessionData shopSession(const QDate& day) {
    SessionData s;
    s.StoreName = "总店";
    s.WorkDate = day.toString("yyyy-MM-dd");
    s.LunarToday = lunar::lunarMonthDay(day);
    return s;
}

// All eight counters, as the main window runs them after every save.
void AllEightCounters(benchmark::State& state) {
    Db& db = largeShopDatabase();
    const SessionData s = shopSession(WorkDate);
    ReminderCounts r;
    for (auto _ : state) {
        r = mySum(db, s);
        benchmark::DoNotOptimize(r);
    }
    for (int i = 0; i < 8; ++i) state.counters["c" + std::to_string(i)] = r.count[i];
}
BENCHMARK(AllEightCounters)->Unit(benchmark::kMillisecond);

// The birthday window over the year end.
void CountersAtTheYearEnd(benchmark::State& state) {
    Db& db = largeShopDatabase();
    const SessionData s = shopSession(QDate(2026, 12, 28));
    for (auto _ : state) benchmark::DoNotOptimize(mySum(db, s));
}
BENCHMARK(CountersAtTheYearEnd)->Unit(benchmark::kMillisecond);

}  // namespace

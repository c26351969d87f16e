// The member reminder lists over 1,000,000 persons (bench::addShopPersons: birthdays, 200,000
// anniversaries, last purchases over five years), on SQLite and (with FLORVANE_BENCH_PG)
// PostgreSQL: "查询" until the grid holds its first screenful, as the screen runs it (the totals
// line follows on another connection and is not timed). Goal: under 100 ms for each list with
// N = 31 and for 未消费提醒 with N = 90.
#include <QCoreApplication>
#include <QSpinBox>
#include <QTableView>
#include <QUuid>
#include <benchmark/benchmark.h>
#include <memory>

#include "data/schema/upgrade.h"
#include "session/session.h"
#include "support/large_db.h"
#include "ui/members/member_reminders.h"

using namespace fv;

namespace {

const QDate LastDay(2026, 12, 13);
constexpr int Persons = 1000000;

// The persons' database of the engine (0 SQLite, 1 PostgreSQL), filled once.
Db& personDatabase(int engine) {
    static std::unique_ptr<Db> dbs[2];
    static QString pgSchema;
    std::unique_ptr<Db>& db = dbs[engine];
    if (db) return *db;
    if (engine == 0) {
        db = std::make_unique<Db>(bench::newShopDatabase(bench::scratchFolder() + "/member_reminders.ehb"));
    } else {
        db = std::make_unique<Db>(Db::openPostgres(*bench::benchServer()));
        pgSchema = "bench_" + QUuid::createUuid().toString(QUuid::Id128).left(12);
        db->exec("CREATE SCHEMA " + pgSchema);
        db->exec("SET search_path TO " + pgSchema);
        schema::ensureSchema(*db);
    }
    bench::addShopPersons(*db, Persons, LastDay);
    if (engine == 1) db->exec("ANALYZE");
    bench::atBenchmarksEnd([] {
        if (dbs[1]) dbs[1]->exec("DROP SCHEMA " + pgSchema + " CASCADE");
        for (auto& d : dbs) d.reset();
    });
    return *db;
}

void engines(benchmark::internal::Benchmark* b) {
    b->ArgNames({"postgres", "days"})->Unit(benchmark::kMillisecond)->UseRealTime();
    for (const int days : {31, 90}) {
        b->Args({0, days});
        if (bench::benchServer()) b->Args({1, days});
    }
}

// "查询" with the days of the benchmark's range until the first page is in the grid.
template <class Screen>
void FirstScreenful(benchmark::State& state) {
    const int engine = int(state.range(0));
    Db& db = personDatabase(engine);
    Session() = loadSession(db, "系统管理员", QString(), LastDay, bench::scratchFolder() + "/");
    Screen screen(db);
    screen.daysBox()->setValue(int(state.range(1)));
    auto* model = screen.template findChild<QTableView*>("grid")->model();
    for (auto _ : state) {
        screen.runQuery();
        state.PauseTiming();
        while (!screen.totalsReady()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        state.ResumeTiming();
    }
    state.SetLabel(engine == 0 ? "SQLite" : "PostgreSQL");
    state.counters["fetched"] = model->rowCount();
    state.counters["rows"] = double(screen.rowCount());
}

BENCHMARK(FirstScreenful<TfrmC_SRTX>)->Apply(engines);
BENCHMARK(FirstScreenful<TfrmC_JNRTX>)->Apply(engines);
BENCHMARK(FirstScreenful<TfrmC_WXFTX>)->Apply(engines);

}  // namespace

// The stock queries over large ledgers, through the screens themselves, on SQLite and (with
// FLORVANE_BENCH_PG) PostgreSQL:
// - 花材库存查询 over 100,000 materials × 20 warehouses (2,000,000 ledger rows, the user seeing
//   both stores), "查询" until the first screenful is in the grid, in its default order and with
//   排序方式 库存数量 降序 (goal: under 100 ms each), and until the totals, computed off the
//   window's thread, are shown; sorted by 销售金额 (a computed amount) reported, not promised.
// - 花艺库存查询 over 20,000 arrangements × 20 warehouses, in its fixed order: first screenful
//   (goal: under 100 ms) and totals.
#include <QCheckBox>
#include <QComboBox>
#include <QTableView>
#include <QUuid>
#include <benchmark/benchmark.h>
#include <memory>

#include "data/schema/upgrade.h"
#include "session/session.h"
#include "support/large_db.h"
#include "support/screens/screen_actions.h"
#include "ui/catalogue/arrangement_stock_query.h"
#include "ui/catalogue/material_stock_query.h"

using namespace fv;

namespace {

constexpr int Materials = 100000;
constexpr int Arrangements = 20000;
constexpr int Warehouses = 20;

// The stock database of the engine (0 SQLite, 1 PostgreSQL), made once; the server's schema is
// dropped when the benchmarks end.
Db& stockDatabase(int engine) {
    static std::unique_ptr<Db> dbs[2];
    std::unique_ptr<Db>& db = dbs[engine];
    if (db) return *db;
    if (engine == 0) {
        db = std::make_unique<Db>(bench::newShopDatabase(bench::scratchFolder() + "/stock_queries.ehb"));
    } else {
        db = std::make_unique<Db>(Db::openPostgres(*bench::benchServer()));
        const QString schema = "bench_" + QUuid::createUuid().toString(QUuid::Id128).left(12);
        db->exec("CREATE SCHEMA " + schema);
        db->exec("SET search_path TO " + schema);
        schema::ensureSchema(*db);
        bench::atBenchmarksEnd([schema] {
            dbs[1]->exec("DROP SCHEMA " + schema + " CASCADE");
            dbs[1].reset();
        });
    }
    bench::addStockQueryRows(*db, Materials, Arrangements, Warehouses);
    db->exec("INSERT INTO MDLevel (UName, MDName) VALUES ('系统管理员', '分店')");
    db->exec("ANALYZE");
    if (engine == 0) bench::atBenchmarksEnd([] { dbs[0].reset(); });
    return *db;
}

enum Order { DefaultOrder, ByCount, BySaleValue };

template <class Screen>
void firstScreenful(benchmark::State& state, Order order) {
    Db& db = stockDatabase(int(state.range(0)));
    Session() = loadSession(db, "系统管理员", QString(), QDate(2026, 12, 13), bench::scratchFolder() + "/");
    Screen screen(db);
    if (order != DefaultOrder) {
        screen.template findChild<QComboBox*>("edSort")->setCurrentText(order == ByCount ? "库存数量" : "销售金额");
        screen.template findChild<QCheckBox*>("chkSort")->setChecked(true);
    }
    auto* grid = screen.template findChild<QTableView*>("grid");
    for (auto _ : state) {
        bench::listFirstScreenful(screen);
        state.PauseTiming();
        bench::waitForTotals(screen);
        state.ResumeTiming();
    }
    static const char* const names[] = {"default order", "库存数量 降序", "销售金额 降序"};
    state.SetLabel(std::string(state.range(0) ? "PostgreSQL, " : "SQLite, ") + names[order]);
    state.counters["rows"] = double(screen.rowCount());
    state.counters["fetched"] = grid->model()->rowCount();
}

template <class Screen>
void totals(benchmark::State& state) {
    Db& db = stockDatabase(int(state.range(0)));
    Session() = loadSession(db, "系统管理员", QString(), QDate(2026, 12, 13), bench::scratchFolder() + "/");
    Screen screen(db);
    for (auto _ : state) {
        screen.runQuery();
        bench::waitForTotals(screen);
    }
    state.SetLabel(state.range(0) ? "PostgreSQL" : "SQLite");
    state.counters["rows"] = double(screen.rowCount());
}

void engines(benchmark::internal::Benchmark* b) {
    b->ArgName("postgres")->Unit(benchmark::kMillisecond)->UseRealTime();
    b->Arg(0);
    if (bench::benchServer()) b->Arg(1);
}

void MaterialStockFirstScreenful(benchmark::State& s) { firstScreenful<TfrmHC_BJD>(s, DefaultOrder); }
void MaterialStockByCountFirstScreenful(benchmark::State& s) { firstScreenful<TfrmHC_BJD>(s, ByCount); }
void MaterialStockBySaleValueFirstScreenful(benchmark::State& s) { firstScreenful<TfrmHC_BJD>(s, BySaleValue); }
void MaterialStockTotals(benchmark::State& s) { totals<TfrmHC_BJD>(s); }
void ArrangementStockFirstScreenful(benchmark::State& s) { firstScreenful<TfrmSP_KC>(s, DefaultOrder); }
void ArrangementStockTotals(benchmark::State& s) { totals<TfrmSP_KC>(s); }

BENCHMARK(MaterialStockFirstScreenful)->Apply(engines);
BENCHMARK(MaterialStockByCountFirstScreenful)->Apply(engines);
BENCHMARK(MaterialStockBySaleValueFirstScreenful)->Apply(engines);
BENCHMARK(MaterialStockTotals)->Apply(engines);
BENCHMARK(ArrangementStockFirstScreenful)->Apply(engines);
BENCHMARK(ArrangementStockTotals)->Apply(engines);

}  // namespace

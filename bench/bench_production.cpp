// Speed of the arrangement production's save on a shop of 100,000 materials and as many
// arrangements, each with a bill of 5 materials: a production of 20 arrangements moves 20
// arrangement counts, records and moves 100 material counts, and is committed durably (WAL,
// synchronous FULL) with stock kept and no negative stock allowed, so that every material movement
// runs its guarded statement. Goal: under 5 ms.
// - DurableCommitFloor: what the disk asks of any durable transaction, one update by key, in the
//   same run and on the same file.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "data/transaction.h"
#include "documents/documents.h"
#include "support/large_db.h"

using namespace fv;

namespace {

constexpr int Items = 100000;
constexpr int LinesPerProduction = 20;
constexpr int BillParts = 5;
const Actor Clerk{"2026-12-13", "收银一", "总店"};

Db& shopDatabase() {
    static Db db = [] {
        Db d = bench::newShopDatabase(bench::scratchFolder() + "/production.ehb");
        bench::addStock(d, Items);  // every material and arrangement in 总店仓库 and 分店仓库
        bench::addArrangementBills(d, BillParts);
        // Enough materials that no guarded movement is refused however long the run.
        d.exec("UPDATE HCKC SET HCCount = 100000000");
        return d;
    }();
    return db;
}

// The k-th production: 20 arrangements spread over the catalogue, 2 of each.
documents::Document production(qint64 first, qint64 k) {
    documents::Document d{.date = Clerk.workDate, .handler = "小王", .warehouse = "总店仓库"};
    d.sourceWarehouse = "总店仓库";
    for (int i = 0; i < LinesPerProduction; ++i)
        d.lines.append({(k * 7919 + i * 4999) % Items + first, 2, Money::yuan(30), Money::yuan(60), ""});
    return d;
}

void Save20Arrangements(benchmark::State& state) {
    Db& db = shopDatabase();
    const qint64 first = db.scalar("SELECT MIN(ID) FROM BSP").toLongLong();
    const double recordedBefore = db.scalar("SELECT COUNT(*) FROM SP_ZZ_HC").toDouble();
    static qint64 k = 0;  // each run takes arrangements the runs before did not
    const qint64 firstRun = k;
    for (auto _ : state) {
        const documents::SaveResult r =
            documents::saveDocument(db, documents::arrangementProduction(), production(first, k++), true, Clerk, false);
        if (r.problem) {
            state.SkipWithError(r.problem.message.toStdString().c_str());
            break;
        }
    }
    state.counters["material movements"] =
        (db.scalar("SELECT COUNT(*) FROM SP_ZZ_HC").toDouble() - recordedBefore) / std::max<qint64>(k - firstRun, 1);
}
BENCHMARK(Save20Arrangements)->Unit(benchmark::kMillisecond)->UseRealTime();

void DurableCommitFloor(benchmark::State& state) {
    Db& db = shopDatabase();
    qint64 n = 0;
    for (auto _ : state) {
        Transaction tx(db);
        db.run("UPDATE BSP SET Remark = ? WHERE ID = 1", {QString::number(++n)});
        tx.commit();
    }
}
BENCHMARK(DurableCommitFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

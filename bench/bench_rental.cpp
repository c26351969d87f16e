// Speed of a material rental on a large shop: 100,000 materials and 50,000 rentals of 20 lines
// already stored. Each save of 20 lines is committed (durable), as at the till, and so are the
// 已摆 and 回收 of a waiting rental. Beside them the disk's floor: a bare transaction of one
// update by key, committed durably on the same database.
#include <benchmark/benchmark.h>

#include "data/transaction.h"
#include "documents/document_states.h"
#include "documents/documents.h"
#include "support/large_db.h"
#include "support/shop_actions.h"

using namespace fv;

namespace {

constexpr int Materials = 100000;
constexpr int Rentals = 50000;
constexpr int LinesPerRental = 20;
const Actor Clerk{"2026-12-13", "收银一", "总店"};

Db& shopDatabase() {
    static Db db = [] {
        Db d = bench::newShopDatabase(bench::scratchFolder() + "/rentals.ehb");
        bench::addStock(d, Materials);
        const qint64 customer = bench::addSupplier(d);
        bench::addRentals(d, Rentals, LinesPerRental, Materials, customer, QDate(2026, 12, 13));
        return d;
    }();
    return db;
}

documents::Document rental(Db& db, qint64 k, const QString& state) {
    static const qint64 customer = db.scalar("SELECT MIN(ID) FROM Units").toLongLong();
    documents::Document d{Clerk.workDate, customer, "200", "现金", "小王", "总店仓库", "", {}};
    for (int i = 0; i < LinesPerRental; ++i)
        d.lines.append({(k * 7919 + i * 4999) % Materials + 1, 2, Money::yuan(5), Money::yuan(10), ""});
    d.state = state, d.rent = "50", d.until = "2027-01-13";
    return d;
}

std::string durability(Db& db) {
    return QString("journal_mode=%1 synchronous=%2")
        .arg(db.scalar("PRAGMA journal_mode").toString(), db.scalar("PRAGMA synchronous").toString())
        .toStdString();
}

void RentalSave20Lines(benchmark::State& state) {
    Db& db = shopDatabase();
    qint64 k = 0;
    for (auto _ : state) {
        const documents::SaveResult r =
            documents::saveDocument(db, documents::materialRental(), rental(db, k++, "已摆"), true, Clerk);
        if (r.problem) {
            state.SkipWithError(r.problem.message.toStdString().c_str());
            break;
        }
    }
    state.SetLabel(durability(db));
}
BENCHMARK(RentalSave20Lines)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// 已摆 then 回收 of a rental saved waiting (the save outside the timing): two actions per iteration.
void RentalPlaceAndTakeBack(benchmark::State& state) {
    Db& db = shopDatabase();
    const auto& actions = documents::materialRental().states->actions;
    qint64 k = 1000000;
    for (auto _ : state) {
        state.PauseTiming();
        const qint64 id = documents::saveDocument(db, documents::materialRental(), rental(db, k++, "未摆"), true, Clerk).id;
        state.ResumeTiming();
        for (const documents::StateAction& action : actions)
            documents::applyStateAction(db, documents::materialRental(), action, id, Clerk);
    }
    state.SetLabel(durability(db));
}
BENCHMARK(RentalPlaceAndTakeBack)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// The disk's floor under them: a transaction of one update by key, committed durably.
void DurableCommitFloor(benchmark::State& state) {
    Db& db = shopDatabase();
    qint64 n = 0;
    for (auto _ : state) {
        Transaction tx(db);
        db.run("UPDATE BStore SET thePhone = ? WHERE ID = 1", {QString::number(++n)});
        tx.commit();
    }
    state.SetLabel(durability(db));
}
BENCHMARK(DurableCommitFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

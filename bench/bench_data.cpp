// Speed of the data layer: creating a database, numbering on a large table, and the check
// that a current database needs no upgrade.
#include <QFile>
#include <benchmark/benchmark.h>

#include "data/numbering.h"
#include "data/schema/upgrade.h"
#include "support/large_db.h"

using namespace fv;

namespace {

const QDate WorkDate(2026, 12, 13);

// A new database with its full schema and every default row.
void CreateNewDatabase(benchmark::State& state) {
    const QString file = bench::scratchFolder() + "/new.ehb";
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(file);
        QFile::remove(file + "-wal");
        QFile::remove(file + "-shm");
        state.ResumeTiming();
        Db db = Db::openSqlite(file);
        schema::ensureSchema(db);
    }
}
BENCHMARK(CreateNewDatabase)->Unit(benchmark::kMillisecond);

// Opening a current database: one look at the version record.
void CheckCurrentSchema(benchmark::State& state) {
    const QString file = bench::scratchFolder() + "/current.ehb";
    { Db db = bench::newShopDatabase(file); }
    Db db = Db::openSqlite(file);
    for (auto _ : state) {
        const auto report = schema::ensureSchema(db);
        if (report.action != schema::SchemaAction::Current) state.SkipWithError("not current");
    }
}
BENCHMARK(CheckCurrentSchema)->Unit(benchmark::kMillisecond);

Db& largeOrderDatabase() {
    static Db db = [] {
        Db d = bench::newShopDatabase(bench::scratchFolder() + "/orders.ehb");
        bench::addOrders(d, 1000000, 10000, WorkDate);
        return d;
    }();
    return db;
}

// The first number of the day on a table of 1,000,000 orders, 10,000 of them on the work date
// (the counter starts after the rows already there), each inside its own save that is rolled back.
void FirstOrderNumberOfTheDay(benchmark::State& state) {
    Db& db = largeOrderDatabase();
    for (auto _ : state) {
        Transaction tx(db);
        const QString n = numbering::NewDDNum(db, WorkDate);
        if (n != "26121310001") { state.SkipWithError(("counter did not follow the rows: " + n + " rows " + db.scalar("SELECT COUNT(*) FROM UOrder").toString()).toStdString().c_str()); break; }
    }
}
BENCHMARK(FirstOrderNumberOfTheDay)->Unit(benchmark::kMillisecond);

// Every later number of the day: the counter row exists; each number is saved with its order.
void NextOrderNumber(benchmark::State& state) {
    Db& db = largeOrderDatabase();
    { Transaction tx(db); numbering::NewDDNum(db, WorkDate); tx.commit(); }
    for (auto _ : state) {
        Transaction tx(db);
        const QString n = numbering::NewDDNum(db, WorkDate);
        db.exec("INSERT INTO UOrder (theDate, theNum) VALUES (?, ?)", {WorkDate.toString("yyyy-MM-dd"), n});
        tx.commit();
    }
}
BENCHMARK(NextOrderNumber)->Unit(benchmark::kMicrosecond);

}  // namespace

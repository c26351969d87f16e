// Speed of saving a new order (orders::post) on a shop's database of 5,000,000 orders, 1,000,000
// persons (bench::addShopPersons) and 100,000 materials with as many arrangements, each
// arrangement with a bill of five materials. The order: a member (balance topped up so that it
// covers the card), 2 arrangement lines and 3 material lines, state 已送 with the stock taken,
// paid by two receipts (会员卡 100 yuan, the rest 现金), a new orderer and a new recipient.
//
// - PostSideBySide (SQLite): each iteration posts one order, then runs the raw floor on the same
//   file: a bare transaction through the SQLite C API with as many statements as the post ran
//   (Db::statementsInTransactions, COMMIT included), alternately an insert of an order line and an
//   update of a stock row by its key. durable:1 keeps the program's synchronous setting (WAL,
//   the engine's default), durable:0 turns synchronous OFF on both connections: what remains is
//   the code's own cost. The time is the post's; floor_ms and ratio (post ÷ floor) are counters.
//   Goal: under 2 ms durable, within 2× of the floor.
// - PostgresPost: the same post on PostgreSQL when FLORVANE_BENCH_PG names a server
//   ("host:port:user"), on a smaller shop (200,000 orders, 200,000 persons, 20,000 materials).
//   Goal: under 5 ms. The label shows the server's fsync and synchronous_commit: the figure is
//   durable only when both are on.
// - PostgresClients/8: eight threads, each with its own connection, posting orders for members
//   of their own at once; orders per second sustained. Goal: over 300/s. PostgresClients/1 is the
//   same with one thread, for the scaling.
//
// The generated databases are kept between runs: the SQLite file under the temporary folder,
// named by its sizes, and the PostgreSQL rows in a schema named by its sizes. Orders posted by a
// run stay in them. FLORVANE_BENCH_SIZES="orders:persons:materials" replaces the SQLite sizes
// (say, for a quick try on a small file). Generation prints its time on stderr.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QSqlQuery>
#include <QUuid>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "data/schema/ddl.h"
#include "data/schema/upgrade.h"
#include "support/large_db.h"
#include "support/shop_actions.h"

using namespace fv;

namespace {

using bench::ShopSizes;

ShopSizes sqliteSizes() {
    const QStringList parts = qEnvironmentVariable("FLORVANE_BENCH_SIZES").split(u':');
    if (parts.size() == 3) return {parts[0].toInt(), parts[1].toInt(), parts[2].toInt()};
    return {5000000, 1000000, 100000};
}
const ShopSizes PostgresSizes{200000, 200000, 20000};

// The SQLite file of these sizes, generated once and kept under the temporary folder.
QString sqliteFile(const ShopSizes& sizes) {
    const QString file = QDir::tempPath() + "/florvane-bench-order-posting-" + sizes.name() + ".ehb";
    if (QFile::exists(file)) return file;
    const QString part = file + ".part";
    {
        Db db = bench::newShopDatabase(part);
        bench::generateShop(db, sizes);
    }
    if (!QFile::rename(part, file)) throw DbError("cannot keep the generated file " + file);
    return file;
}

QString postgresSchema() { return "bench_order_posting_" + PostgresSizes.name(); }

// A connection to the PostgreSQL shop; the first call generates it unless a finished one is there.
Db openPostgresShop(const QString& connectionName = {}) {
    Db db = Db::openPostgres(*bench::benchServer(), connectionName);
    db.exec("SET search_path TO " + postgresSchema());
    return db;
}

void preparePostgresShop() {
    static bool ready = [] {
        Db db = Db::openPostgres(*bench::benchServer());
        const QString schema = postgresSchema();
        if (db.scalar("SELECT 1 FROM information_schema.tables WHERE table_schema = ? AND table_name = 'bench_ready'",
                      {schema})
                .isValid())
            return true;
        db.exec("DROP SCHEMA IF EXISTS " + schema + " CASCADE");
        db.exec("CREATE SCHEMA " + schema);
        db.exec("SET search_path TO " + schema);
        schema::ensureSchema(db);
        bench::generateShop(db, PostgresSizes);
        db.exec("CREATE TABLE bench_ready (done INT)");
        return true;
    }();
    (void)ready;
}

// Posts one order; an error stops the benchmark with its message.
bool postOne(benchmark::State& state, Db& db, const orders::Order& o) {
    try {
        const orders::PostResult result = orders::post(db, o, bench::postingContext());
        if (result.saved()) return true;
        state.SkipWithError(result.problem.message.toStdString().c_str());
    } catch (const DbError& e) {
        state.SkipWithError(e.what());
    }
    return false;
}

// The floor: a bare transaction of `statements` statements (COMMIT included) through the SQLite
// C API, each prepared once: order lines inserted and stock rows updated by key, alternately.
class RawFloor {
public:
    RawFloor(const QString& path, int synchronous) {
        if (sqlite3_open_v2(path.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) fail();
        sqlite3_busy_timeout(db_, 10000);
        exec("PRAGMA journal_mode=WAL");
        exec(("PRAGMA synchronous=" + std::to_string(synchronous)).c_str());
        begin_ = prepare("BEGIN IMMEDIATE");
        commit_ = prepare("COMMIT");
        line_ = prepare("INSERT INTO UO_Bill (theNum, theName, theUnit, theCount, thePrice, theMoney, Remark, theType, "
                        "theID, theJJ, theHX, theBH, myBH, theMD, SNum, theTH, theCK, CKDate, theHYS) "
                        "VALUES (?, '花材', '枝', 3, 55000, 165000, '', '花材', ?, 45000, '主花', ?, ?, '总店仓库', "
                        "'1', '否', '是', '2026-12-13', '小王')");
        stock_ = prepare("UPDATE HCKC SET HCCount = HCCount - 1 WHERE ID = ?");
        stockRows_ = sqlite3_int64(scalar("SELECT MAX(ID) FROM HCKC"));
    }
    ~RawFloor() {
        for (sqlite3_stmt* s : {begin_, commit_, line_, stock_}) sqlite3_finalize(s);
        sqlite3_close(db_);
    }

    void run(int statements) {
        const std::string number = "F" + std::to_string(++transactions_);
        step(begin_);
        for (int i = 1; i < statements; ++i) {
            if (i % 2) {
                sqlite3_bind_text(line_, 1, number.data(), int(number.size()), SQLITE_TRANSIENT);
                sqlite3_bind_int64(line_, 2, i);
                sqlite3_bind_text(line_, 3, std::to_string(i).c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_int64(line_, 4, i);
                step(line_);
            } else {
                sqlite3_bind_int64(stock_, 1, (transactions_ * 7919 + i) % stockRows_ + 1);
                step(stock_);
            }
        }
        step(commit_);
    }

private:
    [[noreturn]] void fail() {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db_));
        std::abort();
    }
    void exec(const char* sql) {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) fail();
    }
    sqlite3_stmt* prepare(const char* sql) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &s, nullptr) != SQLITE_OK) fail();
        return s;
    }
    sqlite3_int64 scalar(const char* sql) {
        sqlite3_stmt* s = prepare(sql);
        if (sqlite3_step(s) != SQLITE_ROW) fail();
        const sqlite3_int64 v = sqlite3_column_int64(s, 0);
        sqlite3_finalize(s);
        return v;
    }
    void step(sqlite3_stmt* s) {
        if (sqlite3_step(s) != SQLITE_DONE) fail();
        sqlite3_reset(s);
    }

    sqlite3* db_ = nullptr;
    sqlite3_stmt *begin_ = nullptr, *commit_ = nullptr, *line_ = nullptr, *stock_ = nullptr;
    sqlite3_int64 stockRows_ = 1, transactions_ = 0;
};

void PostSideBySide(benchmark::State& state) {
    const bool durable = state.range(0) == 1;
    const QString file = sqliteFile(sqliteSizes());
    Db db = Db::openSqlite(file);
    const bench::OrderShop shop = bench::readOrderShop(db);
    if (!durable) db.exec("PRAGMA synchronous = OFF");
    const int synchronous = db.scalar("PRAGMA synchronous").toInt();
    RawFloor raw(file, synchronous);
    std::mt19937 random(durable ? 3 : 4);
    using Clock = std::chrono::steady_clock;
    Clock::duration floorTime{};
    double postSeconds = 0;
    int statements = 0;
    for (auto _ : state) {
        const orders::Order o = bench::shopOrder(shop, shop.members[random() % shop.members.size()], random);
        db.failStatement(0);  // restarts the statement count; nothing is armed
        const auto t0 = Clock::now();
        if (!postOne(state, db, o)) break;
        const auto t1 = Clock::now();
        statements = db.statementsInTransactions();
        raw.run(statements);
        const auto t2 = Clock::now();
        const double seconds = std::chrono::duration<double>(t1 - t0).count();
        postSeconds += seconds;
        floorTime += t2 - t1;
        state.SetIterationTime(seconds);
    }
    const double n = double(std::max<benchmark::IterationCount>(1, state.iterations()));
    const double floorMs = std::chrono::duration<double, std::milli>(floorTime).count() / n;
    state.counters["post_ms"] = postSeconds * 1000 / n;
    state.counters["floor_ms"] = floorMs;
    state.counters["ratio"] = floorMs > 0 ? postSeconds * 1000 / n / floorMs : 0;
    state.counters["statements"] = statements;
    state.SetLabel(QString("%1 orders, synchronous=%2").arg(sqliteSizes().orders).arg(synchronous).toStdString());
}
BENCHMARK(PostSideBySide)->ArgName("durable")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseManualTime()
    ->MinTime(3.0);


// Pages an SQLite post writes: the log is emptied before each post and its frames counted after
// (PRAGMA wal_checkpoint answers busy, frames in the log, frames copied back). withoutListIndexes:1
// is the reference without the indexes that follow the lists' display order (the member lists'
// indexes left out, the order, receipt, top-up and ledger lists' ones in their earlier, shorter
// forms), changed inside this run and made again afterwards.
void PostPagesWritten(benchmark::State& state) {
    const bool without = state.range(0) == 1;
    const QString file = sqliteFile(sqliteSizes());
    Db db = Db::openSqlite(file);
    const bench::OrderShop shop = bench::readOrderShop(db);
    const auto nameOf = [](const QString& createIndex) { return createIndex.section(u' ', 5, 5); };
    const QSet<QString> listTables{"UAList", "UOrder", "UO_SK", "UOrder_Bad", "UAddMeony"};
    QStringList earlierIndexes;  // the shorter forms the list indexes replaced
    for (const schema::RetiredIndex& r : schema::retiredIndexes())
        if (listTables.contains(schema::toQString(r.table)))
            earlierIndexes << schema::indexDdl(schema::toQString(r.table), r.index, false);
    QStringList listIndexes{"ix_bcustom_thetype_thedel_mdname_cnum_cid", "ix_bcustom_thetype_thedel_mdname_cid"};
    for (const QString& table : listTables)
        for (const schema::Index& ix : schema::findTable(table.toStdString())->indexes)
            if (ix.columns.back() == "ID") listIndexes << nameOf(schema::indexDdl(table, ix, false));
    // The file as the current schema has it, whatever version generated it.
    const auto current = [&] {
        for (const QString& ix : earlierIndexes) db.exec("DROP INDEX IF EXISTS " + nameOf(ix));
        schema::completeSchema(db);
    };
    if (without) {
        for (const QString& ix : listIndexes) db.exec("DROP INDEX IF EXISTS " + ix);
        for (const QString& ix : earlierIndexes) db.exec(ix);
    } else {
        current();
    }
    std::mt19937 random(5);
    double pages = 0;
    for (auto _ : state) {
        const orders::Order o = bench::shopOrder(shop, shop.members[random() % shop.members.size()], random);
        state.PauseTiming();
        db.exec("PRAGMA wal_checkpoint(TRUNCATE)");
        state.ResumeTiming();
        if (!postOne(state, db, o)) break;
        state.PauseTiming();
        QSqlQuery q = db.exec("PRAGMA wal_checkpoint(PASSIVE)");
        if (q.next()) pages += q.value(1).toDouble();
        state.ResumeTiming();
    }
    if (without) current();
    state.counters["pages"] = pages / double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.SetLabel(without ? "reference: without the list indexes" : "with the list indexes");
}
BENCHMARK(PostPagesWritten)->ArgName("withoutListIndexes")->Arg(0)->Arg(1)->Iterations(200)->Unit(benchmark::kMillisecond);
std::string serverDurability(Db& db) {
    return QString("fsync=%1 synchronous_commit=%2")
        .arg(db.scalar("SHOW fsync").toString(), db.scalar("SHOW synchronous_commit").toString())
        .toStdString();
}

void PostgresPost(benchmark::State& state) {
    if (!bench::benchServer()) {
        state.SkipWithError("FLORVANE_BENCH_PG is not set");
        return;
    }
    preparePostgresShop();
    Db db = openPostgresShop();
    const bench::OrderShop shop = bench::readOrderShop(db);
    std::mt19937 random(5);
    for (auto _ : state) {
        const orders::Order o = bench::shopOrder(shop, shop.members[random() % shop.members.size()], random);
        if (!postOne(state, db, o)) break;
    }
    state.SetLabel(QString("%1 orders, ").arg(PostgresSizes.orders).toStdString() + serverDurability(db));
}
BENCHMARK(PostgresPost)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// Each client posts for its own members, so that only the shared rows (the day's order
// counter, the person-save lock) make them wait for each other.
void PostgresClients(benchmark::State& state) {
    if (!bench::benchServer()) {
        state.SkipWithError("FLORVANE_BENCH_PG is not set");
        return;
    }
    const int clients = int(state.range(0));
    constexpr int OrdersPerClient = 150;
    preparePostgresShop();
    bench::OrderShop shop;
    std::string durability;
    {
        Db db = openPostgresShop();
        shop = bench::readOrderShop(db);
        durability = serverDurability(db);
    }
    std::atomic<int> failures{0};
    std::atomic<int> posted{0};
    double seconds = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        std::vector<std::thread> threads;
        for (int c = 0; c < clients; ++c) {
            threads.emplace_back([&, c] {
                try {
                    Db db = openPostgresShop("client" + QString::number(c) + QUuid::createUuid().toString());
                    std::mt19937 random(100 + c);
                    for (int i = 0; i < OrdersPerClient; ++i) {
                        const bench::ShopMember& m =
                            shop.members[(c + clients * (random() % (shop.members.size() / clients))) %
                                         shop.members.size()];
                        const orders::PostResult r =
                            orders::post(db, bench::shopOrder(shop, m, random), bench::postingContext());
                        if (r.saved()) ++posted;
                        else ++failures;
                    }
                } catch (const DbError& e) {
                    std::fprintf(stderr, "client %d: %s\n", c, e.what());
                    ++failures;
                }
            });
        }
        for (std::thread& t : threads) t.join();
        seconds += timer.nsecsElapsed() / 1e9;
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
    }
    state.counters["orders_per_s"] = seconds > 0 ? posted.load() / seconds : 0;
    state.counters["failures"] = failures.load();
    state.SetLabel(QString("%1 clients × %2 orders, ").arg(clients).arg(OrdersPerClient).toStdString() + durability);
}
BENCHMARK(PostgresClients)->ArgName("clients")->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseManualTime()
    ->Iterations(1);

}  // namespace

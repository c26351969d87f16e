// The data layer's own cost: one posting-sized transaction (a purchase header, eight lines, eight
// stock movements, two money-ledger rows: 19 statements between BEGIN and COMMIT) run through the
// data layer and, on the same SQLite file in the same process, through the SQLite C API with
// statements prepared once. Both connections use the journal and synchronous setting the program
// uses (WAL, the engine's default synchronous), so every commit is durable.
//
// PostingThroughDataLayer and PostingThroughRawSqlite time each path alone; PostingSideBySide
// alternates the two within each iteration (so that load on the machine falls on both alike) and
// reports microseconds per transaction of each and their ratio. Its second run turns synchronous
// OFF on both connections: without the disk's flush, what remains is the code's own cost.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QElapsedTimer>
#include <chrono>
#include <cstdio>
#include <string>

#include "data/transaction.h"
#include "funds/money_ledger.h"
#include "stock/stock_ledger.h"
#include "support/large_db.h"

using namespace fv;

namespace {

constexpr int Lines = 8;
const char* const HeaderSql =
    "INSERT INTO HC_In (theDate, myDate, theNum, CID, theHJ, theMoney, theYE, ACName, HName, theJSR, Remark, "
    "UName, MDName, theDel) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
const char* const LineSql =
    "INSERT INTO HC_In_List (theNum, HCID, HCCount, HCPrice, HCSum, Remark, theBH) VALUES (?, ?, ?, ?, ?, ?, ?)";
const char* const StockSql =
    "INSERT INTO HCKC (HCID, HCCount, HName) VALUES (?, ?, ?) ON CONFLICT (HCID, HName) DO UPDATE SET "
    "HCCount = HCKC.HCCount + excluded.HCCount";
const char* const LedgerSql =
    "INSERT INTO UAList (theDate, theName, InMoney, OutMoney, Remark, UName, MDName, theJSR, theT, theNum) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";

const QString Date = "2026-12-13";
const QString Ware = "总店仓库";
const Actor Clerk{Date, "系统管理员", "总店"};

QString file() {
    static const QString path = [] {
        const QString f = bench::scratchFolder() + "/posting.ehb";
        bench::newShopDatabase(f);
        return f;
    }();
    return path;
}

QString documentNumber(int n) { return QString("J%1").arg(n, 9, 10, QChar('0')); }

// The posting through the data layer, as a save would run it.
void postThroughDataLayer(Db& db, int n) {
    const QString number = documentNumber(n);
    inTransaction(db, [&] {
        db.insert(HeaderSql, {Date, Date, number, 1, 100000, 100000, 0, "现金", Ware, "张三", "", "系统管理员", "总店",
                              "否"});
        QList<stock::StockMove> moves;
        for (int i = 1; i <= Lines; ++i) {
            db.run(LineSql, {number, i, 5, 2500, 12500, "", i});
            moves.append({i, Ware, 5});
        }
        stock::moveStocks(db, stock::StockKind::Material, moves);
        for (int k = 0; k < 2; ++k)
            funds::AccountDown(db, Clerk, {Money::fromRaw(50000), "现金", number, "采购进货", "张三", "进货付款"});
    });
}

// The same statements through the SQLite C API, each prepared once.
class RawPosting {
public:
    explicit RawPosting(const QString& path, int synchronous) {
        if (sqlite3_open_v2(path.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) fail();
        sqlite3_busy_timeout(db_, 10000);
        exec("PRAGMA journal_mode=WAL");
        exec(("PRAGMA synchronous=" + std::to_string(synchronous)).c_str());
        begin_ = prepare("BEGIN IMMEDIATE");
        commit_ = prepare("COMMIT");
        header_ = prepare(HeaderSql);
        line_ = prepare(LineSql);
        stock_ = prepare(StockSql);
        ledger_ = prepare(LedgerSql);
    }
    ~RawPosting() {
        for (sqlite3_stmt* s : {begin_, commit_, header_, line_, stock_, ledger_}) sqlite3_finalize(s);
        sqlite3_close(db_);
    }

    void post(int n) {
        const std::string number = documentNumber(n).toStdString();
        step(begin_);
        bind(header_, {T("2026-12-13"), T("2026-12-13"), T(number), I(1), I(100000), I(100000), I(0), T("现金"),
                       T("总店仓库"), T("张三"), T(""), T("系统管理员"), T("总店"), T("否")});
        step(header_);
        (void)sqlite3_last_insert_rowid(db_);
        for (int i = 1; i <= Lines; ++i) {
            bind(line_, {T(number), I(i), I(5), I(2500), I(12500), T(""), I(i)});
            step(line_);
        }
        for (int i = 1; i <= Lines; ++i) {
            bind(stock_, {I(i), I(5), T("总店仓库")});
            step(stock_);
        }
        for (int k = 0; k < 2; ++k) {
            bind(ledger_, {T("2026-12-13"), T("现金"), I(0), I(50000), T("进货付款"), T("系统管理员"), T("总店"),
                           T("张三"), T("采购进货"), T(number)});
            step(ledger_);
            (void)sqlite3_last_insert_rowid(db_);
        }
        step(commit_);
    }

private:
    struct Value {
        bool text;
        std::string s;
        sqlite3_int64 i;
    };
    static Value T(std::string s) { return {true, std::move(s), 0}; }
    static Value I(sqlite3_int64 i) { return {false, {}, i}; }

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
    void bind(sqlite3_stmt* s, std::initializer_list<Value> values) {
        int i = 1;
        for (const Value& v : values) {
            if (v.text)
                sqlite3_bind_text(s, i++, v.s.data(), int(v.s.size()), SQLITE_TRANSIENT);
            else
                sqlite3_bind_int64(s, i++, v.i);
        }
    }
    void step(sqlite3_stmt* s) {
        if (sqlite3_step(s) != SQLITE_DONE) fail();
        sqlite3_reset(s);
    }

    sqlite3* db_ = nullptr;
    sqlite3_stmt *begin_ = nullptr, *commit_ = nullptr, *header_ = nullptr, *line_ = nullptr, *stock_ = nullptr,
                 *ledger_ = nullptr;
};

int nextNumber() {
    static int n = 0;
    return ++n;
}

// The synchronous setting the program's connections get (the engine's default).
int programSynchronous(Db& db) { return db.scalar("PRAGMA synchronous").toInt(); }

void PostingThroughDataLayer(benchmark::State& state) {
    Db db = Db::openSqlite(file());
    for (auto _ : state) postThroughDataLayer(db, nextNumber());
    state.SetLabel(QString("synchronous=%1").arg(programSynchronous(db)).toStdString());
}
BENCHMARK(PostingThroughDataLayer)->Unit(benchmark::kMicrosecond)->UseRealTime();

void PostingThroughRawSqlite(benchmark::State& state) {
    Db db = Db::openSqlite(file());
    RawPosting raw(file(), programSynchronous(db));
    for (auto _ : state) raw.post(nextNumber());
}
BENCHMARK(PostingThroughRawSqlite)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Argument 1: durable, as the program runs; 0: synchronous OFF on both connections.
void PostingSideBySide(benchmark::State& state) {
    const bool durable = state.range(0) == 1;
    Db db = Db::openSqlite(file());
    if (!durable) db.exec("PRAGMA synchronous=OFF");
    RawPosting raw(file(), programSynchronous(db));
    using Clock = std::chrono::steady_clock;
    Clock::duration layerTime{}, rawTime{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        raw.post(nextNumber());
        const auto t1 = Clock::now();
        postThroughDataLayer(db, nextNumber());
        const auto t2 = Clock::now();
        rawTime += t1 - t0;
        layerTime += t2 - t1;
    }
    const double n = double(state.iterations());
    const double rawUs = std::chrono::duration<double, std::micro>(rawTime).count() / n;
    const double layerUs = std::chrono::duration<double, std::micro>(layerTime).count() / n;
    state.counters["raw_us"] = rawUs;
    state.counters["layer_us"] = layerUs;
    state.counters["ratio"] = layerUs / rawUs;
    state.SetLabel(durable ? QString("durable, synchronous=%1").arg(programSynchronous(db)).toStdString()
                           : std::string("synchronous=OFF: the code's own cost"));
}
BENCHMARK(PostingSideBySide)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

// Speed of the ledger operations on large ledgers: stock movements on 1,000,000 HCKC rows (an
// existing pair and a new one, with the unique index and as an older database without it) and
// posting and voiding on 2,000,000 UAList rows,. The money list itself is measured in bench_screens.
//
// The timed operations run inside one open transaction that is rolled back afterwards, as they
// run inside a document's save; every run therefore sees the same ledgers. Each label shows the
// plan SQLite chose for the statement that finds the rows.
#include <QSqlQuery>
#include <benchmark/benchmark.h>

#include "funds/money_ledger.h"
#include "stock/stock_ledger.h"
#include "support/large_db.h"

using namespace fv;

namespace {

constexpr int StockRows = 1000000;
constexpr int Items = StockRows / bench::StockLedgerWarehouses;
constexpr int LedgerRows = 2000000;
const QDate LastDay(2026, 12, 13);
const Actor Clerk{LastDay.toString("yyyy-MM-dd"), "收银一", "总店"};

Db& stockDatabase() {
    static Db db = [] {
        Db d = bench::newShopDatabase(bench::scratchFolder() + "/stock_ledger.ehb");
        bench::addStockLedger(d, StockRows);
        return d;
    }();
    return db;
}

Db& moneyDatabase() {
    static Db db = [] {
        Db d = bench::newShopDatabase(bench::scratchFolder() + "/money_ledger.ehb");
        bench::addMoneyLedger(d, LedgerRows, LastDay);
        return d;
    }();
    return db;
}

const QString& warehouse(qint64 k) {
    static const QList<QString> names = [] {
        QList<QString> n;
        for (int i = 0; i < bench::StockLedgerWarehouses; ++i) n << bench::stockLedgerWarehouse(i);
        return n;
    }();
    return names[k % names.size()];
}

// SQLite's plan for a statement, its steps joined.
std::string plan(Db& db, const QString& sql, const QVariantList& values) {
    QSqlQuery q = db.exec("EXPLAIN QUERY PLAN " + sql, values);
    QStringList steps;
    while (q.next()) steps << q.value(3).toString();
    return steps.join("; ").toStdString();
}

const QString FindPair = "SELECT MIN(ID) FROM HCKC WHERE HCID = ? AND HName = ?";

// Material movement of an existing pair (range 0) or of a pair the ledger does not hold yet
// (range 1), through the upsert on the unique index.
void HCKC_Up_(benchmark::State& state) {
    Db& db = stockDatabase();
    const bool newRow = state.range(0) == 1;
    Transaction save(db);
    qint64 k = 0;
    for (auto _ : state) {
        ++k;
        const qint64 item = newRow ? Items + k : (k * 7919) % Items + 1;
        stock::HCKC_Up(db, item, 3, warehouse(k));
    }
    state.SetLabel(plan(db, FindPair, {1, warehouse(0)}));
}
BENCHMARK(HCKC_Up_)->ArgName("newRow")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The same on an older database whose (item, warehouse) index is not unique: the movement
// updates the pair's first row and inserts when there was none.
void HCKC_Up_WithoutUniqueIndex(benchmark::State& state) {
    Db& db = stockDatabase();
    const bool newRow = state.range(0) == 1;
    Transaction save(db);  // the index change is rolled back with it
    db.exec("DROP INDEX ix_hckc_hcid_hname");
    db.exec("CREATE INDEX ix_hckc_hcid_hname ON HCKC (HCID, HName)");
    if (stock::hasUniqueStockIndex(db, stock::StockKind::Material)) state.SkipWithError("index still unique");
    qint64 k = 0;
    for (auto _ : state) {
        ++k;
        const qint64 item = newRow ? Items + k : (k * 7919) % Items + 1;
        stock::HCKC_Up(db, item, 3, warehouse(k));
    }
    state.SetLabel(plan(db, "UPDATE HCKC SET HCCount = HCCount + ? WHERE ID = (" + FindPair + ")",
                        {3, 1, warehouse(0)}));
}
BENCHMARK(HCKC_Up_WithoutUniqueIndex)->ArgName("newRow")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A lone movement outside any save: each call commits on its own (and waits for the disk).
void HCKC_Up_CommittedAlone(benchmark::State& state) {
    Db& db = stockDatabase();
    qint64 k = 0;
    for (auto _ : state) {
        ++k;
        stock::HCKC_Up(db, (k * 7919) % Items + 1, 0, warehouse(k));  // 0: the ledger stays as generated
    }
}
BENCHMARK(HCKC_Up_CommittedAlone)->Unit(benchmark::kMicrosecond);

// One incoming row.
void AccountUp(benchmark::State& state) {
    Db& db = moneyDatabase();
    Transaction save(db);
    qint64 k = 0;
    for (auto _ : state) {
        ++k;
        funds::AccountUp(db, Clerk,
                         {Money::yuan(88), "现金", QString("BENCH%1").arg(k), "UOrder", "小王", "订单 收款录入"});
    }
}
BENCHMARK(AccountUp)->Unit(benchmark::kMicrosecond);

// An order paid in three parts and then deleted: three AccountUp and one AccountDel.
void ThreePaymentsThenAccountDel(benchmark::State& state) {
    Db& db = moneyDatabase();
    Transaction save(db);
    qint64 k = 0;
    for (auto _ : state) {
        const QString number = QString("BENCH%1").arg(++k);
        for (const char* method : {"现金", "支付宝", "会员卡"})
            funds::post(db, Clerk, {funds::PostingKind::OrderPayment, Money::yuan(30), method, number, "小王"});
        if (funds::AccountDel(db, funds::PostingKind::OrderPayment, number) != 3) state.SkipWithError("rows missing");
    }
    state.SetLabel(plan(db, "DELETE FROM UAList WHERE theT = ? AND theNum = ?", {"UOrder", "2612130000"}));
}
BENCHMARK(ThreePaymentsThenAccountDel)->Unit(benchmark::kMicrosecond);

// Voiding documents the generator posted: a different order of the last 1,000 days each time.
void AccountDelOfAStoredOrder(benchmark::State& state) {
    Db& db = moneyDatabase();
    Transaction save(db);
    qint64 k = 0, removed = 0;
    for (auto _ : state) {
        ++k;
        const QDate day = LastDay.addDays(-(k % 1000));
        const QString number = day.toString("yyMMdd") + QString::number(k / 1000 % 900 + 1).rightJustified(5, u'0');
        removed += funds::AccountDel(db, funds::PostingKind::OrderPayment, number);
    }
    state.counters["rows/void"] = double(removed) / double(k);
}
BENCHMARK(AccountDelOfAStoredOrder)->Unit(benchmark::kMicrosecond);

}  // namespace

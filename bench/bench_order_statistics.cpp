// Speed of the order statistics on a shop's SQLite database of generated orders
// (FLORVANE_BENCH_STATS_ORDERS, by default 5,000,000: 400 a day, a third in the store "分店",
// each with three lines, two consumption rows and a receipt; an expense for every 50 orders;
// support/large_db.h) over 20,000 materials:
//
// - LineQueryFirstScreenful/<month>: 订单明细查询's "查询" over one month (the month up to the work
//   day, and the month a year earlier) until the grid holds its first screenful. Goal: < 100 ms.
// - LineQueryTotals/<month>: the same until its totals line, counted off the window's thread, is in.
// - OrderReport: 订单报表's eight summaries over one store's year. Goal: < 1 s.
// - CommissionReport: 订单提成报表's three lists over one store's year. Goal: < 1 s.
// - MaterialConsumption: 订单花材统计's materials over a year of every store. Goal: < 1 s.
//
// The generated file is kept between runs under the temporary folder, named by its size.
// Generation prints its steps' times on stderr.
#include <benchmark/benchmark.h>

#include <QDateEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>

#include "orders/commissions.h"
#include "orders/material_consumption.h"
#include "orders/order_report.h"
#include "session/session.h"
#include "support/large_db.h"
#include "support/screens/screen_actions.h"
#include "ui/orders/order_line_query.h"

using namespace fv;

namespace {

const QDate WorkDay(2026, 12, 13);
constexpr int Materials = 20000;

int orderCount() {
    const int n = qEnvironmentVariableIntValue("FLORVANE_BENCH_STATS_ORDERS");
    return n > 0 ? n : 5000000;
}

QString shopFile() {
    return bench::generatedShopFile(
        QString("florvane-bench-order-statistics-%1.ehb").arg(orderCount()),
        {
            {"orders", [](Db& db) { bench::addShopOrders(db, orderCount(), WorkDay); }},
            {"persons", [](Db& db) { bench::addShopPersons(db, 10000, WorkDay); }},
            {"materials", [](Db& db) { bench::addStock(db, Materials); }},
            {"lines, consumption, receipts, write-offs, expenses", [](Db& db) { bench::addShopOrderDetails(db, Materials); }},
        });
}

Db& shopDb() {
    static Db db = [] {
        Db d = Db::openSqlite(shopFile());
        Session() = loadSession(d, "系统管理员", QString(), WorkDay, bench::scratchFolder() + "/");
        return d;
    }();
    return db;
}

const QString YearStart = WorkDay.addYears(-1).addDays(1).toString(Qt::ISODate);
const QString LastDay = WorkDay.toString(Qt::ISODate);

const char* monthLabel(int monthsBack) { return monthsBack == 0 ? "the month up to the work day" : "a year back"; }

// 订单明细查询 with its order dates set to the month ending `monthsBack` months before the work day.
std::unique_ptr<TfrmDD_MX> lineQuery(int monthsBack) {
    auto screen = std::make_unique<TfrmDD_MX>(shopDb());
    const QDate to = WorkDay.addMonths(-monthsBack);
    screen->findChild<QDateEdit*>("edUOrder.myDateFrom")->setDate(to.addMonths(-1));
    screen->findChild<QDateEdit*>("edUOrder.myDateTo")->setDate(to);
    return screen;
}

void LineQueryFirstScreenful(benchmark::State& state) {
    const auto screen = lineQuery(int(state.range(0)));
    for (auto _ : state) {
        bench::listFirstScreenful(*screen);
        state.PauseTiming();
        bench::waitForTotals(*screen);
        state.ResumeTiming();
    }
    state.SetLabel(monthLabel(int(state.range(0))));
    state.counters["rows"] = double(screen->rowCount());
}
BENCHMARK(LineQueryFirstScreenful)->ArgName("monthsBack")->Arg(0)->Arg(12)->Unit(benchmark::kMillisecond)->UseRealTime();

void LineQueryTotals(benchmark::State& state) {
    const auto screen = lineQuery(int(state.range(0)));
    for (auto _ : state) {
        screen->runQuery();
        bench::waitForTotals(*screen);
    }
    state.SetLabel(monthLabel(int(state.range(0))));
    state.counters["rows"] = double(screen->rowCount());
}
BENCHMARK(LineQueryTotals)->ArgName("monthsBack")->Arg(0)->Arg(12)->Unit(benchmark::kMillisecond)->UseRealTime();

void OrderReport(benchmark::State& state) {
    Db& db = shopDb();
    qint64 rows = 0;
    for (auto _ : state) {
        const orders::OrderReport r = orders::orderReport(db, {YearStart, LastDay, "分店", ""});
        rows = r.members.size() + r.walkIns.size() + r.allPatterns.size() + r.receiptMethods.size() + r.badDebts.size() +
               r.expenses.size();
        benchmark::DoNotOptimize(r.balance());
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(OrderReport)->Unit(benchmark::kMillisecond)->UseRealTime();

void CommissionReport(benchmark::State& state) {
    Db& db = shopDb();
    for (auto _ : state) {
        const orders::CommissionReport r =
            orders::commissionReport(db, {"分店", YearStart, LastDay}, orders::CommissionSettings::defaults());
        benchmark::DoNotOptimize(r.takers.size());
    }
}
BENCHMARK(CommissionReport)->Unit(benchmark::kMillisecond)->UseRealTime();

void MaterialConsumption(benchmark::State& state) {
    Db& db = shopDb();
    const SqlFragment year{"UOrder.theDel = ? AND UOrder.myDate >= ? AND UOrder.myDate <= ?", {"否", YearStart, LastDay}};
    qsizetype kinds = 0;
    for (auto _ : state) kinds = orders::consumedMaterials(db, year).size();
    state.counters["materials"] = double(kinds);
}
BENCHMARK(MaterialConsumption)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

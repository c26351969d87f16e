// Speed of the business report and the day summaries on a chain's SQLite database
// (FLORVANE_BENCH_REPORT_ORDERS orders, by default 1,000,000 at 400 a day — about seven years — a
// third in the store "分店", with their lines, receipts, write-offs and an expense for every 50
// orders; and every day 20 each of material purchases, sales, losses and overflows, arrangement
// purchases and sales, top-ups, partner receipts and payments, returns and collections over the
// last three years; support/large_db.h, support/report_documents.h):
//
// - BusinessReportStoreMonth: 营业报表 of one store over one month. Goal: < 500 ms.
// - BusinessReportYear: 营业报表 of every store over a year. Goal: < 3 s.
// - DaySummaryYear/<side>: 收款日报表 or 付款日报表 over a year (365 rows). Goal: < 2 s.
//
// The generated file is kept between runs under the temporary folder, named by its size.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <benchmark/benchmark.h>
#include <cstdio>

#include "reports/business_report.h"
#include "reports/money_summaries.h"
#include "support/large_db.h"
#include "support/report_documents.h"

using namespace fv;

namespace {

const QDate WorkDay(2026, 12, 13);
constexpr int Materials = 2000;
constexpr int DocumentDays = 1095;
constexpr int DocumentsPerDay = 20;

int orderCount() {
    const int n = qEnvironmentVariableIntValue("FLORVANE_BENCH_REPORT_ORDERS");
    return n > 0 ? n : 1000000;
}

QString shopFile() {
    return bench::generatedShopFile(
        QString("florvane-bench-reports-%1.ehb").arg(orderCount()),
        {
            {"orders", [](Db& db) { bench::addShopOrders(db, orderCount(), WorkDay); }},
            {"persons", [](Db& db) { bench::addShopPersons(db, 3000, WorkDay); }},
            {"materials", [](Db& db) { bench::addStock(db, Materials); }},
            {"order details", [](Db& db) { bench::addShopOrderDetails(db, Materials); }},
            {"documents", [](Db& db) { bench::addReportDocuments(db, DocumentsPerDay, DocumentDays, WorkDay, Materials); }},
            {"rentals", [](Db& db) { bench::addRentals(db, 20000, 2, Materials, 1, WorkDay); }},
        });
}

Db& shopDb() {
    static Db db = Db::openSqlite(shopFile());
    return db;
}

const QString YearStart = WorkDay.addYears(-1).addDays(1).toString(Qt::ISODate);
const QString Day = WorkDay.toString(Qt::ISODate);

void BusinessReportStoreMonth(benchmark::State& state) {
    Db& db = shopDb();
    const reports::BusinessCriteria c{{WorkDay.addMonths(-1).addDays(1).toString(Qt::ISODate), Day}, "分店", {}};
    for (auto _ : state) benchmark::DoNotOptimize(reports::businessReport(db, c));
}
BENCHMARK(BusinessReportStoreMonth)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BusinessReportYear(benchmark::State& state) {
    Db& db = shopDb();
    const reports::BusinessCriteria c{{YearStart, Day}, {}, {}};
    for (auto _ : state) benchmark::DoNotOptimize(reports::businessReport(db, c));
}
BENCHMARK(BusinessReportYear)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void DaySummaryYear(benchmark::State& state) {
    Db& db = shopDb();
    const auto side = state.range(0) ? reports::SummarySide::MoneyOut : reports::SummarySide::MoneyIn;
    state.SetLabel(state.range(0) ? "money out" : "money in");
    for (auto _ : state)
        benchmark::DoNotOptimize(reports::runSummary(db, side, {{YearStart, Day}, false, {}, {}, {}}));
}
BENCHMARK(DaySummaryYear)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace

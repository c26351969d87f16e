// Speed of the monthly statistics of the report menu on a shop's SQLite database of generated
// orders (FLORVANE_BENCH_MONTHLY_ORDERS, by default 5,000,000: 400 a day over 34 years, a third in
// the store "分店"; support/large_db.h) with a receipt of what each order received (four methods).
//
// Each statistic reads all history with one grouped statement and pivots the answer in memory.
// Its floor is the bare grouped statement on the same connection and file:
//   SELECT substr(date,1,7), dimension, SUM(measure) FROM source WHERE live GROUP BY …
// Goal: at most 1.5 × the floor, warm and cold.
//
// - Floor/<statistic>/<cache> and Report/<statistic>/<cache>: the floor and runMonthlyReport.
//   "warm": the same connection, the file in the page cache. "cold": before each run the file is
//   dropped from the operating system's page cache (posix_fadvise, this file only) and a new
//   connection opened, so every page is read from disk.
// - Workbook/<statistic>: the report and its workbook with the chart, written to a file.
//
// No index is added for these statements; the generated file is kept between runs under the
// temporary folder, named by its size.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

#include "export/workbook_writer.h"
#include "reports/cross_tab_sheet.h"
#include "reports/monthly_reports.h"
#include "support/large_db.h"

using namespace fv;

namespace {

const QDate WorkDay(2026, 12, 13);

int orderCount() {
    const int n = qEnvironmentVariableIntValue("FLORVANE_BENCH_MONTHLY_ORDERS");
    return n > 0 ? n : 5000000;
}

QString shopFile() {
    return bench::generatedShopFile(
        QString("florvane-bench-monthly-%1.ehb").arg(orderCount()),
        {
            {"orders", [](Db& db) { bench::addShopOrders(db, orderCount(), WorkDay); }},
            {"receipts", [](Db& db) {
                db.exec("INSERT INTO UO_SK (theNum, TNum, theType, theMoney, Remark, theDate, UName, theMD) "
                        "SELECT theNum, '', CASE ID % 4 WHEN 0 THEN '现金' WHEN 1 THEN '银联卡' WHEN 2 THEN '支付宝' "
                        "ELSE '会员卡' END, MSJ, '', myDate, '收银一', MDName FROM UOrder WHERE MSJ > 0 ORDER BY ID");
            }},
        });
}

// Drops the file (and its WAL) from the operating system's page cache.
void evictFromPageCache(const QString& file) {
    for (const QString& f : {file, file + "-wal"}) {
        const int fd = ::open(QFile::encodeName(f).constData(), O_RDONLY);
        if (fd < 0) continue;
        ::fdatasync(fd);
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ::close(fd);
    }
}

std::unique_ptr<Db>& warmDb() {
    static std::unique_ptr<Db> db = [] {
        auto d = std::make_unique<Db>(Db::openSqlite(shopFile(), "monthly-warm"));
        bench::atBenchmarksEnd([] { warmDb().reset(); });
        return d;
    }();
    return db;
}

const reports::MonthlyReport& statistic(int index) {
    static const reports::MonthlyReport* byStore = reports::findMonthlyReport("订单月报表", "按门店统计");
    static const reports::MonthlyReport* byMethod = reports::findMonthlyReport("订单月报表", "按收款方式统计");
    return *(index == 0 ? byStore : byMethod);
}

// The bare grouped statement of a statistic, read to its end.
qint64 floorRun(Db& db, const reports::MonthlyReport& r) {
    QSqlQuery q = db.exec("SELECT substr(" + r.dateField + ",1,7)," + r.dimension + ",SUM(" + r.measure + ") FROM " +
                              r.source + " WHERE " + r.liveFlag + "=? GROUP BY substr(" + r.dateField + ",1,7)," +
                              r.dimension,
                          {QStringLiteral("否")});
    qint64 rows = 0;
    while (q.next()) ++rows;
    return rows;
}

qint64 reportRun(Db& db, const reports::MonthlyReport& r) {
    const reports::CrossTab t = reports::runMonthlyReport(db, r);
    return t.months.size() * t.categories.size();
}

// Runs `work` warm (state.range(1) == 0) or cold (1), as described above.
template <class Work>
void timed(benchmark::State& state, Work work) {
    const reports::MonthlyReport& r = statistic(int(state.range(0)));
    const bool cold = state.range(1) == 1;
    qint64 cells = 0;
    if (!cold) {
        Db& db = *warmDb();
        work(db, r);  // fills the page cache
        for (auto _ : state) cells = work(db, r);
    } else {
        const QString file = shopFile();
        warmDb();
        for (auto _ : state) {
            state.PauseTiming();
            evictFromPageCache(file);
            {
                Db db = Db::openSqlite(file, "monthly-cold");
                state.ResumeTiming();
                cells = work(db, r);
                state.PauseTiming();
            }
            state.ResumeTiming();
        }
    }
    state.SetLabel((r.title + (cold ? " cold" : " warm")).toStdString());
    state.counters["cells"] = double(cells);
}

void Floor(benchmark::State& state) { timed(state, floorRun); }
BENCHMARK(Floor)->ArgNames({"statistic", "cold"})->ArgsProduct({{0, 1}, {0, 1}})->Iterations(3)
    ->Unit(benchmark::kMillisecond)->UseRealTime();

void Report(benchmark::State& state) { timed(state, reportRun); }
BENCHMARK(Report)->ArgNames({"statistic", "cold"})->ArgsProduct({{0, 1}, {0, 1}})->Iterations(3)
    ->Unit(benchmark::kMillisecond)->UseRealTime();

void Workbook(benchmark::State& state) {
    const reports::MonthlyReport& r = statistic(int(state.range(0)));
    Db& db = *warmDb();
    const QString path = bench::scratchFolder() + "/monthly.xlsx";
    for (auto _ : state) {
        const reports::CrossTab t = reports::runMonthlyReport(db, r);
        if (!spreadsheet::writeDocument(path, reports::crossTabSheet(t, "花店", r.title)).written())
            state.SkipWithError("the workbook was not written");
    }
    state.SetLabel(r.title.toStdString());
}
BENCHMARK(Workbook)->ArgName("statistic")->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

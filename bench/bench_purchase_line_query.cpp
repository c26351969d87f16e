// Speed of 花材进货明细查询 on a shop's SQLite database of 1,000,000 purchase lines (50,000
// purchases of 20 lines, entered day by day over the two years up to the work day, a third in the
// store "分店" the user also sees, one in 100 voided) and 100,000 materials.
//
// - LineQueryFirstScreenful/<month>: the screen's "查询" over one month until the grid holds its
//   first screenful (about 41,000 lines match): the month up to the work day, and the month a
//   year earlier. Goal: under 100 ms.
// - LineQueryTotals/<month>: the same until the totals line ("记录：", "数量：", "金额："), computed
//   off the window's thread, is in.
//
// The generated file is kept between runs under the temporary folder, named by its sizes.
// Generation prints its time on stderr.
#include <benchmark/benchmark.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTableView>
#include <cstdio>

#include "data/schema/upgrade.h"
#include "data/transaction.h"
#include "session/session.h"
#include "support/large_db.h"
#include "ui/documents/document_lists.h"

using namespace fv;

namespace {

const QDate WorkDay(2026, 12, 13);
constexpr int Materials = 100000;
constexpr int PurchaseLines = 1000000;
constexpr int LinesPerPurchase = 20;
constexpr int Days = 730;

QString shopFile() {
    const QString file =
        QString("%1/florvane-bench-purchase-lines-%2_%3.ehb").arg(QDir::tempPath()).arg(PurchaseLines).arg(Materials);
    if (QFile::exists(file)) return file;
    const QString part = file + ".part";
    {
        QElapsedTimer timer;
        timer.start();
        Db db = bench::newShopDatabase(part);
        bench::addStock(db, Materials);
        Transaction fill(db);
        for (int i = 0; i < 50; ++i)
            db.run("INSERT INTO Units (UName, thePY, MDName, theDel, theYS, theYF) VALUES (?, ?, '总店', '否', 0, 0)",
                   {QString("供货商%1").arg(i), QString("GHS%1").arg(i)});
        const int purchases = PurchaseLines / LinesPerPurchase;
        // Purchase i is dated (and entered) on day i * Days / purchases of the two years.
        db.exec(QString("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                        "INSERT INTO HC_In (theDate, myDate, theNum, CID, theHJ, theMoney, theYE, ACName, HName, "
                        "theJSR, Remark, UName, MDName, theDel, theKC) "
                        "SELECT d, d, printf('P%06d', i), i % 50 + 1, 2000000, 1500000, 500000, "
                        "CASE i % 2 WHEN 0 THEN '现金' ELSE '支付宝' END, "
                        "CASE i % 3 WHEN 0 THEN '分店仓库' ELSE '总店仓库' END, "
                        "CASE i % 4 WHEN 0 THEN '小王' ELSE '小李' END, '', '系统管理员', "
                        "CASE i % 3 WHEN 0 THEN '分店' ELSE '总店' END, "
                        "CASE i % 100 WHEN 7 THEN '是' ELSE '否' END, '是' "
                        "FROM (SELECT i, date('%2', '+' || (i * %3 / %4) || ' days') AS d FROM n)")
                    .arg(purchases - 1)
                    .arg(WorkDay.addDays(-Days + 1).toString(Qt::ISODate))
                    .arg(Days)
                    .arg(purchases));
        db.exec(QString("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                        "INSERT INTO HC_In_List (theNum, HCID, HCCount, HCPrice, HCSum, Remark, theBH) "
                        "SELECT printf('P%06d', i / %2), (i * 7919) % %3 + 1, 5, 20000, 100000, '', i % %2 + 1 FROM n")
                    .arg(PurchaseLines - 1)
                    .arg(LinesPerPurchase)
                    .arg(Materials));
        fill.commit();
        db.exec("ANALYZE");
        std::fprintf(stderr, "generated %d purchase lines in %.1f s\n", PurchaseLines, timer.elapsed() / 1000.0);
    }
    if (!QFile::rename(part, file)) throw DbError("cannot keep the generated file " + file);
    return file;
}

Db& shopDb() {
    static Db db = [] {
        Db d = Db::openSqlite(shopFile());
        schema::completeSchema(d);  // indexes added to the schema since the file was generated
        if (!d.scalar("SELECT 1 FROM MDLevel WHERE UName = '系统管理员' AND MDName = '分店'").isValid())
            d.run("INSERT INTO MDLevel (UName, MDName) VALUES ('系统管理员', '分店')");
        return d;
    }();
    return db;
}

// The screen, logged in on the work day, with its date range set to the month ending `monthsBack`
// months before the work day.
struct Screen {
    explicit Screen(int monthsBack) : screen((logIn(), shopDb())) {
        const QDate to = WorkDay.addMonths(-monthsBack);
        screen.findChild<QDateEdit*>("edH.myDateFrom")->setDate(to.addMonths(-1));
        screen.findChild<QDateEdit*>("edH.myDateTo")->setDate(to);
        screen.findChild<QCheckBox*>("chkH.myDate")->setChecked(true);
    }
    static void logIn() {
        Session() = loadSession(shopDb(), "系统管理员", QString(), WorkDay, bench::scratchFolder() + "/");
    }
    void waitForTotals() {
        while (!screen.totalsReady()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    TfrmHC_In_Bill_Q screen;
};

const char* monthLabel(int monthsBack) { return monthsBack == 0 ? "the month up to the work day" : "a year back"; }

void LineQueryFirstScreenful(benchmark::State& state) {
    Screen s(int(state.range(0)));
    auto* grid = s.screen.findChild<QTableView*>("grid");
    for (auto _ : state) {
        s.screen.runQuery();
        benchmark::DoNotOptimize(grid->model()->index(0, 0).data());
        state.PauseTiming();
        s.waitForTotals();
        state.ResumeTiming();
    }
    state.SetLabel(monthLabel(int(state.range(0))));
    state.counters["rows"] = double(s.screen.rowCount());
    state.counters["fetched"] = grid->model()->rowCount();
}
BENCHMARK(LineQueryFirstScreenful)->ArgName("monthsBack")->Arg(0)->Arg(12)->Unit(benchmark::kMillisecond)->UseRealTime();

void LineQueryTotals(benchmark::State& state) {
    Screen s(int(state.range(0)));
    for (auto _ : state) {
        s.screen.runQuery();
        s.waitForTotals();
    }
    state.SetLabel(monthLabel(int(state.range(0))));
    state.counters["rows"] = double(s.screen.rowCount());
}
BENCHMARK(LineQueryTotals)->ArgName("monthsBack")->Arg(0)->Arg(12)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

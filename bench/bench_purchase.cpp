// Speed of a material purchase's save on a large shop: 100,000 materials and 1,000,000 purchase
// lines already stored. Each save of 20 lines is committed (durable), as at the till.
#include <benchmark/benchmark.h>

#include "documents/documents.h"
#include "support/large_db.h"
#include "support/shop_actions.h"

using namespace fv;

namespace {

constexpr int Materials = 100000;
constexpr int PurchaseLines = 1000000;
constexpr int LinesPerPurchase = 20;
const Actor Clerk{"2026-12-13", "收银一", "总店"};

Db& shopDatabase() {
    static Db db = [] {
        Db d = bench::newShopDatabase(bench::scratchFolder() + "/purchases.ehb");
        bench::addStock(d, Materials);
        bench::addSupplier(d);
        // Past purchases: 50,000 headers of 20 lines each, spread over the year's days.
        Transaction fill(d);
        // The recursive sequence yields i from 0 to 999,999, all in the one transaction; each 20
        // consecutive lines share a number, e.g. i = 45 gives purchase P2, material 46 and line
        // number 6.
        d.exec(QString("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                       "INSERT INTO HC_In_List (theNum, HCID, HCCount, HCPrice, HCSum, Remark, theBH) "
                       "SELECT 'P' || (i / %2), i % %3 + 1, 5, 20000, 100000, '', i % %2 + 1 FROM n")
                   .arg(PurchaseLines - 1)
                   .arg(LinesPerPurchase)
                   .arg(Materials));
        // One header per line group, P0 to P49999, matching the lines' numbers; dates cycle over
        // 340 days, so i = 345 lands on day 5 after the first of the year.
        d.exec(QString("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                       "INSERT INTO HC_In (theDate, myDate, theNum, CID, theHJ, theMoney, theYE, ACName, HName, "
                       "theJSR, Remark, UName, MDName, theDel, theKC) "
                       "SELECT date('2026-01-01', '+' || (i % 340) || ' days'), date('2026-01-01', '+' || (i % 340) "
                       "|| ' days'), 'P' || i, 1, 2000000, 2000000, 0, '现金', '总店仓库', '小王', '', '收银一', "
                       "'总店', '否', '是' FROM n")
                   .arg(PurchaseLines / LinesPerPurchase - 1));
        fill.commit();
        return d;
    }();
    return db;
}

void PurchaseSave20Lines(benchmark::State& state) {
    Db& db = shopDatabase();
    // The save uses the first supplier and warehouse the fill created, looked up here rather than
    // assumed.
    const qint64 supplier = db.scalar("SELECT MIN(ID) FROM Units").toLongLong();
    const QString warehouse = db.scalar("SELECT MIN(HName) FROM HCKC").toString();
    qint64 k = 0;
    for (auto _ : state) {
        // k is passed on, so each iteration builds a different purchase from the one before.
        const documents::Document d = bench::materialPurchase(supplier, warehouse, k++, Materials, LinesPerPurchase);
        const documents::SaveResult r = documents::saveDocument(db, documents::materialPurchase(), d, true, Clerk);
        // A refused save marks the run as failed, and the loop stops so no further saves are
        // timed.
        if (r.problem) {
            const std::string message = r.problem.message.toStdString();
            state.SkipWithError(message.c_str());
            break;
        }
    }
}
// Without UseRealTime the reported time is this thread's CPU time, so disk waits on commit count
// less than in the other benchmarks.
BENCHMARK(PurchaseSave20Lines)->Unit(benchmark::kMillisecond);

}  // namespace

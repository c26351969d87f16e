// A document sheet from its number to a written PDF: the A4 sheet of a 20-line material purchase,
// read from a shop of 10,000 materials and 20,000 purchases of 20 lines each, laid out and written
// to a PDF file, as a print item's preview and `florvane --print purchase NUMBER --pdf FILE` do.
// Target: under 200 ms. Counter: file_kB, the size of the written file.
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "print/document_sheets.h"
#include "support/large_db.h"

using namespace fv;

namespace {

constexpr int Materials = 10000;
constexpr int Purchases = 20000;
constexpr int LinesPerPurchase = 20;

void addPurchases(Db& db) {
    bench::addStock(db, Materials);
    db.exec("INSERT INTO Units (UName, MDName, theDel) VALUES ('华东花卉批发市场', '总店', '否')");
    Transaction fill(db);
    db.exec(QString("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                    "INSERT INTO HC_In_List (theNum, HCID, HCCount, HCPrice, HCSum, Remark, theBH) "
                    "SELECT 'P' || (i / %2), i % %3 + 1, 5, 20000, 100000, '', i % %2 + 1 FROM n")
                .arg(Purchases * LinesPerPurchase - 1)
                .arg(LinesPerPurchase)
                .arg(Materials));
    db.exec(QString("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                    "INSERT INTO HC_In (theDate, myDate, theNum, CID, theHJ, theMoney, theYE, ACName, HName, "
                    "theJSR, Remark, UName, MDName, theDel, theKC) "
                    "SELECT date('2026-01-01', '+' || (i % 340) || ' days'), date('2026-01-01', '+' || (i % 340) "
                    "|| ' days'), 'P' || i, 1, 2000000, 2000000, 0, '现金', '总店仓库', '小王', '', '收银一', "
                    "'总店', '否', '是' FROM n")
                .arg(Purchases - 1));
    fill.commit();
}

void BM_PurchaseSheetToPdf(benchmark::State& state) {
    Db db = bench::newShopDatabase(bench::scratchFolder() + "/sheets.ehb");
    addPurchases(db);
    const print::PrintedKind* purchase = print::printedKindNamed("purchase");
    QTemporaryDir dir;
    const QString path = dir.filePath("purchase.pdf");
    for (auto _ : state) {
        const auto doc = purchase->read(db, QString("P%1").arg(Purchases / 2), print::PrintMoment{});
        if (!doc || !print::writePdf(*doc, path)) {
            state.SkipWithError("sheet not written");
            break;
        }
    }
    state.counters["file_kB"] = double(QFileInfo(path).size()) / 1024;
}
BENCHMARK(BM_PurchaseSheetToPdf)->Unit(benchmark::kMillisecond);

}  // namespace

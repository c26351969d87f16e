// A receipt to raw bytes: the order receipt of a 12-line order, read by its number from a shop of
// 200,000 orders (every tenth with 12 lines), laid out and encoded to the receipt printer's GBK
// bytes with the cut, as 打印小票 and `florvane --receipt` do. Target: under 20 ms.
// Counter: bytes, the receipt's size.
#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

#include "print/receipt_output.h"
#include "print/receipt_rows.h"
#include "support/large_db.h"

using namespace fv;

namespace {

constexpr int kOrders = 200000;
constexpr int kLines = 12;

// Twelve lines for every tenth order; returns the newest order's number, which has them.
QString addOrderLines(Db& db) {
    const QStringList numbers = db.column("SELECT theNum FROM UOrder WHERE theDel = '否' ORDER BY ID DESC");
    Transaction tx(db);
    QSqlQuery q(db.handle());
    q.prepare("INSERT INTO UO_Bill (theNum, theName, thePrice, theCount, theMoney, theBH, myBH) VALUES (?, ?, ?, ?, ?, ?, ?)");
    for (int i = 0; i < numbers.size(); i += 10)
        for (int n = 1; n <= kLines; ++n) {
            for (const QVariant& v : QVariantList{numbers[i], QString("红玫瑰花束礼盒%1").arg(n), Money::yuan(128).toVariant(), n,
                                                  (Money::yuan(128) * n).toVariant(), QString::number(n), n})
                q.addBindValue(v);
            if (!q.exec()) throw DbError("UO_Bill: " + q.lastError().text());
        }
    tx.commit();
    return numbers.first();
}

void BM_OrderReceiptToBytes(benchmark::State& state) {
    Db db = bench::newShopDatabase(QDir(bench::scratchFolder()).filePath("receipts.ehb"));
    bench::addShopOrders(db, kOrders, QDate(2024, 12, 5));
    const QString number = addOrderLines(db);
    print::ReceiptShop shop = print::readReceiptShop(db);
    shop.storeName = "总店";
    shop.workDate = "2024-12-05";
    shop.time = "14:30:15";
    qsizetype bytes = 0;
    for (auto _ : state) {
        const auto lines = print::readReceiptLines(db, print::ReceiptKind::Order, number, shop, print::HeadingStore::Given);
        if (!lines) {
            state.SkipWithError("order not read");
            break;
        }
        bytes = print::receiptPrinterBytes(*lines, true).size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_OrderReceiptToBytes)->Unit(benchmark::kMillisecond);

}  // namespace

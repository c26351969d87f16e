// Speed of the material sale, transfer, loss and overflow saves on a shop of 100,000 materials
// stocked in two warehouses. Each save of 20 lines is committed durably (WAL, synchronous FULL),
// with stock kept and no negative stock allowed, so that every movement out runs its guarded
// statement. Goal: under 5 ms each. The purchase, saved the same way, is their family's reference.
// The arrangement purchase, sale, transfer, loss and overflow are saved the same way over 100,000
// arrangements of 5-material bills, the loss also with its materials put back (100 material
// movements and rows beside its 20 lines).
// - DurableCommitFloor: what the disk asks of any durable transaction, one update by key, in the
//   same run and on the same file.
#include <benchmark/benchmark.h>

#include "data/transaction.h"
#include "documents/documents.h"
#include "support/large_db.h"

using namespace fv;

namespace {

constexpr int Materials = 100000;
constexpr int LinesPerDocument = 20;
const Actor Clerk{"2026-12-13", "收银一", "总店"};

Db& shopDatabase() {
    static Db db = [] {
        Db d = bench::newShopDatabase(bench::scratchFolder() + "/material_documents.ehb");
        bench::addStock(d, Materials);  // every material in 总店仓库 and 分店仓库
        // Enough stock that no guarded movement out is refused however long the run.
        d.exec("UPDATE HCKC SET HCCount = 1000000");
        d.exec("UPDATE SPKC SET SPCount = 1000000");
        bench::addArrangementBills(d, 5);
        d.insert("INSERT INTO Units (UName, MDName, theDel, theYS, theYF) VALUES ('喜来酒店', '总店', '否', 0, 0)", {});
        return d;
    }();
    return db;
}

// The k-th document of the kind: 20 materials spread over the catalogue, one of each.
documents::Document document(const documents::DocumentKind& kind, qint64 customer, qint64 k) {
    const bool money = kind.partner != documents::PartnerBalance::None;
    documents::Document d{Clerk.workDate, money ? customer : 0, money ? "50" : "", money ? "现金" : "", "小王", "总店仓库",
                          "", {}};
    if (!kind.sourceWarehouseColumn.isEmpty()) d.sourceWarehouse = "总店仓库", d.warehouse = "分店仓库";
    for (int i = 0; i < LinesPerDocument; ++i)
        d.lines.append({(k * 7919 + i * 4999) % Materials + 1, 1, Money::yuan(3), Money::yuan(3), ""});
    return d;
}

void Save20Lines(benchmark::State& state, const documents::DocumentKind& kind, bool materialsBack = false) {
    Db& db = shopDatabase();
    const qint64 customer = db.scalar("SELECT MIN(ID) FROM Units").toLongLong();
    qint64 k = 0;
    for (auto _ : state) {
        documents::Document d = document(kind, customer, k++);
        d.returnMaterials = materialsBack;
        const documents::SaveResult r = documents::saveDocument(db, kind, d, true, Clerk, false);
        if (r.problem) {
            state.SkipWithError(r.problem.message.toStdString().c_str());
            break;
        }
    }
}
BENCHMARK_CAPTURE(Save20Lines, purchase, documents::materialPurchase())->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Save20Lines, sale, documents::materialSale())->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Save20Lines, transfer, documents::materialTransfer())->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Save20Lines, loss, documents::materialLoss())->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Save20Lines, overflow, documents::materialOverflow())->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Save20Lines, arrangement_purchase, documents::arrangementPurchase())
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(Save20Lines, arrangement_sale, documents::arrangementSale())->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Save20Lines, arrangement_transfer, documents::arrangementTransfer())
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(Save20Lines, arrangement_loss, documents::arrangementLoss())->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Save20Lines, arrangement_loss_materials_back, documents::arrangementLoss(), true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(Save20Lines, arrangement_overflow, documents::arrangementOverflow())
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void DurableCommitFloor(benchmark::State& state) {
    Db& db = shopDatabase();
    qint64 n = 0;
    for (auto _ : state) {
        Transaction tx(db);
        db.run("UPDATE Units SET Remark = ? WHERE ID = 1", {QString::number(++n)});
        tx.commit();
    }
}
BENCHMARK(DurableCommitFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

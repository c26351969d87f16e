// Export of a long list: 100,000 rows × 12 columns in the formatted layout with totals, from a
// row source that makes the rows on the fly (as a query hands them over). Targets: under 2 s
// wall time and under 100 MB peak resident memory. Counters: peak_MB is the process's resident
// high-water mark (VmHWM), file_MB the size of the written workbook.
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "export/workbook_writer.h"

namespace {

using namespace fv::spreadsheet;

constexpr qint64 kRows = 100000;

ExportRequest ledgerRequest() {
    ExportRequest r;
    r.shopName = "花语小店";
    r.title = "资金流动记录信息报表";
    r.columns = {{"营业日期", 11, CellKind::Text},  {"单号", 12, CellKind::Text},     {"门店名称", 10, CellKind::Text},
                 {"经手人", 8, CellKind::Text},     {"收支方式", 8, CellKind::Text},  {"收入金额", 10, CellKind::Number},
                 {"支出金额", 10, CellKind::Number}, {"数量", 6, CellKind::Number},    {"摘要", 30, CellKind::Text},
                 {"电话", 13, CellKind::Text},      {"会员卡号", 12, CellKind::Text}, {"录入人", 8, CellKind::Text}};
    r.totals = QStringList{"", "", "", "", "", "12345678.90", "0.00", "500000", "", "", "", ""};
    return r;
}

// Ledger-like rows built as they are read.
class MadeRows : public RowSource {
public:
    bool next(QStringList& row) override {
        if (made_ == kRows) return false;
        ++made_;
        const int day = int(made_ % 28) + 1;
        row = {QString("2024-03-%1").arg(day, 2, 10, QChar('0')),
               QString("2403%1-%2").arg(day, 2, 10, QChar('0')).arg(made_ % 1000, 3, 10, QChar('0')),
               "总店",
               "张三",
               made_ % 3 ? "现金" : "会员卡",
               QString::number(double(made_ % 100000) / 100, 'f', 2),
               "0.00",
               QString::number(made_ % 9 + 1),
               "订单 收款录入，订单编号：" + QString::number(24030700000 + made_),
               QString("138%1").arg(made_ % 100000000, 8, 10, QChar('0')),
               QString("HY%1").arg(made_, 8, 10, QChar('0')),
               "系统管理员"};
        return true;
    }
    std::optional<qint64> expectedRows() const override { return kRows; }

private:
    qint64 made_ = 0;
};

double peakResidentMb() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}

void BM_ExportFormatted100kRows(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath("ledger.xlsx");
    const ExportRequest request = ledgerRequest();
    for (auto _ : state) {
        MadeRows rows;
        const ExportResult result = writeWorkbook(path, request, rows);
        if (!result.written()) state.SkipWithError(result.error.toUtf8().constData());
    }
    state.counters["rows"] = double(kRows);
    state.counters["peak_MB"] = peakResidentMb();
    state.counters["file_MB"] = double(QFileInfo(path).size()) / (1024 * 1024);
}
BENCHMARK(BM_ExportFormatted100kRows)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The rows alone, to tell the writer's share from the source's.
void BM_MakeRowsOnly(benchmark::State& state) {
    for (auto _ : state) {
        MadeRows rows;
        QStringList row;
        while (rows.next(row)) benchmark::DoNotOptimize(row);
    }
}
BENCHMARK(BM_MakeRowsOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

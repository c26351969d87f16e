// Barcode labels to PDF: 1,000 material labels (shop name, name, price, Code 128 barcode) laid out
// and written to a PDF file, as the label screens' "打印" does when saving to a file. Target:
// under 3 s. Counter: file_kB, the size of the written file.
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "print/labels.h"

using namespace fv;

namespace {

constexpr int kLabels = 1000;

std::vector<print::LabelRow> rows() {
    std::vector<print::LabelRow> r;
    r.reserve(kLabels);
    for (int i = 1; i <= kLabels; ++i)
        r.push_back({QString("12412%1").arg(i, 5, 10, QChar('0')), QString("红玫瑰 %1 号").arg(i), Money::fen(1250 + i)});
    return r;
}

void BM_LabelsToPdf(benchmark::State& state) {
    const auto labelRows = rows();
    QTemporaryDir dir;
    const QString path = dir.filePath("labels.pdf");
    for (auto _ : state) {
        if (!print::writePdf(print::labelDocument("花语花店", labelRows), path)) state.SkipWithError("PDF not written");
    }
    state.counters["file_kB"] = double(QFileInfo(path).size()) / 1024;
}
BENCHMARK(BM_LabelsToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

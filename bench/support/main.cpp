// Benchmark entry: a Qt application object (with widgets for the screen benchmarks, which build
// with FLORVANE_BENCH_WIDGETS) for Qt SQL's driver plugins, then Google Benchmark.
#include <benchmark/benchmark.h>

#include "support/large_db.h"

#ifdef FLORVANE_BENCH_WIDGETS
#include <QApplication>
using Application = QApplication;
#else
#include <QCoreApplication>
using Application = QCoreApplication;
#endif

int main(int argc, char** argv) {
#ifdef FLORVANE_BENCH_WIDGETS
    // Screens are measured without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    Application app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fv::bench::runBenchmarksEnd();
    return 0;
}

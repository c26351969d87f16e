// Start-up of the shop program, measured from outside as separate processes:
//  - from process start to the log-in dialog on screen (the splash's wait skipped), on a fresh
//    home folder (the database is created) and on an existing one;
//  - resident memory of the main window after a log-in on a busy shop's database (1,000,000
//    orders, 200,000 persons).
// Runs on the X display when there is one, else on Qt's offscreen platform.
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <benchmark/benchmark.h>

#include "support/large_db.h"

using namespace fv;

namespace {

QProcessEnvironment programEnvironment() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains("DISPLAY") && !env.contains("QT_QPA_PLATFORM")) env.insert("QT_QPA_PLATFORM", "offscreen");
    return env;
}

// Runs a program to its end and returns its standard output; aborts the benchmark on failure.
QString run(benchmark::State& state, const QString& program, const QStringList& args, const QProcessEnvironment& env) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        state.SkipWithError(("failed: " + program + " " + p.readAllStandardError()).toStdString().c_str());
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

void StartToLogInDialog(benchmark::State& state) {
    const bool fresh = state.range(0) == 1;
    QProcessEnvironment env = programEnvironment();
    env.insert("FLORVANE_STARTUP_PROBE", "1");
    const QString home = bench::scratchFolder() + "/startup-home";
    for (auto _ : state) {
        if (fresh) QDir(home).removeRecursively();
        QElapsedTimer t;
        t.start();
        const QString out = run(state, FLORVANE_EXE, {"--home", home}, env);
        state.SetIterationTime(t.nsecsElapsed() / 1e9);
        if (!out.contains("log-in dialog shown")) state.SkipWithError("the log-in dialog was not shown");
    }
    state.SetLabel(fresh ? "fresh database" : "existing database");
}
BENCHMARK(StartToLogInDialog)->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void MainWindowMemoryAfterLogIn(benchmark::State& state) {
    const QString home = bench::scratchFolder() + "/busy-shop/";
    const QDate workDate(2026, 12, 13);
    static bool made = [&] {
        QDir().mkpath(home + "Data");
        Db db = bench::newShopDatabase(home + "Data/db.ehb");
        bench::addShopOrders(db, 1000000, workDate);
        bench::addPersons(db, 200000);
        bench::addStock(db, 20000);
        return true;
    }();
    benchmark::DoNotOptimize(made);
    QString out;
    for (auto _ : state) out = run(state, MAIN_WINDOW_PROBE_EXE, {home, workDate.toString("yyyy-MM-dd")}, programEnvironment());
    for (const QString& line : out.split('\n', Qt::SkipEmptyParts)) {
        const QStringList kv = line.split(' ');
        if (kv.size() == 2) state.counters[kv[0].toStdString()] = kv[1].toDouble();
    }
}
BENCHMARK(MainWindowMemoryAfterLogIn)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

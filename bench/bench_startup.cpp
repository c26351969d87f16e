// Start-up of the shop program, measured from outside as separate processes:
//  - from process start to the log-in dialog on screen, on a fresh home folder (the database is
//    created) and on an existing one. The splash's three-second wait is skipped (it gives way as
//    if its three ticks had passed at once), so the figure is the program's own work; the label
//    says so;
//  - the same on an existing home folder when the user clicks the splash away as soon as it
//    shows: the splash is painted, then clicked;
//  - resident memory of the main window after a log-in on a busy shop's database (1,000,000
//    orders, 200,000 persons);
//  - the start after an unclean stop on the large shop (bench::largeShopCopy(): 5,000,000
//    orders), which owes the database check: the iteration time is from process start to the
//    log-in dialog on screen (splash's wait skipped); the counters, which the program prints
//    under the probe, are the log-in dialog's delay after the splash's end and the check's own
//    duration (the probe ends when the check has). FLORVANE_BENCH_PROGRAM names another build
//    of the program to measure beside this one; for one that does not print them, the
//    counters read -1. The file is read from the page cache (run once before to warm it).
// Runs on the X display when there is one, else on Qt's offscreen platform.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <benchmark/benchmark.h>
#include <string>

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

// Arguments: fresh home folder (1) or existing (0); splash wait skipped (0) or clicked away (1).
void StartToLogInDialog(benchmark::State& state) {
    const bool fresh = state.range(0) == 1;
    const bool click = state.range(1) == 1;
    QProcessEnvironment env = programEnvironment();
    env.insert("FLORVANE_STARTUP_PROBE", click ? "click" : "1");
    const QString home = bench::scratchFolder() + "/startup-home";
    for (auto _ : state) {
        if (fresh) QDir(home).removeRecursively();
        QElapsedTimer t;
        t.start();
        const QString out = run(state, FLORVANE_EXE, {"--home", home}, env);
        state.SetIterationTime(t.nsecsElapsed() / 1e9);
        if (!out.contains("log-in dialog shown")) state.SkipWithError("the log-in dialog was not shown");
    }
    state.SetLabel(std::string(fresh ? "fresh database" : "existing database") +
                   (click ? ", splash clicked away as soon as it shows" : ", splash's 3 s wait skipped"));
}
BENCHMARK(StartToLogInDialog)
    ->Args({1, 0})
    ->Args({0, 0})
    ->Args({0, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// The number in the probe's line that matches `pattern` (one capture), or -1.
double probeFigure(const QString& out, const QString& pattern) {
    const QRegularExpressionMatch m = QRegularExpression(pattern).match(out);
    return m.hasMatch() ? m.captured(1).toDouble() : -1;
}

void UncleanStartOnLargeShop(benchmark::State& state) {
    const QString home = bench::scratchFolder() + "/large-shop-home/";
    QDir().mkpath(home + "Data");
    // The home folder's database is the shared copy, which the start only reads.
    QFile::link(bench::largeShopCopy(), home + "Data/db.ehb");
    QProcessEnvironment env = programEnvironment();
    env.insert("FLORVANE_STARTUP_PROBE", "1");
    const QString program = qEnvironmentVariable("FLORVANE_BENCH_PROGRAM", FLORVANE_EXE);
    double afterSplash = 0, check = 0;
    for (auto _ : state) {
        QFile note(home + "florvane.running");  // as a killed run leaves it
        if (!note.open(QIODevice::WriteOnly) || note.write("host=bench\npid=1\n") < 0) state.SkipWithError("no note");
        note.close();
        QProcess p;
        p.setProcessEnvironment(env);
        QElapsedTimer t;
        t.start();
        p.start(program, {"--home", home});
        QString out;
        qint64 toLogIn = -1;
        while (p.waitForReadyRead(120000)) {
            out += QString::fromUtf8(p.readAllStandardOutput());
            if (toLogIn < 0 && out.contains("log-in dialog shown")) toLogIn = t.nsecsElapsed();
        }
        p.waitForFinished(120000);
        out += QString::fromUtf8(p.readAllStandardOutput());
        if (toLogIn < 0 || p.exitCode() != 0) {
            state.SkipWithError(("no log-in dialog: " + p.readAllStandardError()).toStdString().c_str());
            break;
        }
        state.SetIterationTime(toLogIn / 1e9);
        afterSplash += probeFigure(out, "shown (\\d+) ms after the splash");
        check += probeFigure(out, "check ended after (\\d+) ms");
    }
    state.counters["login_after_splash_ms"] = benchmark::Counter(afterSplash, benchmark::Counter::kAvgIterations);
    state.counters["check_ms"] = benchmark::Counter(check, benchmark::Counter::kAvgIterations);
    state.SetLabel(program == FLORVANE_EXE ? "this build" : program.toStdString());
}
BENCHMARK(UncleanStartOnLargeShop)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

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

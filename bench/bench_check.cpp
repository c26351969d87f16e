// Time of the integrity check (`florvane --check`) on the large shop of the order posting
// benchmark: 5,000,000 orders, 1,000,000 persons, 100,000 materials with as many arrangements.
//
// - EngineCheck/quick: PRAGMA quick_check, what --check runs by default.
// - EngineCheck/full: PRAGMA integrity_check (--check --full); minutes on a file of some GB.
// - StartCheck: the quick check as the start runs it, on a read-only connection of its own.
// - ApplicationCheck/<n>: each of the application's own checks (numbers, ledger, stock,
//   members, partners) and all of them together (n = 5). Goal: all together under 30 s.
// Each runs once (the figures are seconds); the findings counter is what the check reported: the
// generated rows are written in bulk, not through the program's saves, so many of them are
// findings (stock without its journal, member totals the generator set), which is more work for
// the check, not less.
//
// The check reads bench::largeShopCopy() (support/large_db.h): a copy of the posting benchmark's
// file in the current schema. FLORVANE_BENCH_SIZES as there.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>

#include "app/startup/checks/integrity_checks.h"
#include "app/startup/maintenance.h"
#include "data/sqlite_file.h"
#include "support/large_db.h"

using namespace fv;

namespace {

Db& shop() {
    static Db db = Db::openSqlite(bench::largeShopCopy(), "bench_check");
    return db;
}

// Runs `check` once per iteration into a discarded stream and reports its findings.
void timeCheck(benchmark::State& state, const std::function<int(Db&, QTextStream&)>& check) {
    Db& db = shop();
    QFile sink("/dev/null");
    sink.open(QIODevice::WriteOnly);
    QTextStream out(&sink);
    int findings = 0;
    for (auto _ : state) findings = check(db, out);
    state.counters["findings"] = findings;
}

void EngineCheck(benchmark::State& state) {
    const bool full = state.range(0) == 1;
    state.SetLabel(full ? "integrity_check" : "quick_check");
    timeCheck(state, [full](Db& db, QTextStream& out) { return checks::checkEngine(db, out, full); });
}
BENCHMARK(EngineCheck)->ArgName("full")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

// The start's check: the same quick check through a read-only connection of its own, as the
// start runs it in the background after an unclean stop or at a day's first start.
void StartCheck(benchmark::State& state) {
    const QString file = bench::largeShopCopy();
    // Asked now and then whether to stop, as the start asks.
    const std::function<bool()> keepOn = [] { return false; };
    for (auto _ : state)
        if (!checkSqliteFile(file, keepOn)) state.SkipWithError("the check stopped");
    state.SetLabel("quick_check, read-only connection of its own");
}
BENCHMARK(StartCheck)->Iterations(1)->Unit(benchmark::kSecond);

void ApplicationCheck(benchmark::State& state) {
    using Check = int (*)(Db&, QTextStream&);
    static const std::vector<std::pair<const char*, Check>> each = {
        {"numbers", checks::checkNumbers}, {"ledger", checks::checkLedger}, {"stock", checks::checkStock},
        {"members", checks::checkMembers}, {"partners", checks::checkPartners}};
    const size_t n = size_t(state.range(0));
    if (n < each.size()) {
        state.SetLabel(each[n].first);
        timeCheck(state, each[n].second);
        return;
    }
    state.SetLabel("all");
    timeCheck(state, [&](Db& db, QTextStream& out) {
        int findings = 0;
        for (const auto& [name, check] : each) findings += check(db, out);
        return findings;
    });
}
BENCHMARK(ApplicationCheck)->DenseRange(0, 5)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

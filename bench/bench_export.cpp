// Export of a long list through the "Excel" button's own path: 资金流动记录 over 100,000 ledger
// rows, listed by "查询", then the button clicked: the list's statement read from the database
// through the button's row source, written in the formatted layout with the totals row, until the
// file is closed and handed to the (here recording) opener. Targets: under 2 s wall time and
// under 100 MB peak resident memory. Counters: peak_MB is the process's resident high-water mark
// (VmHWM), reset before the timed runs, so it holds the screen, the database and the export;
// file_MB the size of the written workbook.
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <benchmark/benchmark.h>

#include "session/session.h"
#include "support/large_db.h"
#include "ui/funds/money_ledger_list.h"
#include "ui/kit/spreadsheet_export.h"

using namespace fv;

namespace {

constexpr int kRows = 100000;
const QDate LastDay(2026, 12, 13);

Db& ledgerDatabase() {
    static Db db = [] {
        Db d = bench::newShopDatabase(bench::scratchFolder() + "/export.ehb");
        bench::addMoneyLedger(d, kRows, LastDay);
        return d;
    }();
    return db;
}

QByteArray statusLine(const char* key) {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) return {};
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key)) return line.mid(qstrlen(key)).trimmed();
    return {};
}

double peakResidentMb() { return statusLine("VmHWM:").split(' ').value(0).toDouble() / 1024; }

// Starts the resident high-water mark afresh from the current size.
void resetPeakResident() {
    QFile clear("/proc/self/clear_refs");
    if (clear.open(QIODevice::WriteOnly)) clear.write("5");
}

void BM_ExcelButton100kLedgerRows(benchmark::State& state) {
    Db& db = ledgerDatabase();
    Session() = loadSession(db, "系统管理员", QString(), LastDay, bench::scratchFolder() + "/");
    QString written;
    ui::setSpreadsheetOpener([&written](const QString& path) {
        written = path;
        return true;
    });
    TfrmA_List screen(db);
    screen.runQuery();
    while (!screen.totalsReady()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    auto* excel = screen.findChild<QPushButton*>("btnExcel");

    double fileMb = 0;
    resetPeakResident();
    for (auto _ : state) {
        written.clear();
        excel->click();
        state.PauseTiming();
        if (written.isEmpty()) state.SkipWithError("the export was not written");
        fileMb = double(QFileInfo(written).size()) / (1024 * 1024);
        QFile::remove(written);
        state.ResumeTiming();
    }
    ui::setSpreadsheetOpener({});
    state.counters["rows"] = double(screen.rowCount());
    state.counters["peak_MB"] = peakResidentMb();
    state.counters["file_MB"] = fileMb;
}
BENCHMARK(BM_ExcelButton100kLedgerRows)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

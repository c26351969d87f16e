/*
 * Drives a screen offscreen for the benchmarks. Opening order entry pumps events so a box has
 * focus. Listing runs the query and reads the first cell. Totals are awaited by pumping events
 * until the screen reports them ready.
 */
#include "support/screens/screen_actions.h"

#include <QCoreApplication>
#include <QTableView>
#include <benchmark/benchmark.h>

#include "ui/orders/order_entry.h"

namespace fv::bench {

std::unique_ptr<TfrmF_In> openOrderEntry(Db& db) {
    auto screen = std::make_unique<TfrmF_In>(db);
    screen->show();
    // Handles the show events so the focus is settled before the caller asks for it.
    QCoreApplication::processEvents();
    return screen;
}

QString focusedBox(const TfrmF_In& screen) {
    const QWidget* first = screen.focusWidget();
    return first ? first->objectName() : QString();
}

void listFirstScreenful(ui::QueryScreen& screen) {
    screen.runQuery();
    // Needs a child QTableView named "grid". Reading a cell forces the model to produce its first
    // rows.
    benchmark::DoNotOptimize(screen.findChild<QTableView*>("grid")->model()->index(0, 0).data());
}

void waitForTotals(const ui::QueryScreen& screen) {
    while (!screen.totalsReady()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

}  // namespace fv::bench

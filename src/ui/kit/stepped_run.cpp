/*
 * Runs a queue of steps one at a time through BackgroundQuery. start fills steps_ and opens the
 * progress dialog; runNext hands the first statement to the query; taken pops that step, gives it
 * its rows, advances the bar and then runs the next step or calls finished. stop is the one
 * teardown, used by cancel, the destructor, a failed retry and normal completion. It empties
 * steps_, which is what isRunning reads.
 */
#include "ui/kit/stepped_run.h"

#include <QProgressDialog>

#include "ui/kit/form_helpers.h"

namespace fv::ui {

SteppedRun::SteppedRun(Db& db, QWidget* window, const QString& caption)
    : QObject(window), db_(db), window_(window), caption_(caption), query_(db, this) {}

SteppedRun::~SteppedRun() { stop(); }

void SteppedRun::start(QList<Step> steps, std::function<void()> finished) {
    stop();
    // An empty list calls finished at once, with no dialog.
    if (steps.isEmpty()) {
        finished();
        return;
    }
    steps_ = std::move(steps);
    total_ = int(steps_.size());
    finished_ = std::move(finished);
    progress_ = new QProgressDialog(caption_, QStringLiteral("取消"), 0, total_, window_);
    progress_->setWindowTitle(window_->windowTitle());
    progress_->setWindowModality(Qt::WindowModal);
    progress_->setAutoClose(false);
    progress_->setAutoReset(false);
    progress_->setMinimumDuration(500);
    progress_->setValue(0);
    connect(progress_, &QProgressDialog::canceled, this, &SteppedRun::cancel);
    runNext();
}

void SteppedRun::cancel() { stop(); }

void SteppedRun::stop() {
    query_.cancel();
    steps_.clear();
    finished_ = nullptr;
    if (progress_) {
        // Disconnected first, so nothing the closing dialog emits reaches this run.
        progress_->disconnect(this);
        progress_->close();
        progress_->deleteLater();
        progress_ = nullptr;
    }
}

void SteppedRun::runNext() {
    query_.startRows(steps_.first().statement,
                     [this](const std::optional<QList<QVariantList>>& rows) { taken(rows); });
}

void SteppedRun::taken(const std::optional<QList<QVariantList>>& rows) {
    const Step step = steps_.takeFirst();
    if (rows) {
        step.take(*rows);
    } else {
        // No second connection, or the statement failed there: the window's own connection.
        QList<QVariantList> here;
        const bool read = runGuarded(window_, [&] { here = db_.allRows(step.statement.sql, step.statement.values); });
        if (!read) {
            stop();
            return;
        }
        step.take(here);
    }
    // With 3 steps, after the first is taken 2 remain, so the bar shows 1 of 3.
    if (progress_) progress_->setValue(total_ - int(steps_.size()));
    if (!steps_.isEmpty()) {
        runNext();
        return;
    }
    // Taken out before stop, which clears finished_; calling it last lets finished start a new
    // run.
    const std::function<void()> finished = std::move(finished_);
    stop();
    finished();
}

}  // namespace fv::ui

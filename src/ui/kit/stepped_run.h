// Long work of a window that is a few read-only statements: they run one after another off the
// window's thread (data/background_query.h), so that the window keeps painting, while a progress
// window steps once per statement; its "取消" drops the run, and nothing of it is delivered.
//
// - Each statement's rows go to its step's `take` once it has ended; `finished` runs once every
//   step has taken its rows. A cancelled or dropped run calls neither again.
// - A statement that fails on its own connection is run again on the window's connection, which
//   reports its error as every statement does (runGuarded); the run then stops there.
// - The progress window shows itself only when the work lasts (half a second).
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <functional>

#include "data/background_query.h"
#include "data/db.h"
#include "data/sql_fragment.h"

class QProgressDialog;
class QWidget;

namespace fv::ui {

class SteppedRun : public QObject {
public:
    struct Step {
        SqlFragment statement;
        std::function<void(const QList<QVariantList>& rows)> take;
    };

    // `window` owns the run and is the progress window's parent; `caption` is that window's text.
    SteppedRun(Db& db, QWidget* window, const QString& caption);
    ~SteppedRun() override;

    // Starts the steps, dropping a run that is still going.
    void start(QList<Step> steps, std::function<void()> finished);
    // Drops the run, if any (what "取消" does).
    void cancel();
    bool isRunning() const { return !steps_.isEmpty(); }

private:
    void runNext();
    void taken(const std::optional<QList<QVariantList>>& rows);
    void stop();

    Db& db_;
    QWidget* window_;
    QString caption_;
    BackgroundQuery query_;
    QList<Step> steps_;  // the steps still to take their rows, the running one first
    int total_ = 0;
    std::function<void()> finished_;
    QPointer<QProgressDialog> progress_;
};

}  // namespace fv::ui

// One read-only statement run off the window's thread, on a connection of its own to the same
// database, so that the window never waits for it (the totals line of a long list, or one
// summary of a report).
//
// - The statement runs in a pool thread on a clone of the caller's connection; its first row
//   comes back to the caller's thread through a callback. On PostgreSQL it runs without parallel
//   workers, so that it leaves the server's other cores to the window's own statements.
// - Starting another run, cancelling, or destroying this object drops the earlier run: its result
//   is never delivered, and its statement is interrupted (SQLite: sqlite3_interrupt on the run's
//   own connection; PostgreSQL: pg_cancel_backend of the run's server process, sent over the
//   caller's connection). Nothing here ever waits for a run to end.
// - A run that cannot open its connection or whose statement fails delivers no row (nullopt);
//   the reason goes to the log, without the bound values.
#pragma once

#include <QObject>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>

#include "data/db.h"
#include "data/sql_fragment.h"

namespace fv {

class BackgroundQuery : public QObject {
public:
    // The first row's values (empty when there is no row), or nullopt when the run failed.
    using Done = std::function<void(const std::optional<QVariantList>& row)>;
    // Every row's values, or nullopt when the run failed.
    using RowsDone = std::function<void(const std::optional<QList<QVariantList>>& rows)>;

    // Runs are made on clones of `db`'s connection; results arrive in this object's thread.
    explicit BackgroundQuery(Db& db, QObject* parent = nullptr);
    ~BackgroundQuery() override;

    // Starts a run of the statement (dropping the one before); `done` is called once, later, in
    // this object's thread, unless the run is dropped first.
    void start(const SqlFragment& statement, Done done);
    // The same, delivering every row of the statement.
    void startRows(const SqlFragment& statement, RowsDone done);
    // Drops the current run, if any.
    void cancel();
    // A run was started and has neither delivered nor been dropped.
    bool isRunning() const { return run_ != nullptr; }

    struct Run;  // what a run shares between its thread and this object

private:
    void launch(const SqlFragment& statement, qsizetype maxRows, RowsDone done);

    Db& db_;
    QString searchPath_;  // PostgreSQL: the caller's schema search path, for the clones
    std::shared_ptr<Run> run_;
};

}  // namespace fv

#include "data/background_query.h"
#include "data/exact_sum.h"

#include <QAtomicInteger>
#include <QMutex>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThreadPool>
#include <atomic>
#include <limits>
#include <sqlite3.h>

namespace fv {

// Shared by a run's thread and its BackgroundQuery; every field under the mutex. While a run's
// statement may be running it publishes how to interrupt it; once dropped, it delivers nothing
// and never touches its BackgroundQuery again.
struct BackgroundQuery::Run {
    QMutex mutex;
    bool dropped = false;
    // The same, for SQLite's progress handler, which must not block on the mutex.
    std::atomic<bool> stop = false;
    sqlite3* sqlite = nullptr;  // the run's SQLite connection
    qint64 serverPid = 0;       // the run's PostgreSQL server process

    // Tells how to interrupt the run's statement (nothing: null, 0); false once dropped.
    bool publish(sqlite3* handle, qint64 pid) {
        const QMutexLocker lock(&mutex);
        sqlite = handle;
        serverPid = pid;
        return !dropped;
    }
    bool isDropped() {
        const QMutexLocker lock(&mutex);
        return dropped;
    }
};

namespace {

QString newConnectionName() {
    static QAtomicInteger<quint64> counter;
    return QString("fv-background-%1").arg(counter.fetchAndAddRelaxed(1));
}

// The statement's text and the error code only: bound values never reach the log.
void logFailure(const QString& sql, const QSqlError& error) {
    logLine(QString("后台语句失败（错误 %1）| %2").arg(error.nativeErrorCode(), sql.simplified()));
}

// The SQLite connection under a QSQLITE connection. Debian's Qt SQLite driver uses the system
// libsqlite3, the same library this program links, so the handle is one it can interrupt.
sqlite3* sqliteHandle(const QSqlDatabase& db) {
    const QVariant v = db.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3* const*>(v.data());
}

// SQLite calls this every few hundred steps of a statement: a non-zero answer interrupts it. Unlike
// sqlite3_interrupt, which does nothing to a statement that has not started yet, it also stops a
// run dropped between being published and starting its statement.
int stopWhenDropped(void* stop) { return static_cast<std::atomic<bool>*>(stop)->load() ? 1 : 0; }

// On the pool thread, on the opened clone: makes the run interruptible, then runs the statement
// and reads its rows (up to `maxRows`).
std::optional<QList<QVariantList>> runOn(QSqlDatabase& db, BackgroundQuery::Run& run, const QString& searchPath,
                                         const SqlFragment& statement, qsizetype maxRows) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    qint64 pid = 0;
    if (db.driverName() == "QPSQL") {
        // No parallel workers: a run in the background must not take the server's other cores
        // from the window's own reads (a list's pages while its totals are summed).
        q.prepare("SELECT set_config('search_path', ?, false), set_config('max_parallel_workers_per_gather', '0', false)");
        q.addBindValue(searchPath);
        if (!q.exec() || !q.exec("SELECT pg_backend_pid()") || !q.next()) {
            logFailure(q.lastQuery(), q.lastError());
            return std::nullopt;
        }
        pid = q.value(0).toLongLong();
    }
    sqlite3* handle = db.driverName() == "QSQLITE" ? sqliteHandle(db) : nullptr;
    if (handle) sqlite3_progress_handler(handle, 1000, stopWhenDropped, &run.stop);
    if (!run.publish(handle, pid)) return std::nullopt;

    std::optional<QList<QVariantList>> rows;
    if (q.prepare(statement.sql)) {
        for (const QVariant& v : statement.values) q.addBindValue(v);
        if (q.exec()) {
            rows.emplace();
            const int columns = q.record().count();
            while (rows->size() < maxRows && q.next()) {
                QVariantList& row = rows->emplace_back();
                row.reserve(columns);
                for (int i = 0; i < columns; ++i) row.append(q.value(i));
            }
            // A statement interrupted while its rows were read ends them early: not a result.
            if (q.lastError().isValid()) rows.reset();
        }
    }
    run.publish(nullptr, 0);
    if (handle) sqlite3_progress_handler(handle, 0, nullptr, nullptr);
    if (!rows && !run.isDropped()) logFailure(statement.sql, q.lastError());
    return rows;
}

}  // namespace

BackgroundQuery::BackgroundQuery(Db& db, QObject* parent) : QObject(parent), db_(db) {
    if (db_.engine() == Engine::PostgreSQL) searchPath_ = db_.scalar("SELECT current_setting('search_path')").toString();
}

BackgroundQuery::~BackgroundQuery() { cancel(); }

void BackgroundQuery::start(const SqlFragment& statement, Done done) {
    launch(statement, 1, [done](const std::optional<QList<QVariantList>>& rows) {
        if (!rows) done(std::nullopt);
        else done(rows->value(0));
    });
}

void BackgroundQuery::startRows(const SqlFragment& statement, RowsDone done) { launch(statement, -1, std::move(done)); }

void BackgroundQuery::launch(const SqlFragment& statement, qsizetype maxRows, RowsDone done) {
    cancel();
    auto run = std::make_shared<Run>();
    run_ = run;
    const QString source = db_.handle().connectionName();
    if (maxRows < 0) maxRows = std::numeric_limits<qsizetype>::max();
    QThreadPool::globalInstance()->start([this, run, source, searchPath = searchPath_, statement, maxRows, done] {
        std::optional<QList<QVariantList>> rows;
        const QString name = newConnectionName();
        {
            // The clone is made, used and removed in this thread, as Qt SQL requires.
            QSqlDatabase db = QSqlDatabase::cloneDatabase(source, name);
            if (db.open()) {
                installExactSum(db);
                rows = runOn(db, *run, searchPath, statement, maxRows);
            }
            else logFailure("open a second connection", db.lastError());
            db.close();
        }
        QSqlDatabase::removeDatabase(name);

        const QMutexLocker lock(&run->mutex);
        if (run->dropped) return;
        // Not dropped: this object still exists, and cannot go away before the call is posted.
        QMetaObject::invokeMethod(
            this,
            [this, run, done, rows] {
                if (run_ != run) return;  // dropped while the result was on its way
                run_.reset();
                done(rows);
            },
            Qt::QueuedConnection);
    });
}

void BackgroundQuery::cancel() {
    if (!run_) return;
    const std::shared_ptr<Run> run = std::move(run_);
    const QMutexLocker lock(&run->mutex);
    run->dropped = true;
    run->stop = true;
    if (run->sqlite) sqlite3_interrupt(run->sqlite);
    if (run->serverPid) {
        try {
            db_.exec("SELECT pg_cancel_backend(?)", {run->serverPid});
        } catch (const DbError&) {
            // The run's result is dropped anyway; the server just finishes the statement.
        }
    }
}

}  // namespace fv

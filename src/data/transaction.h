// Running a unit of work as one transaction that survives deadlocks.
//
// Two clients that change the same rows in opposite order deadlock on PostgreSQL, and the server
// ends one of them; a client may also find an SQLite database still locked after the busy
// time-out. Neither is a fault of the work: run again a moment later, it succeeds. inTransaction
// does that for the outermost transaction: it runs the work, commits, and on a retryable error
// (DbError::retryable) rolls back and runs the whole work again after a short random pause, a few
// times at most, logging each retry. When the attempts are used up it throws DbError with
// BusyMessage. Inside a transaction that is already open the work just runs as part of it: the
// outermost caller commits, rolls back and decides about retrying.
//
// The work must therefore be safe to run again: it reads what it needs inside the transaction
// and changes nothing outside the database (no widgets, no files, no counters of its own) until
// inTransaction has returned.
#pragma once

#include <functional>
#include <optional>
#include <type_traits>

#include "data/db.h"

namespace fv {

inline const QString BusyMessage = QStringLiteral("数据库繁忙，保存未完成，请稍后再试。");
inline constexpr int TransactionAttempts = 5;
// No new attempt starts once this much time has gone by: on SQLite every busy attempt has already
// waited for the connection's busy time-out, and the user is waiting at the window.
inline constexpr int RetryTimeBudgetMs = 15000;

void runInTransaction(Db& db, const std::function<void()>& work);

// How many times this process has run a transaction's work again (for the load tests' figures).
int transactionRetries();

// Runs `work` in a transaction, as described above, and returns what it returns.
template <class Work>
auto inTransaction(Db& db, Work&& work) -> std::invoke_result_t<Work&> {
    using Result = std::invoke_result_t<Work&>;
    if constexpr (std::is_void_v<Result>) {
        runInTransaction(db, work);
    } else {
        std::optional<Result> result;
        runInTransaction(db, [&] { result.emplace(work()); });
        return std::move(*result);
    }
}

}  // namespace fv

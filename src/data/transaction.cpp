#include "data/transaction.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QThread>
#include <atomic>

namespace fv {

namespace {

std::atomic<int> g_retries{0};

// A pause that grows with the attempt and differs between clients, so that two clients that
// just deadlocked do not meet again at once.
void pauseBeforeRetry(int attempt) {
    const int upToMs = 20 * attempt;
    QThread::msleep(5 + QRandomGenerator::global()->bounded(upToMs));
}

}  // namespace

void runInTransaction(Db& db, const std::function<void()>& work) {
    if (db.transactionDepth() > 0) {
        Transaction tx(db);
        work();
        tx.commit();
        return;
    }
    QElapsedTimer clock;
    clock.start();
    for (int attempt = 1;; ++attempt) {
        try {
            Transaction tx(db);
            work();
            tx.commit();
            return;
        } catch (const DbError& e) {
            if (!e.retryable()) throw;
            if (attempt == TransactionAttempts || clock.elapsed() > RetryTimeBudgetMs) {
                logLine(QString("事务尝试 %1 次后放弃（错误 %2）").arg(attempt).arg(e.code()));
                throw DbError(BusyMessage, e.code(), true);
            }
            ++g_retries;
            logLine(QString("事务在错误 %1 后重试（第 %2 次，共 %3 次）")
                        .arg(e.code()).arg(attempt + 1).arg(TransactionAttempts));
        }
        pauseBeforeRetry(attempt);
    }
}

int transactionRetries() { return g_retries.load(); }

}  // namespace fv

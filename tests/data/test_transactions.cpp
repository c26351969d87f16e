// Transactions that fail on commit, deadlock or find the database busy; what errors may say.
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <latch>
#include <thread>

#include "data/transaction.h"
#include "support/test_db.h"

using namespace fv;
using fv::test::DbTest;
using fv::test::onPostgres;

namespace {

// Routes the log into a temporary file for one test and gives back what was written.
class CapturedLog {
public:
    CapturedLog() { setLogFile(dir_.filePath("florvane.log")); }
    ~CapturedLog() { setLogFile({}); }
    QString text() const {
        QFile f(dir_.filePath("florvane.log"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

private:
    QTemporaryDir dir_;
};

}  // namespace

class TransactionTest : public DbTest {
protected:
    int count(const QString& table) { return db->scalar("SELECT COUNT(*) FROM " + table).toInt(); }
};

// A COMMIT the database refuses (a deferred foreign key checked at commit) must leave no open
// transaction behind: the rows are gone and the next transaction starts normally.
TEST_F(TransactionTest, RefusedCommitRollsBackAndTheNextTransactionWorks) {
    if (!onPostgres()) db->exec("PRAGMA foreign_keys = ON");
    db->exec("CREATE TABLE parent (id INTEGER PRIMARY KEY)");
    db->exec("CREATE TABLE child (id INTEGER PRIMARY KEY, pid INTEGER REFERENCES parent (id) "
             "DEFERRABLE INITIALLY DEFERRED)");
    for (const bool nested : {false, true}) {
        Transaction outer(*db);
        if (nested) {
            // RELEASE of a savepoint checks nothing; the outer COMMIT is the one refused.
            Transaction inner(*db);
            db->run("INSERT INTO child (id, pid) VALUES (?, ?)", {1, 99});
            inner.commit();
        } else {
            db->run("INSERT INTO child (id, pid) VALUES (?, ?)", {1, 99});
        }
        EXPECT_THROW(outer.commit(), DbError);
        EXPECT_EQ(db->transactionDepth(), 0);
        EXPECT_EQ(count("child"), 0);
    }
    Transaction tx(*db);
    db->run("INSERT INTO parent (id) VALUES (?)", {99});
    db->run("INSERT INTO child (id, pid) VALUES (?, ?)", {1, 99});
    tx.commit();
    EXPECT_EQ(count("child"), 1);
}

// Text with control characters never reaches the driver; tab, CR and LF are memo text.
TEST_F(TransactionTest, ControlCharactersAreRefusedWithAClearMessage) {
    db->exec("CREATE TABLE memo (id INTEGER PRIMARY KEY, t TEXT)");
    CapturedLog log;
    const QString refused[] = {QString("a") + QChar(0) + "b", "a\x01", "\x1b[31m", QString("x") + QChar(0x7f),
                               QString("y") + QChar(0x85)};
    for (const QString& value : refused) {
        try {
            db->run("INSERT INTO memo (id, t) VALUES (?, ?)", {1, value});
            ADD_FAILURE() << "accepted " << value.toStdString();
        } catch (const DbError& e) {
            EXPECT_EQ(e.message(), "输入的内容含有不能保存的控制字符，请删除后重试。");
        }
        EXPECT_THROW(db->exec("SELECT id FROM memo WHERE t = ?", {value}), DbError);
    }
    EXPECT_EQ(count("memo"), 0);
    EXPECT_FALSE(log.text().contains("\x1b[31m"));
    const QString memo = "第一行\r\n第二行\t尾";
    db->run("INSERT INTO memo (id, t) VALUES (?, ?)", {1, memo});
    EXPECT_EQ(db->scalar("SELECT t FROM memo WHERE id = ?", {1}).toString(), memo);
}

// A failing statement's message and log line give the statement, the error code and the
// driver's primary message, but neither the bound values nor PostgreSQL's DETAIL line.
TEST_F(TransactionTest, ErrorsNameTheStatementButNoValue) {
    db->exec("CREATE TABLE guarded (id INTEGER PRIMARY KEY, name VARCHAR(20) UNIQUE, n INTEGER CHECK (n < 10))");
    db->run("INSERT INTO guarded (id, name, n) VALUES (?, ?, ?)", {1, "秘密甲4711", 1});
    struct Case {
        QString sql;
        QVariantList values;
    };
    const Case cases[] = {
        {"INSERT INTO guarded (id, name, n) VALUES (?, ?, ?)", {2, "秘密甲4711", 1}},  // duplicate name
        {"INSERT INTO guarded (id, name, n) VALUES (?, ?, ?)", {3, "秘密乙", 4711}},   // check refused
        {"UPDATE guarded SET name = ?, n = ? WHERE id = ?", {"秘密丙", 4711, 1}},
    };
    for (const Case& c : cases) {
        CapturedLog log;
        try {
            db->run(c.sql, c.values);
            ADD_FAILURE() << "accepted " << c.sql.toStdString();
        } catch (const DbError& e) {
            EXPECT_FALSE(e.code().isEmpty());
            EXPECT_FALSE(e.retryable());
            for (const QString& text : {e.message(), log.text()}) {
                EXPECT_FALSE(text.contains("4711")) << text.toStdString();
                EXPECT_FALSE(text.contains("秘密")) << text.toStdString();
                EXPECT_FALSE(text.contains("DETAIL")) << text.toStdString();
                EXPECT_TRUE(text.contains(e.code())) << text.toStdString();
            }
            EXPECT_TRUE(log.text().contains(c.sql)) << log.text().toStdString();
        }
    }
}

// The work runs again after a retryable error, and only the successful attempt's rows stay.
// Inside an open transaction the error goes to the outermost caller instead.
TEST_F(TransactionTest, RetryableErrorsRunTheWholeWorkAgain) {
    db->exec("CREATE TABLE attempts (id INTEGER PRIMARY KEY, n INTEGER)");
    CapturedLog log;
    int runs = 0;
    const int key = inTransaction(*db, [&] {
        ++runs;
        db->run("INSERT INTO attempts (id, n) VALUES (?, ?)", {1, runs});
        if (runs < 3) throw DbError("deadlock", "40P01", true);
        return 7;
    });
    EXPECT_EQ(key, 7);
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(db->scalar("SELECT n FROM attempts WHERE id = ?", {1}).toInt(), 3);
    EXPECT_EQ(log.text().count("重试"), 2);

    runs = 0;
    Transaction outer(*db);
    EXPECT_THROW(inTransaction(*db, [&] {
                     ++runs;
                     throw DbError("deadlock", "40P01", true);
                 }),
                 DbError);
    EXPECT_EQ(runs, 1);

    runs = 0;
    EXPECT_THROW(inTransaction(*db, [&] {
                     ++runs;
                     throw DbError("refused");
                 }),
                 DbError);
    EXPECT_EQ(runs, 1) << "other errors are not retried";
}

// A database that stays busy: SQLite locked by another client beyond the busy time-out, or a
// PostgreSQL serialization failure every time. The attempts end with the clear message.
TEST_F(TransactionTest, RetriesUsedUpGiveTheClearMessage) {
    db->exec("CREATE TABLE attempts (id INTEGER PRIMARY KEY, n INTEGER)");
    Db other = connect();
    std::optional<Transaction> holder;
    if (!onPostgres()) {
        holder.emplace(other);  // holds SQLite's write lock
        db->exec("PRAGMA busy_timeout = 20");
    }
    CapturedLog log;
    int runs = 0;
    try {
        inTransaction(*db, [&] {
            ++runs;
            db->run("INSERT INTO attempts (id, n) VALUES (?, ?)", {runs, runs});
            db->exec("DO $$ BEGIN RAISE EXCEPTION 'conflict' USING ERRCODE = '40001'; END $$");
        });
        ADD_FAILURE() << "no error";
    } catch (const DbError& e) {
        EXPECT_EQ(e.message(), "数据库繁忙，保存未完成，请稍后再试。");
        EXPECT_TRUE(e.retryable());
    }
    EXPECT_EQ(runs, onPostgres() ? TransactionAttempts : 0) << "SQLite refuses the transaction's start";
    EXPECT_EQ(log.text().count("重试"), TransactionAttempts - 1);
    EXPECT_EQ(log.text().count("放弃"), 1);
    holder.reset();
    EXPECT_EQ(count("attempts"), 0);
}

// Two clients each change two rows, in opposite order, and meet in the middle: PostgreSQL ends
// one of them with a deadlock, and that one's whole transaction runs again.
TEST_F(TransactionTest, OppositeOrderDeadlockIsRetriedAndBothSavesCount) {
    if (!onPostgres()) GTEST_SKIP() << "SQLite takes the write lock at BEGIN: no deadlock to provoke";
    db->exec("CREATE TABLE counts (id INTEGER PRIMARY KEY, n INTEGER)");
    db->run("INSERT INTO counts (id, n) VALUES (?, ?), (?, ?)", {1, 0, 2, 0});
    CapturedLog log;
    std::latch bothHoldOneRow(2);
    // Each client has its own connection, opened and used in its own thread.
    auto client = [&](int first, int second, int* runs, QString* error) {
        try {
            Db own = connect();
            inTransaction(own, [&] {
                ++*runs;
                own.run("UPDATE counts SET n = n + 1 WHERE id = ?", {first});
                if (*runs == 1) bothHoldOneRow.arrive_and_wait();
                own.run("UPDATE counts SET n = n + 1 WHERE id = ?", {second});
            });
        } catch (const DbError& e) {
            *error = e.message();
        }
    };
    int runsA = 0, runsB = 0;
    QString errorA, errorB;
    std::thread a(client, 1, 2, &runsA, &errorA);
    std::thread b(client, 2, 1, &runsB, &errorB);
    a.join();
    b.join();
    EXPECT_EQ(errorA + errorB, "");
    EXPECT_EQ(runsA + runsB, 3) << "one client ran twice";
    EXPECT_EQ(db->column("SELECT n FROM counts ORDER BY id"), QStringList({"2", "2"}));
    EXPECT_TRUE(log.text().contains("在错误 40P01 后重试")) << log.text().toStdString();
}

// The server ends this client's session (as a server that restarts or a cut connection does) in
// the middle of a save, then once more while the COMMIT is on its way. Each time the save fails
// with a message that says what happened, nothing of it is stored, and the next statement
// connects again by itself.
TEST_F(TransactionTest, LostConnectionFailsTheSaveClearlyAndTheNextStatementReconnects) {
    if (!onPostgres()) GTEST_SKIP() << "an embedded database has no connection to lose";
    db->exec("CREATE TABLE saves (id INTEGER PRIMARY KEY)");
    Db victim = connect();
    auto endSession = [&] {
        const QVariant pid = victim.scalar("SELECT pg_backend_pid()");
        db->scalar("SELECT pg_terminate_backend(?)", {pid});
        // The server ends the backend asynchronously: wait until it is gone.
        for (int i = 0; i < 200 && db->scalar("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ?", {pid}).toInt(); ++i)
            QThread::msleep(10);
    };
    struct Case {
        bool atCommit;
        QString message;
    };
    for (const Case& c : {Case{false, ConnectionLostMessage}, Case{true, CommitUnknownMessage}}) {
        SCOPED_TRACE(c.atCommit ? "lost before COMMIT" : "lost mid-save");
        QString error;
        try {
            Transaction tx(victim);
            victim.run("INSERT INTO saves (id) VALUES (?)", {1});
            endSession();
            if (!c.atCommit) victim.run("INSERT INTO saves (id) VALUES (?)", {2});
            tx.commit();
        } catch (const DbError& e) {
            error = e.message();
        }
        EXPECT_EQ(error, c.message);
        EXPECT_EQ(victim.transactionDepth(), 0);
        EXPECT_EQ(count("saves"), 0);
        inTransaction(victim, [&] { victim.run("INSERT INTO saves (id) VALUES (?)", {3}); });
        EXPECT_EQ(count("saves"), 1);
        db->run("DELETE FROM saves");
    }
}

// A workstation that stops in the middle of a save (its program hangs, or its network goes and the
// server's keepalives notice) must not keep the rows it locked: the server ends its session and
// the others' saves go on. Here the idle limit is one second instead of the program's minute.
// The stalled client then learns that its save is lost, and its next statement connects again.
TEST_F(TransactionTest, AClientStalledInsideASaveIsEndedAndFreesItsRows) {
    if (!onPostgres()) GTEST_SKIP() << "an embedded database has no sessions to end";
    db->exec("CREATE TABLE counts (id INTEGER PRIMARY KEY, n INTEGER NOT NULL)");
    db->run("INSERT INTO counts (id, n) VALUES (1, 0)");
    Db stalled = connect();
    stalled.exec("SET idle_in_transaction_session_timeout = 1000");
    db->exec("SET lock_timeout = 30000");  // fail rather than hang should the row stay locked
    QString error;
    try {
        Transaction tx(stalled);
        stalled.run("UPDATE counts SET n = n + 100 WHERE id = 1");
        db->run("UPDATE counts SET n = n + 1 WHERE id = 1");  // waits until the server ends `stalled`
        stalled.run("UPDATE counts SET n = n + 100 WHERE id = 1");
        tx.commit();
    } catch (const DbError& e) {
        error = e.message();
    }
    EXPECT_EQ(error, ConnectionLostMessage);
    EXPECT_EQ(db->scalar("SELECT n FROM counts WHERE id = 1").toInt(), 1);
    inTransaction(stalled, [&] { stalled.run("UPDATE counts SET n = n + 10 WHERE id = 1"); });
    EXPECT_EQ(db->scalar("SELECT n FROM counts WHERE id = 1").toInt(), 11);
}

// A server that keeps the connection but gives no answer (the process serving this session is
// stopped, so its machine still acknowledges every packet and keepalive): the statement gives up
// after the answer limit with the lost-connection message instead of waiting for ever, and once
// the server answers again the next statement connects anew.
TEST_F(TransactionTest, AServerThatGivesNoAnswerIsLeftAfterTheAnswerLimit) {
    if (!onPostgres()) GTEST_SKIP() << "an embedded database has no server";
    Db stuck = connect();
    const qint64 pid = stuck.scalar("SELECT pg_backend_pid()").toLongLong();
    // Only a server process of this machine can be stopped (the test server is local).
    QFile command(QString("/proc/%1/comm").arg(pid));
    if (!command.open(QIODevice::ReadOnly) || !command.readAll().startsWith("postgres") || ::kill(pid, SIGSTOP) != 0)
        GTEST_SKIP() << "the server's processes are not this machine's or this user's";
    // Should the watch fail, the server answers again after 20 s and the test fails, not hangs.
    std::thread resume([pid] {
        QThread::sleep(20);
        ::kill(pid, SIGCONT);
    });
    stuck.setAnswerLimit(std::chrono::milliseconds(500));
    QString error;
    try {
        stuck.scalar("SELECT 1");
    } catch (const DbError& e) {
        error = e.message();
    }
    ::kill(pid, SIGCONT);
    EXPECT_EQ(error, ConnectionLostMessage);
    EXPECT_EQ(stuck.scalar("SELECT 2").toInt(), 2);
    resume.detach();
}

// Statements held for one round trip: a refusal in the middle of the batch fails the save with the
// refused statement's own message, and nothing of the batch, before or after it, is written. A
// held statement's answer reaches its caller before the commit.
TEST_F(TransactionTest, ARefusalInTheMiddleOfABatchWritesNothing) {
    db->exec("CREATE TABLE memo (id INTEGER PRIMARY KEY, t TEXT)");
    db->run("INSERT INTO memo (id, t) VALUES (?, ?)", {1, "甲"});
    const int before = count("memo");
    int changed = -1;
    try {
        inTransaction(*db, [&] {
            db->write("INSERT INTO memo (id, t) VALUES (?, ?)", {2, "乙"});
            db->write("UPDATE memo SET t = ? WHERE t = ?", {"丙", "甲"}, [&](int n) { changed = n; });
            db->write("INSERT INTO NoSuchTable (x) VALUES (?)", {1});
            db->write("INSERT INTO memo (id, t) VALUES (?, ?)", {4, "丁"});
        });
        ADD_FAILURE() << "the batch was refused";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().startsWith("数据库操作失败")) << e.message().toStdString();
    }
    EXPECT_EQ(count("memo"), before);
    EXPECT_EQ(db->rowCount("SELECT id FROM memo WHERE t = ?", {"甲"}), 1);
    EXPECT_EQ(db->transactionDepth(), 0);

    inTransaction(*db, [&] {
        db->write("UPDATE memo SET t = ? WHERE t = ?", {"丙", "甲"}, [&](int n) { changed = n; });
        db->write("INSERT INTO memo (id, t) VALUES (?, ?)", {2, "乙"});
    });
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(count("memo"), before + 1);
}

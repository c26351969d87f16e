// The database connection and statement execution with bound values.
//
// One Db per process in the application (the tests open several to play two clients); a Db is
// used only in the thread that opened it. Every value reaches SQL as a bound parameter; table and
// column names come only from fixed lists in code. A failing statement throws DbError with a
// clear message; the message and the log carry the statement text, the error code and the
// driver's primary message, never a bound value (a driver's DETAIL lines quote values, so they
// are dropped). A text value holding a control character is refused before it reaches the driver.
#pragma once

#include <chrono>

#include <QDateTime>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>
#include <stdexcept>

#include "data/schema/schema.h"

struct pg_conn;  // libpq's connection

namespace fv {

enum class Engine { SQLite, PostgreSQL };

struct ServerSettings {
    QString host;
    int port = 5432;
    QString database;
    QString user;
    QString password;  // never logged or shown
};

inline const QString ConnectionLostMessage =
    QStringLiteral("与数据库服务器的连接已中断，本次操作没有完成，已做的改动都没有保存。请检查网络和服务器后再试。");
// A COMMIT whose answer never came: the server may or may not have committed it.
inline const QString CommitUnknownMessage =
    QStringLiteral("与数据库服务器的连接在保存的最后一步中断，无法确认是否已经保存。请在服务器恢复后查看记录，再决定是否重新录入。");

class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message, QString code = {}, bool retryable = false)
        : std::runtime_error(message.toStdString()), message_(message), code_(std::move(code)),
          retryable_(retryable) {}
    const QString& message() const { return message_; }
    // The engine's error code: the SQLSTATE on PostgreSQL, SQLite's result code; empty when the
    // refusal is this program's own.
    const QString& code() const { return code_; }
    // A deadlock, a serialization failure or a database still locked after the wait: the whole
    // transaction may succeed when run again (see inTransaction in data/transaction.h).
    bool retryable() const { return retryable_; }

private:
    QString message_;
    QString code_;
    bool retryable_ = false;
};

// A column as the database reports it.
struct ColumnInfo {
    QString name;
    int width = 0;  // characters for VARCHAR columns, 0 otherwise
};

class Db {
public:
    // Opens an SQLite file with a WAL journal and a busy time-out, creating it only where there is
    // no file at all. A file that is empty, unreadable or not an SQLite database is refused and
    // left untouched.
    static Db openSqlite(const QString& file, const QString& connectionName = {});
    // An empty SQLite database in memory, gone with the connection (the reference schema a
    // restore is compared with).
    static Db openSqliteInMemory();
    // For tests: opens an existing SQLite file like openSqlite, through the SQLite VFS registered
    // in this process under the name `vfs` (one that injects disk faults).
    static Db openSqliteThroughVfs(const QString& file, const QString& vfs, const QString& connectionName = {});
    // Connects to a PostgreSQL server; an unreachable server names host and port in the error.
    // A server that stops answering is noticed within seconds (connect time-out, TCP keepalives
    // and a TCP user time-out), so a window waits for it only that long. The statement then fails
    // with ConnectionLostMessage, whatever was written in the open transaction is gone with it, and
    // the next statement outside a transaction connects again. The session also asks the server
    // to end it when this client falls silent or idles inside a transaction, so that the rows it
    // had locked are freed for the other workstations. A server that keeps the connection but
    // gives no answer at all is left after answerLimit() (see AnswerWatch).
    static constexpr std::chrono::milliseconds DefaultAnswerLimit{120000};
    static Db openPostgres(const ServerSettings& s, const QString& connectionName = {});

    Db(Db&& other) noexcept;
    Db& operator=(Db&&) = delete;
    Db(const Db&) = delete;
    ~Db();

    Engine engine() const { return engine_; }
    QString engineName() const;
    QString describe() const;  // "SQLite <file>" or "PostgreSQL user@host:port/db"
    QSqlDatabase handle() const;

    // Runs a statement with its bound values and returns the query positioned before the first row.
    // The statement is prepared anew: use it for rows the caller reads.
    QSqlQuery exec(const QString& sql, const QVariantList& values = {});
    // Runs a statement that returns no rows (INSERT, UPDATE, DELETE, transaction statements) and
    // returns the number of rows it changed. The statement is prepared once per connection and
    // reused (on PostgreSQL only statements with bound values; never schema changes).
    int run(const QString& sql, const QVariantList& values = {});
    // Number of rows a select returns.
    int rowCount(const QString& select, const QVariantList& values = {});
    // First column of the first row, or an invalid QVariant when there is no row.
    QVariant scalar(const QString& select, const QVariantList& values = {});
    // First column of every row, as text.
    QStringList column(const QString& select, const QVariantList& values = {});
    // Runs an INSERT and returns the key the insert created, read on this connection.
    qint64 insert(const QString& insertSql, const QVariantList& values, const QString& keyColumn = "ID");
    // (rowCount, scalar, column and insert read their whole answer at once and reuse prepared
    // statements like run.)
    // The first row of a select, or an empty list when there is none.
    QVariantList firstRow(const QString& select, const QVariantList& values = {});
    // Every row of a select, read whole; inside a transaction on PostgreSQL it goes with what is held.
    QList<QVariantList> allRows(const QString& select, const QVariantList& values = {});

    // Statements whose answer the caller does not need at once. Inside a transaction on PostgreSQL
    // they are held and sent together with the next statement that needs an answer (run, scalar,
    // rowCount, column, insert, firstRow) or with the commit, all in one round trip; a refusal
    // then fails that call with this statement's own message, and the transaction is rolled back.
    // exec() sends what is held first. Elsewhere (SQLite, no transaction) they run at once.
    // `changed` receives the rows the statement changed once its answer is in (and may throw to
    // fail the transaction); a statement with it is answered before the COMMIT is sent.
    void write(const QString& sql, const QVariantList& values = {}, std::function<void(int)> changed = {});
    // A statement sent in the commit's own round trip, just before the COMMIT (PostgreSQL, inside a
    // transaction), in the order given; `answered` receives its rows once the commit has succeeded.
    // For work that locks rows other sessions wait for, so that they stay locked only for the
    // commit itself. Elsewhere it runs at once.
    void atCommit(const QString& sql, const QVariantList& values,
                  std::function<void(const QList<QVariantList>& rows)> answered = {});
    // An INSERT written like write(); `key` receives the key it created once its answer is in.
    void insertLater(const QString& insertSql, const QVariantList& values, std::function<void(qint64)> key,
                     const QString& keyColumn = "ID");
    // An SQL expression for the key of the row this connection last inserted into `table` (a table
    // name from the schema, keyed by ID), for a statement that follows that insert and names its
    // row without waiting for the answer.
    QString lastKey(const QString& table) const;

    // A fact about the schema (say, whether an index exists), read by `read` once per connection
    // and remembered until this connection changes the schema (CREATE, ALTER, DROP).
    bool schemaFact(const QString& name, const std::function<bool()>& read);

    // How long one statement may wait for a PostgreSQL server's answer before the connection is
    // given up as lost (DefaultAnswerLimit); zero waits as long as it takes, for work known to be
    // long (a schema upgrade, the integrity check).
    std::chrono::milliseconds answerLimit() const { return answerLimit_; }
    void setAnswerLimit(std::chrono::milliseconds limit) { answerLimit_ = limit; }

    // Appended to a SELECT of the row a transaction is about to change on the strength of what it
    // read: on PostgreSQL the row stays locked until the end of the transaction, so two clients
    // acting on one document take turns and each reads the other's result. SQLite needs nothing:
    // its transactions hold the write lock from BEGIN.
    QString forUpdate() const { return engine_ == Engine::PostgreSQL ? QStringLiteral(" FOR UPDATE") : QString(); }
    // The database's clock, in UTC to the second: the server's on PostgreSQL, the one clock that
    // every workstation of a chain shares whatever its own says; the machine's on SQLite.
    QDateTime clockUtc();
    // Catalogue: user tables and their columns (names as the engine spells them).
    QStringList tables();
    QList<ColumnInfo> columns(const QString& table);
    bool hasTable(const QString& table);

    // Transactions nest: the outermost is a real transaction, inner ones are part of it (the
    // outermost commits or rolls back the whole work). Use inTransaction (data/transaction.h) or
    // the Transaction guard rather than these. A commit that fails rolls the transaction back and
    // rethrows. On PostgreSQL the BEGIN waits to be sent with the first statement.
    void begin();
    void commit();
    void rollback();
    int transactionDepth() const { return depth_; }
    // A savepoint inside the open transaction, for work whose refusal the caller survives
    // (the Savepoint guard); not for saves, which succeed or fail whole.
    void savepoint();
    void releaseSavepoint();
    void rollbackToSavepoint();

    // SQL spelling of engine differences, for the schema generator.
    QString columnDdl(const schema::Column& c) const;
    // ALTER TABLE statement that widens a text column (empty on SQLite, which keeps any length).
    QString widenDdl(const QString& table, const QString& column, int width) const;
    // Removes every row of a table and restarts its key numbering at 1.
    void emptyTable(const QString& table);

    // Failure injection, for tests: counts the statements run inside transactions (the commit
    // included) and makes the n-th one fail with DbError as if the database had refused it.
    // failStatement(0) disarms and restarts the count; the program never arms it.
    void failStatement(int n) { failAt_ = n; statementsInTransactions_ = 0; }
    int statementsInTransactions() const { return statementsInTransactions_; }

private:
    Db(Engine e, QString connectionName);
    [[noreturn]] void fail(const QString& sql, const QSqlError& error) const;
    // A PostgreSQL failure without a server's answer: the connection is gone when a probe fails too.
    bool connectionIsLost(const QString& code) const;
    // Opens the connection again after it was lost; throws DbError while the server is still away.
    void reconnect();
    void checkValues(const QString& sql, const QVariantList& values) const;
    // Runs the statement on the connection's prepared copy; the caller reads it and calls finish().
    QSqlQuery& runCached(const QString& sql, const QVariantList& values);
    // Runs the statement on its kept prepared statement where one may be kept, otherwise anew in
    // `direct`; the caller reads the answer and finishes the query it gets.
    QSqlQuery& runReusing(const QString& sql, const QVariantList& values, std::optional<QSqlQuery>& direct);
    void noteSchemaChange(const QString& sql);
    // Counts a statement about to run; throws when failure injection picks it.
    void countStatement(const QString& sql);
    // Statements held for the next round trip (see write()).
    struct Held {
        QString sql;
        QVariantList values;
        std::function<void(const QList<QVariantList>& rows, int changed)> answered;
    };
    QList<Held> held_;
    QList<Held> atCommit_;  // sent with the COMMIT (see atCommit())
    bool batching() const { return engine_ == Engine::PostgreSQL && depth_ > 0; }
    void hold(Held statement);
    // Sends what is held and, if given, `last`, in one round trip; returns last's rows and count.
    std::pair<QList<QVariantList>, int> sendHeld(const Held* last = nullptr);
    // Runs a statement that needs its answer: with what is held in one round trip when batching,
    // otherwise through the Qt driver.
    std::pair<QList<QVariantList>, int> answer(const QString& sql, const QVariantList& values);
    // Per open savepoint: whether it is a real savepoint (false: it began the transaction).
    QList<bool> savepoints_;
    bool partRolledBack_ = false;  // a nested transaction ended without its commit
    // The PostgreSQL connection Qt's driver holds (nullptr on SQLite).
    pg_conn* pgConnection() const;

    Engine engine_;
    QString connection_;
    int depth_ = 0;
    QHash<QString, QSqlQuery> statements_;  // prepared statements by SQL text, bounded
    QHash<QString, bool> schemaFacts_;
    mutable bool connectionLost_ = false;  // set by fail(), cleared by reconnect()
    // Session settings run outside transactions ("SET name TO …"), by name, replayed on reconnect.
    QHash<QString, QString> sessionSettings_;
    void noteSessionSetting(const QString& sql);
    int failAt_ = 0;
    int statementsInTransactions_ = 0;
    std::chrono::milliseconds answerLimit_ = DefaultAnswerLimit;
    // The PostgreSQL connection's socket (-1 on SQLite), for the answer watch.
    int serverSocket() const;
};

// Lets the connection wait for the server as long as the work takes, until the scope ends.
class WithoutAnswerLimit {
public:
    explicit WithoutAnswerLimit(Db& db) : db_(db), saved_(db.answerLimit()) { db_.setAnswerLimit({}); }
    ~WithoutAnswerLimit() { db_.setAnswerLimit(saved_); }
    WithoutAnswerLimit(const WithoutAnswerLimit&) = delete;
    WithoutAnswerLimit& operator=(const WithoutAnswerLimit&) = delete;

private:
    Db& db_;
    std::chrono::milliseconds saved_;
};

// Rolls back unless commit() was called; a nested guard is part of the outer transaction.
class Transaction {
public:
    explicit Transaction(Db& db) : db_(db) { db_.begin(); }
    ~Transaction() {
        if (!done_) {
            try { db_.rollback(); } catch (...) {}
        }
    }
    void commit() { db_.commit(); done_ = true; }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

private:
    Db& db_;
    bool done_ = false;
};

// A savepoint in the open transaction: rolled back to unless release() was called.
class Savepoint {
public:
    explicit Savepoint(Db& db) : db_(db) { db_.savepoint(); }
    ~Savepoint() {
        if (!done_) {
            try { db_.rollbackToSavepoint(); } catch (...) {}
        }
    }
    void release() { db_.releaseSavepoint(); done_ = true; }
    Savepoint(const Savepoint&) = delete;
    Savepoint& operator=(const Savepoint&) = delete;

private:
    Db& db_;
    bool done_ = false;
};

// Appends a line to the log file of the home folder (set by the application at start).
void setLogFile(const QString& path);
void logLine(const QString& text);

}  // namespace fv

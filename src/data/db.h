// The database connection and statement execution with bound values.
//
// One Db per process in the application (the tests open several to play two clients). Every
// value reaches SQL as a bound parameter; table and column names come only from fixed lists in
// code. A failing statement throws DbError with a clear message; the statement text and the
// driver's own message are written to the log file, never the bound values.
#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <stdexcept>

#include "data/schema/schema.h"

namespace fv {

enum class Engine { SQLite, PostgreSQL };

struct ServerSettings {
    QString host;
    int port = 5432;
    QString database;
    QString user;
    QString password;  // never logged or shown
};

class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// A column as the database reports it.
struct ColumnInfo {
    QString name;
    int width = 0;  // characters for VARCHAR columns, 0 otherwise
};

class Db {
public:
    // Opens (creating when missing) an SQLite file with a WAL journal and a busy time-out.
    // A file that exists but is not an SQLite database is refused and left untouched.
    static Db openSqlite(const QString& file, const QString& connectionName = {});
    // Connects to a PostgreSQL server; an unreachable server names host and port in the error.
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
    QSqlQuery exec(const QString& sql, const QVariantList& values = {});
    // Number of rows a select returns.
    int rowCount(const QString& select, const QVariantList& values = {});
    // First column of the first row, or an invalid QVariant when there is no row.
    QVariant scalar(const QString& select, const QVariantList& values = {});
    // First column of every row, as text.
    QStringList column(const QString& select, const QVariantList& values = {});
    // Runs an INSERT and returns the key the insert created, read on this connection.
    qint64 insert(const QString& insertSql, const QVariantList& values, const QString& keyColumn = "ID");

    // Catalogue: user tables and their columns (names as the engine spells them).
    QStringList tables();
    QList<ColumnInfo> columns(const QString& table);
    bool hasTable(const QString& table);

    // Transactions nest: the outermost is a real transaction, inner ones are savepoints.
    // Use the Transaction guard rather than these.
    void begin();
    void commit();
    void rollback();
    int transactionDepth() const { return depth_; }

    // SQL spelling of engine differences, for the schema generator.
    QString columnDdl(const schema::Column& c) const;
    // ALTER TABLE statement that widens a text column (empty on SQLite, which keeps any length).
    QString widenDdl(const QString& table, const QString& column, int width) const;
    // Removes every row of a table and restarts its key numbering at 1.
    void emptyTable(const QString& table);

private:
    Db(Engine e, QString connectionName);
    [[noreturn]] void fail(const QString& sql, const QString& driverText) const;

    Engine engine_;
    QString connection_;
    int depth_ = 0;
};

// Rolls back unless commit() was called; nested guards become savepoints.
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

// Appends a line to the log file of the home folder (set by the application at start).
void setLogFile(const QString& path);
void logLine(const QString& text);

}  // namespace fv

#include "data/db.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QUuid>

namespace fv {

namespace {

QString g_logFile;
QMutex g_logMutex;

QString uniqueName(const QString& wanted) {
    return wanted.isEmpty() ? "fv-" + QUuid::createUuid().toString(QUuid::WithoutBraces) : wanted;
}

// The first 16 bytes of every SQLite database file.
bool looksLikeSqlite(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray head = f.read(16);
    return head.isEmpty() || head == QByteArray("SQLite format 3\0", 16);
}

}  // namespace

void setLogFile(const QString& path) {
    QMutexLocker lock(&g_logMutex);
    g_logFile = path;
}

void logLine(const QString& text) {
    QMutexLocker lock(&g_logMutex);
    if (g_logFile.isEmpty()) return;
    QFile f(g_logFile);
    if (!f.open(QIODevice::Append | QIODevice::Text)) return;
    f.write((QDateTime::currentDateTime().toString(Qt::ISODate) + "  " + text + "\n").toUtf8());
}

Db::Db(Engine e, QString connectionName) : engine_(e), connection_(std::move(connectionName)) {}

Db::Db(Db&& other) noexcept
    : engine_(other.engine_), connection_(std::move(other.connection_)), depth_(other.depth_) {
    other.connection_.clear();
}

Db::~Db() {
    if (connection_.isEmpty()) return;
    {
        QSqlDatabase db = QSqlDatabase::database(connection_, false);
        if (db.isOpen()) db.close();
    }
    QSqlDatabase::removeDatabase(connection_);
}

Db Db::openSqlite(const QString& file, const QString& connectionName) {
    if (QFileInfo::exists(file) && !looksLikeSqlite(file))
        throw DbError(QString("文件 %1 不是本程序的数据库，已保持原样未作改动。").arg(QFileInfo(file).absoluteFilePath()));
    Db result(Engine::SQLite, uniqueName(connectionName));
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", result.connection_);
    db.setDatabaseName(file);
    db.setConnectOptions("QSQLITE_BUSY_TIMEOUT=10000");
    if (!db.open()) throw DbError("无法打开数据库文件 " + file + "：" + db.lastError().text());
    result.exec("PRAGMA journal_mode=WAL");
    result.exec("PRAGMA foreign_keys=OFF");
    return result;
}

Db Db::openPostgres(const ServerSettings& s, const QString& connectionName) {
    Db result(Engine::PostgreSQL, uniqueName(connectionName));
    QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", result.connection_);
    db.setHostName(s.host);
    db.setPort(s.port);
    db.setDatabaseName(s.database);
    db.setUserName(s.user);
    db.setPassword(s.password);
    db.setConnectOptions("connect_timeout=10");
    // Sums of BIGINT come back as NUMERIC: read them as exact text, never through double.
    db.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!db.open()) {
        // The driver text may quote the connection parameters; the password is not among them.
        const QString why = db.lastError().databaseText().trimmed();
        logLine(QString("connect %1:%2 failed: %3").arg(s.host).arg(s.port).arg(why));
        throw DbError(QString("无法连接数据库服务器 %1:%2（数据库 %3，用户 %4）：%5")
                          .arg(s.host).arg(s.port).arg(s.database, s.user, why));
    }
    result.exec("SET client_min_messages TO WARNING");
    return result;
}

QString Db::engineName() const { return engine_ == Engine::SQLite ? "SQLite" : "PostgreSQL"; }

QString Db::describe() const {
    const QSqlDatabase db = handle();
    if (engine_ == Engine::SQLite) return "SQLite " + db.databaseName();
    return QString("PostgreSQL %1@%2:%3/%4").arg(db.userName(), db.hostName()).arg(db.port()).arg(db.databaseName());
}

QSqlDatabase Db::handle() const { return QSqlDatabase::database(connection_, false); }

void Db::fail(const QString& sql, const QString& driverText) const {
    logLine("SQL error: " + driverText + " | " + sql.simplified());
    throw DbError("数据库操作失败：" + driverText);
}

QSqlQuery Db::exec(const QString& sql, const QVariantList& values) {
    QSqlQuery q(handle());
    q.setForwardOnly(true);
    if (values.isEmpty()) {
        // Direct execution: the PostgreSQL driver cannot prepare utility statements (SET, BEGIN, DDL).
        if (!q.exec(sql)) fail(sql, q.lastError().text());
        return q;
    }
    if (!q.prepare(sql)) fail(sql, q.lastError().text());
    for (const QVariant& v : values) q.addBindValue(v);
    if (!q.exec()) fail(sql, q.lastError().text());
    return q;
}

int Db::rowCount(const QString& select, const QVariantList& values) {
    QSqlQuery q = exec(select, values);
    int n = 0;
    while (q.next()) ++n;
    return n;
}

QVariant Db::scalar(const QString& select, const QVariantList& values) {
    QSqlQuery q = exec(select, values);
    return q.next() ? q.value(0) : QVariant();
}

QStringList Db::column(const QString& select, const QVariantList& values) {
    QSqlQuery q = exec(select, values);
    QStringList out;
    while (q.next()) out << q.value(0).toString();
    return out;
}

qint64 Db::insert(const QString& insertSql, const QVariantList& values, const QString& keyColumn) {
    if (engine_ == Engine::PostgreSQL) {
        QSqlQuery q = exec(insertSql + " RETURNING " + keyColumn, values);
        if (!q.next()) fail(insertSql, "no key returned");
        return q.value(0).toLongLong();
    }
    QSqlQuery q = exec(insertSql, values);
    const QVariant id = q.lastInsertId();
    if (!id.isValid()) fail(insertSql, "no key returned");
    return id.toLongLong();
}

QStringList Db::tables() {
    if (engine_ == Engine::SQLite)
        return column("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name");
    return column("SELECT table_name FROM information_schema.tables WHERE table_schema = current_schema() "
                  "AND table_type = 'BASE TABLE' ORDER BY table_name");
}

QList<ColumnInfo> Db::columns(const QString& table) {
    QList<ColumnInfo> out;
    if (engine_ == Engine::SQLite) {
        QSqlQuery q = exec("SELECT name, type FROM pragma_table_info(?)", {table});
        while (q.next()) {
            const QString type = q.value(1).toString().toUpper();
            int width = 0;
            if (type.startsWith("VARCHAR(")) width = type.mid(8).chopped(1).toInt();
            out.append({q.value(0).toString(), width});
        }
    } else {
        QSqlQuery q = exec("SELECT column_name, character_maximum_length FROM information_schema.columns "
                           "WHERE table_schema = current_schema() AND table_name = ? ORDER BY ordinal_position",
                           {table.toLower()});
        while (q.next()) out.append({q.value(0).toString(), q.value(1).toInt()});
    }
    return out;
}

bool Db::hasTable(const QString& table) {
    return tables().contains(table, Qt::CaseInsensitive);
}

void Db::begin() {
    if (depth_ == 0)
        exec(engine_ == Engine::SQLite ? "BEGIN IMMEDIATE" : "BEGIN");  // SQLite: take the write lock now
    else
        exec(QString("SAVEPOINT fv_sp%1").arg(depth_));
    ++depth_;
}

void Db::commit() {
    if (depth_ == 0) throw DbError("没有进行中的事务");
    --depth_;
    if (depth_ == 0) exec("COMMIT");
    else exec(QString("RELEASE SAVEPOINT fv_sp%1").arg(depth_));
}

void Db::rollback() {
    if (depth_ == 0) return;
    --depth_;
    if (depth_ == 0) exec("ROLLBACK");
    else exec(QString("ROLLBACK TO SAVEPOINT fv_sp%1").arg(depth_));
}

QString Db::columnDdl(const schema::Column& c) const {
    using schema::Type;
    const QString name = QString::fromUtf8(c.name.data(), c.name.size());
    const bool pg = engine_ == Engine::PostgreSQL;
    switch (c.type) {
    case Type::Key:
        return name + (pg ? " INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY" : " INTEGER PRIMARY KEY AUTOINCREMENT");
    case Type::Text: return name + QString(" VARCHAR(%1)").arg(c.width);
    case Type::Memo: return name + " TEXT";
    case Type::Int: return name + " INTEGER DEFAULT 0";
    case Type::Money: return name + " BIGINT DEFAULT 0";
    case Type::Bit: return name + (pg ? " SMALLINT DEFAULT 0" : " INTEGER DEFAULT 0");
    case Type::Real: return name + (pg ? " DOUBLE PRECISION DEFAULT 0" : " REAL DEFAULT 0");
    }
    return name;
}

QString Db::widenDdl(const QString& table, const QString& column, int width) const {
    if (engine_ == Engine::SQLite) return {};
    return QString("ALTER TABLE %1 ALTER COLUMN %2 TYPE VARCHAR(%3)").arg(table, column).arg(width);
}

void Db::emptyTable(const QString& table) {
    if (engine_ == Engine::PostgreSQL) {
        exec("TRUNCATE TABLE " + table + " RESTART IDENTITY");
        return;
    }
    exec("DELETE FROM " + table);
    // sqlite_sequence exists once any AUTOINCREMENT table does; tables() leaves it out.
    if (scalar("SELECT 1 FROM sqlite_master WHERE name = 'sqlite_sequence'").isValid())
        exec("DELETE FROM sqlite_sequence WHERE name = ?", {table});
}

}  // namespace fv

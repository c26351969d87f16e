#include "data/db.h"

#include <algorithm>
#include <utility>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QUrl>
#include <QUuid>
#include <libpq-fe.h>

#include "data/answer_watch.h"
#include "data/exact_sum.h"
#include "data/pipeline.h"
#include "data/schema/ddl.h"
#include "data/sqlite_file.h"
#include "data/text/control.h"

namespace fv {

namespace {

QString g_logFile;
QMutex g_logMutex;

// Prepared statements kept per connection; when full, the cache starts afresh.
constexpr int MaxCachedStatements = 128;

const QString PartRolledBackMessage = QStringLiteral("数据库操作失败：其中一步没有完成，全部改动都没有保存。");
const QString ControlCharacterRefused = QStringLiteral("输入的内容含有不能保存的控制字符，请删除后重试。");

QString uniqueName(const QString& wanted) {
    return wanted.isEmpty() ? "fv-" + QUuid::createUuid().toString(QUuid::WithoutBraces) : wanted;
}

// The driver's primary message without values. PostgreSQL adds DETAIL lines that quote the
// offending values ("Key (theName)=(…) already exists.") and ends some primary lines with the
// value after a colon ("invalid input syntax for type integer: \"…\""); SQLite's messages name
// tables and columns only.
QString primaryMessage(const QSqlError& error, Engine engine) {
    QString text = error.databaseText().trimmed();
    if (text.isEmpty()) return error.driverText().trimmed();
    if (engine == Engine::SQLite) return text;
    text = text.section(u'\n', 0, 0).trimmed();
    static const QRegularExpression severity(QStringLiteral("^[^:\\s]+:\\s+"));  // "ERROR:  "
    text.remove(severity);
    const qsizetype colon = text.indexOf(QStringLiteral(": "));
    return colon < 0 ? text : text.left(colon);
}

// Deadlock (40P01) and serialization failure (40001) on PostgreSQL; on SQLite a database still
// busy (5) or locked (6) once the busy time-out has passed.
bool isRetryable(const QString& code, Engine engine) {
    if (engine == Engine::PostgreSQL) return code == "40P01" || code == "40001";
    const int primary = code.toInt() & 0xff;
    return primary == 5 || primary == 6;
}

// What a shop assistant can act on for the storage faults; the engine's own text stays in the log.
QString plainReason(const QString& code, Engine engine) {
    if (engine == Engine::PostgreSQL) {
        if (code == "53100") return "数据库服务器的磁盘已满，请腾出磁盘空间后再试";
        if (code == "53200") return "数据库服务器内存不足，请稍后再试";
        if (code == "58030") return "数据库服务器读写磁盘出错，请检查服务器的磁盘";
        return {};
    }
    switch (code.toInt() & 0xff) {
    case 13: return "磁盘已满，请腾出磁盘空间后再试";
    case 10: return "读写磁盘出错，请检查磁盘后再试";
    case 8: return "数据库文件是只读的，请检查文件和文件夹的写入权限";
    case 11:
    case 26: return "数据库文件已损坏，请用“数据恢复”从备份恢复";
    default: return {};
    }
}

bool changesSchema(const QString& sql) {
    const QStringView head = QStringView(sql).trimmed().left(6);
    return head.startsWith(u"CREATE", Qt::CaseInsensitive) || head.startsWith(u"ALTER", Qt::CaseInsensitive) ||
           head.startsWith(u"DROP", Qt::CaseInsensitive);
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
    : held_(std::move(other.held_)), atCommit_(std::move(other.atCommit_)), savepoints_(std::move(other.savepoints_)), engine_(other.engine_),
      connection_(std::move(other.connection_)), depth_(other.depth_),
      statements_(std::move(other.statements_)), schemaFacts_(std::move(other.schemaFacts_)),
      connectionLost_(other.connectionLost_), sessionSettings_(std::move(other.sessionSettings_)),
      answerLimit_(other.answerLimit_) {
    other.connection_.clear();
}

Db::~Db() {
    if (connection_.isEmpty()) return;
    statements_.clear();  // prepared statements go before their connection
    {
        QSqlDatabase db = QSqlDatabase::database(connection_, false);
        if (db.isOpen()) db.close();
    }
    QSqlDatabase::removeDatabase(connection_);
}

Db Db::openSqlite(const QString& file, const QString& connectionName) {
    // A database is created only where there is no file at all.
    if (!QFileInfo::exists(file)) createSqliteFile(file);
    return openSqliteThroughVfs(file, {}, connectionName);
}

Db Db::openSqliteInMemory() {
    Db result(Engine::SQLite, uniqueName({}));
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", result.connection_);
    db.setDatabaseName(":memory:");
    if (!db.open()) throw DbError("无法建立内存数据库：" + db.lastError().text());
    return result;
}

Db Db::openSqliteThroughVfs(const QString& file, const QString& vfs, const QString& connectionName) {
    requireSqliteFile(file);
    Db result(Engine::SQLite, uniqueName(connectionName));
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", result.connection_);
    if (vfs.isEmpty()) {
        db.setDatabaseName(file);
        db.setConnectOptions("QSQLITE_BUSY_TIMEOUT=10000");
    } else {
        const QString path = QString::fromLatin1(QUrl::toPercentEncoding(QFileInfo(file).absoluteFilePath(), "/"));
        db.setDatabaseName("file:" + path + "?vfs=" + vfs);
        db.setConnectOptions("QSQLITE_BUSY_TIMEOUT=10000;QSQLITE_OPEN_URI");
    }
    if (!db.open()) throw DbError("无法打开数据库文件 " + file + "：" + db.lastError().text());
    installExactSum(db);
    result.exec("PRAGMA journal_mode=WAL");
    // A commit returns only once its log is on the disk: a saved order survives a power loss.
    result.exec("PRAGMA synchronous=FULL");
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
    // Keepalives find a silent server of an idle connection in about 9 s; the user time-out ends a
    // statement whose data the server has not acknowledged for 9 s.
    db.setConnectOptions("connect_timeout=10;keepalives=1;keepalives_idle=5;keepalives_interval=2;"
                         "keepalives_count=2;tcp_user_timeout=9000");
    // Sums of BIGINT come back as NUMERIC: read them as exact text, never through double.
    db.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!db.open()) {
        // The driver text may quote the connection parameters; the password is not among them.
        const QString why = db.lastError().databaseText().trimmed();
        logLine(QString("连接 %1:%2 失败：%3").arg(s.host).arg(s.port).arg(why));
        throw DbError(QString("无法连接数据库服务器 %1:%2（数据库 %3，用户 %4）：%5")
                          .arg(s.host).arg(s.port).arg(s.database, s.user, why));
    }
    result.exec("SET client_min_messages TO WARNING");
    // The server's side of a lost workstation: its own keepalives find a silent client in about
    // 9 s and end the session, so the rows a save in flight had locked are not held for the
    // operating system's two hours while the other workstations' saves wait for them. A session
    // left idle inside a transaction for a minute is ended too; no save pauses that long between
    // its statements. An older server without one of these settings keeps its default.
    for (const char* setting : {"SET tcp_keepalives_idle = 5", "SET tcp_keepalives_interval = 2",
                                "SET tcp_keepalives_count = 2", "SET tcp_user_timeout = 9000",
                                "SET idle_in_transaction_session_timeout = 60000"}) {
        try {
            result.exec(setting);
        } catch (const DbError& e) {
            logLine(QString("%1 未能生效：%2").arg(setting, e.message()));
        }
    }
    return result;
}

QString Db::engineName() const { return engine_ == Engine::SQLite ? "SQLite" : "PostgreSQL"; }

QString Db::describe() const {
    const QSqlDatabase db = handle();
    if (engine_ == Engine::SQLite) return "SQLite " + db.databaseName();
    return QString("PostgreSQL %1@%2:%3/%4").arg(db.userName(), db.hostName()).arg(db.port()).arg(db.databaseName());
}

QDateTime Db::clockUtc() {
    const QString now =
        scalar(engine_ == Engine::PostgreSQL
                   ? "SELECT to_char(statement_timestamp() AT TIME ZONE 'UTC', 'YYYY-MM-DD HH24:MI:SS')"
                   : "SELECT strftime('%Y-%m-%d %H:%M:%S', 'now')")
            .toString();
    QDateTime t = QDateTime::fromString(now, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    t.setTimeSpec(Qt::UTC);
    if (!t.isValid()) throw DbError(QString("数据库返回的时间无法识别：%1").arg(now));
    return t;
}

QSqlDatabase Db::handle() const { return QSqlDatabase::database(connection_, false); }

PGconn* Db::pgConnection() const {
    if (engine_ != Engine::PostgreSQL) return nullptr;
    const QVariant h = handle().driver()->handle();
    // The driver names the type by its struct: "pg_conn*" (PGconn is a typedef of it).
    if (qstrcmp(h.typeName(), "pg_conn*") != 0 && qstrcmp(h.typeName(), "PGconn*") != 0) return nullptr;
    return *static_cast<PGconn* const*>(h.constData());
}

int Db::serverSocket() const {
    if (engine_ != Engine::PostgreSQL || answerLimit_.count() <= 0) return -1;
    PGconn* const connection = pgConnection();
    return connection ? PQsocket(connection) : -1;
}

void Db::fail(const QString& sql, const QSqlError& error) const {
    const QString code = error.nativeErrorCode().trimmed();
    const QString primary = primaryMessage(error, engine_);
    if (connectionIsLost(code)) {
        connectionLost_ = true;
        logLine(QString("连接中断（%1）：%2 | %3").arg(code, primary, sql.simplified()));
        throw DbError(sql == "COMMIT" ? CommitUnknownMessage : ConnectionLostMessage, code);
    }
    logLine(QString("SQL 错误 %1：%2 | %3").arg(code, primary, sql.simplified()));
    const QString reason = plainReason(code, engine_);
    const QString shown = reason.isEmpty() ? primary : reason;
    throw DbError(code.isEmpty() ? "数据库操作失败：" + shown : QString("数据库操作失败：%1（错误代码 %2）").arg(shown, code),
                  code, isRetryable(code, engine_));
}

bool Db::connectionIsLost(const QString& code) const {
    if (engine_ != Engine::PostgreSQL) return false;
    // Connection exceptions, the server shutting down or killing this session, and the server
    // ending a session that sat idle inside a transaction.
    if (code.startsWith("08") || code == "57P01" || code == "57P02" || code == "57P03" || code == "25P03") return true;
    if (!code.isEmpty()) return false;  // any other answer came from a live server
    QSqlQuery probe(handle());
    return !probe.exec("SELECT 1") && probe.lastError().nativeErrorCode().trimmed().isEmpty();
}

void Db::reconnect() {
    statements_.clear();  // prepared on the old connection
    QSqlDatabase db = handle();
    db.close();
    if (!db.open()) {
        logLine("重新连接失败：" + db.lastError().databaseText().trimmed());
        throw DbError(QString("仍然无法连接数据库服务器 %1:%2，请检查网络和服务器后再试。")
                          .arg(db.hostName()).arg(db.port()));
    }
    connectionLost_ = false;
    for (const QString& setting : std::as_const(sessionSettings_)) QSqlQuery(db).exec(setting);
    logLine("已重新连接到 " + describe());
}

void Db::noteSessionSetting(const QString& sql) {
    if (engine_ != Engine::PostgreSQL || depth_ > 0) return;
    const QStringList words = sql.simplified().split(u' ');
    if (words.size() < 2) return;
    const QString verb = words[0].toUpper();
    if (verb == "SET") sessionSettings_.insert(words[1].toLower(), sql);
    else if (verb == "RESET") sessionSettings_.remove(words[1].toLower());
}

void Db::checkValues(const QString& sql, const QVariantList& values) const {
    for (const QVariant& v : values) {
        if (v.metaType().id() == QMetaType::QString && text::hasControlCharacter(v.toString(), true)) {
            logLine("拒绝了含控制字符的值 | " + sql.simplified());
            throw DbError(ControlCharacterRefused);
        }
    }
}

void Db::noteSchemaChange(const QString& sql) {
    if (!changesSchema(sql)) return;
    schemaFacts_.clear();
    statements_.clear();
}

void Db::countStatement(const QString& sql) {
    if (depth_ == 0) return;
    if (++statementsInTransactions_ == failAt_) {
        logLine(QString("测试注入的失败，第 %1 条语句 | %2").arg(failAt_).arg(sql.simplified()));
        // A server that refuses COMMIT ends the transaction; do the same, as commit() expects it.
        if (engine_ == Engine::PostgreSQL && sql == "COMMIT") QSqlQuery(handle()).exec("ROLLBACK");
        throw DbError(QString("数据库操作失败：模拟故障（第 %1 条语句）").arg(failAt_));
    }
}

QSqlQuery Db::exec(const QString& sql, const QVariantList& values) {
    if (connectionLost_ && depth_ == 0) reconnect();
    if (!held_.isEmpty()) sendHeld();
    checkValues(sql, values);
    countStatement(sql);
    noteSchemaChange(sql);
    const AnswerWatch watch(serverSocket(), answerLimit_);
    QSqlQuery q(handle());
    q.setForwardOnly(true);
    if (values.isEmpty()) {
        // Direct execution: the PostgreSQL driver cannot prepare utility statements (SET, BEGIN, DDL).
        if (!q.exec(sql)) fail(sql, q.lastError());
        noteSessionSetting(sql);
        return q;
    }
    if (!q.prepare(sql)) fail(sql, q.lastError());
    for (const QVariant& v : values) q.addBindValue(v);
    if (!q.exec()) fail(sql, q.lastError());
    return q;
}

QSqlQuery& Db::runCached(const QString& sql, const QVariantList& values) {
    if (connectionLost_ && depth_ == 0) reconnect();
    checkValues(sql, values);
    countStatement(sql);
    const AnswerWatch watch(serverSocket(), answerLimit_);
    auto it = statements_.find(sql);
    if (it == statements_.end()) {
        QSqlQuery q(handle());
        q.setForwardOnly(true);
        if (!q.prepare(sql)) fail(sql, q.lastError());
        if (statements_.size() >= MaxCachedStatements) statements_.clear();
        it = statements_.insert(sql, std::move(q));
    }
    QSqlQuery& q = *it;
    for (int i = 0; i < values.size(); ++i) q.bindValue(i, values[i]);
    if (!q.exec()) {
        const QSqlError error = q.lastError();
        q.finish();
        fail(sql, error);
    }
    return q;
}

QSqlQuery& Db::runReusing(const QString& sql, const QVariantList& values, std::optional<QSqlQuery>& direct) {
    // The PostgreSQL driver prepares only statements with values (not SET, BEGIN, SAVEPOINT);
    // SQLite prepares any, and transaction statements are worth keeping.
    if ((values.isEmpty() && engine_ == Engine::PostgreSQL) || changesSchema(sql)) {
        return direct.emplace(exec(sql, values));
    }
    return runCached(sql, values);
}

int Db::run(const QString& sql, const QVariantList& values) {
    if (batching()) return answer(sql, values).second;
    std::optional<QSqlQuery> direct;
    QSqlQuery& q = runReusing(sql, values, direct);
    const int changed = q.numRowsAffected();
    q.finish();
    return changed;
}

bool Db::schemaFact(const QString& name, const std::function<bool()>& read) {
    if (const auto it = schemaFacts_.constFind(name); it != schemaFacts_.cend()) return *it;
    const bool value = read();
    schemaFacts_.insert(name, value);
    return value;
}

int Db::rowCount(const QString& select, const QVariantList& values) {
    if (batching()) return int(answer(select, values).first.size());
    std::optional<QSqlQuery> direct;
    QSqlQuery& q = runReusing(select, values, direct);
    int n = 0;
    while (q.next()) ++n;
    q.finish();
    return n;
}

QVariant Db::scalar(const QString& select, const QVariantList& values) {
    if (batching()) {
        const auto rows = answer(select, values).first;
        return rows.isEmpty() || rows.first().isEmpty() ? QVariant() : rows.first().first();
    }
    std::optional<QSqlQuery> direct;
    QSqlQuery& q = runReusing(select, values, direct);
    const QVariant value = q.next() ? q.value(0) : QVariant();
    q.finish();
    return value;
}

QStringList Db::column(const QString& select, const QVariantList& values) {
    QStringList out;
    if (batching()) {
        for (const QVariantList& row : answer(select, values).first) out << row.value(0).toString();
        return out;
    }
    std::optional<QSqlQuery> direct;
    QSqlQuery& q = runReusing(select, values, direct);
    while (q.next()) out << q.value(0).toString();
    q.finish();
    return out;
}

qint64 Db::insert(const QString& insertSql, const QVariantList& values, const QString& keyColumn) {
    const bool returning = engine_ == Engine::PostgreSQL;
    const QString sql = returning ? insertSql + " RETURNING " + keyColumn : insertSql;
    QVariant id;
    if (batching()) {
        const auto rows = answer(sql, values).first;
        if (!rows.isEmpty()) id = rows.first().value(0);
    } else {
        QSqlQuery& q = runCached(sql, values);
        id = returning ? (q.next() ? q.value(0) : QVariant()) : q.lastInsertId();
        q.finish();
    }
    if (!id.isValid()) {
        logLine("SQL 错误：插入没有返回新行的键 | " + insertSql.simplified());
        throw DbError("数据库操作失败：没有得到新记录的编号");
    }
    return id.toLongLong();
}

QVariantList Db::firstRow(const QString& select, const QVariantList& values) {
    if (batching()) {
        const auto rows = answer(select, values).first;
        return rows.isEmpty() ? QVariantList() : rows.first();
    }
    std::optional<QSqlQuery> direct;
    QSqlQuery& q = runReusing(select, values, direct);
    QVariantList row;
    if (q.next())
        for (int i = 0; i < q.record().count(); ++i) row.append(q.value(i));
    q.finish();
    return row;
}

QList<QVariantList> Db::allRows(const QString& select, const QVariantList& values) {
    if (batching()) return answer(select, values).first;
    std::optional<QSqlQuery> direct;
    QSqlQuery& q = runReusing(select, values, direct);
    QList<QVariantList> rows;
    const int columns = q.record().count();
    while (q.next()) {
        QVariantList row;
        row.reserve(columns);
        for (int i = 0; i < columns; ++i) row.append(q.value(i));
        rows.append(std::move(row));
    }
    q.finish();
    return rows;
}

void Db::write(const QString& sql, const QVariantList& values, std::function<void(int)> changed) {
    if (!batching()) {
        const int n = run(sql, values);
        if (changed) changed(n);
        return;
    }
    Held h{sql, values, {}};
    if (changed) h.answered = [changed](const QList<QVariantList>&, int n) { changed(n); };
    hold(std::move(h));
}

void Db::atCommit(const QString& sql, const QVariantList& values,
                  std::function<void(const QList<QVariantList>&)> answered) {
    if (!batching()) {
        const QList<QVariantList> rows = allRows(sql, values);
        if (answered) answered(rows);
        return;
    }
    checkValues(sql, values);
    Held h{sql, values, {}};
    if (answered) h.answered = [answered](const QList<QVariantList>& rows, int) { answered(rows); };
    atCommit_.append(std::move(h));
}

void Db::insertLater(const QString& insertSql, const QVariantList& values, std::function<void(qint64)> key,
                     const QString& keyColumn) {
    if (!batching()) {
        const qint64 id = insert(insertSql, values, keyColumn);
        if (key) key(id);
        return;
    }
    hold({insertSql + " RETURNING " + keyColumn, values, [insertSql, key](const QList<QVariantList>& rows, int) {
              if (rows.isEmpty() || !rows.first().value(0).isValid()) {
                  logLine("SQL 错误：插入没有返回新行的键 | " + insertSql.simplified());
                  throw DbError("数据库操作失败：没有得到新记录的编号");
              }
              if (key) key(rows.first().first().toLongLong());
          }});
}

QString Db::lastKey(const QString& table) const {
    if (engine_ == Engine::SQLite) return QStringLiteral("last_insert_rowid()");
    return "currval(pg_get_serial_sequence('" + schema::checkedIdentifier(table) + "', 'id'))";
}

void Db::hold(Held statement) {
    checkValues(statement.sql, statement.values);
    countStatement(statement.sql);
    noteSchemaChange(statement.sql);
    held_.append(std::move(statement));
}

std::pair<QList<QVariantList>, int> Db::answer(const QString& sql, const QVariantList& values) {
    Held last{sql, values, {}};
    checkValues(sql, values);
    countStatement(sql);
    noteSchemaChange(sql);
    return sendHeld(&last);
}

std::pair<QList<QVariantList>, int> Db::sendHeld(const Held* last) {
    QList<Held> batch = std::move(held_);
    held_.clear();
    if (last) batch.append(*last);
    if (batch.isEmpty()) return {};
    QList<pipeline::Statement> statements;
    statements.reserve(batch.size());
    for (const Held& h : std::as_const(batch)) statements.append({h.sql, h.values});
    QList<pipeline::Answer> answers;
    std::optional<pipeline::Refusal> refusal;
    {
        const AnswerWatch watch(serverSocket(), answerLimit_);
        PGconn* const connection = pgConnection();
        if (!connection) throw DbError(ConnectionLostMessage);
        refusal = pipeline::run(connection, statements, answers);
    }
    if (refusal) {
        // A connection lost after the COMMIT went leaves the outcome unknown.
        const bool commitSent = batch.last().sql == "COMMIT";
        const bool lost = refusal->error.nativeErrorCode().startsWith("08");
        fail(lost && commitSent ? QStringLiteral("COMMIT") : batch[refusal->index].sql, refusal->error);
    }
    // What the answers tell the callers, in the statements' order (the callers may hold more).
    for (qsizetype i = 0; i < batch.size() && i < answers.size(); ++i)
        if (batch[i].answered) batch[i].answered(answers[i].rows, answers[i].changed);
    if (!last || answers.size() < batch.size()) return {};
    return {answers.last().rows, answers.last().changed};
}

QStringList Db::tables() {
    if (engine_ == Engine::SQLite)
        // Plain tables only: a virtual table's own tables are written by it alone.
        return column("SELECT name FROM pragma_table_list WHERE schema = 'main' AND type = 'table' "
                      "AND name NOT LIKE 'sqlite_%' ORDER BY name");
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
    if (depth_ == 0) {
        if (connectionLost_) reconnect();
        // PostgreSQL: sent with the transaction's first statement. SQLite: take the write lock now.
        if (engine_ == Engine::PostgreSQL) held_.append({"BEGIN", {}, {}});
        else run("BEGIN IMMEDIATE");
    }
    ++depth_;
}

void Db::commit() {
    if (depth_ == 0) throw DbError("没有进行中的事务");
    if (depth_ > 1) {
        --depth_;  // the outermost transaction commits the work
        return;
    }
    if (partRolledBack_) {
        // An inner part of the work failed and was swallowed: the rest must not be saved alone.
        logLine("事务中的一部分已回滚，整个事务撤销");
        rollback();
        throw DbError(PartRolledBackMessage);
    }
    try {
        if (engine_ == Engine::PostgreSQL) {
            // A statement whose answer its caller still checks is answered before the COMMIT goes.
            while (std::any_of(held_.cbegin(), held_.cend(), [](const Held& h) { return bool(h.answered); }))
                sendHeld();
            // Counted here, where they run, so that failure injection follows the order they are sent in.
            for (const Held& h : std::as_const(atCommit_)) countStatement(h.sql);
            held_ += std::exchange(atCommit_, {});
            if (held_.size() == 1 && held_.first().sql == "BEGIN") held_.clear();  // nothing was done
            else answer("COMMIT", {});
        } else {
            run("COMMIT");
        }
    } catch (const DbError&) {
        if (engine_ == Engine::PostgreSQL) {
            // A refused COMMIT has ended the transaction on the server; a refusal of a statement
            // sent with it has left it aborted, to be rolled back.
            held_.clear();
            atCommit_.clear();
            if (!connectionLost_) QSqlQuery(handle()).exec("ROLLBACK");
            depth_ = 0;
        } else {
            // SQLite keeps the transaction open after a failed COMMIT.
            try { rollback(); } catch (const DbError&) {}
        }
        throw;
    }
    --depth_;
}

void Db::rollback() {
    if (depth_ == 0) return;
    if (--depth_ > 0) {
        partRolledBack_ = true;  // the outermost transaction rolls back the whole work
        return;
    }
    partRolledBack_ = false;
    savepoints_.clear();
    const bool begun = !(held_.size() >= 1 && held_.first().sql == "BEGIN");
    held_.clear();  // never sent: nothing to undo
    atCommit_.clear();
    if (connectionLost_ || !begun) return;  // the server ended the transaction with the connection
    if (engine_ == Engine::PostgreSQL) {
        QSqlQuery q(handle());
        if (!q.exec("ROLLBACK")) fail("ROLLBACK", q.lastError());
    } else {
        run("ROLLBACK");
    }
}

void Db::savepoint() {
    if (depth_ == 0) {
        begin();
        savepoints_.append(false);
        return;
    }
    if (!held_.isEmpty()) sendHeld();
    savepoints_.append(true);
    exec(QString("SAVEPOINT fv_sp%1").arg(savepoints_.size()));
}

void Db::releaseSavepoint() {
    if (savepoints_.isEmpty()) return;
    if (!savepoints_.last()) {
        savepoints_.removeLast();
        commit();
        return;
    }
    if (!held_.isEmpty()) sendHeld();
    exec(QString("RELEASE SAVEPOINT fv_sp%1").arg(savepoints_.size()));
    savepoints_.removeLast();
}

void Db::rollbackToSavepoint() {
    if (savepoints_.isEmpty()) return;
    if (!savepoints_.last()) {
        savepoints_.removeLast();
        rollback();
        return;
    }
    held_.clear();  // held after the savepoint (sendHeld ran before it)
    if (!connectionLost_) exec(QString("ROLLBACK TO SAVEPOINT fv_sp%1").arg(savepoints_.size()));
    savepoints_.removeLast();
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

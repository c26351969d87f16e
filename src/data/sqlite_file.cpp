#include "data/sqlite_file.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include "data/db.h"

namespace fv {

namespace {

QString absolute(const QString& file) { return QFileInfo(file).absoluteFilePath(); }

// An sqlite3 connection closed on every path.
struct Sqlite3 {
    sqlite3* handle = nullptr;
    Sqlite3(const QString& file, int flags) { sqlite3_open_v2(QFile::encodeName(file).constData(), &handle, flags, nullptr); }
    ~Sqlite3() { sqlite3_close(handle); }
    bool ok() const { return handle && sqlite3_errcode(handle) == SQLITE_OK; }
    QString error() const { return handle ? QString::fromUtf8(sqlite3_errmsg(handle)) : QStringLiteral("out of memory"); }
};

QString sqliteFileOf(Db& db) { return absolute(db.handle().databaseName()); }

}  // namespace

void createSqliteFile(const QString& file) {
    // A link whose target is missing (a network or removable drive not mounted) is not "no file".
    if (const QFileInfo link(file); link.isSymLink())
        throw DbError(QString("数据库文件 %1 指向的 %2 不存在（网络盘或移动盘没有连接？）。程序没有新建数据库。")
                          .arg(absolute(file), link.symLinkTarget()));
    const QString temp = file + ".new-" + QUuid::createUuid().toString(QUuid::Id128).left(12);
    {
        Sqlite3 db(temp, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        // Switching to WAL writes the file's header, so the file is a complete empty database.
        if (!db.ok() || sqlite3_exec(db.handle, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) != SQLITE_OK) {
            const QString why = db.error();
            QFile::remove(temp);
            throw DbError(QString("无法新建数据库文件 %1：%2").arg(absolute(file), why));
        }
    }
    const QByteArray from = QFile::encodeName(temp), to = QFile::encodeName(file);
    // link() never replaces an existing file. File systems without links (FAT) get a rename
    // instead, which leaves a short race between two processes creating the file at once.
    if (::link(from.constData(), to.constData()) != 0 && errno != EEXIST && !QFileInfo(file).exists())
        ::rename(from.constData(), to.constData());
    QFile::remove(temp);
    if (!QFileInfo::exists(file)) throw DbError(QString("无法新建数据库文件 %1").arg(absolute(file)));
}

void requireSqliteFile(const QString& file) {
    const QString name = absolute(file);
    const QFileInfo info(file);
    QFile f(file);
    if (!info.isFile() || !f.open(QIODevice::ReadOnly))
        throw DbError(QString("无法读取数据库文件 %1（%2）。请检查这个文件，程序没有改动它。")
                          .arg(name, info.isDir() ? QStringLiteral("这是一个文件夹") : f.errorString()));
    if (info.size() == 0)
        throw DbError(QString("数据库文件 %1 是空的（0 字节），里面没有任何数据。程序没有改动它；"
                              "请用备份恢复它，或者删除它后重新启动以新建一个空的数据库。")
                          .arg(name));
    if (f.read(16) != QByteArray("SQLite format 3\0", 16))
        throw DbError(QString("文件 %1 不是本程序的数据库，已保持原样未作改动。").arg(name));
}

namespace {

// Refuses the file when the quick check's findings are not the single "ok".
void requireSound(const QString& file, const QStringList& findings) {
    if (findings == QStringList{"ok"}) return;
    logLine("完整性检查未通过：" + findings.value(0));
    throw DbError(QString("数据库文件 %1 已损坏（完整性检查：%2）。为保护数据，程序不会写入它；"
                          "请用备份恢复，或请技术人员修复。")
                      .arg(file, findings.value(0)));
}

}  // namespace

void checkIntegrity(Db& db) {
    if (db.engine() != Engine::SQLite) return;
    QStringList findings;
    try {
        findings = db.column("PRAGMA quick_check");
    } catch (const DbError& e) {
        findings = {e.message()};  // damage bad enough that the check itself cannot run
    }
    requireSound(sqliteFileOf(db), findings);
}

namespace {

// Every row of a statement as text; sets why when the statement fails.
QList<QStringList> rowsOf(Sqlite3& db, const char* sql, QString& why) {
    QList<QStringList> rows;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db.handle, sql, -1, &statement, nullptr) != SQLITE_OK) {
        why = db.error();
        return rows;
    }
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        QStringList row;
        for (int c = 0; c < sqlite3_column_count(statement); ++c)
            row << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, c)));
        rows << row;
    }
    if (rc != SQLITE_DONE) why = db.error();
    sqlite3_finalize(statement);
    return rows;
}

// The first column of every row of a statement; sets why when the statement fails.
QStringList firstColumn(Sqlite3& db, const char* sql, QString& why) {
    QStringList column;
    for (const QStringList& row : rowsOf(db, sql, why)) column << row.value(0);
    return column;
}

constexpr const char* SchemaRows = "SELECT type, name, tbl_name, sql FROM sqlite_master";

// Copies every page of source into target; returns why it failed or was stopped (empty: done).
QString copyPages(Sqlite3& source, Sqlite3& target, const CopyProgress& progress) {
    // A read transaction held across the steps keeps one snapshot: what other connections write
    // meanwhile neither enters the copy nor makes it start over.
    if (sqlite3_exec(source.handle, "BEGIN; SELECT COUNT(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK)
        return source.error();
    sqlite3_backup* backup = sqlite3_backup_init(target.handle, "main", source.handle, "main");
    if (!backup) return target.error();
    int rc = SQLITE_OK;
    bool stopped = false;
    while (rc == SQLITE_OK && !stopped) {
        rc = sqlite3_backup_step(backup, 1024);
        const int total = sqlite3_backup_pagecount(backup);
        if (rc == SQLITE_OK && progress) stopped = !progress(total - sqlite3_backup_remaining(backup), total);
    }
    const int finished = sqlite3_backup_finish(backup);
    sqlite3_exec(source.handle, "COMMIT", nullptr, nullptr, nullptr);
    if (stopped) return QStringLiteral("已取消");
    if (rc != SQLITE_DONE) return QString::fromUtf8(sqlite3_errstr(finished != SQLITE_OK ? finished : rc));
    if (sqlite3_exec(target.handle, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr) != SQLITE_OK)
        return target.error();
    return {};
}

}  // namespace

bool checkSqliteFile(const QString& file, const std::function<bool()>& stop) {
    Sqlite3 db(file, SQLITE_OPEN_READONLY);
    QString why = db.ok() ? QString() : db.error();
    struct Asked {
        const std::function<bool()>& stop;
        bool stopped = false;
    } asked{stop};
    // SQLite calls this every so many steps of the check; a non-zero answer interrupts it.
    const auto askStop = [](void* context) -> int {
        auto* a = static_cast<Asked*>(context);
        a->stopped = a->stop();
        return a->stopped ? 1 : 0;
    };
    if (why.isEmpty() && stop) sqlite3_progress_handler(db.handle, 10000, askStop, &asked);
    QStringList findings;
    if (why.isEmpty()) findings = firstColumn(db, "PRAGMA quick_check", why);
    if (asked.stopped) return false;
    // A file the check cannot even read counts as damaged, as with checkIntegrity.
    requireSound(absolute(file), why.isEmpty() ? findings : QStringList{why});
    return true;
}

QString renameOver(const QString& from, const QString& to) {
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    // The new directory entry reaches the disk with the folder.
    const int folder = ::open(QFile::encodeName(QFileInfo(to).absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return {};
}

namespace {
// copySqliteDatabase, returning why it failed (empty when done).
QString copyDatabase(const QString& from, const QString& to, const CopyProgress& progress) {
    const QString part = to + ".part";
    QFile::remove(part);
    QString why;
    {
        Sqlite3 source(from, SQLITE_OPEN_READONLY);
        Sqlite3 target(part, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        if (!source.ok()) why = source.error();
        else if (!target.ok()) why = target.error();
        else why = copyPages(source, target, progress);
    }
    if (why.isEmpty()) why = renameOver(part, to);
    if (!why.isEmpty()) QFile::remove(part);
    return why;
}
}  // namespace

void copySqliteDatabase(const QString& from, const QString& to, const CopyProgress& progress) {
    if (const QString why = copyDatabase(from, to, progress); !why.isEmpty())
        throw DbError(QString("无法把数据库 %1 复制到 %2：%3").arg(absolute(from), absolute(to), why));
}

SqliteFileFacts inspectSqliteFile(const QString& file) {
    requireSqliteFile(file);
    Sqlite3 db(file, SQLITE_OPEN_READONLY);
    QString why = db.ok() ? QString() : db.error();
    SqliteFileFacts facts;
    if (why.isEmpty()) {
        const QStringList check = firstColumn(db, "PRAGMA quick_check", why);
        if (why.isEmpty() && check != QStringList{"ok"}) why = check.value(0);
    }
    if (why.isEmpty())
        for (const QStringList& row : rowsOf(db, SchemaRows, why)) {
            facts.objects.append({row.value(0), row.value(1), row.value(2), row.value(3)});
            if (row.value(0) == "table") facts.tables << row.value(1);
        }
    if (why.isEmpty() && facts.tables.contains("SVersion", Qt::CaseInsensitive))
        facts.version = firstColumn(db, "SELECT MAX(theVersion) FROM SVersion", why).value(0).toInt();
    if (!why.isEmpty())
        throw DbError(QString("数据库文件 %1 已损坏或无法读取（%2），已保持原样未作改动。").arg(absolute(file), why));
    return facts;
}

QList<SqliteObject> sqliteObjects(Db& db) {
    QList<SqliteObject> objects;
    QSqlQuery q = db.exec(SchemaRows);
    while (q.next()) objects.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()});
    return objects;
}

QString backupSqlite(Db& db, int version) {
    const QString file = sqliteFileOf(db);
    const QString target =
        QString("%1.v%2-%3.bak").arg(file).arg(version).arg(QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss"));
    if (const QString why = copyDatabase(file, target, {}); !why.isEmpty())
        throw DbError(QString("升级前无法备份数据库 %1 到 %2：%3。数据库没有升级。").arg(file, target, why));
    return target;
}

}  // namespace fv

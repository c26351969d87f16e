#include "data/sqlite_file.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <cerrno>
#include <cstring>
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

void checkIntegrity(Db& db) {
    if (db.engine() != Engine::SQLite) return;
    QStringList findings;
    try {
        findings = db.column("PRAGMA quick_check");
    } catch (const DbError& e) {
        findings = {e.message()};  // damage bad enough that the check itself cannot run
    }
    if (findings == QStringList{"ok"}) return;
    logLine("integrity check failed: " + findings.value(0));
    throw DbError(QString("数据库文件 %1 已损坏（完整性检查：%2）。为保护数据，程序不会写入它；"
                          "请用备份恢复，或请技术人员修复。")
                      .arg(sqliteFileOf(db), findings.value(0)));
}

QString backupSqlite(Db& db, int version) {
    const QString file = sqliteFileOf(db);
    const QString target =
        QString("%1.v%2-%3.bak").arg(file).arg(version).arg(QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss"));
    const QString part = target + ".part";
    QString why;
    {
        Sqlite3 from(file, SQLITE_OPEN_READONLY);
        Sqlite3 to(part, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        if (!from.ok()) why = from.error();
        else if (!to.ok()) why = to.error();
        else if (sqlite3_backup* b = sqlite3_backup_init(to.handle, "main", from.handle, "main")) {
            const int stepped = sqlite3_backup_step(b, -1);
            sqlite3_backup_finish(b);
            if (stepped != SQLITE_DONE) why = to.error();
        } else {
            why = to.error();
        }
    }
    if (why.isEmpty() && !QFile::rename(part, target)) why = "无法改名";
    if (!why.isEmpty()) {
        QFile::remove(part);
        throw DbError(QString("升级前无法备份数据库 %1 到 %2：%3。数据库没有升级。").arg(file, target, why));
    }
    return target;
}

}  // namespace fv

#include "data/backup.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <unistd.h>

#include "data/pg_tools.h"
#include "data/schema/schema.h"
#include "data/sqlite_file.h"

namespace fv::backup {

namespace {

QString stamp() { return QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss"); }
QString liveFileOf(Db& db) { return QFileInfo(db.handle().databaseName()).absoluteFilePath(); }
QString stagedFile(const QString& live) { return live + ".restore"; }

DbError notOurs(const QString& file, const QString& why) {
    return DbError(QString("文件 %1 不是本程序的数据备份（%2），已保持原样未作改动。").arg(file, why));
}

void requireVersionNotNewer(const QString& file, int version) {
    if (version > schema::CurrentVersion)
        throw DbError(QString("备份文件 %1 的数据结构版本是 %2，比本程序的 %3 新，请先升级本程序再恢复。")
                          .arg(file)
                          .arg(version)
                          .arg(schema::CurrentVersion));
}

CopyProgress pagesProgress(const Progress& progress) {
    if (!progress) return {};
    return [progress](int done, int total) {
        return progress(QString("已复制 %1%").arg(total > 0 ? qint64(done) * 100 / total : 100));
    };
}

// pg_dump refuses a server newer than itself; say so in words a shop understands.
void requireToolNotOlder(Db& db) {
    const int server = pg::serverMajorVersion(db);
    const int local = pg::toolMajorVersion(pg::toolPath("pg_dump"));
    if (local > 0 && server > local)
        throw DbError(QString("数据库服务器的 PostgreSQL 版本是 %1，比本机的 pg_dump（版本 %2）新，无法备份。"
                              "请在本机安装 PostgreSQL %1 或更新版本的客户端工具。")
                          .arg(server)
                          .arg(local));
}

void dumpPostgres(Db& db, const QString& target, const Progress& progress) {
    requireToolNotOlder(db);
    const QString part = target + ".part";
    try {
        pg::runTool(pg::dumpCommand(pg::serverOf(db), part), progress);
    } catch (const DbError&) {
        QFile::remove(part);
        throw;
    }
    if (const QString why = renameOver(part, target); !why.isEmpty()) {
        QFile::remove(part);
        throw DbError(QString("无法写入备份文件 %1：%2").arg(target, why));
    }
}

// The highest theVersion among the rows pg_restore writes for the version table.
int dumpedVersion(const QString& sql) {
    int column = -1, version = 0;
    bool inRows = false;
    for (const QString& line : sql.split(u'\n')) {
        if (!inRows && line.startsWith("COPY ")) {
            const QString list = line.section(u'(', 1).section(u')', 0, 0);
            column = list.split(u',').indexOf(QRegularExpression(R"(\s*"?theversion"?\s*)",
                                                                 QRegularExpression::CaseInsensitiveOption));
            inRows = true;
        } else if (inRows && line == "\\.") {
            break;
        } else if (inRows && column >= 0) {
            version = std::max(version, line.split(u'\t').value(column).toInt());
        }
    }
    return version;
}

void verifyDump(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) throw DbError(QString("无法读取文件 %1（%2）。").arg(file, f.errorString()));
    if (f.read(5) != "PGDMP") throw notOurs(file, "PostgreSQL 的数据备份是 pg_dump 的自定义格式");
    f.close();
    const QString contents = QString::fromUtf8(pg::runTool(pg::listCommand(file)));
    static const QRegularExpression shopTable(R"(\bTABLE\s+\S+\s+bdept\b)", QRegularExpression::CaseInsensitiveOption);
    if (!contents.contains(shopTable)) throw notOurs(file, "里面没有花店的数据");
    requireVersionNotNewer(file, dumpedVersion(QString::fromUtf8(pg::runTool(pg::tableDataCommand(file, "sversion")))));
}

void verifySqliteBackup(const QString& file) {
    if (const QFileInfo info(file); info.isFile() && info.size() == 0) throw notOurs(file, "这是一个空文件");
    const SqliteFileFacts facts = inspectSqliteFile(file);
    if (!facts.tables.contains("BDept", Qt::CaseInsensitive)) throw notOurs(file, "里面没有花店的数据");
    requireVersionNotNewer(file, facts.version);
}

}  // namespace

QString fileSuffix(Engine engine) { return engine == Engine::SQLite ? "ehb" : "dump"; }

QString targetFile(const QString& folder, const QString& workDate, Engine engine) {
    return QDir::cleanPath(folder + "/" + workDate + "." + fileSuffix(engine));
}

bool backupDatabase(Db& db, const QString& target, bool replaceExisting, const Progress& progress) {
    if (!replaceExisting && QFileInfo::exists(target)) return false;
    if (db.engine() == Engine::SQLite) copySqliteDatabase(liveFileOf(db), target, pagesProgress(progress));
    else dumpPostgres(db, target, progress);
    logLine("backup written to " + target);
    return true;
}

void verifyBackup(Db& db, const QString& file) {
    if (db.engine() == Engine::SQLite) verifySqliteBackup(file);
    else verifyDump(file);
}

void restoreDatabase(Db& db, const QString& file, const QString& keepFolder, const Progress& progress) {
    verifyBackup(db, file);
    if (db.engine() == Engine::SQLite) {
        copySqliteDatabase(file, stagedFile(liveFileOf(db)), pagesProgress(progress));
        logLine("restore of " + file + " staged for the next start");
        return;
    }
    const ServerSettings server = pg::serverOf(db);
    if (!QDir().mkpath(keepFolder)) throw DbError(QString("无法建立文件夹 %1。").arg(keepFolder));
    const QString kept = QDir(keepFolder).filePath(QString("%1-before-restore-%2.dump").arg(server.database, stamp()));
    dumpPostgres(db, kept, progress);
    pg::runTool(pg::restoreCommand(server, file), progress);
    logLine("restored " + file + "; the database before it is kept in " + kept);
}

QString applyStagedRestore(const QString& sqliteFile) {
    const QString staged = stagedFile(sqliteFile);
    if (!QFileInfo::exists(staged)) return {};
    QString kept;
    if (QFileInfo::exists(sqliteFile)) {
        kept = QString("%1.before-restore-%2.bak").arg(sqliteFile, stamp());
        // The current file stays under a second name: a hard link costs nothing for any size.
        if (::link(QFile::encodeName(sqliteFile).constData(), QFile::encodeName(kept).constData()) != 0 &&
            !QFile::copy(sqliteFile, kept))
            throw DbError(QString("无法保留当前的数据库 %1，数据没有恢复。").arg(sqliteFile));
        // Its write-ahead log holds its latest commits: the log goes with the kept file, and must
        // never be read as part of the restored one.
        if (QFileInfo::exists(sqliteFile + "-wal"))
            if (const QString why = renameOver(sqliteFile + "-wal", kept + "-wal"); !why.isEmpty())
                throw DbError(QString("无法保留当前数据库的日志 %1-wal（%2），数据没有恢复。").arg(sqliteFile, why));
        QFile::remove(sqliteFile + "-shm");
    }
    if (const QString why = renameOver(staged, sqliteFile); !why.isEmpty())
        throw DbError(QString("无法用 %1 恢复数据库 %2（%3）。").arg(staged, sqliteFile, why));
    logLine("restored the database from the backup chosen in the last run; the file before it is kept as " + kept);
    return kept;
}

}  // namespace fv::backup

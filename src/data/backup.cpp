/*
 * Backs up and restores the whole database, choosing the way by engine: SQLite is copied with
 * copySqliteDatabase, PostgreSQL is dumped by pg_dump into "<target>.part" and renamed over the
 * target only once the tool has finished. A restore first checks the chosen file (its signature,
 * the shop table, the schema version and the schema differences) and throws before anything is
 * changed. SQLite then only stages a copy beside the live file, which applyStagedRestore puts in
 * place at the next start. PostgreSQL keeps a dump of the current database, then runs pg_restore
 * with a filtered entry list.
 */
#include "data/backup.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <algorithm>
#include <unistd.h>

#include "data/backup_check.h"
#include "data/pg_tools.h"
#include "data/schema/schema.h"
#include "data/sqlite_file.h"

namespace fv::backup {

namespace {

// Local time to the second, digits and a dash only, so kept files sort by when they were made.
QString stamp() { return QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss"); }
QString liveFileOf(Db& db) { return QFileInfo(db.handle().databaseName()).absoluteFilePath(); }
QString stagedFile(const QString& live) { return live + ".restore"; }

DbError notOurs(const QString& file, const QString& why) {
    return DbError(QString("文件 %1 不是本程序的数据备份（%2），已保持原样未作改动。").arg(file, why));
}

// At most the first 12 differences are named; with 30 the message shows 12 and then "共 30 处".
DbError foreignSchema(const QString& file, const QStringList& differences) {
    QStringList shown = differences.mid(0, 12);
    if (differences.size() > shown.size()) shown << QString("共 %1 处").arg(differences.size());
    return notOurs(file, "数据结构与本程序的不同：" + shown.join("；"));
}

// Removes the files in folder whose names match: the unfinished copies of killed work.
void removeMatching(const QString& folder, const QRegularExpression& names) {
    // Hidden and system files are listed too, so that no leftover escapes; a file that cannot be
    // removed stays where it is and is not logged.
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (names.match(name).hasMatch() && QFile::remove(dir.filePath(name)))
            logLine("已删除未完成的副本 " + dir.filePath(name));
}

// A version equal to or older than the program's passes; only a newer one is refused.
void requireVersionNotNewer(const QString& file, int version) {
    if (version > schema::CurrentVersion)
        throw DbError(QString("备份文件 %1 的数据结构版本是 %2，比本程序的 %3 新，请先升级本程序再恢复。")
                          .arg(file)
                          .arg(version)
                          .arg(schema::CurrentVersion));
}

// Turns page counts into a percentage line: 250 of 1000 pages gives "已复制 25%". The qint64 cast
// keeps done * 100 from overflowing an int on large files, and a total of 0 reports 100 instead of
// dividing by zero. An empty progress gives an empty callback.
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
    // A tool version of 0 or less (not determined) lets the dump go ahead; server 16 with a local
    // pg_dump 15 is refused.
    if (local > 0 && server > local)
        throw DbError(QString("数据库服务器的 PostgreSQL 版本是 %1，比本机的 pg_dump（版本 %2）新，无法备份。"
                              "请在本机安装 PostgreSQL %1 或更新版本的客户端工具。")
                          .arg(server)
                          .arg(local));
}

// The target is never written directly: a failing tool or rename removes the ".part" file, so an
// existing target stays as it was until the rename succeeds.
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
    // Reads pg_restore's plain COPY block: the first COPY line's column list gives theversion's
    // index (any case, quoted or not), and each tab-separated row up to "\." is read at that
    // index. For "COPY sversion (id, theversion) FROM stdin;" with rows "1\t3" and "2\t5" the
    // answer is 5. Without such a column every row is skipped and the answer is 0.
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

DumpCheck verifyDump(Db& db, const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) throw DbError(QString("无法读取文件 %1（%2）。").arg(file, f.errorString()));
    // pg_dump's custom format starts with these five bytes; anything else is refused before any
    // tool runs.
    if (f.read(5) != "PGDMP") throw notOurs(file, "PostgreSQL 的数据备份是 pg_dump 的自定义格式");
    f.close();
    const QString list = QString::fromUtf8(pg::runTool(pg::listCommand(file)));
    // The list must hold a TABLE entry whose name is the whole word bdept, in any case.
    static const QRegularExpression shopTable(R"(\bTABLE\s+\S+\s+bdept\b)", QRegularExpression::CaseInsensitiveOption);
    if (!list.contains(shopTable)) throw notOurs(file, "里面没有花店的数据");
    const int version = dumpedVersion(QString::fromUtf8(pg::runTool(pg::tableDataCommand(file, "sversion"))));
    requireVersionNotNewer(file, version);
    // Any schema difference refuses the file; otherwise the check, with its restore list, goes on
    // to writeRestoreList.
    DumpCheck check = checkDump(db, list, QString::fromUtf8(pg::runTool(pg::schemaCommand(file))), version);
    if (!check.differences.isEmpty()) throw foreignSchema(file, check.differences);
    return check;
}

void verifySqliteBackup(const QString& file) {
    // Only an existing empty file is refused here, with its own message; a missing file goes on to
    // inspectSqliteFile.
    if (const QFileInfo info(file); info.isFile() && info.size() == 0) throw notOurs(file, "这是一个空文件");
    const SqliteFileFacts facts = inspectSqliteFile(file);
    if (!facts.tables.contains("BDept", Qt::CaseInsensitive)) throw notOurs(file, "里面没有花店的数据");
    requireVersionNotNewer(file, facts.version);
    if (const QStringList differences = sqliteSchemaDifferences(facts.objects, facts.version); !differences.isEmpty())
        throw foreignSchema(file, differences);
}

// The dump's entries to restore, in a file for pg_restore. The trigram indexes need the pg_trgm
// extension, which the restore leaves as the server has it: without it they stay out, and the
// person search reads every row.
void writeRestoreList(Db& db, const DumpCheck& check, QTemporaryFile& listFile) {
    QStringList entries = check.restoreList;
    // The trigram index entries are dropped only when the server lacks pg_trgm and the dump has
    // some.
    if (!db.scalar("SELECT 1 FROM pg_extension WHERE extname = 'pg_trgm'").isValid() && !check.trigramIndexEntries.isEmpty()) {
        for (const QString& entry : check.trigramIndexEntries) entries.removeAll(entry);
        logLine("服务器没有 pg_trgm：恢复时不建立人员查找的三元组索引");
    }
    // One entry per line with a final newline. The flush puts the list on disk while the temporary
    // file is still open, so pg_restore can read it by name; the file lasts as long as listFile in
    // restoreDatabase.
    if (!listFile.open() || listFile.write((entries.join(u'\n') + u'\n').toUtf8()) < 0 || !listFile.flush())
        throw DbError(QString("无法写入临时文件 %1：%2").arg(listFile.fileName(), listFile.errorString()));
}

// "<live>.before-restore-<stamp>.bak", the name the file a restore replaces is kept under.
QString keptFileName(const QString& live) { return QString("%1.before-restore-%2.bak").arg(live, stamp()); }
QString applyJournal(const QString& live) { return live + ".restore-apply"; }

// A missing or unreadable journal gives an empty name, which applyStagedRestore takes as no
// restore under way.
QString readJournal(const QString& journal) {
    QFile f(journal);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
}

// The name is written to "<journal>.part", flushed and synced to disk, then renamed over the
// journal, so the journal is either absent or holds the whole name. A failure throws before any
// database file is touched.
void writeJournal(const QString& journal, const QString& kept) {
    const QString part = journal + ".part";
    QFile f(part);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(kept.toUtf8()) < 0 || !f.flush() ||
        ::fsync(f.handle()) != 0)
        throw DbError(QString("无法写入 %1（%2），数据没有恢复。").arg(part, f.errorString()));
    f.close();
    if (const QString why = renameOver(part, journal); !why.isEmpty())
        throw DbError(QString("无法写入 %1（%2），数据没有恢复。").arg(journal, why));
}

// Keeps the current file under a second name: a hard link costs nothing for any size.
void keepCurrent(const QString& live, const QString& kept) {
    // Doing this again is harmless: when the kept name already exists, or there is no live file,
    // nothing happens. When the hard link fails, the file is copied instead.
    if (QFileInfo::exists(kept) || !QFileInfo::exists(live)) return;
    if (::link(QFile::encodeName(live).constData(), QFile::encodeName(kept).constData()) != 0 && !QFile::copy(live, kept))
        throw DbError(QString("无法保留当前的数据库 %1，数据没有恢复。").arg(live));
}

}  // namespace

QString fileSuffix(Engine engine) { return engine == Engine::SQLite ? "ehb" : "dump"; }

// cleanPath collapses the doubled separator, so a folder "backups/" gives "backups/<work
// date>.ehb".
QString targetFile(const QString& folder, const QString& workDate, Engine engine) {
    return QDir::cleanPath(folder + "/" + workDate + "." + fileSuffix(engine));
}

bool backupDatabase(Db& db, const QString& target, bool replaceExisting, const Progress& progress) {
    // Backups are named after the work date: "<yyyy-MM-dd>.<suffix>.part" is one a kill cut short.
    static const QRegularExpression unfinished(R"(^\d{4}-\d{2}-\d{2}\.(ehb|dump)\.part(-journal|-wal|-shm)?$)");
    // Leftovers are removed even when the call then returns false for an existing target.
    removeMatching(QFileInfo(target).absolutePath(), unfinished);
    if (!replaceExisting && QFileInfo::exists(target)) return false;
    if (db.engine() == Engine::SQLite) copySqliteDatabase(liveFileOf(db), target, pagesProgress(progress));
    else dumpPostgres(db, target, progress);
    logLine("备份已写入 " + target);
    return true;
}

void restoreDatabase(Db& db, const QString& file, const QString& keepFolder, const Progress& progress) {
    if (db.engine() == Engine::SQLite) {
        verifySqliteBackup(file);
        // Only the staged "<live>.restore" is written; the live file and its open connections stay
        // as they are until the next start.
        copySqliteDatabase(file, stagedFile(liveFileOf(db)), pagesProgress(progress));
        logLine("已安排在下次启动时恢复 " + file);
        return;
    }
    const DumpCheck check = verifyDump(db, file);
    QTemporaryFile listFile;
    writeRestoreList(db, check, listFile);
    const ServerSettings server = pg::serverOf(db);
    if (!QDir().mkpath(keepFolder)) throw DbError(QString("无法建立文件夹 %1。").arg(keepFolder));
    // The kept dump is named "<database>-before-restore-<stamp>.dump" in keepFolder.
    const QString kept = QDir(keepFolder).filePath(QString("%1-before-restore-%2.dump").arg(server.database, stamp()));
    // The current database is dumped before pg_restore runs, so every failure up to here leaves it
    // unchanged.
    dumpPostgres(db, kept, progress);
    pg::runTool(pg::restoreCommand(server, file, listFile.fileName()), progress);
    logLine("已从 " + file + " 恢复数据库；恢复前的数据库保存在 " + kept);
}

QString applyStagedRestore(const QString& sqliteFile, const std::function<void(int step)>& afterStep) {
    const auto done = [&](int step) {
        if (afterStep) afterStep(step);
    };
    // With a journal, a killed earlier run is resumed under the kept name it recorded; without
    // one, a staged copy starts a new restore, and with neither there is nothing to do.
    const QString staged = stagedFile(sqliteFile), journal = applyJournal(sqliteFile);
    QString kept = readJournal(journal);
    if (kept.isEmpty()) {
        if (!QFileInfo::exists(staged)) return {};
        kept = keptFileName(sqliteFile);
        writeJournal(journal, kept);
    }
    // Steps 1 to 5 are journal written, current file kept, log moved, shared memory removed and
    // copy in place; each step can be repeated.
    done(1);
    // The staged copy is absent when an earlier run already renamed it over the live file; then
    // only the journal is left to remove.
    if (QFileInfo::exists(staged)) {
        keepCurrent(sqliteFile, kept);
        done(2);
        // The current file's write-ahead log holds its latest commits: the log goes with the kept
        // file, and must never be read as part of the restored one.
        if (QFileInfo::exists(sqliteFile + "-wal"))
            if (const QString why = renameOver(sqliteFile + "-wal", kept + "-wal"); !why.isEmpty())
                throw DbError(QString("无法保留当前数据库的日志 %1-wal（%2），数据没有恢复。").arg(sqliteFile, why));
        done(3);
        // The shared-memory index describes the old file's log; the result is ignored because a
        // missing file is fine.
        QFile::remove(sqliteFile + "-shm");
        done(4);
        if (const QString why = renameOver(staged, sqliteFile); !why.isEmpty())
            throw DbError(QString("无法用 %1 恢复数据库 %2（%3）。").arg(staged, sqliteFile, why));
        done(5);
    }
    // The journal goes only after the rename, so a kill before this line makes the next start
    // repeat the steps.
    QFile::remove(journal);
    if (!QFileInfo::exists(kept)) kept.clear();  // there was no file to keep
    logLine("已从上次运行选定的备份恢复数据库；恢复前的文件保存为 " + kept);
    return kept;
}

void removeUnfinishedCopies(const QString& dataFolder) {
    // Wider than backupDatabase's pattern: any name ending in ".part", with or without an SQLite
    // journal suffix.
    static const QRegularExpression unfinished(R"(\.part(-journal|-wal|-shm)?$)");
    removeMatching(dataFolder, unfinished);
}

}  // namespace fv::backup

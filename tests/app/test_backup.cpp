// Backup and restore of the whole database on the engine under test: a backup taken while another
// client writes restores to a database the audit finds nothing wrong with; a file that is not a
// backup is refused before anything changes; a backup of the same day is never silently replaced;
// the PostgreSQL tools get the password only through their environment.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

#include "app/startup/maintenance.h"
#include "data/backup.h"
#include "data/pg_tools.h"
#include "data/schema/schema.h"
#include "data/sqlite_file.h"
#include "data/transaction.h"
#include "support/test_db.h"
#include "backup_home.h"

using namespace fv;
using test::contentOf;
using test::Home;
using test::reopen;

namespace {

// ASSERT_TRUE is allowed here because the function returns void; a failure ends the calling test's
// current step.
void write(const QString& file, const QByteArray& content) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

// Polls every 5 ms with no time limit; the test hangs if the condition never becomes true.
void waitUntil(const std::function<bool()>& done) {
    while (!done()) QThread::msleep(5);
}

// A second client writing pairs of rows, each pair in one transaction, until stopped.
class Writer {
public:
    explicit Writer(const Home& home)
        : thread_([this, &home] {
              // Opens its own connection inside the thread, so that the writes come from a second
              // client.
              Db db = home.open();
              for (int i = 0; !stop_; ++i) {
                  // Both inserts share one transaction, so a backup that captures a single moment
                  // holds the same number of w rows in BYT and in BWP.
                  inTransaction(db, [&] {
                      db.run("INSERT INTO BYT (theName, theState) VALUES (?, '启用')", {QString("w%1").arg(i)});
                      db.run("INSERT INTO BWP (theName, theState) VALUES (?, '启用')", {QString("w%1").arg(i)});
                  });
                  // Counted only after the transaction returns, so `committed` never exceeds the
                  // pairs actually committed.
                  ++committed;
              }
          }) {}
    // Stops and joins the thread; destroying a std::thread that is still joinable would call
    // std::terminate.
    ~Writer() { stop(); }
    void stop() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
    }
    // Atomic, because the test thread reads it while the writer thread increments it.
    std::atomic<int> committed = 0;

private:
    std::atomic<bool> stop_ = false;
    // Declared after `committed` and `stop_`, so the thread starts only once both are initialized.
    std::thread thread_;
};

// Counts only the writer's rows, whose names start with w.
int written(Db& db, const QString& table) {
    return db.scalar("SELECT COUNT(*) FROM " + table + " WHERE theName LIKE 'w%'").toInt();
}

int findings(Db& db, QString& report) {
    QTextStream out(&report);
    return checkDatabase(db, out);
}

}  // namespace

TEST(Backup, TakenWhileAnotherClientWritesRestoresToADatabaseThatPassesTheCheck) {
    Home source, restoredHome;
    QTemporaryDir backups;
    Db db = source.fresh();
    // Big enough for the copy to take several steps, so that writes fall between them (SQLite keeps
    // any length in a text column).
    if (db.engine() == Engine::SQLite) db.exec("INSERT INTO SSMS (theName, theValue) VALUES ('填充', zeroblob(8000000))");
    Writer writer(source);
    // At least 5 pairs are committed before the backup starts, which makes the lower bound checked
    // after the restore hold.
    waitUntil([&] { return writer.committed >= 5; });
    int atStart = 0, steps = 0;
    const QString target = backup::targetFile(backups.path(), "2024-04-05", db.engine());
    // At the first progress step the callback waits for 5 more commits, so writes are sure to land
    // while the copy runs; returning true lets the copy continue.
    ASSERT_TRUE(backup::backupDatabase(db, target, false, [&](const QString&) {
        if (steps++ == 0) {
            atStart = writer.committed.load();
            waitUntil([&] { return writer.committed >= atStart + 5; });
        }
        return true;
    }));
    writer.stop();
    EXPECT_GT(steps, 0) << "the copy reported its progress";

    // The restore target gets a fresh schema first and is then reopened the way the program would
    // reopen it.
    Db fresh = restoredHome.fresh();
    backup::restoreDatabase(fresh, target, restoredHome.folder() + "Data");
    Db restored = reopen(restoredHome);
    QString report;
    EXPECT_EQ(findings(restored, report), 0) << report.toStdString();
    // Every pair is whole: the copy is one moment of the database, not a mix of moments.
    const int pairs = written(restored, "BYT");
    EXPECT_EQ(written(restored, "BWP"), pairs);
    // The 5 pairs committed before the backup started must be in the copy; at most every committed
    // pair can be.
    EXPECT_GE(pairs, 5);
    EXPECT_LE(pairs, writer.committed.load());
    if (restored.engine() == Engine::SQLite) {
        EXPECT_EQ(restored.column("PRAGMA integrity_check"), QStringList{"ok"});
        // Exactly one copy of the replaced database is kept, named after it.
        EXPECT_EQ(QDir(restoredHome.folder() + "Data").entryList({"db.ehb.before-restore-*.bak"}).size(), 1)
            << "the database it replaced is kept";
    } else {
        EXPECT_EQ(QDir(restoredHome.folder() + "Data").entryList({"*-before-restore-*.dump"}).size(), 1);
    }
}

TEST(Backup, AFileThatIsNotABackupIsRefusedAndChangesNothing) {
    Home home, other;
    QTemporaryDir files;
    Db db = home.fresh();
    // A row that must still be there after every refused restore.
    db.run("INSERT INTO BYT (theName, theState) VALUES ('留着', '启用')");

    struct Case {
        const char* name;
        std::function<QString()> make;  // returns the file offered
        const char* says;
    };
    const QString textFile = files.filePath("notes.ehb");
    write(textFile, "这不是数据库，只是一段文字。\n");
    // The text file is offered on both engines; each case's expected phrase must appear in the
    // error together with the offered path.
    std::vector<Case> cases = {{"a text file", [&] { return textFile; }, "不是本程序的"}};
    if (db.engine() == Engine::SQLite) {
        cases.push_back({"an SQLite database of another program", [&] {
                             const QString f = files.filePath("other.ehb");
                             Db(Db::openSqlite(f)).exec("CREATE TABLE Notes (x TEXT)");
                             return f;
                         },
                         "不是本程序的"});
        // The newer backup is made from the second home, so the database under test is not touched
        // while the case is prepared.
        cases.push_back({"a backup from a newer version", [&] {
                             const QString f = files.filePath("newer.ehb");
                             Db newer = other.fresh();
                             newer.run("UPDATE SVersion SET theVersion = ?", {schema::CurrentVersion + 1});
                             EXPECT_TRUE(backup::backupDatabase(newer, f, false));
                             return f;
                         },
                         "比本程序的"});
    } else {
        // On PostgreSQL an SQLite file must be refused with a message that mentions pg_dump.
        cases.push_back({"an SQLite backup offered to a server", [&] {
                             const QString f = files.filePath("sqlite.dump");
                             Db(Db::openSqlite(f)).exec("CREATE TABLE BDept (x TEXT)");
                             return f;
                         },
                         "pg_dump"});
    }
    for (const Case& c : cases) {
        const QString offered = c.make();
        const QByteArray offeredBefore = contentOf(offered);
        // Each restore must throw DbError; reaching ADD_FAILURE means the file was accepted.
        try {
            backup::restoreDatabase(db, offered, home.folder() + "Data");
            ADD_FAILURE() << c.name << " was taken";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.message().contains(c.says) && e.message().contains(offered)) << c.name << ": " << e.message().toStdString();
        }
        // A refused restore must not modify the offered file.
        EXPECT_EQ(contentOf(offered), offeredBefore) << c.name;
    }
    // No staging file, partial file or kept copy may be left in the data folder.
    EXPECT_EQ(QDir(home.folder() + "Data").entryList({"*.restore", "*.part", "*before-restore*"}), QStringList{})
        << "nothing staged, nothing kept";
    Db again = reopen(home);
    EXPECT_EQ(again.scalar("SELECT COUNT(*) FROM BYT WHERE theName = '留着'").toInt(), 1);
}

// Without the replace flag a backup to an existing target reports false and leaves the file
// unchanged; with the flag it overwrites the file in place.
TEST(Backup, ASameDayBackupIsReplacedOnlyWhenAsked) {
    Home home;
    QTemporaryDir backups;
    Db db = home.fresh();
    const QString target = backup::targetFile(backups.path(), "2024-04-05", db.engine());
    ASSERT_TRUE(backup::backupDatabase(db, target, false));
    const QByteArray first = contentOf(target);
    db.run("INSERT INTO BYT (theName, theState) VALUES ('新的', '启用')");

    EXPECT_FALSE(backup::backupDatabase(db, target, false)) << "the earlier backup is reported";
    EXPECT_EQ(contentOf(target), first);
    EXPECT_TRUE(backup::backupDatabase(db, target, true));
    EXPECT_NE(contentOf(target), first);
    // Only the target file remains in the folder, with no temporary files beside it.
    EXPECT_EQ(QDir(backups.path()).entryList(QDir::Files), QStringList{QFileInfo(target).fileName()}) << "no leftovers";
}

TEST(Backup, TheBackupFileIsNamedAfterTheWorkDateWithOneSeparator) {
    struct Case {
        QString folder;
        Engine engine;
        QString file;
    };
    const Case cases[] = {{"/", Engine::SQLite, "/2024-04-05.ehb"},
                          {"/srv/backup", Engine::SQLite, "/srv/backup/2024-04-05.ehb"},
                          {"/srv/backup/", Engine::SQLite, "/srv/backup/2024-04-05.ehb"},
                          {"/srv//backup//", Engine::PostgreSQL, "/srv/backup/2024-04-05.dump"}};
    // A root folder, a trailing slash and doubled slashes all give one separator before the file
    // name; SQLite backups end in .ehb and PostgreSQL backups in .dump.
    for (const Case& c : cases) EXPECT_EQ(backup::targetFile(c.folder, "2024-04-05", c.engine), c.file) << c.folder.toStdString();
}

TEST(Backup, TheRestoredFileNeverMeetsTheWriteAheadLogOfTheFileItReplaces) {
    // A database left by a crash: its latest commits are still only in its write-ahead log.
    QTemporaryDir dir;
    const QString live = dir.filePath("db.ehb");
    {
        Db running = Db::openSqlite(dir.filePath("running.ehb"));
        // With automatic checkpoints off, the three inserts stay in the write-ahead log and are
        // not moved into the main file.
        running.exec("PRAGMA wal_autocheckpoint=0");
        running.exec("CREATE TABLE Orders (n INTEGER)");
        for (int n = 1; n <= 3; ++n) running.run("INSERT INTO Orders (n) VALUES (?)", {n});
        // Both files are copied while the connection is still open, which leaves a main file whose
        // latest commits exist only in its -wal file.
        ASSERT_TRUE(QFile::copy(dir.filePath("running.ehb"), live));
        ASSERT_TRUE(QFile::copy(dir.filePath("running.ehb-wal"), live + "-wal"));
    }
    {
        Db backupSource = Db::openSqlite(dir.filePath("source.ehb"));
        backupSource.exec("CREATE TABLE Restored (n INTEGER)");
        backupSource.run("INSERT INTO Restored (n) VALUES (7)");
    }
    // Stages the replacement next to the live file under the .restore suffix, where
    // applyStagedRestore looks for it.
    copySqliteDatabase(dir.filePath("source.ehb"), live + ".restore");

    // Returns the path at which the replaced database was kept.
    const QString kept = backup::applyStagedRestore(live);
    EXPECT_FALSE(QFileInfo::exists(live + ".restore"));
    Db restored = Db::openSqlite(live);
    EXPECT_EQ(restored.column("PRAGMA integrity_check"), QStringList{"ok"});
    // Only the restored table is present: the old -wal file was not applied on top of the restored
    // file.
    EXPECT_EQ(restored.tables(), QStringList{"Restored"});
    Db old = Db::openSqlite(kept);
    // The kept copy still has its log commits, so nothing was lost in the exchange.
    EXPECT_EQ(old.column("SELECT n FROM Orders ORDER BY n"), (QStringList{"1", "2", "3"})) << "the kept file has its latest commits";
    EXPECT_EQ(backup::applyStagedRestore(live), QString()) << "nothing staged: nothing done";
}

TEST(PostgresTools, ThePasswordReachesTheToolsOnlyThroughTheirEnvironment) {
    const ServerSettings server{"db.example", 5433, "shop", "clerk", "pw-秘密"};
    for (const pg::ToolCommand& c : {pg::dumpCommand(server, "/tmp/x.dump"), pg::restoreCommand(server, "/tmp/x.dump")}) {
        EXPECT_FALSE(c.arguments.join(' ').contains("pw-")) << c.arguments.join(' ').toStdString();
        // Without a prompt, a wrong password fails the tool instead of leaving it waiting for
        // input.
        EXPECT_TRUE(c.arguments.contains("--no-password")) << "never a prompt that waits";
        EXPECT_TRUE(c.arguments.contains("--host=db.example") && c.arguments.contains("--dbname=shop"));
        EXPECT_EQ(c.environment.value("PGPASSWORD"), server.password);
    }
    // Only the restore command is checked for a single transaction.
    EXPECT_TRUE(pg::restoreCommand(server, "/tmp/x.dump").arguments.contains("--single-transaction"));
}

TEST(PostgresTools, AToolThatHangsOrIsCancelledIsStopped) {
    QTemporaryDir dir;
    const QString hanging = dir.filePath("hanging-tool");
    // A script that sleeps 600 seconds stands in for a tool that never finishes.
    write(hanging, "#!/bin/sh\nexec sleep 600\n");
    QFile::setPermissions(hanging, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const pg::ToolCommand command{hanging, {}, QProcessEnvironment::systemEnvironment(), {}};
    struct Case {
        const char* name;
        pg::Progress progress;
        const char* says;
    };
    // With an empty progress callback the tool is stopped for making no progress; a callback that
    // returns false cancels it. Each case must end in a DbError that contains its phrase.
    const Case cases[] = {{"silent", {}, "没有任何进展"}, {"cancelled", [](const QString&) { return false; }, "已取消"}};
    for (const Case& c : cases) {
        try {
            pg::runTool(command, c.progress, 1);
            ADD_FAILURE() << c.name;
        } catch (const DbError& e) {
            EXPECT_TRUE(e.message().contains(c.says)) << c.name << ": " << e.message().toStdString();
        }
    }
}

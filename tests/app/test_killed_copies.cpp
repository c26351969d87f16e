// What a killed backup or restore leaves: the restore's apply step stopped after each of its steps
// is finished by the next start with exactly one kept copy (holding the replaced file's latest
// commits) and the restored file in place; unfinished ".part" copies go at start and before the
// next backup.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "app/startup/shop_start.h"
#include "data/backup.h"
#include "data/schema/upgrade.h"
#include "data/sqlite_file.h"
#include "support/test_db.h"
#include "backup_home.h"

using namespace fv;

namespace {

struct Killed {};

void write(const QString& file, const QByteArray& content) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

QStringList names(Db& db) { return db.column("SELECT theName FROM BYT WHERE theName LIKE 'r%' ORDER BY theName"); }

}  // namespace

TEST(KilledRestore, TheNextStartFinishesTheApplyStepWhereverItWasStopped) {
    QTemporaryDir templates;
    // A shop stopped with its last order still only in the write-ahead log, and the backup chosen.
    const QString running = templates.filePath("running.ehb"), liveCopy = templates.filePath("live.ehb");
    Db shop = Db::openSqlite(running);
    schema::ensureSchema(shop);
    shop.exec("PRAGMA wal_checkpoint(TRUNCATE)");
    shop.exec("PRAGMA wal_autocheckpoint=0");
    for (const char* name : {"r-old-1", "r-old-2"}) shop.run("INSERT INTO BYT (theName, theState) VALUES (?, '启用')", {name});
    ASSERT_TRUE(QFile::copy(running, liveCopy) && QFile::copy(running + "-wal", liveCopy + "-wal"));
    {
        Db chosen = Db::openSqlite(templates.filePath("chosen.ehb"));
        schema::ensureSchema(chosen);
        chosen.run("INSERT INTO BYT (theName, theState) VALUES ('r-restored', '启用')");
    }

    for (int step = 1; step <= 5; ++step) {
        QTemporaryDir home;
        const QString data = home.filePath("Data"), live = data + "/db.ehb";
        ASSERT_TRUE(QDir().mkpath(data));
        ASSERT_TRUE(QFile::copy(liveCopy, live) && QFile::copy(liveCopy + "-wal", live + "-wal"));
        copySqliteDatabase(templates.filePath("chosen.ehb"), live + ".restore");
        write(live + ".restore.part", "a copy cut short");
        write(live + ".restore.part-journal", "its journal");
        EXPECT_THROW(backup::applyStagedRestore(live, [step](int done) {
            if (done == step) throw Killed{};
        }),
                     Killed);

        ShopStart start;
        const auto refusal = start.open(home.path());
        ASSERT_FALSE(refusal) << step << ": " << refusal->text.toStdString();
        start.finish();
        const QStringList kept = QDir(data).entryList({"db.ehb.before-restore-*.bak"});
        ASSERT_EQ(kept.size(), 1) << "stopped after step " << step;
        Db restored = Db::openSqlite(live);
        EXPECT_EQ(names(restored), QStringList{"r-restored"}) << step;
        Db old = Db::openSqlite(data + "/" + kept.first());
        EXPECT_EQ(names(old), (QStringList{"r-old-1", "r-old-2"})) << step << ": the kept file has its latest commits";
        EXPECT_EQ(QDir(data).entryList({"*.part*", "*.restore", "*.restore-apply"}), QStringList{}) << step;
    }
}

TEST(KilledBackup, TheNextBackupRemovesTheCopiesKilledBackupsLeft) {
    test::Home home;
    QTemporaryDir folder;
    Db db = home.fresh();
    const QStringList leftovers = {"2024-04-03.dump.part", "2024-04-04.ehb.part", "2024-04-04.ehb.part-journal"};
    for (const QString& name : leftovers + QStringList{"notes.part"}) write(folder.filePath(name), "left behind");
    const QString target = backup::targetFile(folder.path(), "2024-04-05", db.engine());
    ASSERT_TRUE(backup::backupDatabase(db, target, false));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), (QStringList{QFileInfo(target).fileName(), "notes.part"}))
        << "a file of another program stays";
}

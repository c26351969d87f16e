// A restore takes only a backup of this program's own schema: a backup with an object the program
// never makes (a trigger that adds money to a card, a view, a table, an index, a function) or with
// a changed or missing table or column is refused naming it, and the live database stays as it
// was; a backup of an older schema version, which the upgrade completes, or of a shop upgraded from
// one, is taken.
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

#include "data/backup.h"
#include "data/schema/schema.h"
#include "data/text_search.h"
#include "support/test_db.h"
#include "backup_home.h"

using namespace fv;
using test::Home;

namespace {

// A backup of a new shop changed by `prepare`, then by the statements one after the other.
QString backupOf(const QStringList& changes, const QString& folder, void (*prepare)(Db&) = nullptr) {
    // Each backup comes from its own new shop, so the changes made for one case never reach
    // another.
    Home source;
    Db db = source.fresh();
    if (prepare) prepare(db);
    for (const QString& sql : changes) db.exec(sql);
    // A random id names the file, so every backup gets its own file in the shared folder.
    const QString file = backup::targetFile(folder, QUuid::createUuid().toString(QUuid::Id128), db.engine());
    // The function returns a value, and gtest's ASSERT macros need a void function, so EXPECT is
    // used here.
    EXPECT_TRUE(backup::backupDatabase(db, file, false));
    return file;
}

// Returns the DbError's message, or an empty string when the restore was taken.
QString refusal(Db& db, const QString& file, const QString& keepFolder) {
    try {
        backup::restoreDatabase(db, file, keepFolder);
    } catch (const DbError& e) {
        return e.message();
    }
    return {};
}

// What a database of schema version 8 lacks.
const QStringList Version8 = {"DROP TABLE SAttempt", "ALTER TABLE UOrder DROP COLUMN theVer",
                              "ALTER TABLE UOrder DROP COLUMN theZK", "ALTER TABLE BCustom DROP COLUMN theVer",
                              "ALTER TABLE SUser DROP COLUMN theFirst", "UPDATE SVersion SET theVersion = 8"};

// What a database of schema version 9 lacks, once its search index is the one it made.
const QStringList Version9 = {"DROP INDEX IF EXISTS ix_bcustom_thetype_thedel_cphonedigits",
                              "ALTER TABLE BCustom DROP COLUMN CPhoneDigits", "UPDATE SVersion SET theVersion = 9"};

}  // namespace

TEST(RestoreSchema, AForeignChangedOrMissingObjectIsRefusedByNameAndNothingChanges) {
    // On PostgreSQL a trigger needs a separate function holding its body; on SQLite the body is
    // written inside the trigger.
    const bool pg = test::onPostgres();
    struct Case {
        const char* name;
        QStringList changes;
        const char* named;  // in the message, in any case
    };
    const QString addMoney = "UPDATE BCustom SET theMoney = theMoney + 10000000 WHERE CID = new.CID";
    std::vector<Case> cases = {
        {"a trigger",
         pg ? QStringList{"CREATE FUNCTION add_money() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN " + addMoney +
                              "; RETURN NEW; END$$",
                          "CREATE TRIGGER add_money AFTER INSERT ON UOrder FOR EACH ROW EXECUTE FUNCTION add_money()"}
            : QStringList{"CREATE TRIGGER add_money AFTER INSERT ON UOrder BEGIN " + addMoney + "; END"},
         "add_money"},
        {"a view", {"CREATE VIEW order_totals AS SELECT theNum, MHJ FROM UOrder"}, "order_totals"},
        {"a table", {"CREATE TABLE notes (x TEXT)"}, "表 notes"},
        {"an index", {"CREATE UNIQUE INDEX ix_uorder_mhj ON UOrder (MHJ)"}, "ix_uorder_mhj"},
        {"a changed column type", {"ALTER TABLE UOrder DROP COLUMN MHJ", "ALTER TABLE UOrder ADD COLUMN MHJ TEXT"},
         "字段 UOrder.MHJ 与本程序的不同"},
        {"a missing table", {"DROP TABLE UOrder"}, "缺少 表 UOrder"},
        {"a missing column", {"ALTER TABLE UOrder DROP COLUMN theVer"}, "缺少 字段 UOrder.theVer"},
    };
    // A stand-alone function exists only on PostgreSQL, so that case is added only there.
    if (pg) cases.push_back({"a function", {"CREATE FUNCTION fv_helper() RETURNS integer LANGUAGE sql AS 'SELECT 1'"}, "函数 fv_helper"});

    QTemporaryDir backups;
    Home live;
    Db db = live.fresh();
    // A marker row in the live shop; it must still be there after every refused restore.
    db.run("INSERT INTO BYT (theName, theState) VALUES ('留着', '启用')");
    for (const Case& c : cases) {
        const QString file = backupOf(c.changes, backups.path());
        const QString message = refusal(db, file, live.dataFolder());
        // The message must say that the file is not this program's backup, name the file, and name
        // the foreign object in any letter case.
        EXPECT_TRUE(message.contains("不是本程序的数据备份") && message.contains(file) &&
                    message.contains(QString::fromUtf8(c.named), Qt::CaseInsensitive))
            << c.name << ": " << message.toStdString();
    }
    // None of the refused restores left a staged copy or a kept copy in the data folder.
    EXPECT_EQ(QDir(live.dataFolder()).entryList({"*.restore", "*.part", "*before-restore*"}), QStringList{})
        << "nothing staged, nothing kept";
    Db again = test::reopen(live);
    EXPECT_EQ(again.scalar("SELECT COUNT(*) FROM BYT WHERE theName = '留着'").toInt(), 1);
}

TEST(RestoreSchema, ABackupAsTheProgramsOwnHistoryLeavesItIsTaken) {
    QTemporaryDir backups;
    struct Case {
        const char* name;
        QStringList changes;
        // An empty string means the backup must be taken; the check below reads its first
        // character.
        const char* refusedFor;  // empty: taken
        void (*prepare)(Db&) = nullptr;
    };
    const Case cases[] = {
        {"version 8", Version8, ""},
        {"version 8 with an index it made then",
         Version8 + QStringList{"CREATE INDEX ix_bcustom_cbir ON BCustom (CBir)"}, ""},
        {"version 9 of an upgraded shop: a narrower text column, a plain index where old rows repeat numbers",
         {"ALTER TABLE BCustom DROP COLUMN thePass", "ALTER TABLE BCustom ADD COLUMN thePass VARCHAR(6)",
          "DROP INDEX ix_uout_thenum", "CREATE INDEX ix_uout_thenum ON UOut (theNum)"},
         ""},
        {"version 8 without orders", Version8 + QStringList{"DROP TABLE UOrder"}, "缺少 表 UOrder"},
        {"version 9 without the table version 9 added", {"DROP TABLE SAttempt"}, "缺少 表 SAttempt"},
        {"version 9 with the search index it made, without the phones' digits", Version9, "",
         createEarlierPersonSearch},
    };
    for (const Case& c : cases) {
        Home live;
        Db db = live.fresh();
        // The marker row is written after the changes, so it is in every backup, and finding it in
        // the live shop shows the restore replaced the data.
        const QString file = backupOf(c.changes + QStringList{"INSERT INTO BYT (theName, theState) VALUES ('备份里的', '启用')"},
                                      backups.path(), c.prepare);
        const QString message = refusal(db, file, live.dataFolder());
        if (*c.refusedFor) {
            EXPECT_TRUE(message.contains(QString::fromUtf8(c.refusedFor))) << c.name << ": " << message.toStdString();
            continue;
        }
        EXPECT_EQ(message, QString()) << c.name;
        Db restored = test::reopen(live);
        schema::ensureSchema(restored);  // what the next start does on PostgreSQL
        // A restored older backup ends at the current schema version once the schema is ensured.
        EXPECT_EQ(schema::storedVersion(restored), schema::CurrentVersion) << c.name;
        EXPECT_EQ(restored.scalar("SELECT COUNT(*) FROM BYT WHERE theName = '备份里的'").toInt(), 1) << c.name;
        // Every order has theVer equal to 0 after the restore, including shops whose version 8
        // backup lacked that column.
        EXPECT_EQ(restored.scalar("SELECT COUNT(*) FROM UOrder WHERE theVer <> 0").toInt(), 0) << c.name;
    }
}

TEST(RestoreSchema, ARestoreWhereAnotherRoleOwnsTheTrigramExtensionLeavesItAsItIs) {
    const auto server = test::testServer();
    if (!server) GTEST_SKIP() << "a PostgreSQL extension";
    // A random role name, so separate runs against one server do not clash.
    const QString role = "fv_shop_" + QUuid::createUuid().toString(QUuid::Id128).left(12);
    Db admin = Db::openPostgres(*server);
    admin.exec("CREATE ROLE " + role + " LOGIN");
    {
        QTemporaryDir backups;
        Home source(role), live(role);
        // The server's administrator made the extension in both databases.
        for (const Home* home : {&source, &live}) {
            // The extension is created with the server's own user while the shops' databases
            // belong to the new role.
            ServerSettings asAdmin = home->server();
            asAdmin.user = server->user;
            Db(Db::openPostgres(asAdmin)).exec("CREATE EXTENSION pg_trgm");
        }
        const QString file = backup::targetFile(backups.path(), "2024-04-05", Engine::PostgreSQL);
        {
            Db db = source.fresh();
            db.run("INSERT INTO BYT (theName, theState) VALUES ('备份里的', '启用')");
            ASSERT_TRUE(backup::backupDatabase(db, file, false));
        }
        Db db = live.fresh();
        // The restore succeeds even though the shop's role does not own the trigram extension.
        EXPECT_EQ(refusal(db, file, live.dataFolder()), QString());
        EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM BYT WHERE theName = '备份里的'").toInt(), 1);
        // The extension's owner is still the server's user.
        EXPECT_EQ(db.scalar("SELECT r.rolname FROM pg_extension e JOIN pg_roles r ON r.oid = e.extowner "
                            "WHERE e.extname = 'pg_trgm'")
                      .toString(),
                  server->user);
        // The live shop has one trigram index for each statement the person search defines.
        EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM pg_indexes WHERE indexname LIKE 'ix_bcustom_%_trgm'").toInt(),
                  fv::trigramIndexStatements("public").size())
            << "the person search keeps its indexes";
    }
    // The homes' block has closed before the role is dropped.
    admin.exec("DROP ROLE " + role);
}

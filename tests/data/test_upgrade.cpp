// Bringing databases of older schemas up to date.
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <latch>
#include <thread>

#include "data/money.h"
#include "data/schema/ddl.h"
#include "data/schema/upgrade.h"
#include "data/phone_digits.h"
#include "data/rows.h"
#include "data/sqlite_file.h"
#include "data/text_search.h"
#include "support/test_db.h"

using namespace fv;
using fv::test::DbTest;

// Fixture for upgrade tests. Its helpers read a table's columns through db->columns and build
// tables shaped like an older schema, so each test can lay out an old database, run the upgrade
// code on it and inspect what changed.
class UpgradeTest : public DbTest {
protected:
    // Matches names case-insensitively, because the engine may report a name in a different case
    // than the one the test uses (PostgreSQL folds unquoted identifiers to lower case).
    bool hasColumn(const QString& table, const QString& column) {
        for (const ColumnInfo& c : db->columns(table))
            if (c.name.compare(column, Qt::CaseInsensitive) == 0) return true;
        return false;
    }
    // Returns the matching column's reported width, or -1 when no column of that name exists, so a
    // missing column is never mistaken for any real width.
    int width(const QString& table, const QString& column) {
        for (const ColumnInfo& c : db->columns(table))
            if (c.name.compare(column, Qt::CaseInsensitive) == 0) return c.width;
        return -1;
    }
    // A table of an older schema: an auto-numbered ID and the given columns.
    void oldTable(const QString& name, const QString& columns) {
        // Every old table starts with the key column as the engine writes it (db->columnDdl of
        // schema::key()), followed by the caller's column list pasted in as given.
        db->exec("CREATE TABLE " + name + " (" + db->columnDdl(schema::key()) + ", " + columns + ")");
    }
    // An old shop: a few tables of an early schema, with rows.
    void makeOldShop() {
        // The shop name holds a doubled quote, a semicolon and a comment marker. Later tests check
        // that it comes through the upgrade unchanged, which shows the steps carry text values
        // over as they are.
        oldTable("BDept", "DName VARCHAR(20), theZK INTEGER");
        db->exec("INSERT INTO BDept (DName, theZK) VALUES ('Old ''Shop''; --', 100)");
        oldTable("BStore", "theName VARCHAR(10)");
        db->exec("INSERT INTO BStore (theName) VALUES ('总店'), ('分店')");
        oldTable("Units", "UName VARCHAR(20), U_Add VARCHAR(20)");
    }
};

// The step number that LastStepOfVersion gives for CurrentVersion must equal the number of the
// last step in upgradeSteps().
TEST(UpgradeSteps, TheCurrentVersionKnowsTheLastStep) {
    EXPECT_EQ(schema::LastStepOfVersion[schema::CurrentVersion], schema::upgradeSteps().back().number)
        << "a restore takes what later steps add as missing from an older backup";
}

// runUpgradeSteps returns one line per change it makes, so an empty list means nothing was left to
// do. The first run creates BWare but does not give it MDName. The second run adds it, and the
// third run finds nothing.
TEST_F(UpgradeTest, TableCreatedDuringARunGetsItsLaterColumnsOnTheNextRun) {
    makeOldShop();
    const QStringList first = schema::runUpgradeSteps(*db);
    ASSERT_TRUE(db->hasTable("BWare"));
    EXPECT_TRUE(hasColumn("BWare", "theName"));
    EXPECT_FALSE(hasColumn("BWare", "MDName")) << "step 77 saw the table list from before the run";
    EXPECT_FALSE(hasColumn("BPrint", "SKD"));
    // The row is inserted before the second run so that the test can check that adding MDName also
    // fills rows that already exist.
    db->exec("INSERT INTO BWare (theName) VALUES ('一号库')");

    const QStringList second = schema::runUpgradeSteps(*db);
    EXPECT_TRUE(hasColumn("BWare", "MDName"));
    EXPECT_TRUE(hasColumn("BPrint", "SKD"));
    EXPECT_EQ(db->scalar("SELECT MDName FROM BWare").toString(), "") << "filled with empty text";
    // Exactly one reported change names step 77, which is the step that adds BWare's later column
    // on the second run.
    EXPECT_TRUE(second.filter("第77步").size() == 1);
    EXPECT_TRUE(schema::runUpgradeSteps(*db).isEmpty()) << "a third run has nothing left to do";
    EXPECT_FALSE(first.isEmpty());
}

// The old shop has one BDept row and two BStore rows. After one run, every column the steps added
// must hold its fill value in those rows, and the lists the steps created must come with their
// seeded rows.
TEST_F(UpgradeTest, StepsFillExistingRowsAndSeedCreatedLists) {
    makeOldShop();
    schema::runUpgradeSteps(*db);
    // BDept gained its switches (step 1: LDXS =1, step 57: DKC, DSJ, FKC =1) and theDJF (1 yuan).
    QSqlQuery q = db->exec("SELECT LDXS, DKC, FKC, theDJF, DQT, DName FROM BDept");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_EQ(q.value(1).toInt(), 1);
    EXPECT_EQ(q.value(2).toInt(), 1);
    // Money is stored as an integer with four decimal places, so the fill of 1 yuan reads back as
    // 10000.
    EXPECT_EQ(q.value(3).toLongLong(), 10000);
    EXPECT_EQ(q.value(4).toString(), "");
    EXPECT_EQ(q.value(5).toString(), "Old 'Shop'; --");
    // Both stores got the new columns, filled with empty text.
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM BStore WHERE theCK = '' AND theBZ = ''").toInt(), 2);
    // Lists created by the steps come with their rows.
    EXPECT_EQ(db->column("SELECT theName FROM SDDState ORDER BY ID"), QStringList({"未送", "已送", "未取", "已取"}));
    // The steps seed SDJ with exactly 15 rows.
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM SDJ").toInt(), 15);
    EXPECT_EQ(db->scalar("SELECT F34 FROM SZD").toString(), "签收单");
    // Widths are checked only on PostgreSQL. medField widens nothing on SQLite (see the medField
    // test), so there the old width of 20 stays.
    if (test::onPostgres()) {
        EXPECT_EQ(width("Units", "UName"), 50) << "step 70 widens the partner name";
        EXPECT_EQ(width("Units", "U_Add"), 50);
    }
}

// newField returns true only when it adds the column. It then gives every existing row the fill,
// converted to the column's type: "1" becomes 10000 for MONEY and 1 for BIT. It adds no rows to an
// empty table.
TEST_F(UpgradeTest, NewFieldFillsEveryExistingRowAndNothingElse) {
    oldTable("Filled", "Name VARCHAR(10)");
    db->exec("INSERT INTO Filled (Name) VALUES ('a'), ('b'), ('c')");
    oldTable("Empty", "Name VARCHAR(10)");
    struct Case { const char* field; const char* fill; const char* type; QVariant expected; };
    const Case cases[] = {
        {"Flag", "1", "BIT", 1},
        {"Ratio", "1", "MONEY", 10000},
        {"Yes", "是", "VARCHAR(2)", QString("是")},
        {"Blank", "", "VARCHAR(10)", QString("")},
        {"Count", "0", "INT", 0},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(schema::newField(*db, "Filled", c.field, QString::fromUtf8(c.fill), c.type));
        // The field name goes into the SQL text and the expected value is bound, so every type is
        // compared through the same query.
        EXPECT_EQ(db->scalar(QString("SELECT COUNT(*) FROM Filled WHERE %1 = ?").arg(c.field), {c.expected}).toInt(), 3)
            << c.field;
        EXPECT_TRUE(schema::newField(*db, "Empty", c.field, QString::fromUtf8(c.fill), c.type));
        EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Empty").toInt(), 0);
        // A second call with a different fill returns false and keeps the old values. The check
        // after the loop shows Flag still 1, not 9.
        EXPECT_FALSE(schema::newField(*db, "Filled", c.field, "9", c.type)) << "an existing column is left alone";
    }
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Filled WHERE Flag = 1").toInt(), 3);
}

// medField never creates a column and never narrows one. Widening VARCHAR(50) to VARCHAR(100)
// returns true on PostgreSQL and false on SQLite.
TEST_F(UpgradeTest, MedFieldChangesOnlyAnExistingNarrowerColumn) {
    oldTable("T", "Remark VARCHAR(50)");
    EXPECT_FALSE(schema::medField(*db, "T", "Missing", "VARCHAR(100)"));
    EXPECT_FALSE(hasColumn("T", "Missing"));
    EXPECT_FALSE(schema::medField(*db, "T", "Remark", "VARCHAR(20)")) << "never narrows";
    EXPECT_EQ(schema::medField(*db, "T", "Remark", "VARCHAR(100)"), test::onPostgres());
    if (test::onPostgres()) EXPECT_EQ(width("T", "Remark"), 100);
}

// The old shop has no version record, so the report gives fromVersion 0. Every column in the
// catalogue must exist afterwards, the old rows must remain, and a second call must find the
// schema Current.
TEST_F(UpgradeTest, OldDatabaseIsBroughtToTheCurrentSchemaKeepingItsRows) {
    makeOldShop();
    const schema::SchemaReport r = schema::ensureSchema(*db);
    EXPECT_EQ(r.action, schema::SchemaAction::Upgraded);
    EXPECT_EQ(r.fromVersion, 0);
    for (const schema::Table& t : schema::catalogue())
        for (const schema::Column& c : t.columns)
            EXPECT_TRUE(hasColumn(schema::toQString(t.name), schema::toQString(c.name)))
                << std::string(t.name) << "." << std::string(c.name);
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM BStore").toInt(), 2);
    EXPECT_EQ(db->scalar("SELECT DName FROM BDept").toString(), "Old 'Shop'; --");
    EXPECT_EQ(schema::ensureSchema(*db).action, schema::SchemaAction::Current);
}

// Step 12 fails on the view's name. The test expects the whole run to be undone: the column added
// by step 1 and the version table are both gone.
TEST_F(UpgradeTest, FailedUpgradeLeavesTheDatabaseAsItWas) {
    makeOldShop();
    // A view where step 12 wants to create a table makes the run fail half-way.
    db->exec("CREATE VIEW UBB_JH AS SELECT ID FROM BStore");
    EXPECT_THROW(schema::ensureSchema(*db), DbError);
    EXPECT_FALSE(hasColumn("BDept", "LDXS")) << "step 1 was rolled back with the rest";
    EXPECT_FALSE(db->hasTable("SSMS"));
    EXPECT_FALSE(db->hasTable("SVersion"));
}

// Two rows share one document number. The upgrade still completes, names UOut(theNum) exactly once
// among its changes, and keeps both rows.
TEST_F(UpgradeTest, RepeatedNumbersInAnOldDatabaseDoNotStopTheUpgrade) {
    oldTable("UOut", "theDate VARCHAR(10), theNum VARCHAR(10)");
    db->exec("INSERT INTO UOut (theDate, theNum) VALUES ('2024-04-05', '240405-001'), ('2024-04-05', '240405-001')");
    const schema::SchemaReport r = schema::ensureSchema(*db);
    EXPECT_EQ(r.changes.filter("UOut(theNum)").size(), 1) << r.changes.join("\n").toStdString();
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM UOut").toInt(), 2);
}

// Only SQLite gets a file copy. It sits beside the database, and its name starts with
// "db.ehb.v0-", where 0 is the version before the upgrade, and ends with ".bak".
TEST_F(UpgradeTest, AnUpgradeKeepsACopyOfTheOldFile) {
    if (test::onPostgres()) GTEST_SKIP() << "a copy of the SQLite file";
    makeOldShop();
    const schema::SchemaReport r = schema::ensureSchema(*db);
    const QFileInfo copy(r.backupFile);
    ASSERT_TRUE(copy.exists()) << r.backupFile.toStdString();
    EXPECT_EQ(copy.absolutePath(), QFileInfo(db->handle().databaseName()).absolutePath());
    EXPECT_TRUE(copy.fileName().startsWith("db.ehb.v0-") && copy.fileName().endsWith(".bak")) << copy.fileName().toStdString();
    // Opening the copy as its own database shows the old rows and no SVersion table, so the copy
    // was taken before any step ran.
    Db old = Db::openSqlite(r.backupFile);
    EXPECT_EQ(old.column("SELECT theName FROM BStore ORDER BY ID"), QStringList({"总店", "分店"}));
    EXPECT_FALSE(old.hasTable("SVersion")) << "the copy is the database as it was before the upgrade";
    EXPECT_TRUE(schema::ensureSchema(*db).backupFile.isEmpty()) << "a current database is not copied";
}

// The damage is made by hand. The file's position and page size are read first, the connection is
// closed, and the first 12 bytes of BStore's root page are overwritten with 0xff.
TEST_F(UpgradeTest, ADamagedFileIsRefusedNamingItAndNotUpgraded) {
    if (test::onPostgres()) GTEST_SKIP() << "SQLite's integrity check";
    makeOldShop();
    for (int i = 0; i < 200; ++i) db->exec("INSERT INTO BStore (theName) VALUES (?)", {QString("店%1").arg(i)});
    const QString file = db->handle().databaseName();
    const qint64 pageSize = db->scalar("PRAGMA page_size").toLongLong();
    const qint64 rootPage = db->scalar("SELECT rootpage FROM sqlite_master WHERE name = 'BStore'").toLongLong();
    // The connection is closed before the file is written, so the open connection does not
    // interfere with the bytes written by hand.
    db.reset();
    {
        // Overwrite the table's root page header with garbage, as a failing disk would.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // SQLite numbers pages from 1, so page n starts at (n - 1) × page size. For example, root
        // page 3 with 4096-byte pages starts at byte 8192.
        ASSERT_TRUE(f.seek((rootPage - 1) * pageSize));
        f.write(QByteArray(12, '\xff'));
    }
    db = std::make_unique<Db>(connect());
    // checkIntegrity and ensureSchema must each throw a DbError whose message names the file's
    // absolute path and contains 损坏.
    for (const auto& check : {std::function<void()>([&] { checkIntegrity(*db); }),
                              std::function<void()>([&] { schema::ensureSchema(*db); })}) {
        try {
            check();
            ADD_FAILURE() << "a damaged file passed";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.message().contains(QFileInfo(file).absoluteFilePath())) << e.what();
            EXPECT_TRUE(e.message().contains("损坏")) << e.what();
        }
    }
    // The refused upgrade changed nothing: BDept has no LDXS and there is no version table.
    EXPECT_FALSE(hasColumn("BDept", "LDXS"));
    EXPECT_FALSE(db->hasTable("SVersion"));
}

// Three threads wait at the latch and then start together on a database that does not exist yet,
// each with its own connection.
TEST_F(UpgradeTest, ClientsStartingTogetherOnANewDatabaseCreateItOnce) {
    QTemporaryDir dir;  // SQLite: a file that does not exist yet, created by the clients themselves
    const QString file = dir.filePath("new.ehb");
    constexpr int clients = 3;
    std::latch ready(clients);
    std::vector<int> created(clients, 0);
    std::vector<std::string> errors(clients);
    std::vector<std::thread> threads;
    for (int i = 0; i < clients; ++i)
        threads.emplace_back([&, i] {
            ready.arrive_and_wait();
            try {
                Db client = test::onPostgres() ? connect() : Db::openSqlite(file);
                // Each client records whether its own ensureSchema reported Created. Exactly one
                // of them may do so, and none may fail.
                created[i] = schema::ensureSchema(client).action == schema::SchemaAction::Created;
            } catch (const DbError& e) {
                errors[i] = e.what();
            }
        });
    for (std::thread& t : threads) t.join();
    for (const std::string& e : errors) EXPECT_EQ(e, "");
    EXPECT_EQ(std::count(created.begin(), created.end(), 1), 1);
    Db check = test::onPostgres() ? connect() : Db::openSqlite(file);
    EXPECT_EQ(schema::storedVersion(check), schema::CurrentVersion);
    // The version table ends up with one row at CurrentVersion, so the clients that started
    // together did not each write their own row.
    EXPECT_EQ(check.scalar("SELECT COUNT(*) FROM SVersion").toInt(), 1);
}

// Card passwords of an old shop: members on the shared default are put on the shop's default
// (kept hashed in BDept), a member's own password becomes a hash.
TEST_F(UpgradeTest, CardPasswordsLeaveTheClearText) {
    // HY1 and HY2 share the same password, and HY3 has its own. After the steps, the shared one is
    // cleared for both members, HY3's becomes a pbkdf2-sha256 hash, and BDept.CPass holds a hash.
    makeOldShop();
    db->exec("CREATE TABLE BCustom (" + db->columnDdl(schema::key("CID")) +
             ", CNum VARCHAR(12), CName VARCHAR(20), thePass VARCHAR(6))");
    db->exec("INSERT INTO BCustom (CNum, CName, thePass) VALUES ('HY1', '甲', '774205'), ('HY2', '乙', '774205'), "
             "('HY3', '丙', '135790')");
    schema::runUpgradeSteps(*db);
    EXPECT_EQ(db->column("SELECT thePass FROM BCustom WHERE CNum IN ('HY1', 'HY2')"), QStringList({"", ""}));
    const QString own = db->scalar("SELECT thePass FROM BCustom WHERE CNum = 'HY3'").toString();
    EXPECT_TRUE(own.startsWith("pbkdf2-sha256$")) << own.toStdString();
    EXPECT_TRUE(db->scalar("SELECT CPass FROM BDept").toString().startsWith("pbkdf2-sha256$"));
}

// Documents saved before the stock record existed moved stock exactly when the shop kept stock; of
// the rentals only those placed (已摆) have goods out.
TEST_F(UpgradeTest, OldStockDocumentsRecordTheShopsStockSwitch) {
    // The same old shop is built twice, first with DKC 1 and then with DKC 0. The tables are
    // dropped first because both passes use the same database.
    for (const auto& [keepsStock, recorded] : {std::pair{1, "是"}, std::pair{0, "否"}}) {
        for (const char* table : {"HC_In", "SP_BS", "HC_BZ", "BDept", "BStore", "Units"})
            db->exec(QString("DROP TABLE IF EXISTS ") + table);
        makeOldShop();
        db->exec("ALTER TABLE BDept ADD DKC INTEGER");
        db->run("UPDATE BDept SET DKC = ?", {keepsStock});
        oldTable("HC_In", "theNum VARCHAR(10), theDel VARCHAR(2)");
        oldTable("SP_BS", "theNum VARCHAR(10), theDel VARCHAR(2)");
        db->exec("INSERT INTO HC_In (theNum, theDel) VALUES ('240105-001', '否'), ('240105-002', '是')");
        db->exec("INSERT INTO SP_BS (theNum, theDel) VALUES ('240105-001', '否')");
        oldTable("HC_BZ", "theNum VARCHAR(10), theDel VARCHAR(2), theState VARCHAR(4)");
        db->exec("INSERT INTO HC_BZ (theNum, theDel, theState) VALUES ('240105-001', '否', '未摆'), "
                 "('240105-002', '否', '已摆'), ('240105-003', '否', '回收'), ('240105-004', '是', '已摆')");
        schema::runUpgradeSteps(*db);
        EXPECT_EQ(db->column("SELECT theKC FROM HC_In ORDER BY ID"), QStringList({recorded, recorded}));
        EXPECT_EQ(db->column("SELECT theKC FROM SP_BS"), QStringList({recorded}));
        // HC_BZ rows get the shop's value only when theState is 已摆, whatever their theDel says.
        // The fourth row is deleted but placed, so it still gets the shop's value. Rows in other
        // states get 否.
        EXPECT_EQ(db->column("SELECT theKC FROM HC_BZ ORDER BY ID"), QStringList({"否", recorded, "否", recorded}));
    }
}

// Orders saved before each order kept its discount get the one their amounts were priced with:
// the inverse of goods × discount ÷ 100 + fees + allowance, and 100 where there were no goods.
TEST_F(UpgradeTest, OldOrdersGetTheDiscountTheirAmountsWerePricedWith) {
    makeOldShop();
    oldTable("UOrder", "theNum VARCHAR(12), MXh BIGINT, MSdf BIGINT, MQt BIGINT, MZR BIGINT, MHJ BIGINT");
    // Converts a decimal text into the stored Money value, so that the amounts are written exactly
    // as the application would store them.
    const auto raw = [](const char* y) { return Money::parse(QString::fromLatin1(y))->toVariant(); };
    struct Old { const char *goods, *delivery, *other, *allowance, *total; int discount; };
    // The discount is (total − delivery − other − allowance) × 100 ÷ goods. For the first order,
    // (190 − 10 − 0 + 7.65) ÷ 208.5 = 90 %. For the third, 26.35 ÷ 33 = 79.85 %, which is stored
    // as 80. With no goods the discount is 100.
    const Old orders[] = {
        {"208.5", "10", "0", "-7.65", "190", 90},  // 208.5 × 90 % = 187.65
        {"100", "0", "0", "0", "100", 100},
        {"33", "5", "2", "0", "33.35", 80},  // 26.35 of 33 is 79.85 %
        {"0", "20", "0", "0", "20", 100},
    };
    for (const Old& o : orders)
        db->run("INSERT INTO UOrder (theNum, MXh, MSdf, MQt, MZR, MHJ) VALUES ('n', ?, ?, ?, ?, ?)",
                {raw(o.goods), raw(o.delivery), raw(o.other), raw(o.allowance), raw(o.total)});
    schema::runUpgradeSteps(*db);
    QStringList expected;
    for (const Old& o : orders) expected << QString::number(o.discount);
    EXPECT_EQ(db->column("SELECT theZK FROM UOrder ORDER BY ID"), expected);
    // Every old order gets the same theVer value, 0.
    EXPECT_EQ(db->column("SELECT DISTINCT theVer FROM UOrder"), QStringList{"0"});
}

// Returns of an older database get the item of the line they returned (none when no such line is
// left) and the record that their goods came back into stock, as they did then.
TEST_F(UpgradeTest, OldReturnsGetTheirItemAndTheirStockRecord) {
    makeOldShop();
    // A return row is matched to bill lines by number, type and name. For number 1 two lines
    // match, ID 7 (theTH 否) and ID 8 (theTH 是), and the return takes 8. Number 3 has no line and
    // gets 0.
    oldTable("UO_Bill", "theNum VARCHAR(12), theType VARCHAR(4), theName VARCHAR(20), theID INT, theTH VARCHAR(2)");
    oldTable("UO_TH", "theNum VARCHAR(12), theType VARCHAR(4), theName VARCHAR(20), theCount INT");
    db->run("INSERT INTO UO_Bill (theNum, theType, theName, theID, theTH) VALUES ('1', '花材', '红玫瑰', 7, '否'), "
            "('1', '花材', '红玫瑰', 8, '是'), ('1', '花艺', '红玫瑰', 9, '是'), ('2', '花艺', '花篮', 5, '是')");
    db->run("INSERT INTO UO_TH (theNum, theType, theName, theCount) VALUES ('1', '花材', '红玫瑰', 2), "
            "('2', '花艺', '花篮', 1), ('3', '花材', '百合', 1)");
    schema::runUpgradeSteps(*db);
    EXPECT_EQ(db->column("SELECT theID || theKC FROM UO_TH ORDER BY ID"), QStringList({"8是", "5是", "0是"}));
    // A second run leaves the items and records as they are, so the step can run again without
    // harm.
    schema::runUpgradeSteps(*db);
    EXPECT_EQ(db->column("SELECT theID || theKC FROM UO_TH ORDER BY ID"), QStringList({"8是", "5是", "0是"}));
}

// A database of version 9: its phones get their digits, and its search index, made then without
// them, is made anew with them and kept in step afterwards.
TEST_F(UpgradeTest, PhonesOfAnOlderDatabaseGetTheirDigitsInTheSearchIndex) {
    // Starts from the current schema and takes it back to version 9: the older search is
    // recreated, and the index and column that came later are dropped.
    freshDatabase();
    createEarlierPersonSearch(*db);
    // The caller lookup's index came later than the column.
    db->exec("DROP INDEX IF EXISTS ix_bcustom_thetype_thedel_cphonedigits");
    db->exec("ALTER TABLE BCustom DROP COLUMN CPhoneDigits");
    const QStringList phones = {"137-0000-0004", "137 0000 0004", "(0755)8888-1234", "13912345678", "不详", ""};
    for (const QString& phone : phones)
        db->run("INSERT INTO BCustom (CName, CPhone, theType, theDel) VALUES ('客', ?, '会员', '否')", {phone});
    db->run("UPDATE SVersion SET theVersion = 9");
    EXPECT_EQ(schema::ensureSchema(*db).action, schema::SchemaAction::Upgraded);
    // Only the digits of each phone are kept, and a phone without digits gets empty text.
    EXPECT_EQ(db->column("SELECT CPhoneDigits FROM BCustom ORDER BY CID"),
              QStringList({"13700000004", "13700000004", "075588881234", "13912345678", "", ""}));

    // Runs the search that personsContaining builds. On SQLite it also requires that the search
    // goes through the index.
    const auto phonesWithDigits = [&](const QString& digits) {
        const PersonSearch s = personsContaining(*db, {"CPhoneDigits"}, digits);
        if (db->engine() == Engine::SQLite) EXPECT_TRUE(s.throughIndex()) << digits.toStdString();
        return db->column("SELECT CPhone FROM " + s.from + " WHERE " + s.condition.sql + " ORDER BY CID", s.condition.values);
    };
    EXPECT_EQ(phonesWithDigits("00000004"), QStringList({"137-0000-0004", "137 0000 0004"}));
    EXPECT_EQ(phonesWithDigits("88881234"), QStringList({"(0755)8888-1234"}));
    // Inserted after the upgrade with its digits set, so the rebuilt index must pick up a new row.
    const qint64 later = insertRow(
        *db, "BCustom", {{"CName", "新"}, {"CPhone", "188-8812-34"}, {"CPhoneDigits", phoneDigits("188-8812-34")}}, true);
    EXPECT_EQ(phonesWithDigits("88881234"), QStringList({"(0755)8888-1234", "188-8812-34"}));
    // After the phone is changed, the row must drop out of the results, which shows the index
    // follows updates as well.
    db->run("UPDATE BCustom SET CPhone = ?, CPhoneDigits = ? WHERE CID = ?", {"186", "186", later});
    EXPECT_EQ(phonesWithDigits("88881234"), QStringList({"(0755)8888-1234"}));
}

// A store that two workstations gave two commission rows keeps its last saved one, and its index
// becomes unique, so that a third row can no longer come.
TEST_F(UpgradeTest, CommissionSettingsKeepOneRowPerStore) {
    // The unique index is replaced with a plain one so that 总店 can get two rows. The version is
    // then set back to 14 so the upgrade runs again.
    freshDatabase();
    db->exec("DROP INDEX ix_thetc_mdname");
    db->exec("CREATE INDEX ix_thetc_mdname ON theTC (MDName)");
    db->exec("INSERT INTO theTC (MDName, D_JD1) VALUES ('总店', 1), ('分店', 2), ('总店', 3)");
    db->run("UPDATE SVersion SET theVersion = 14");
    EXPECT_EQ(schema::ensureSchema(*db).action, schema::SchemaAction::Upgraded);
    // The earlier 总店 row (D_JD1 1) is removed and the later one (D_JD1 3) stays. In ID order that
    // leaves 分店 first.
    EXPECT_EQ(db->column("SELECT MDName FROM theTC ORDER BY ID"), QStringList({"分店", "总店"}));
    EXPECT_EQ(db->column("SELECT D_JD1 FROM theTC ORDER BY ID"), QStringList({"2", "3"}));
    EXPECT_THROW(db->exec("INSERT INTO theTC (MDName) VALUES ('总店')"), DbError);
}

// Productions of an older database get the record of the materials they took, by the bills as
// they stand: those that moved stock only, each arrangement's bill times the quantity made.
TEST_F(UpgradeTest, OldProductionsGetTheRecordOfTheirMaterials) {
    // One arrangement, 2001, takes 5 of material 7 and 1 of material 8. Only production 240105-001
    // moved stock (theKC 是), and it made 3. So the record shows 5 × 3 = 15 of material 7 and 1 × 3
    // = 3 of material 8. Production 240105-002 gets no rows.
    makeOldShop();
    oldTable("SP_ZZ", "theNum VARCHAR(12), theDel VARCHAR(2), theKC VARCHAR(2)");
    oldTable("SP_ZZ_List", "theNum VARCHAR(12), SPID INT, SPCount INT");
    oldTable("BSP", "theNum VARCHAR(16)");
    oldTable("SPList", "theNum VARCHAR(16), HCID INT, HCCount INT");
    const qint64 basket = db->insert("INSERT INTO BSP (theNum) VALUES ('2001')", {});
    db->exec("INSERT INTO SPList (theNum, HCID, HCCount) VALUES ('2001', 7, 5), ('2001', 8, 1)");
    db->exec("INSERT INTO SP_ZZ (theNum, theDel, theKC) VALUES ('240105-001', '否', '是'), ('240105-002', '否', '否')");
    db->run("INSERT INTO SP_ZZ_List (theNum, SPID, SPCount) VALUES ('240105-001', ?, 3), ('240105-002', ?, 2)",
            {basket, basket});
    schema::runUpgradeSteps(*db);
    EXPECT_EQ(db->column("SELECT theNum || ':' || SPID || ':' || HCID || ':' || HCCount FROM SP_ZZ_HC ORDER BY HCID"),
              QStringList({QString("240105-001:%1:7:15").arg(basket), QString("240105-001:%1:8:3").arg(basket)}));
}

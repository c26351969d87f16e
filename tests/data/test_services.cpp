// Statement execution, transactions, lookup lists, states and document titles.
#include <QFile>
#include <QTemporaryDir>

#include "data/home.h"
#include "data/rows.h"
#include "data/services.h"
#include "support/test_db.h"

using namespace fv;
using fv::test::DbTest;

// SetUp must call DbTest::SetUp before freshDatabase, so each test starts on its own connection
// holding only the default rows.
class ServicesTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        freshDatabase();
    }
};

TEST_F(ServicesTest, TextWithQuotesAndSqlRoundTripsUnchanged) {
    // Quotes, backslashes, percent and underscore are passed only as bound values; each must be
    // stored and found by equality exactly as written.
    const QStringList awkward = {"O'Brien", "say \"hi\"", "';DROP T--", "100%", "_%'\"\\", "玫瑰'花"};
    for (const QString& name : awkward) {
        const qint64 id = insertRow(*db, "AType", {{"theName", name}, {"theState", "启用"}}, true);
        EXPECT_EQ(db->scalar("SELECT theName FROM AType WHERE ID = ?", {id}).toString(), name);
        EXPECT_EQ(db->rowCount("SELECT ID FROM AType WHERE theName = ?", {name}), 1);
        mySaveDJ(*db, name, name);
        EXPECT_EQ(db->rowCount("SELECT ID FROM SDJ WHERE theT = ? AND theName = ?", {name, name}), 1);
    }
    // The five default payment types come first, so mid(5) leaves just the added names, in the
    // order they were inserted.
    EXPECT_EQ(lookup::DBComAType(*db).mid(5), awkward);
    // BStore still holds its single default row, so the value "';DROP T--" was stored as text and
    // never run.
    EXPECT_EQ(db->rowCount("SELECT ID FROM BStore"), 1) << "nothing was executed from the values";
}

TEST_F(ServicesTest, InsertReturnsTheKeyOfItsOwnRow) {
    const qint64 first = insertRow(*db, "BSex", {{"theName", "老师"}});
    // A second connection inserts between this insert and the checks; the key returned must be the
    // one this connection's own row got, not the latest row in the table.
    Db other = connect();
    const qint64 theirs = insertRow(other, "BSex", {{"theName", "同学"}});
    EXPECT_NE(first, theirs);
    EXPECT_EQ(db->scalar("SELECT theName FROM BSex WHERE ID = ?", {first}).toString(), "老师");
    const qint64 person = insertRow(*db, "BCustom", {{"CName", "张三"}, {"theType", "会员"}}, true);
    EXPECT_EQ(db->scalar("SELECT CName FROM BCustom WHERE CID = ?", {person}).toString(), "张三");
}

TEST_F(ServicesTest, TransactionsRollBackUnlessCommittedAndNest) {
    {
        Transaction outer(*db);
        insertRow(*db, "BSex", {{"theName", "甲"}});
        {
            // A Savepoint that goes out of scope without a commit undoes only its own insert (乙);
            // the outer transaction goes on.
            Savepoint attempt(*db);
            insertRow(*db, "BSex", {{"theName", "乙"}});
        }  // the savepoint rolled back alone
        {
            // A Transaction opened inside another joins it: its commit does not end the outer one,
            // so 丙 is kept only once outer commits.
            Transaction inner(*db);  // part of the outer transaction
            insertRow(*db, "BSex", {{"theName", "丙"}});
            inner.commit();
        }
        outer.commit();
    }
    // mid(3) skips the three default BSex rows.
    EXPECT_EQ(lookup::DBComBSex(*db).mid(3), QStringList({"甲", "丙"}));
    // A nested part that ends without its commit takes the whole transaction with it.
    EXPECT_THROW(
        {
            Transaction outer(*db);
            insertRow(*db, "BSex", {{"theName", "戊"}});
            { Transaction inner(*db); }
            outer.commit();
        },
        DbError);
    EXPECT_EQ(db->rowCount("SELECT ID FROM BSex WHERE theName = ?", {"戊"}), 0);
    // A failing statement throws DbError; the destructor of the uncommitted tx rolls back 丁, and
    // transactionDepth returns to 0 once every Transaction has gone.
    try {
        Transaction tx(*db);
        insertRow(*db, "BSex", {{"theName", "丁"}});
        db->exec("INSERT INTO NoSuchTable VALUES (1)");
        tx.commit();
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().startsWith("数据库操作失败"));
    }
    EXPECT_EQ(db->rowCount("SELECT ID FROM BSex WHERE theName = ?", {"丁"}), 0) << "half a save leaves nothing";
    EXPECT_EQ(db->transactionDepth(), 0);
}

TEST_F(ServicesTest, LookupListsOfferEnabledNamesOnly) {
    // Setting 花集 to 停用 drops it from the payment list; lists offer only names whose theState is
    // 启用.
    myState(*db, "AType", "停用", db->scalar("SELECT ID FROM AType WHERE theName = ?", {"花集"}).toLongLong());
    EXPECT_EQ(lookup::DBComAType(*db), QStringList({"现金", "银联卡", "支付宝", "财付通"}));
    // myState throws for a table without a state column and for a state value containing a quote.
    EXPECT_THROW(myState(*db, "BSex", "停用", 1), DbError) << "BSex has no state";
    EXPECT_THROW(myState(*db, "AType", "x' OR '1'='1", 1), DbError);

    // A second store with one warehouse and two florists, one disabled, so the per-store lists can
    // differ from the full ones.
    insertRow(*db, "BStore", {{"theName", "分店"}}, true);
    insertRow(*db, "BWare", {{"theName", "分店仓库"}, {"MDName", "分店"}}, true);
    insertRow(*db, "BArtificer", {{"AName", "小王"}, {"MDName", "分店"}, {"theState", "启用"}}, true);
    insertRow(*db, "BArtificer", {{"AName", "小李"}, {"MDName", "分店"}, {"theState", "停用"}}, true);
    EXPECT_EQ(lookup::DBComBWare(*db), QStringList({"总店仓库", "分店仓库"}));
    EXPECT_EQ(lookup::DBComBWareMD(*db, "分店"), QStringList({"分店仓库"}));
    // Of the store names given, only those that exist are returned: 别的店 has no row.
    EXPECT_EQ(lookup::DBComBStoreCKMD(*db, {"分店", "别的店"}), QStringList({"分店"}));
    EXPECT_EQ(lookup::DBComArtificer(*db, "分店"), QStringList({"小王"}));
    EXPECT_EQ(lookup::DBComBOutMX(*db, "管理费用"), QStringList({"工资", "房租", "水费", "电费"}));
    EXPECT_EQ(lookup::DBComCType(*db), QStringList({"积分卡", "银卡", "金卡", "钻石卡"}));
    EXPECT_EQ(lookup::DBComUser(*db), QStringList({"系统管理员"}));
    EXPECT_EQ(lookup::DBComSTime(*db).size(), 7);
    EXPECT_TRUE(lookup::DBComHXType(*db).isEmpty());
    EXPECT_TRUE(lookup::DBComSMS(*db).isEmpty());

    // Read together in one statement, each list is what it is read alone, in the order asked.
    namespace lists = lookup::lists;
    // readLists returns one list per request, in request order, duplicates included; an unknown
    // store gives an empty list.
    EXPECT_EQ(lookup::readLists(*db, {lists::Artificer("分店"), lists::BWare(), lists::BWareMD("别的店"), lists::STime(),
                                      lists::BWareMD("分店"), lists::Artificer("分店")}),
              QList<QStringList>({{"小王"}, lookup::DBComBWare(*db), {}, lookup::DBComSTime(*db), {"分店仓库"}, {"小王"}}));
}

TEST_F(ServicesTest, MoneyKeepsEveryDigitThroughTheDatabase) {
    // 9007199254740993 is 2^53 + 1, the first integer a double cannot hold, so any pass through a
    // double would change the last digit.
    const Money big = Money::fromRaw(9007199254740993LL);  // not representable as a double
    const qint64 id = insertRow(*db, "UAList", {{"InMoney", big.toVariant()}, {"OutMoney", Money::fromRaw(1).toVariant()}});
    EXPECT_EQ(Money::fromVariant(db->scalar("SELECT InMoney FROM UAList WHERE ID = ?", {id})), big);
    insertRow(*db, "UAList", {{"InMoney", Money::fromRaw(7).toVariant()}});
    // 9007199254740993 + 7 = 9007199254741000: the engine's SUM must add the stored values
    // exactly.
    EXPECT_EQ(Money::fromVariant(db->scalar("SELECT SUM(InMoney) FROM UAList")).raw(), 9007199254741000LL);
}

TEST(Connection, AFileThatIsNotADatabaseIsRefusedAndLeftUntouched) {
    QTemporaryDir dir;
    const QString path = dir.filePath("db.ehb");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The explicit length 19 keeps the four zero bytes after the 15-letter header, which a C
    // string would cut off; the 2000 bytes of padding follow.
    const QByteArray content = QByteArray("Standard Jet DB\0\0\0\0", 19) + QByteArray(2000, 'x');
    f.write(content);
    f.close();
    try {
        Db::openSqlite(path);
        FAIL() << "opened a file that is not a database";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains("不是本程序的数据库")) << e.what();
    }
    QFile again(path);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    // The bytes read back must equal those written, and no -wal file may appear beside it:
    // refusing the file writes nothing.
    EXPECT_EQ(again.readAll(), content);
    EXPECT_FALSE(QFile::exists(path + "-wal"));
}

TEST(Connection, AnUnreachableServerIsNamedWithoutThePassword) {
    // Nothing is expected to listen on port 1 of the loopback address, so the connection fails.
    ServerSettings s{"127.0.0.1", 1, "florvane", "shop", "s3cret-pass"};
    try {
        Db::openPostgres(s);
        FAIL() << "connected to port 1";
    } catch (const DbError& e) {
        // The error names host:port so the user can tell which server failed, but never includes
        // the password.
        EXPECT_TRUE(e.message().contains("127.0.0.1:1")) << e.what();
        EXPECT_FALSE(e.message().contains("s3cret-pass"));
    }
}

TEST(HomeFolder, ServerSettingsAreWrittenForTheOwnerOnlyAndReadBack) {
    QTemporaryDir dir;
    const QString home = resolveHome(dir.path());
    // With no settings written, the home uses the SQLite file Data/db.ehb.
    EXPECT_FALSE(readDatabaseConfig(home).postgres);
    EXPECT_TRUE(readDatabaseConfig(home).sqliteFile.endsWith("/Data/db.ehb"));
    writeServerSettings(home, {"db.shop.lan", 5433, "chain", "florist", "p\"a=ss;word"});
    // Mask 0x0077 covers the group and other permission bits; all must be clear after writing.
    EXPECT_EQ(QFile::permissions(settingsFile(home)) & 0x0077, QFileDevice::Permissions());
    const DatabaseConfig c = readDatabaseConfig(home);
    EXPECT_TRUE(c.postgres);
    EXPECT_EQ(c.server.host, "db.shop.lan");
    EXPECT_EQ(c.server.port, 5433);
    EXPECT_EQ(c.server.database, "chain");
    EXPECT_EQ(c.server.user, "florist");
    // A password holding a quote, an equals sign and a semicolon reads back unchanged.
    EXPECT_EQ(c.server.password, "p\"a=ss;word");
    // A line break in any value throws DbError instead of being written.
    EXPECT_THROW(writeServerSettings(home, {"h", 1, "d", "u", "line\nbreak"}), DbError);
}

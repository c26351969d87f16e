// The one-row settings (shop information, print switches) and the store defaults: missing rows
// come back as row 1, saves write exactly what was given, and nothing too long or unknown gets in.
#include <QSqlQuery>

#include "data/rows.h"
#include "settings/print_switches.h"
#include "settings/shop_info.h"
#include "settings/store_defaults.h"
#include "support/test_db.h"

using namespace fv;
using fv::test::DbTest;

// Tests the single-row settings tables BDept (shop information) and BPrint (print switches) and
// the per-store defaults, each on a fresh database. When the row is missing, loadShopInfo and
// loadPrintSwitches recreate it as ID 1 with defaults, so callers can always address row 1. Saves
// write every given field. They throw DbError and store nothing when a value overflows its
// byte-counted column or names an unknown switch. myPrintB reads one switch by column name and
// accepts only names from the known switch list.
class ShopRowsTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        freshDatabase();
    }
};

TEST_F(ShopRowsTest, MissingShopRowComesBackAsRowOneWithTheDefaults) {
    // Deleting leaves the key numbering past 1 on both engines.
    db->exec("DELETE FROM BDept");
    // The load inserts the missing row with ID 1 even though the key counter has moved past 1.
    const settings::ShopInfo info = settings::loadShopInfo(*db);
    EXPECT_EQ(db->rowCount("SELECT ID FROM BDept"), 1);
    EXPECT_EQ(db->scalar("SELECT ID FROM BDept").toInt(), 1);
    EXPECT_EQ(info.DMemo, "会员持卡消费折上折！");
    EXPECT_EQ(info.theZK, 100);
    EXPECT_EQ(info.theDJF, Money::yuan(1));
    EXPECT_TRUE(info.DKC);
    // Reading again does not add a second row.
    settings::loadShopInfo(*db);
    EXPECT_EQ(db->rowCount("SELECT ID FROM BDept"), 1);
}

TEST_F(ShopRowsTest, SaveWritesEveryFieldAndLeavesTheSmsSettingsAlone) {
    // theS1 and theS3 are set outside ShopInfo, so the save must leave them as they are.
    db->exec("UPDATE BDept SET theS1 = ?, theS3 = ? WHERE ID = 1", {"http://gateway", "secret"});
    settings::ShopInfo in;
    in.DName = "玫瑰花坊";
    in.DPhone = "010-1234 5678";
    in.DAdd = "花园路1号";
    in.DMemo = "满百送花瓶";
    in.theZK = 95;
    in.theJF = 0.5;
    in.DMob = "13800000000";
    in.DQQ = "12345";
    in.DWeb = "www.example.cn";
    in.DMail = "shop@example.cn";
    in.DWW = "ww";
    in.DMSN = "msn";
    // Money::parse returns an optional; the dereference relies on "1.5" parsing.
    in.theDJF = *Money::parse(u"1.5");
    in.DKC = false;
    in.DSJ = false;
    in.FKC = false;
    in.LDXS = true;
    settings::saveShopInfo(*db, in);

    const settings::ShopInfo out = settings::loadShopInfo(*db);
    EXPECT_EQ(out.DName, in.DName);
    EXPECT_EQ(out.DPhone, in.DPhone);
    EXPECT_EQ(out.DAdd, in.DAdd);
    EXPECT_EQ(out.DMemo, in.DMemo);
    EXPECT_EQ(out.theZK, 95);
    EXPECT_DOUBLE_EQ(out.theJF, 0.5);
    EXPECT_EQ((QStringList{out.DMob, out.DQQ, out.DWeb, out.DMail, out.DWW, out.DMSN}),
              (QStringList{in.DMob, in.DQQ, in.DWeb, in.DMail, in.DWW, in.DMSN}));
    // Money is stored as an integer scaled by 10000: 1.5 becomes 15000.
    EXPECT_EQ(db->scalar("SELECT theDJF FROM BDept WHERE ID = 1").toLongLong(), 15000);  // exact, no double
    EXPECT_EQ((std::array{out.DKC, out.DSJ, out.FKC, out.LDXS}), (std::array{false, false, false, true}));
    EXPECT_EQ(db->scalar("SELECT theS1 FROM BDept WHERE ID = 1").toString(), "http://gateway");
    EXPECT_EQ(db->scalar("SELECT theS3 FROM BDept WHERE ID = 1").toString(), "secret");
}

TEST_F(ShopRowsTest, TextLongerThanItsColumnIsRefusedWithoutWriting) {
    settings::ShopInfo info = settings::loadShopInfo(*db);
    const QString before = info.DName;
    info.DAdd = "新地址";
    info.DName = QString(11, QChar(u'花'));  // 22 GBK bytes in a 20-byte column
    // The whole save is refused before any write: even the valid new DAdd is not stored.
    EXPECT_THROW(settings::saveShopInfo(*db, info), DbError);
    EXPECT_EQ(db->scalar("SELECT DName FROM BDept WHERE ID = 1").toString(), before);
    EXPECT_NE(db->scalar("SELECT DAdd FROM BDept WHERE ID = 1").toString(), "新地址");

    // 10 characters at 2 bytes each make 20, the column's limit, so this save goes through.
    info.DName = QString(10, QChar(u'花'));  // exactly 20 bytes fits
    settings::saveShopInfo(*db, info);
    EXPECT_EQ(db->scalar("SELECT DName FROM BDept WHERE ID = 1").toString(), info.DName);
}

TEST_F(ShopRowsTest, MyPrintBReadsOnlyTheKnownSwitches) {
    // These are the switch values of a new database: D_QSD off and HC_JH on.
    EXPECT_FALSE(settings::myPrintB(*db, "D_QSD"));  // the defaults of a new database
    EXPECT_TRUE(settings::myPrintB(*db, "HC_JH"));
    // A real non-switch column, a piece of SQL, an empty name and a wrong-case switch name all
    // throw, so names are matched exactly against the known switches.
    for (const QString& name : {"theName", "ID", "D_DD FROM BPrint; DELETE FROM BPrint; --", "", "d_dd"})
        EXPECT_THROW(settings::myPrintB(*db, name), DbError) << name.toStdString();
    // The embedded DELETE never ran: BPrint still has its one row.
    EXPECT_EQ(db->rowCount("SELECT ID FROM BPrint"), 1);

    db->exec("DELETE FROM BPrint");
    // Reading a switch with no BPrint row gives false instead of throwing.
    EXPECT_FALSE(settings::myPrintB(*db, "HC_JH"));
}

TEST_F(ShopRowsTest, PrintSwitchesRoundTripAndAMissingRowComesBackAsRowOne) {
    // 21 switches are known, and the loaded map holds exactly that many entries.
    EXPECT_EQ(settings::printSwitches().size(), 21);
    db->exec("DELETE FROM BPrint");
    settings::PrintSettings s = settings::loadPrintSwitches(*db);
    EXPECT_EQ(db->scalar("SELECT ID FROM BPrint").toInt(), 1);
    EXPECT_EQ(s.size(), 21);
    EXPECT_TRUE(s["HC_JH"]);

    // Flip every switch and read them back.
    for (auto it = s.begin(); it != s.end(); ++it) it.value() = !it.value();
    settings::savePrintSwitches(*db, s);
    EXPECT_EQ(settings::loadPrintSwitches(*db), s);
    // myPrintB must agree with loadPrintSwitches column by column.
    for (const settings::PrintSwitch& sw : settings::printSwitches())
        EXPECT_EQ(settings::myPrintB(*db, sw.column), s[sw.column]) << sw.column.toStdString();

    // D_DD is a known switch but Remark is not; the save throws and writes nothing, so D_DD keeps
    // its flipped value.
    EXPECT_THROW(settings::savePrintSwitches(*db, {{"D_DD", true}, {"Remark", true}}), DbError);
    EXPECT_EQ(settings::loadPrintSwitches(*db), s);
}

TEST_F(ShopRowsTest, StoreDefaultsOfAMissingStoreAreReportedNotSilentlyLost) {
    settings::StoreDefaults d;
    d.theJDR = "小王";
    d.theCK = "总店仓库";
    d.theBZ = "未摆";
    // Fields left unset, such as theQY, read back as empty strings.
    settings::saveStoreDefaults(*db, "总店", d);
    const auto back = settings::readStoreDefaults(*db, "总店");
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->theJDR, "小王");
    EXPECT_EQ(back->theCK, "总店仓库");
    EXPECT_EQ(back->theBZ, "未摆");
    EXPECT_EQ(back->theQY, "");

    // A store without a row reads back as no value, and saving to it throws instead of quietly
    // updating nothing.
    EXPECT_FALSE(settings::readStoreDefaults(*db, "分店").has_value());
    EXPECT_THROW(settings::saveStoreDefaults(*db, "分店", d), DbError);
    d.theBZ = "未摆放";  // 6 bytes in a 4-byte column
    EXPECT_THROW(settings::saveStoreDefaults(*db, "总店", d), DbError);
    // The refused save left the earlier theBZ in place.
    EXPECT_EQ(settings::readStoreDefaults(*db, "总店")->theBZ, "未摆");
}

// The session record filled at log-in.
#include "session/session.h"

#include <QRegularExpression>

#include "data/money.h"
#include "data/rows.h"
#include "support/test_db.h"

using namespace fv;
using fv::test::DbTest;

// bob works in 分店 and holds extra stores. The rows of other stores are there to be excluded.
class SessionTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        freshDatabase();
        // bob works in 分店, which has two warehouses and its own defaults; he may also view two stores.
        insertRow(*db, "SUser", {{"UName", "bob"}, {"MDName", "分店"}, {"theState", "启用"}, {"theM", "是"},
                                 {"theD", "否"}, {"theE", "是"}},
                  true);
        // The 12 theXX fields of this row are the defaults that loadSession copies into the
        // session when the store name matches.
        insertRow(*db, "BStore", {{"theName", "分店"}, {"theJDR", "小王"}, {"theHYJS", "李四"}, {"thePSR", "老张"},
                                  {"theJSR", "小赵"}, {"theQY", "城东"}, {"theDDLX", "门店"}, {"theDY", "是"},
                                  {"theYT", "生日"}, {"theDX", "女友"}, {"theSK", "现金"}, {"theCK", "分店仓1"},
                                  {"theBZ", "否"}},
                  true);
        insertRow(*db, "BWare", {{"theName", "分店仓1"}, {"MDName", "分店"}}, true);
        // 别店仓 sits between the two 分店 warehouses, so the warehouse list must filter by store. The
        // 分店 rows are expected in the order they were inserted.
        insertRow(*db, "BWare", {{"theName", "别店仓"}, {"MDName", "别店"}}, true);
        insertRow(*db, "BWare", {{"theName", "分店仓2"}, {"MDName", "分店"}}, true);
        insertRow(*db, "MDLevel", {{"UName", "bob"}, {"MDName", "总店"}});
        // This row belongs to another user and must not appear among bob's stores.
        insertRow(*db, "MDLevel", {{"UName", "someone"}, {"MDName", "别店"}});
        insertRow(*db, "MDLevel", {{"UName", "bob"}, {"MDName", "三店"}});
    }
};

TEST_F(SessionTest, UserRowWarehousesAndVisibleStores) {
    // The arguments are the user, the password, the work date and the application directory. The
    // password is kept in the session as given.
    const SessionData s = loadSession(*db, "bob", "pw", QDate(2026, 3, 9), "/home/shop/");
    EXPECT_EQ(s.UserName, "bob");
    EXPECT_EQ(s.UserPass, "pw");
    EXPECT_EQ(s.WorkDate, "2026-03-09");
    EXPECT_EQ(s.WorkDateLocal, "2026-03-09");
    EXPECT_EQ(s.workDate(), QDate(2026, 3, 9));
    EXPECT_EQ(s.AppDir, "/home/shop/");
    EXPECT_EQ(s.StoreName, "分店");
    EXPECT_EQ(s.RightM, "是");
    EXPECT_EQ(s.RightD, "否");
    EXPECT_EQ(s.RightE, "是");
    // StoreWares joins the names with the characters ',' between them, and storeWareList splits
    // that string back into a list.
    EXPECT_EQ(s.StoreWares, "分店仓1','分店仓2");
    EXPECT_EQ(s.storeWareList(), QStringList({"分店仓1", "分店仓2"}));
    // The user's own store comes first, then the MDLevel stores in the order they were inserted.
    EXPECT_EQ(s.UserStores, "分店','总店','三店");
    EXPECT_EQ(s.userStoreList(), QStringList({"分店", "总店", "三店"}));
    // Only the form of the version is checked: three dot-separated numbers.
    EXPECT_TRUE(QRegularExpression(R"(^\d+\.\d+\.\d+$)").match(s.Version).hasMatch()) << s.Version.toStdString();
    EXPECT_EQ(s.Edition, "单机版");
}

TEST_F(SessionTest, StoreWithoutWarehousesOrExtraStores) {
    // The admin is moved to a store with no warehouses and no MDLevel rows. The warehouses come
    // out as an empty string and an empty list, and the stores are just the own store.
    db->exec("UPDATE SUser SET MDName = ? WHERE UName = ?", {"空店", "系统管理员"});
    const SessionData s = loadSession(*db, "系统管理员", "", QDate(2026, 3, 9), "/x/");
    EXPECT_EQ(s.StoreWares, "");
    EXPECT_TRUE(s.storeWareList().isEmpty());
    EXPECT_EQ(s.UserStores, "空店");
    EXPECT_EQ(s.userStoreList(), QStringList({"空店"}));
}

TEST_F(SessionTest, StoreDefaultsComeFromTheMatchingStoreRowOnly) {
    const SessionData own = loadSession(*db, "bob", "", QDate(2026, 3, 9), "/x/");
    const QStringList got = {own.theJDR, own.theHYJS, own.thePSR, own.theJSR, own.theQY, own.theDDLX,
                             own.theDY,  own.theYT,   own.theDX,  own.theSK,  own.theCK, own.theBZ};
    EXPECT_EQ(got, QStringList({"小王", "李四", "老张", "小赵", "城东", "门店", "是", "生日", "女友", "现金",
                                "分店仓1", "否"}));

    // After the rename no BStore row matches 分店, so all twelve defaults come back empty rather
    // than taken from another row.
    db->exec("UPDATE BStore SET theName = ? WHERE theName = ?", {"改名店", "分店"});
    const SessionData none = loadSession(*db, "bob", "", QDate(2026, 3, 9), "/x/");
    for (const QString* f : {&none.theJDR, &none.theHYJS, &none.thePSR, &none.theJSR, &none.theQY, &none.theDDLX,
                             &none.theDY, &none.theYT, &none.theDX, &none.theSK, &none.theCK, &none.theBZ})
        EXPECT_EQ(*f, "");
}

TEST_F(SessionTest, ShopRowSwitchesAndPointsRate) {
    db->exec("UPDATE BDept SET DName = ?, DPhone = ?, DKC = ?, DSJ = ?, FKC = ?, LDXS = ?, theZK = ?, theDJF = ?, "
             "theS1 = ? WHERE ID = ?",
             {"花语", "010-1", 1, 0, 0, 1, 95, Money::parse(u"1.5")->toVariant(), "gw", 1});
    // The values expected next come from the row with ID 1. This second BDept row must not replace
    // them.
    insertRow(*db, "BDept", {{"DName", "另一行"}, {"DKC", 0}}, true);
    SessionData s = loadSession(*db, "bob", "", QDate(2026, 3, 9), "/x/");
    EXPECT_EQ(s.DName, "花语");
    EXPECT_EQ(s.DPhone, "010-1");
    // DMemo is not set by the update, so this is the text already in the fresh database.
    EXPECT_EQ(s.DMemo, "会员持卡消费折上折！");
    // The switches are stored as numbers and come back as the text "True" or "False".
    EXPECT_EQ(QStringList({s.DKC, s.DSJ, s.FKC, s.LDXS}), QStringList({"True", "False", "False", "True"}));
    EXPECT_EQ(s.theZK, "95");
    EXPECT_EQ(s.theJF, "1");
    // theDJF is money. 1.5 prints as "1.5" and 2 yuan as "2", without trailing zeros.
    EXPECT_EQ(s.PointsRate, "1.5");
    EXPECT_EQ(s.theS1, "gw");

    db->exec("UPDATE BDept SET DKC = ?, DSJ = ?, theDJF = ? WHERE ID = ?", {0, 1, Money::yuan(2).toVariant(), 1});
    s = loadSession(*db, "bob", "", QDate(2026, 3, 9), "/x/");
    EXPECT_EQ(s.DKC, "False");
    EXPECT_EQ(s.DSJ, "True");
    EXPECT_EQ(s.PointsRate, "2");
}

TEST_F(SessionTest, LunarTodayFollowsTheWorkDate) {
    struct Case {
        QDate work;
        QString lunar;
    };
    const Case cases[] = {
        {QDate(2024, 2, 10), "01-01"},   // lunar new year 2024
        {QDate(2025, 1, 28), "12-29"},   // lunar new year's eve
        {QDate(2060, 6, 1), ""},         // beyond the calendar table
    };
    // The table ends before 2060, so for 2060-06-01 LunarToday is empty.
    for (const Case& c : cases)
        EXPECT_EQ(loadSession(*db, "bob", "", c.work, "/x/").LunarToday, c.lunar) << c.work.toString().toStdString();
}

// Session() returns one record for the whole process. The last line resets it so later tests do
// not see bob.
TEST(SessionRecord, IsOneRecordForTheProcess) {
    Session().UserName = "bob";
    EXPECT_EQ(&Session(), &Session());
    EXPECT_EQ(Session().UserName, "bob");
    Session() = SessionData{};
}

// The refusals that keep the shop's own rows sound: users who could lock everyone out of the
// user screen, and stores and warehouses other rows still belong to.
#include "data/rows.h"
#include "settings/rows_in_use.h"
#include "settings/user_rules.h"
#include "support/test_db.h"

using namespace fv;
using fv::test::DbTest;

namespace {

// Tests the refusal checks that keep user management reachable and that block deleting stores and
// warehouses still in use. Each check returns an empty string when the action may proceed and
// otherwise the exact refusal text, so the tests compare messages. These constants hold the
// user-rule messages, and Admin is the user the per-case reset keeps. The user test rebuilds SUser
// and the management grants in theLevel for every case. The store test builds one set of rows and
// compares the counted reasons.
const QString Admin = "系统管理员";
const QString Self = "不能删除当前登录的用户！";
const QString SelfDisable = "不能停用当前登录的用户！";
const QString Last = "至少要保留一个可以管理用户的用户！";

}  // namespace

class ShopRulesTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        freshDatabase();
    }
    // By default the new user is enabled and in store 总店; the returned ID is the row's key.
    qint64 addUser(const QString& name, const QString& state = "启用", const QString& store = "总店") {
        return insertRow(*db, "SUser", {{"MDName", store}, {"UName", name}, {"theState", state}}, true);
    }
    qint64 userId(const QString& name) { return db->scalar("SELECT ID FROM SUser WHERE UName = ?", {name}).toLongLong(); }
};

TEST_F(ShopRulesTest, UserManagementStaysWithSomeoneAndNobodyRemovesHimself) {
    const QString manage = settings::userManagementCode();
    // The management code is pinned, so the grant lists below, built from "000" and "001", are
    // known to leave it out.
    ASSERT_EQ(manage, "003");
    enum Action { Delete, Disable, GrantsWithout, GrantsWith };
    struct Case {
        const char* what;
        QStringList managers;  // enabled users granted 用户管理, besides a disabled one who always is
        Action action;
        QString target, loggedIn, refusal;
    };
    // The last case shows the rule blocks only losing the final manager: with no enabled manager
    // to begin with, other deletes still pass.
    const Case cases[] = {
        {"delete oneself", {Admin, "店长"}, Delete, Admin, Admin, Self},
        {"disable oneself", {Admin, "店长"}, Disable, Admin, Admin, SelfDisable},
        {"delete a manager, another is left", {Admin, "店长"}, Delete, "店长", "收银", ""},
        {"delete the last enabled manager", {"店长"}, Delete, "店长", "收银", Last},
        {"disable the last enabled manager", {"店长"}, Disable, "店长", "收银", Last},
        {"take the grant from the last manager", {"店长"}, GrantsWithout, "店长", "收银", Last},
        {"the last manager keeps the grant", {"店长"}, GrantsWith, "店长", "收银", ""},
        {"take the grant, another is left", {Admin, "店长"}, GrantsWithout, "店长", Admin, ""},
        {"delete a user without the grant", {"店长"}, Delete, "收银", Admin, ""},
        {"nobody manages already: other users stay free", {}, Delete, "收银", Admin, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Per-case reset: only Admin stays in SUser and nobody holds the management grant, so
        // cases never see each other's rows.
        db->exec("DELETE FROM SUser WHERE UName <> ?", {Admin});
        db->exec("DELETE FROM theLevel WHERE Menu = ?", {manage});
        for (const char* name : {"店长", "收银"}) addUser(name);
        // This disabled holder of the grant shows that only enabled holders count as a remaining
        // manager.
        addUser("老店长", "停用");
        for (const QString& u : c.managers + QStringList{"老店长"})
            insertRow(*db, "theLevel", {{"User_Name", u}, {"Menu", manage}});

        const qint64 id = userId(c.target);
        switch (c.action) {
        // Deleting oneself is refused whatever the grants; deleting another user is refused only
        // when no enabled grant holder would remain.
        case Delete: EXPECT_EQ(settings::refuseUserDelete(*db, id, c.loggedIn), c.refusal); break;
        case Disable: EXPECT_EQ(settings::refuseUserDisable(*db, id, c.loggedIn), c.refusal); break;
        // The new grant list lacks the management code, so it is refused only when the target is
        // the last enabled manager.
        case GrantsWithout: EXPECT_EQ(settings::refuseUserGrants(*db, id, {"000", "001"}), c.refusal); break;
        case GrantsWith: EXPECT_EQ(settings::refuseUserGrants(*db, id, {"000", manage}), c.refusal); break;
        }
    }
}

TEST_F(ShopRulesTest, StoresAndWarehousesInUseNameWhatUsesThem) {
    // 空店 gets no users, warehouses or staff, so deleting it must pass.
    for (const char* store : {"分店", "空店"}) insertRow(*db, "BStore", {{"theName", store}}, true);
    addUser("小李", "启用", "分店");
    addUser("小王", "停用", "分店");
    insertRow(*db, "BWare", {{"theName", "一号库"}, {"MDName", "分店"}}, true);
    insertRow(*db, "BWare", {{"theName", "二号库"}, {"MDName", "分店"}}, true);
    insertRow(*db, "BWare", {{"theName", "空库"}, {"MDName", "总店"}}, true);
    for (const char* name : {"甲", "乙", "丙"})
        insertRow(*db, "BArtificer", {{"MDName", "分店"}, {"AName", name}, {"theState", "启用"}}, true);
    // These stock rows hold a count of 0, yet they still count against deleting 一号库.
    for (int item : {1, 2}) insertRow(*db, "HCKC", {{"HCID", item}, {"HCCount", 0}, {"HName", "一号库"}});
    insertRow(*db, "SPKC", {{"SPID", 1}, {"SPCount", 3}, {"WName", "一号库"}});
    // Both 总店 and 分店 default to 一号库, which adds a second kind of reason to its refusal.
    db->exec("UPDATE BStore SET theCK = ? WHERE theName IN (?, ?)", {"一号库", "总店", "分店"});
    db->exec("UPDATE BStore SET theCK = ? WHERE theName = ?", {"二号库", "空店"});

    // 分店 counts both users, enabled and disabled, plus 2 warehouses and 3 staff. 总店's one user and
    // second warehouse are rows of the new database. Parts with nothing to count are left out of
    // the message.
    const struct {
        QString refusal, expected;
    } cases[] = {
        {settings::refuseStoreDelete(*db, "分店"), "门店 分店 仍有 用户 2 个、仓库 2 个、员工 3 个，不能删除。"},
        {settings::refuseStoreDelete(*db, "总店"), "门店 总店 仍有 用户 1 个、仓库 2 个，不能删除。"},
        {settings::refuseStoreDelete(*db, "空店"), ""},
        {settings::refuseWarehouseDelete(*db, "一号库"),
         "仓库 一号库 仍有 花材库存 2 条、花艺库存 1 条，是门店 总店、分店 的默认仓库，不能删除。"},
        {settings::refuseWarehouseDelete(*db, "二号库"), "仓库 二号库 是门店 空店 的默认仓库，不能删除。"},
        {settings::refuseWarehouseDelete(*db, "空库"), ""},
    };
    for (const auto& c : cases) EXPECT_EQ(c.refusal, c.expected);
}

// Partner units: the form checks in order, names unique among a store's live units on add and
// rename, new keys from the insert, deletion keeping the balances, the unit search, and balances
// moved only relative to what is stored.
#include "data/transaction.h"
#include "funds/partners.h"
#include "support/test_db.h"

using namespace fv;
using namespace fv::funds;
using fv::test::DbTest;

namespace {

const Actor Clerk{"2024-04-05", "小张", "总店"};
const Actor Branch{"2024-04-06", "小李", "分店"};

UnitFields supplier(const QString& name) {
    UnitFields f;
    f.UName = name;
    f.F_Name = "王经理";
    f.F_Phone = "0571-8888";
    f.L_Name = "小赵";
    f.L_Phone = "13800000000";
    f.SName = "浙江";
    f.SCity = "杭州";
    f.U_Add = "花卉市场 12 号";
    f.theMemo = "鲜切花批发";
    f.Remark = "月结";
    return f;
}

Money amount(const char* text) { return *Money::parse(QString::fromLatin1(text)); }

}  // namespace

class PartnersTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        freshDatabase();
    }

    qint64 add(const Actor& actor, const QString& name) {
        const AddedUnit added = addUnit(*db, actor, supplier(name));
        EXPECT_FALSE(added.problem) << added.problem.message.toStdString();
        return added.id;
    }
};

TEST(PartnerChecks, RefuseTheFirstMissingFieldInFormOrder) {
    struct Case {
        QString UnitFields::*field;
        const char* message;
        const char* focus;
    };
    const Case cases[] = {
        {&UnitFields::UName, "单位名称 不能为空！请重新录入！", "UName"},
        {&UnitFields::F_Name, "负责人 不能为空！请重新录入！", "F_Name"},
        {&UnitFields::F_Phone, "单位电话 不能为空！请重新录入！", "F_Phone"},
        {&UnitFields::SName, "请选择 省份！", "SName"},
        {&UnitFields::SCity, "城市 不能为空！请重新录入！", "SCity"},
        {&UnitFields::U_Add, "联系地址 不能为空！请重新录入！", "U_Add"},
        {&UnitFields::theMemo, "经营范围 不能为空！请重新录入！", "theMemo"},
    };
    EXPECT_FALSE(checkUnit(supplier("花源")));
    // Blank counts as empty; with every later field blank too, the earliest one is reported.
    for (size_t i = 0; i < std::size(cases); ++i) {
        UnitFields f = supplier("花源");
        for (size_t j = i; j < std::size(cases); ++j) f.*cases[j].field = "  ";
        const Problem p = checkUnit(f);
        EXPECT_EQ(p.message, QString::fromUtf8(cases[i].message));
        EXPECT_EQ(p.field, QString::fromLatin1(cases[i].focus));
    }
    // The contact, postcode, web page, e-mail, QQ and note are optional.
    UnitFields optional = supplier("花源");
    optional.L_Name = optional.L_Phone = optional.Remark = "";
    EXPECT_FALSE(checkUnit(optional));
}

TEST_F(PartnersTest, AddStoresTheFieldsForTheStoreWithZeroBalancesAndTheKeyOfTheInsert) {
    const qint64 first = add(Clerk, " 花源 ");
    const qint64 second = add(Clerk, "绿叶");
    EXPECT_NE(first, second);

    const std::optional<Unit> u = readUnit(*db, first);
    ASSERT_TRUE(u);
    EXPECT_EQ(u->fields.UName, "花源");
    EXPECT_EQ(u->fields.F_Phone, "0571-8888");
    EXPECT_EQ(u->fields.theMemo, "鲜切花批发");
    EXPECT_EQ(u->theDate, "2024-04-05");
    EXPECT_EQ(u->MDName, "总店");
    EXPECT_TRUE(u->live);
    EXPECT_EQ(u->theYS, Money());
    EXPECT_EQ(u->theYF, Money());
    EXPECT_EQ(db->scalar("SELECT thePY FROM Units WHERE ID = ?", {first}).toString(), "HY");
    EXPECT_EQ(readUnit(*db, second)->fields.UName, "绿叶");
}

TEST_F(PartnersTest, NamesAreUniqueAmongTheLiveUnitsOfAStoreOnAddAndRename) {
    const qint64 huayuan = add(Clerk, "花源");
    const qint64 lvye = add(Clerk, "绿叶");
    const QString duplicate = "往来单位信息 添加重复！";

    EXPECT_EQ(addUnit(*db, Clerk, supplier("花源")).problem.message, duplicate);
    EXPECT_EQ(updateUnit(*db, lvye, supplier("花源")).message, duplicate);
    EXPECT_EQ(readUnit(*db, lvye)->fields.UName, "绿叶");

    // Another store may have the name; so may a new unit once the old one is deleted.
    EXPECT_NE(add(Branch, "花源"), 0);
    deleteUnit(*db, huayuan);
    EXPECT_FALSE(updateUnit(*db, lvye, supplier("花源")));
    EXPECT_EQ(readUnit(*db, lvye)->fields.UName, "花源");
    // Saving a unit under its own name is no duplicate.
    UnitFields changed = supplier("花源");
    changed.SCity = "宁波";
    EXPECT_FALSE(updateUnit(*db, lvye, changed));
    EXPECT_EQ(readUnit(*db, lvye)->fields.SCity, "宁波");
    EXPECT_EQ(db->rowCount("SELECT ID FROM Units"), 3);
}

TEST_F(PartnersTest, ChecksRefuseBeforeAnythingIsWritten) {
    UnitFields f = supplier("花源");
    f.SName.clear();
    EXPECT_EQ(addUnit(*db, Clerk, f).problem.message, "请选择 省份！");
    const qint64 id = add(Clerk, "花源");
    EXPECT_EQ(updateUnit(*db, id, f).message, "请选择 省份！");
    EXPECT_EQ(readUnit(*db, id)->fields.SName, "浙江");
    EXPECT_EQ(db->rowCount("SELECT ID FROM Units"), 1);
}

TEST_F(PartnersTest, DeleteKeepsTheRowAndItsBalancesAndLeavesTheSearch) {
    const qint64 id = add(Clerk, "花源");
    movePayable(*db, id, amount("300"));
    deleteUnit(*db, id);
    const std::optional<Unit> u = readUnit(*db, id);
    ASSERT_TRUE(u);
    EXPECT_FALSE(u->live);
    EXPECT_EQ(u->theYF, amount("300"));
    EXPECT_TRUE(findUnits(*db, "花源").isEmpty());
}

TEST_F(PartnersTest, SearchFindsLiveUnitsByNameOrInitialsInOneStoreOrAll) {
    const qint64 ours = add(Clerk, "花源");
    const qint64 theirs = add(Branch, "花源");
    add(Clerk, "绿叶");

    for (const char* text : {"花源", "hy", "HY", "源"}) {
        const QList<Unit> found = findUnits(*db, QString::fromUtf8(text));
        ASSERT_EQ(found.size(), 2) << text;
        EXPECT_EQ(found[0].id, ours);
        EXPECT_EQ(found[1].id, theirs);
    }
    EXPECT_EQ(findUnits(*db, "hy", "分店").size(), 1);
    EXPECT_EQ(findUnits(*db, "hy", "分店")[0].id, theirs);
    EXPECT_TRUE(findUnits(*db, "%").isEmpty());
    EXPECT_EQ(findUnits(*db, "").size(), 3);
}

TEST_F(PartnersTest, BalancesMoveRelativeToTheStoredValueInTheCallersTransaction) {
    const qint64 id = add(Clerk, "花源");
    const qint64 other = add(Clerk, "绿叶");

    moveReceivable(*db, id, amount("120.5"));
    movePayable(*db, id, amount("80"));
    // A change made elsewhere in between is kept.
    db->run("UPDATE Units SET theYS = ? WHERE ID = ?", {amount("121.5").toVariant(), id});
    moveReceivable(*db, id, -amount("200"));  // more than the receivable: an advance goes negative
    movePayable(*db, id, -amount("30.25"));
    EXPECT_EQ(readUnit(*db, id)->theYS, amount("-78.5"));
    EXPECT_EQ(readUnit(*db, id)->theYF, amount("49.75"));
    EXPECT_EQ(readUnit(*db, other)->theYS, Money());
    EXPECT_EQ(readUnit(*db, other)->theYF, Money());

    // A missing unit throws, so that the document's save rolls back with the changes before it.
    EXPECT_THROW(inTransaction(*db,
                               [&] {
                                   movePayable(*db, id, amount("10"));
                                   moveReceivable(*db, 999999, amount("10"));
                               }),
                 DbError);
    EXPECT_EQ(readUnit(*db, id)->theYF, amount("49.75"));

    // Past the amount bound, either way, the move is refused in its statement and named.
    const auto refusal = [&](auto move, Money delta) {
        try {
            inTransaction(*db, [&] { move(*db, other, delta); });
        } catch (const DbError& e) {
            return e.message();
        }
        return QString();
    };
    moveReceivable(*db, other, MaxAmount);
    EXPECT_EQ(refusal(moveReceivable, amount("0.0001")), "应收金额 超出范围");
    EXPECT_EQ(refusal(movePayable, -MaxAmount - amount("0.0001")), "应付金额 超出范围");
    EXPECT_EQ(readUnit(*db, other)->theYS, MaxAmount);
    EXPECT_EQ(readUnit(*db, other)->theYF, Money());
}

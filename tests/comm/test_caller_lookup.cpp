// Who is calling: the one live member whose phone begins with the number, else the one orderer,
// else the one recipient, else a new guest; phones compared by their digits. Each call found
// counts once, and the caller shows the count from before the call. On both engines.
#include "comm/caller_lookup.h"
#include "members/member_records.h"
#include "members/orderers_recipients.h"
#include "support/test_db.h"

using namespace fv;
using namespace fv::members;
using fv::test::DbTest;

namespace {

const Actor Clerk{"2026-03-15", "小张", "总店"};

}  // namespace

class CallerLookupTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        freshDatabase();
        member("HY001", "张三", "137-0000-0004");
        member("HY002", "李四", "13800000005, 010-88886666");
        member("HY003", "王五", "13900000006");
        member("HY004", "赵六", "13900000006");  // shares 王五's phone
        person("钱七", "13900000006", OrdererKind);
        person("孙八", "13600000008", OrdererKind);
        person("周九", "13600000008", RecipientKind);
        person("吴十", "0755-8888-1234", RecipientKind);
        member("HY005", "郑一", "13500000001");
        db->run("UPDATE BCustom SET theDel = '是' WHERE CNum = 'HY005'");
        person("冯二", "13500000001", RecipientKind);
    }

    void member(const QString& card, const QString& name, const QString& phone) {
        MemberFields f;
        f.CNum = card;
        f.CName = name;
        f.CSex = "女士";
        f.CPhone = phone;
        f.CType = "积分卡";
        f.theZK = "100";
        f.theJFType = "1";
        const SaveOutcome out = saveMember(*db, 0, f, Clerk);
        ASSERT_FALSE(out.problem) << out.problem.message.toStdString();
    }
    void person(const QString& name, const QString& phone, const QString& kind) {
        PersonFields p;
        p.CName = name;
        p.CSex = "先生";
        p.CPhone = phone;
        ASSERT_TRUE(SaveCustom_All(*db, p, kind, Clerk, {"100", "1"}));
    }
    qint64 calls(const QString& name) { return db->scalar("SELECT theLD FROM BCustom WHERE CName = ?", {name}).toLongLong(); }
};

TEST_F(CallerLookupTest, ByKindInOrder) {
    struct Case {
        QString number, kind, name;
    };
    const Case cases[] = {
        {"13700000004", "会员", "张三"},             // saved with dashes
        {"13800000005", "会员", "李四"},             // the first of two numbers in the field
        {"13900000006", "订花人", "钱七"},           // two members share it: the orderer
        {"13600000008", "订花人", "孙八"},           // orderer before recipient
        {"075588881234", "收花人", "吴十"},
        {"13500000001", "收花人", "冯二"},           // the member is voided
        {"13300000003", comm::NewGuest, ""},
        {"137000000", "会员", "张三"},               // nine digits still find (the pop-up opens for none)
    };
    for (const Case& c : cases) {
        const comm::Caller caller = comm::answerCall(*db, c.number);
        EXPECT_EQ(caller.kind, c.kind) << c.number.toStdString();
        EXPECT_EQ(caller.fields.value("CName").toString(), c.name) << c.number.toStdString();
        EXPECT_EQ(caller.number, c.number);
        EXPECT_EQ(caller.isNewGuest(), c.name.isEmpty());
    }
}

TEST_F(CallerLookupTest, EachCallCountsOnceAndShowsTheCountBefore) {
    for (qint64 before = 0; before < 3; ++before) {
        const comm::Caller caller = comm::answerCall(*db, "13700000004");
        EXPECT_EQ(caller.callsBefore, before);
        EXPECT_EQ(calls("张三"), before + 1);
    }
    comm::answerCall(*db, "13300000003");
    EXPECT_EQ(db->scalar("SELECT SUM(theLD) FROM BCustom").toLongLong(), 3);
    // The two members sharing a phone are not counted; the orderer found instead is.
    comm::answerCall(*db, "13900000006");
    EXPECT_EQ(calls("王五") + calls("赵六"), 0);
    EXPECT_EQ(calls("钱七"), 1);
}

TEST_F(CallerLookupTest, PrefixesEndingInNines) {
    // The range's upper end carries over: 1399… ends below 14, and a number of nines has no end.
    member("HY006", "陈三", "13999999999");
    member("HY007", "褚四", "99999999");
    EXPECT_EQ(comm::answerCall(*db, "13999999999").fields.value("CName").toString(), "陈三");
    EXPECT_EQ(comm::answerCall(*db, "99999999").fields.value("CName").toString(), "褚四");
    EXPECT_TRUE(comm::answerCall(*db, "1399999999999").isNewGuest());
}

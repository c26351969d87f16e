// Member and person edits against the record as stored: an edit opened before another change of
// what it writes is refused and writes nothing; balance, points and consumption moves never block
// it.
#include <functional>

#include "members/batch_settings.h"
#include "members/consumption.h"
#include "members/member_records.h"
#include "members/orderers_recipients.h"
#include "members/person_records.h"
#include "members/points.h"
#include "members/stored_value.h"
#include "support/test_db.h"

using namespace fv;
using namespace fv::members;
using fv::test::DbTest;

namespace {

// The actor whose work date is passed to the consumption updates below.
const Actor Clerk{"2026-03-15", "小张", "总店"};

using fv::test::yuan;

// Each test sees only two enabled types: 金卡 at discount 85 from 1000 yuan spent and 钻石卡 at
// discount 80 from 3000 yuan.
class MemberEditsTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        freshDatabase();
        db->run("DELETE FROM theCType");
        db->run("INSERT INTO theCType (theName, theZK, theJF, theM, theState) VALUES ('金卡', 85, 1, ?, '启用'), "
                "('钻石卡', 80, 1, ?, '启用')",
                {yuan("1000").toVariant(), yuan("3000").toVariant()});
    }
    // The column text is spliced into the statement, so an expression such as a concatenation can
    // be read back as one value.
    QString value(qint64 cid, const QString& column) {
        return db->scalar("SELECT " + column + " FROM BCustom WHERE CID = ?", {cid}).toString();
    }
};

}  // namespace

TEST_F(MemberEditsTest, AnEditOpenedBeforeAnotherChangeOfTheMemberIsRefusedUnlessOnlyMoneyMoved) {
    struct Case {
        const char* name;
        std::function<void(Db& other, qint64 cid)> action;
        const char* change;  // the line the refusal shows; empty: the edit is saved
        const char* column;  // what the action wrote, kept either way
        const char* kept;
    };
    // Each case is one change made on the other connection between this workstation's read and its
    // save; the case's change line, when present, must appear in the refusal.
    const Case cases[] = {
        {"another edit",
         [](Db& other, qint64 cid) {
             MemberFields f = *readMember(other, cid);
             f.CPhone = "13900000009";
             ASSERT_FALSE(saveMember(other, cid, f, Clerk).problem);
         },
         "电话号码：13800000001 → 13900000009", "CPhone", "13900000009"},
        {"type upgrade",
         [](Db& other, qint64 cid) {
             // Spending 2000 on top of the 1500 set below gives 3500, past 钻石卡's 3000, so the
             // upgrade changes the type the open form still holds as 金卡.
             HY_Up(other, cid, yuan("2000"), {}, Clerk.workDate);
             ASSERT_TRUE(CustomUp(other, cid));
         },
         "会员类别：金卡 → 钻石卡", "CType", "钻石卡"},
        {"batch setting", [](Db& other, qint64) { batchSet(other, BatchField::Discount, "90", {}); }, "折扣：85 → 90",
         "theZK", "90"},
        {"top-up",
         [](Db& other, qint64 cid) {
             // Topping up 100 on the balance of 60 gives 160, which the column holds as 1600000.
             ASSERT_FALSE(topUp(other, {cid, "", "100", "0", "现金", "小张", ""}, Clerk).problem);
         },
         "", "AMoney", "1600000"},
        {"purchase on the same type",
         [](Db& other, qint64 cid) {
             // Pays the whole balance of 60 and records a purchase of 100; 1600 spent stays below
             // 3000, so the type is unchanged and only the count moves from 0 to 1.
             ASSERT_TRUE(payByCard(other, cid, yuan("60")));
             HY_Up(other, cid, yuan("100"), Points::whole(10), Clerk.workDate);
             EXPECT_FALSE(CustomUp(other, cid));
         },
         "", "theCount", "1"},
        {"points by hand", [](Db& other, qint64 cid) { addPoints(other, cid, Points::whole(5), JournalManual, Clerk); },
         "", "theJF", "5"},
    };
    // One other connection serves every case as the second workstation.
    Db other = connect();
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemberFields f;
        // Each case gets its own member, HY1 to HY6, so no case sees another case's change.
        f.CNum = QString("HY%1").arg(++n), f.CName = QString("张三%1").arg(n), f.CSex = "女士", f.CPhone = "13800000001";
        f.CType = "金卡", f.theZK = "85", f.theJFType = "1";
        const qint64 cid = saveMember(*db, 0, f, Clerk).cid;
        ASSERT_NE(cid, 0);
        // 1500 spent lies between the two thresholds, and a balance of 60 covers the purchase
        // case's payment.
        db->run("UPDATE BCustom SET theMoney = ?, theCount = 0, AMoney = ? WHERE CID = ?",
                {yuan("1500").toVariant(), yuan("60").toVariant(), cid});

        // The snapshot taken before the other workstation acts; the later save is judged against
        // the row as it is by then.
        MemberFields open = *readMember(*db, cid);  // this workstation opens the member
        c.action(other, cid);
        // No action touches Remark, so its stored value shows whether the save was written.
        open.Remark = "老顾客";
        const SaveOutcome saved = saveMember(*db, cid, open, Clerk);
        // A refusal's first line is the fixed notice and each later line names one changed field
        // as old → new.
        if (*c.change) {
            EXPECT_TRUE(saved.changedMeanwhile);
            EXPECT_TRUE(saved.problem.message.startsWith(MemberChangedMeanwhile + "\n")) << saved.problem.message.toStdString();
            EXPECT_TRUE(saved.problem.message.split("\n").contains(c.change)) << saved.problem.message.toStdString();
            EXPECT_EQ(value(cid, "Remark"), "");
        } else {
            EXPECT_FALSE(saved.problem) << saved.problem.message.toStdString();
            EXPECT_EQ(value(cid, "Remark"), "老顾客");
        }
        // The other workstation's write survives whether this save was refused or written.
        EXPECT_EQ(value(cid, c.column), c.kept);
    }
}

// The orderer and recipient dialogs write over what they read too; an order for the person (its
// count and consumption) does not block them.
TEST_F(MemberEditsTest, APersonDialogWritesOnlyOverWhatItRead) {
    // A recipient with name, sex, phone, area and address and no birthdays.
    PersonFields person{"王芳", "女士", "13900001111", "市区", "东街 1 号", {}};
    ASSERT_TRUE(SaveCustom_All(*db, person, RecipientKind, Clerk, {"100", "1"}));
    // Takes the CID of the recipient row just saved.
    const qint64 cid = db->scalar("SELECT CID FROM BCustom WHERE theType = ?", {RecipientKind}).toLongLong();
    Db other = connect();

    PersonFields open = *readPerson(*db, cid);
    // Records an 88 yuan order for the recipient on the other connection; an order moves only
    // count and consumption, so the address edit is still saved.
    SDhr_Up(other, "王芳", "13900001111", yuan("88"), RecipientKind, Clerk.workDate);
    open.CAddress = "东街 2 号";
    ASSERT_FALSE(updatePerson(*db, cid, open));

    // Reopens the person and reads its birthdays, keeping that read for the stale birthday save
    // below.
    open = *readPerson(*db, cid);
    const PersonBirthdays birthdays = *readBirthdays(*db, cid);
    // The other connection sets the solar birthday from its own fresh read.
    ASSERT_FALSE(saveBirthdays(other, cid, "6-5", "", readBirthdays(other, cid)->read));
    open.CAddress = "东街 3 号";
    // The address edit, opened before the birthday change, is refused with that change listed:
    // empty → 06-05.
    const Problem person1 = updatePerson(*db, cid, open);
    EXPECT_EQ(person1.message, "该收花人已被其他操作修改，请重新打开后再修改。\n公历生日：（空） → 06-05");
    // Saving birthdays from the old read is refused with the same message.
    EXPECT_EQ(saveBirthdays(*db, cid, "7-7", "", birthdays.read).message, person1.message);
    // Only the first address edit, the other connection's birthday and the order's count are
    // stored.
    EXPECT_EQ(value(cid, "CAddress || '/' || CBir || '/' || theCount"), "东街 2 号/06-05/1");
}

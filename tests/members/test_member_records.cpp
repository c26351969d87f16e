// Member records: card numbers, birthdays, the form checks and duplicate rules, voiding, the
// summary line, and consumption with the type upgrade, on both engines.
#include <QThread>
#include <thread>

#include "data/transaction.h"
#include "members/consumption.h"
#include "members/member_records.h"
#include "support/test_db.h"

using namespace fv;
using namespace fv::members;
using fv::test::DbTest;

namespace {

// The actor whose date and store become theDate and MDName of every added member.
const Actor Clerk{"2026-03-15", "小张", "总店"};

// Fields that pass every check: type 银卡, discount 95, ratio 1, and birthdays 6-5 and 2-30, stored
// as 06-05 and 02-30.
MemberFields person(const QString& card, const QString& name, const QString& phone) {
    MemberFields f;
    f.CNum = card;
    f.CName = name;
    f.CSex = "女士";
    f.CPhone = phone;
    f.CType = "银卡";
    f.theZK = "95";
    f.theJFType = "1";
    f.CBir = "6-5";
    f.NLBir = "2-30";
    return f;
}

using fv::test::yuan;

}  // namespace

class MemberRecordsTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        freshDatabase();
    }
    // Adds a new member (cid 0) and expects no problem; the returned cid is the new row's key.
    qint64 add(const MemberFields& f, const Actor& actor = Clerk) {
        const SaveOutcome out = saveMember(*db, 0, f, actor);
        EXPECT_FALSE(out.problem) << out.problem.message.toStdString();
        return out.cid;
    }
    // The column text is spliced into the statement, so a concatenated expression reads back as
    // one value.
    QString value(qint64 cid, const QString& column) {
        return db->scalar("SELECT " + column + " FROM BCustom WHERE CID = ?", {cid}).toString();
    }
};

TEST_F(MemberRecordsTest, CardNumbersCountTheYearsMembersVoidedOnesIncluded) {
    // A card number is HY, the two-digit year and month of the date, then that year's member count
    // plus one in five digits; with no members it is 00001.
    EXPECT_EQ(NewNum_C(*db, "2026-03-15"), "HY260300001");
    add(person("A1", "甲", "1"));
    const qint64 voided = add(person("A2", "乙", "2"));
    ASSERT_FALSE(voidMember(*db, voided));
    add(person("A3", "丙", "3"), {"2025-12-31", "小张", "总店"});
    // 2026 holds A1 and the voided A2, so the next is 00003; A3 counts for 2025, and the month
    // takes no part in the count.
    EXPECT_EQ(NewNum_C(*db, "2026-12-31"), "HY261200003");
    EXPECT_EQ(NewNum_C(*db, "2027-01-01"), "HY270100001") << "the counter restarts with the year";
    // 2025 holds only A3, so the next is 00002.
    EXPECT_EQ(NewNum_C(*db, "2025-06-01"), "HY250600002");
}

// nullopt is a refusal, while an empty text is accepted as empty; 6-5 pads to 06-05, and 2-30
// passes only as a lunar date.
TEST(MemberBirthdays, NormalisedOrRefused) {
    struct Case {
        const char* text;
        std::optional<QString> solar, lunar;
    };
    const Case cases[] = {
        {"", "", ""},
        {"6-5", "06-05", "06-05"},
        {"02-29", "02-29", "02-29"},
        {"2-29", "02-29", "02-29"},
        {"2-30", std::nullopt, "02-30"},
        {"12-31", "12-31", ""},
        {"01-31", "01-31", ""},
        {"3-9", "03-09", "03-09"},
        {"13-45", std::nullopt, std::nullopt},
        {"4-31", std::nullopt, std::nullopt},
        {"0616", std::nullopt, std::nullopt},
        {"6--5", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MyRetBir(c.text), c.solar) << c.text;
        EXPECT_EQ(MyRetNLBir(c.text), c.lunar) << c.text;
    }
}

// Each case breaks one or more fields of a passing base and expects the first failure in the
// form's order with the field to focus; the last two cases sit on the accepted limits.
TEST(MemberChecks, FirstFailureInTheFormsOrder) {
    struct Case {
        std::function<void(MemberFields&)> change;
        const char* message;
        const char* field;
    };
    const Case cases[] = {
        {[](MemberFields& f) { f.CNum = " "; f.CName = ""; }, "卡号 不能为空！请重新录入！", "CNum"},
        {[](MemberFields& f) { f.CName = ""; f.CPhone = ""; }, "姓名 不能为空！请重新录入！", "CName"},
        {[](MemberFields& f) { f.CSex = ""; }, "请选择 性别！", "CSex"},
        {[](MemberFields& f) { f.CPhone = ""; }, "电话号码 不能为空！请重新录入！", "CPhone"},
        {[](MemberFields& f) { f.theZK = ""; }, "折扣 不能为空！请重新录入！", "theZK"},
        {[](MemberFields& f) { f.theJFType = ""; }, "积分比例 不能为空！请重新录入！", "theJFType"},
        {[](MemberFields& f) { f.theJFType = "0"; }, "积分比例 不能为 0！", "theJFType"},
        {[](MemberFields& f) { f.theJFType = "1.2.3"; }, "积分比例 只能录入大于 0、不大于 1000 的数字（如 1 或 0.9）！", "theJFType"},
        {[](MemberFields& f) { f.theJFType = "-1"; }, "积分比例 只能录入大于 0、不大于 1000 的数字（如 1 或 0.9）！", "theJFType"},
        {[](MemberFields& f) { f.theJFType = "1001"; }, "积分比例 只能录入大于 0、不大于 1000 的数字（如 1 或 0.9）！", "theJFType"},
        {[](MemberFields& f) { f.theZK = "9.5"; }, "折扣 只能录入 1 到 100 的整数（100 表示不折扣）！", "theZK"},
        {[](MemberFields& f) { f.theZK = "150"; }, "折扣 只能录入 1 到 100 的整数（100 表示不折扣）！", "theZK"},
        {[](MemberFields& f) { f.theZK = "0"; }, "折扣 只能录入 1 到 100 的整数（100 表示不折扣）！", "theZK"},
        {[](MemberFields& f) { f.CBir = "2-30"; }, "公历生日 不是有效的月日！请按 06-16 的格式录入。", "CBir"},
        {[](MemberFields& f) { f.NLBir = "13-1"; }, "农历生日 不是有效的月日！请按 06-16 的格式录入。", "NLBir"},
        {[](MemberFields& f) { f.theJFType = "0.9"; f.CBir = ""; }, "", ""},
        {[](MemberFields& f) { f.theZK = "1"; f.theJFType = "1000"; }, "", ""},
    };
    for (const Case& c : cases) {
        MemberFields f = person("HY1", "张三", "139");
        // The base solar birthday is valid, so the 2-30 case fails only through its own change.
        f.CBir = "06-16";
        c.change(f);
        const Problem p = checkMember(f);
        EXPECT_EQ(p.message, c.message);
        EXPECT_EQ(p.field, c.field);
    }
}

TEST_F(MemberRecordsTest, NewMemberGetsItsFixedValuesAndItsOwnKey) {
    // The phone keeps its inner space; the initials ZSF and both birthdays are derived when
    // saving.
    const qint64 cid = add(person("HY001", "张三丰", "139 0001"));
    // Another client's newer row must not be taken for ours.
    Db other = connect();
    const SaveOutcome later = saveMember(other, 0, person("HY002", "李四", "2"), Clerk);
    // The other connection's row is newer, so taking the latest row as ours would have picked the
    // wrong member.
    ASSERT_GT(later.cid, cid);
    QSqlQuery q = db->exec("SELECT CNum, thePY, CBir, NLBir, theType, theDel, UseDate, theCount, theMoney, theJF, "
                           "AMoney, theLD, CArea, CMob, thePass, theDate, MDName, theZK, theJFType FROM BCustom "
                           "WHERE CID = ?",
                           {cid});
    ASSERT_TRUE(q.next());
    // Fixed values: type 会员, live, UseDate 1900-12-31, counts, money and points at zero, empty
    // extras, the actor's date and store, and the form's discount and ratio.
    const QStringList expected{"HY001", "ZSF", "06-05", "02-30", "会员", "否", "1900-12-31", "0", "0", "0",
                               "0", "0", "", "", "", "2026-03-15", "总店", "95", "1"};
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(q.value(i).toString(), expected[i]) << "column " << i;
}

TEST_F(MemberRecordsTest, DuplicatesAreRefusedOnAddAndOnEditAmongLiveMembersOnly) {
    const qint64 first = add(person("HY001", "张三", "139"));
    const qint64 second = add(person("HY002", "李四", "138"));

    // First the card HY001 is taken, then the name and phone pair 张三/139 under a new card.
    EXPECT_EQ(saveMember(*db, 0, person("HY001", "王五", "1"), Clerk).problem.message, "会员卡号 添加重复！");
    EXPECT_EQ(saveMember(*db, 0, person("HY003", "张三", "139"), Clerk).problem.message, "会员信息 添加重复！");
    // The dialog texts change only the field label at the start of the message.
    EXPECT_EQ(saveMember(*db, 0, person("HY001", "王五", "1"), Clerk, NewMemberDialogTexts).problem.message,
              "卡号 添加重复！");
    // An edit to a taken card is refused just as an add is.
    EXPECT_EQ(saveMember(*db, second, person("HY001", "李四", "138"), Clerk).problem.message, "会员卡号 添加重复！");
    EXPECT_EQ(value(second, "CNum"), "HY002") << "a refused edit writes nothing";

    // Saving a member with its own card and name is no duplicate of itself.
    MemberFields renamed = person("HY001", "张三", "139");
    renamed.CAddress = "新地址";
    EXPECT_FALSE(saveMember(*db, first, renamed, Clerk).problem);
    EXPECT_EQ(value(first, "CAddress"), "新地址");

    // A voided member or an orderer frees the card and the pair.
    ASSERT_FALSE(voidMember(*db, first));
    // An orderer row, not a member, holding card HY009 and the pair 赵六/6.
    db->run("INSERT INTO BCustom (CNum, CName, CPhone, theType, theDel) VALUES ('HY009', '赵六', '6', '订花人', '否')");
    // Both adds pass: HY001 now belongs only to a voided member, and HY009 only to an orderer.
    EXPECT_FALSE(saveMember(*db, 0, person("HY001", "张三", "139"), Clerk).problem);
    EXPECT_FALSE(saveMember(*db, 0, person("HY009", "赵六", "6"), Clerk).problem);
}

// An edit is refused as a duplicate only for a card it changes to that another live member
// holds: a card two members already share, and another member's name and phone, do not stop it.
TEST_F(MemberRecordsTest, AnEditIsRefusedOnlyForACardItChangesToThatIsTaken) {
    const qint64 first = add(person("HY001", "张三", "139"));
    const qint64 second = add(person("HY002", "李四", "138"));
    // Two live members on one card, as an older database may hold them.
    db->run("UPDATE BCustom SET CNum = 'HY001' WHERE CID = ?", {second});
    const qint64 third = add(person("HY003", "王五", "137"));
    // HY004 ends up held only by a voided member.
    ASSERT_FALSE(voidMember(*db, add(person("HY004", "赵六", "136"))));
    struct Case {
        const char* name;
        qint64 cid;
        MemberFields edited;
        const char* refusal;  // empty: saved
    };
    // Cases run in order on shared rows: the third renames second to 李思/138, which the fourth then
    // copies onto first.
    const Case cases[] = {
        {"card changed to a live member's", third, person("HY001", "王五", "137"), "会员卡号 添加重复！"},
        {"card changed to a voided member's", third, person("HY004", "王五", "137"), ""},
        {"own card, shared with another", second, person("HY001", "李思", "138"), ""},
        {"another member's name and phone", first, person("HY001", "李思", "138"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString before = value(c.cid, "CNum || CName || CPhone");
        const SaveOutcome out = saveMember(*db, c.cid, c.edited, Clerk);
        EXPECT_EQ(out.problem.message, c.refusal);
        const QString saved = c.edited.CNum + c.edited.CName + c.edited.CPhone;
        // A refused edit leaves card, name and phone as before; a saved one stores the edited
        // values.
        EXPECT_EQ(value(c.cid, "CNum || CName || CPhone"), *c.refusal ? before : saved);
    }
}

TEST_F(MemberRecordsTest, VoidingIsRefusedWhileTheBalanceIsNotZero) {
    const qint64 cid = add(person("HY001", "张三", "139"));
    // Even one cent of balance blocks voiding.
    db->run("UPDATE BCustom SET AMoney = ? WHERE CID = ?", {yuan("0.01").toVariant(), cid});
    EXPECT_EQ(voidMember(*db, cid).message, "该会员账户余额不为零，不能删除！");
    EXPECT_EQ(value(cid, "theDel"), "否");
    // The balance is returned as text; an unknown cid gives an empty text.
    EXPECT_EQ(myRetC_AMoney(*db, cid), "0.01");
    db->run("UPDATE BCustom SET AMoney = 0 WHERE CID = ?", {cid});
    EXPECT_FALSE(voidMember(*db, cid));
    EXPECT_EQ(value(cid, "theDel"), "是");
    EXPECT_EQ(myRetC_AMoney(*db, 999999), "");
}

TEST_F(MemberRecordsTest, SummaryLineShowsTotalsAndTheReceivableOfLiveOrders) {
    const qint64 cid = add(person("HY001", "张三", "139"));
    // One consumption of 120.5 yuan with 120.5 points, as 1205000 raw points show as 120.5.
    HY_Up(*db, cid, yuan("120.5"), Points::fromRaw(1205000), "2026-03-16");
    db->run("UPDATE BCustom SET AMoney = ? WHERE CID = ?", {yuan("50").toVariant(), cid});
    // Two live orders and one voided; only the live ones are owed: 30 + 12.25 = 42.25.
    for (const auto& [owed, del] : {std::pair{"30", "否"}, {"12.25", "否"}, {"99", "是"}})
        db->run("INSERT INTO UOrder (CID, MYE, theDel) VALUES (?, ?, ?)", {cid, yuan(owed).toVariant(), del});
    EXPECT_EQ(summaryLine(*db, cid), "该会员累计消费 1 次 消费 120.5 元 积分 120.5 享受折扣 95 最近消费日期 2026-03-16 "
                                     "账户余额 50 元 应收金额 42.25 元");
}

TEST_F(MemberRecordsTest, ConsumptionFromTwoClientsAtOnceLosesNothing) {
    const qint64 cid = add(person("HY001", "张三", "139"));
    // Each client runs 40 transactions on its own connection; client 1 also reverses one
    // consumption when i is 0, 4, ..., 36, ten times in all.
    constexpr int Rounds = 40;
    std::string failures[2];
    auto client = [&](int which) {
        try {
            Db c = connect();
            for (int i = 0; i < Rounds; ++i)
                inTransaction(c, [&] {
                    HY_Up(c, cid, yuan("10.1"), Points::fromRaw(1), "2026-03-16");
                    if (which == 1 && i % 4 == 0) HY_Down(c, cid, yuan("10.1"), Points::fromRaw(1), "2026-03-17");
                });
        } catch (const std::exception& e) {
            // Each client's exception text is kept so the checks below name it; an empty text
            // means the client finished.
            failures[which] = e.what();
        }
    };
    std::thread a(client, 0), b(client, 1);
    a.join();
    b.join();
    EXPECT_EQ(failures[0], "");
    EXPECT_EQ(failures[1], "");
    // 80 consumptions less 10 reversals leave 70: count 70, 10.1 × 70 = 707 yuan and 70 raw
    // points; a lost update would leave a different figure.
    const int net = 2 * Rounds - Rounds / 4;
    EXPECT_EQ(value(cid, "theCount").toInt(), net);
    EXPECT_EQ(Money::fromVariant(db->scalar("SELECT theMoney FROM BCustom WHERE CID = ?", {cid})), yuan("10.1") * net);
    EXPECT_EQ(Points::fromVariant(db->scalar("SELECT theJF FROM BCustom WHERE CID = ?", {cid})), Points::fromRaw(net));
}

TEST_F(MemberRecordsTest, UpgradeTakesTheHighestReachedEnabledTypeAndNeverLowers) {
    // The type table is replaced by the five types below.
    db->run("DELETE FROM theCType");
    // Thresholds out of order in the table; 铂金卡 is disabled; 体验卡 has no threshold.
    for (const auto& [name, m, zk, state] : {std::tuple{"金卡", "10000", 90, "启用"}, {"银卡", "1000", 95, "启用"},
                                             {"铂金卡", "5000", 92, "停用"}, {"体验卡", "0", 80, "启用"},
                                             {"钻石卡", "100000", 85, "启用"}})
        db->run("INSERT INTO theCType (theName, theM, theZK, theJF, theState) VALUES (?, ?, ?, 1, ?)",
                {name, yuan(m).toVariant(), zk, state});
    const qint64 cid = add(person("HY001", "张三", "139"));
    // With no type held, any reached threshold is an upgrade.
    db->run("UPDATE BCustom SET CType = '' WHERE CID = ?", {cid});  // a member of no type yet
    auto spend = [&](const char* amount) { HY_Up(*db, cid, yuan(amount), {}, "2026-03-16"); };

    // Nothing is spent yet, and 体验卡's threshold of 0 is not taken as reached.
    EXPECT_FALSE(CustomUp(*db, cid)) << "below every threshold";
    // 6000 reaches 银卡's 1000; 铂金卡's 5000 is reached too, but that type is disabled.
    spend("6000");
    EXPECT_TRUE(CustomUp(*db, cid));
    EXPECT_EQ(value(cid, "CType"), "银卡");
    // The discount follows the new type.
    EXPECT_EQ(value(cid, "theZK"), "95");
    // 12000 in all now reaches 金卡's 10000.
    spend("6000");
    EXPECT_TRUE(CustomUp(*db, cid));
    EXPECT_EQ(value(cid, "CType"), "金卡") << "the highest reached, whatever the table order";

    db->run("UPDATE BCustom SET CType = '钻石卡', theZK = 85 WHERE CID = ?", {cid});
    // 12000 is far below 钻石卡's 100000, so the highest reached type is 金卡 and no change is made.
    EXPECT_FALSE(CustomUp(*db, cid));
    EXPECT_EQ(value(cid, "CType"), "钻石卡") << "a type given by hand above the reached one stays";

    // An orderer with 50000 spent, past 金卡's threshold.
    const qint64 orderer =
        db->insert("INSERT INTO BCustom (CName, theType, theMoney, theDel) VALUES ('订', '订花人', ?, '否')",
                   {yuan("50000").toVariant()}, "CID");
    // Only members are upgraded; the orderer keeps an empty type.
    EXPECT_FALSE(CustomUp(*db, orderer));
    EXPECT_EQ(value(orderer, "CType"), "");
}

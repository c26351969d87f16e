// Introducer records: the checks in their order, the reward and its withdrawal moving exactly the
// introducer's stored value and points (journalled), one live record per member even from two
// clients at once, a record withdrawn only once, the question before a withdrawal that would leave
// a balance below zero, and every statement's failure leaving nothing written.
#include <atomic>
#include <latch>
#include <mutex>
#include <thread>

#include "support/failure_injection.h"
#include "members/introducers.h"
#include "members/stored_value.h"
#include "support/test_db.h"

using namespace fv;
using namespace fv::members;
using fv::test::DbTest;
using fv::test::yuan;

namespace {

// The actor whose work date is stored as each record's theDate; the record row checked in the
// reward test expects 2026-03-15 from it.
const Actor Clerk{"2026-03-15", "小张", "总店"};

// Reads a points text that is known to parse: the optional is dereferenced without a check, so
// only literal valid texts are passed in.
Points points(const char* text) { return *Points::parse(QString::fromLatin1(text)); }

// Every test starts with three live members, the introducer HY1001 and the introduced HY2001 and
// HY2002, each at zero stored value and zero points, so any balance read later is exactly the sum
// of the rewards moved.
class IntroducersTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        freshDatabase();
        introducer = addMember("HY1001", "王五");
        first = addMember("HY2001", "张三");
        second = addMember("HY2002", "李四");
    }
    // Inserts a live member of sex 女 and phone 13800000000 with AMoney and theJF at 0 and returns
    // the new CID; that sex and phone reappear as JSRSex and JSRPhone in a saved record.
    qint64 addMember(const QString& card, const QString& name) {
        return db->insert("INSERT INTO BCustom (CNum, CName, CSex, CPhone, theType, theDel, AMoney, theJF) "
                          "VALUES (?, ?, '女', '13800000000', '会员', '否', 0, 0)",
                          {card, name}, "CID");
    }
    // Builds an entry rewarding the fixture's introducer for the given member; 小李 and 老板 fill the
    // handler and auditor that the checks require, and 介绍 becomes the record's Remark.
    RewardEntry reward(qint64 member, const char* money, const char* pts) const {
        return {member, introducer, money, pts, "小李", "老板", "介绍"};
    }
    Money storedValue() { return Money::fromVariant(db->scalar("SELECT AMoney FROM BCustom WHERE CID = ?", {introducer})); }
    Points pointsOf() { return Points::fromVariant(db->scalar("SELECT theJF FROM BCustom WHERE CID = ?", {introducer})); }
    // Sums every journal row of the introducer; comparing it with theJF shows that each reward and
    // each withdrawal wrote a matching journal entry.
    Points journalled() {
        return Points::fromVariant(db->scalar("SELECT SUM(theJF) FROM BC_JF WHERE CID = ?", {introducer}));
    }
    // Counts live records of all members, not only those of one introducer.
    int live() { return db->rowCount("SELECT ID FROM BCustom_JSR WHERE theDel = '否'"); }
    qint64 introducer = 0, first = 0, second = 0;
};

}  // namespace

// Each case breaks several checks at once and expects only the first in the check order: an empty
// introducer outranks everything, '0', '0.' and '.0' all count as an empty amount, and an auditor
// of one space counts as unselected.
TEST(RewardChecks, RefuseInTheirOrder) {
    const struct {
        RewardEntry entry;
        const char* message;
    } cases[] = {
        {{5, 0, "", "", "", "", ""}, "介绍人 不能为空，请录入介绍人卡号按回车！"},
        {{5, 5, "10", "10", "小李", "老板", ""}, "介绍人 和 会员 不能为同一人！"},
        {{5, 6, "0", "10", "小李", "老板", ""}, "赠送金额 不能为空！"},
        {{5, 6, "0.", "10", "小李", "老板", ""}, "赠送金额 不能为空！"},
        {{5, 6, ".0", "", "", "", ""}, "赠送金额 不能为空！"},
        {{5, 6, "1.234", "10", "", "", ""}, "赠送金额 最多 2 位小数！请重新录入！"},
        {{5, 6, "10", "0.", "", "", ""}, "赠送积分 不能为空！"},
        {{5, 6, "10", ".0", "", "", ""}, "赠送积分 不能为空！"},
        {{5, 6, "10", "-3", "", "", ""}, "赠送积分 不能为负数！请重新录入！"},
        {{5, 6, "10", "5", "", "", ""}, "请选择 经手人！"},
        {{5, 6, "10", "5", "小李", " ", ""}, "请选择 审核人！"},
    };
    for (const auto& c : cases) EXPECT_EQ(checkReward(c.entry).problem.message, c.message) << c.message;
    // A passing entry returns no problem together with its parsed amounts, here 10.5 yuan and 2.5
    // points.
    const RewardCheck ok = checkReward({5, 6, "10.5", "2.5", "小李", "老板", ""});
    EXPECT_FALSE(ok.problem);
    EXPECT_EQ(ok.money, yuan("10.5"));
    EXPECT_EQ(ok.points, points("2.5"));
}

TEST_F(IntroducersTest, RewardAndWithdrawalMoveExactlyTheRecordsReward) {
    // Lookup by card text needs exactly one match: HY100 matches only HY1001, HY200 matches both
    // HY2001 and HY2002 and so finds nobody, and HY9 matches none.
    EXPECT_EQ(findIntroducer(*db, "HY100")->cid, introducer);
    EXPECT_FALSE(findIntroducer(*db, "HY200")) << "two members hold the text";
    EXPECT_FALSE(findIntroducer(*db, "HY9"));

    const RewardSaved a = recordIntroducer(*db, reward(first, "50", "20"), Clerk);
    ASSERT_FALSE(a.problem) << a.problem.message.toStdString();
    const RewardSaved b = recordIntroducer(*db, reward(second, "30.5", "7.25"), Clerk);
    ASSERT_FALSE(b.problem) << b.problem.message.toStdString();
    // Both rewards land on the one introducer: 50 + 30.5 = 80.5 yuan and 20 + 7.25 = 27.25 points.
    EXPECT_EQ(storedValue(), yuan("80.5"));
    EXPECT_EQ(pointsOf(), points("27.25"));
    // The record copies the member's card and name, the introducer's card, name, sex and phone,
    // the entry's handler, auditor and remark and the actor's date, and starts live.
    EXPECT_EQ(db->firstRow("SELECT CID, JSRID, UName, SHName, Remark, CNum, CName, JSRNum, JSRName, JSRSex, "
                           "JSRPhone, theDate, theDel FROM BCustom_JSR WHERE ID = ?",
                           {a.id}),
              QVariantList({first, introducer, "小李", "老板", "介绍", "HY2001", "张三", "HY1001", "王五", "女",
                            "13800000000", "2026-03-15", "否"}));
    // A member with a live record cannot be introduced a second time, even with a different
    // reward.
    EXPECT_EQ(recordIntroducer(*db, reward(first, "1", "1"), Clerk).problem.message, AlreadyIntroduced);

    const std::optional<IntroducerRecord> shown = liveIntroducerRecord(*db, first);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->id, a.id);
    EXPECT_EQ(shown->introducer.card, "HY1001");
    EXPECT_EQ(shown->money, yuan("50"));
    EXPECT_EQ(shown->points, points("20"));

    // Withdrawing the first record takes back only its reward, once.
    EXPECT_EQ(withdrawQuestion(*db, a.id), "");
    // An empty problem means success; the second call on the same id is refused and moves nothing.
    EXPECT_FALSE(withdrawIntroducer(*db, a.id, Clerk));
    EXPECT_EQ(withdrawIntroducer(*db, a.id, Clerk).message, IntroducerAlreadyWithdrawn);
    EXPECT_EQ(storedValue(), yuan("30.5"));
    EXPECT_EQ(pointsOf(), points("7.25"));
    EXPECT_FALSE(liveIntroducerRecord(*db, first));
    // The member can be introduced again, with a new reward.
    EXPECT_FALSE(recordIntroducer(*db, reward(first, "5", "1"), Clerk).problem);
    // The two live records are the second member's and the new one for the first member.
    EXPECT_EQ(live(), 2);
    // The journal nets 20 + 7.25 - 20 + 1 = 8.25 points, the same as theJF, and the balance check
    // finds no mismatch.
    EXPECT_EQ(journalled(), pointsOf());
    EXPECT_TRUE(checkBalances(*db).isEmpty());
}

TEST_F(IntroducersTest, AWithdrawalThatWouldLeaveABalanceNegativeAsksFirst) {
    const RewardSaved saved = recordIntroducer(*db, reward(first, "50", "20"), Clerk);
    // Spending 60 from the 50 just rewarded leaves -10, so withdrawing the 50 would leave -10 - 50
    // = -60.00, the figure the question states.
    db->run("UPDATE BCustom SET AMoney = AMoney - ? WHERE CID = ?", {yuan("60").toVariant(), introducer});
    EXPECT_EQ(withdrawQuestion(*db, saved.id), "删除后介绍人账户余额将为 -60.00 元，确定要删除吗？");
    // Points go from 20 to -5, so the withdrawal would leave -25, and the question gains its
    // points clause.
    db->run("UPDATE BCustom SET theJF = theJF - 25 WHERE CID = ?", {introducer});
    EXPECT_EQ(withdrawQuestion(*db, saved.id), "删除后介绍人账户余额将为 -60.00 元，积分将为 -25，确定要删除吗？");
    // The question only informs the caller: the withdrawal itself still succeeds and the balance
    // ends at -60.
    EXPECT_FALSE(withdrawIntroducer(*db, saved.id, Clerk));
    EXPECT_EQ(storedValue(), yuan("-60"));
    EXPECT_EQ(withdrawQuestion(*db, saved.id), "") << "no longer live";
}

TEST_F(IntroducersTest, AFailureAtAnyStatementLeavesNothingWritten) {
    qint64 id = 0;
    // The helper makes each statement of the action fail in turn and runs the check after each
    // failure; every partial run must leave the introducer at zero with no record and no journal
    // row.
    const int failures = test::failEachStatementInTurn(
        *db, [&] { id = recordIntroducer(*db, reward(first, "50", "20"), Clerk).id; },
        [&](int n, const DbError&) {
            EXPECT_EQ(storedValue(), Money()) << "statement " << n;
            EXPECT_EQ(pointsOf(), Points()) << "statement " << n;
            EXPECT_EQ(db->rowCount("SELECT ID FROM BCustom_JSR"), 0) << "statement " << n;
            EXPECT_EQ(db->rowCount("SELECT ID FROM BC_JF"), 0) << "statement " << n;
        });
    // Recording issues at least four statements, so at least four failures were tried.
    EXPECT_GE(failures, 4);
    // The record written by the run that completes is the one withdrawn below.
    ASSERT_NE(id, 0);
    // Each failed withdrawal must leave the 50 yuan, the 20 points and the live record in place.
    const int withdrawFailures = test::failEachStatementInTurn(
        *db, [&] { ASSERT_FALSE(withdrawIntroducer(*db, id, Clerk)); },
        [&](int n, const DbError&) {
            EXPECT_EQ(storedValue(), yuan("50")) << "statement " << n;
            EXPECT_EQ(pointsOf(), points("20")) << "statement " << n;
            EXPECT_EQ(live(), 1) << "statement " << n;
        });
    EXPECT_GE(withdrawFailures, 3);
    // After the completed withdrawal the introducer is back at zero and the journal rows net to
    // zero.
    EXPECT_EQ(storedValue(), Money());
    EXPECT_EQ(pointsOf(), Points());
    EXPECT_EQ(journalled(), Points());
}

// Two workstations record an introducer for the same member at the same moment: one record and
// one reward; two withdraw the same record at once: the reward is taken back once.
TEST_F(IntroducersTest, TwoClientsRecordOnceAndWithdrawOnce) {
    // Runs the action on two threads, each on its own connection; the latch releases both only
    // once both have connected, so the two actions overlap. Exactly one must succeed, and the
    // other's problem message, or its DbError's message, is returned for the caller to compare.
    const auto together = [&](const std::function<Problem(Db&)>& action) {
        std::latch start(2);
        std::atomic<int> done = 0;
        QStringList refusals;
        std::mutex lock;
        auto client = [&] {
            try {
                Db own = connect();
                start.arrive_and_wait();
                const Problem p = action(own);
                // The mutex guards refusals, which both threads may append to.
                std::lock_guard guard(lock);
                if (p) refusals << p.message; else ++done;
            } catch (const DbError& e) {
                std::lock_guard guard(lock);
                refusals << e.message();
            }
        };
        std::thread a(client), b(client);
        a.join();
        b.join();
        EXPECT_EQ(done, 1);
        return refusals;
    };
    // The losing client gets the ordinary refusal rather than a database error, and the introducer
    // is rewarded only once.
    EXPECT_EQ(together([&](Db& own) { return recordIntroducer(own, reward(first, "50", "20"), Clerk).problem; }),
              QStringList{AlreadyIntroduced});
    EXPECT_EQ(live(), 1);
    EXPECT_EQ(storedValue(), yuan("50"));
    const qint64 id = liveIntroducerRecord(*db, first)->id;
    // Both clients withdraw the same live record; the loser is told it is already withdrawn and
    // the reward is taken back once.
    EXPECT_EQ(together([&](Db& own) { return withdrawIntroducer(own, id, Clerk); }),
              QStringList{IntroducerAlreadyWithdrawn});
    EXPECT_EQ(storedValue(), Money());
    EXPECT_EQ(pointsOf(), Points());
    EXPECT_EQ(journalled(), Points());
}

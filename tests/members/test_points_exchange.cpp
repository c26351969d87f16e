// Points exchanges: the checks in their order, the exchange and its void moving the member's
// points and the points journal, a second void refused, every statement's failure leaving
// nothing written, and two clients exchanging a member's last points at once.
#include <atomic>
#include <latch>
#include <mutex>
#include <thread>

#include "support/failure_injection.h"
#include "data/transaction.h"
#include "members/points_exchange.h"
#include "support/test_db.h"

using namespace fv;
using namespace fv::members;
using fv::test::DbTest;

namespace {

const Actor Clerk{"2026-03-15", "小张", "总店"};

Points points(const char* text) { return *Points::parse(QString::fromLatin1(text)); }

class PointsExchangeTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        freshDatabase();
        cid = db->insert("INSERT INTO BCustom (CNum, CName, theType, theDel, theJF) VALUES ('HY1', '张三', '会员', '否', 0)",
                         {}, "CID");
        // The opening points through the journal, so that the journal explains the balance.
        inTransaction(*db, [&] { addPoints(*db, cid, points("120"), JournalManual, Clerk); });
    }
    ExchangeEntry entry(const char* typed) const { return {cid, typed, "玫瑰一枝", "备注", "2026-03-14", "小李"}; }
    Points balance() { return Points::fromVariant(db->scalar("SELECT theJF FROM BCustom WHERE CID = ?", {cid})); }
    // The member's points as the journal explains them.
    Points journalled() {
        return Points::fromVariant(db->scalar("SELECT SUM(theJF) FROM BC_JF WHERE CID = ?", {cid}));
    }
    int rows(const char* table) { return db->rowCount(QString("SELECT * FROM %1").arg(table)); }
    qint64 cid = 0;
};

}  // namespace

TEST(ExchangeChecks, RefuseInTheirOrder) {
    const struct {
        ExchangeEntry entry;
        const char* message;
        const char* field;
    } cases[] = {
        {{0, "", "", "", "", ""}, "会员 不能为空！请选择会员！", "CID"},
        {{7, "", "", "", "", ""}, "兑换积分 不能为空！", "EMoney"},
        {{7, "1..2", "礼品", "", "", "小李"}, "兑换积分 不能为空！", "EMoney"},
        {{7, "-5", "礼品", "", "", "小李"}, "兑换积分 不能为空！", "EMoney"},
        {{7, "0", "", "", "", ""}, "兑换积分 不能为零！", "EMoney"},
        {{7, "0.0", "礼品", "", "", "小李"}, "兑换积分 不能为零！", "EMoney"},
        {{7, ".", "礼品", "", "", "小李"}, "兑换积分 不能为零！", "EMoney"},
        {{7, "0.", "礼品", "", "", "小李"}, "兑换积分 不能为零！", "EMoney"},
        {{7, "00000", "礼品", "", "", "小李"}, "兑换积分 不能为零！", "EMoney"},
        {{7, "5", " ", "", "", ""}, "兑换内容 不能为空！", "EMemo"},
        {{7, "5", "礼品", "", "", ""}, "请选择 经手人！", "UName"},
    };
    for (const auto& c : cases) {
        const ExchangeCheck check = checkExchange(c.entry);
        EXPECT_EQ(check.problem.message, c.message) << c.entry.points.toStdString();
        EXPECT_EQ(check.problem.field, c.field) << c.entry.points.toStdString();
    }
    const ExchangeCheck ok = checkExchange({7, ".5", "礼品", "", "", "小李"});
    EXPECT_FALSE(ok.problem);
    EXPECT_EQ(ok.points, points("0.5"));
}

TEST_F(PointsExchangeTest, ExchangeTakesThePointsAndTheVoidGivesThemBackOnce) {
    EXPECT_EQ(exchangePoints(*db, entry("120.5"), Clerk).problem.message, "兑换积分 不足，不能兑换！");
    EXPECT_EQ(rows("UExchange"), 0);

    const ExchangeSaved saved = exchangePoints(*db, entry("50.25"), Clerk);
    ASSERT_FALSE(saved.problem) << saved.problem.message.toStdString();
    EXPECT_EQ(balance(), points("69.75"));
    const QVariantList row = db->firstRow(
        "SELECT theDate, myDate, CID, EMoney, EMemo, Remark, UName, MDName, theDel FROM UExchange WHERE ID = ?",
        {saved.id});
    EXPECT_EQ(row, QVariantList({"2026-03-15", "2026-03-14", cid, 50.25, "玫瑰一枝", "备注", "小李", "总店", "否"}));
    EXPECT_EQ(db->firstRow("SELECT theJF, theType, theNum FROM BC_JF WHERE CID = ? ORDER BY ID DESC", {cid}),
              QVariantList({-50.25, JournalExchange, QString::number(saved.id)}));

    // A purchase in between adds points: the void gives the exchange's back on top of them.
    db->run("UPDATE BCustom SET theJF = theJF + 10 WHERE CID = ?", {cid});
    EXPECT_FALSE(voidExchange(*db, saved.id, Clerk));
    EXPECT_EQ(balance(), points("130"));
    EXPECT_EQ(db->scalar("SELECT theDel FROM UExchange WHERE ID = ?", {saved.id}).toString(), "是");
    EXPECT_EQ(voidExchange(*db, saved.id, Clerk).message, ExchangeAlreadyVoided);
    EXPECT_EQ(voidExchange(*db, 9999, Clerk).message, ExchangeAlreadyVoided);
    EXPECT_EQ(balance(), points("130")) << "a second void gives nothing back";
    EXPECT_EQ(journalled() + points("10"), balance());
}

// Points summed up over many orders may sit a hair under the value shown: 119.99999999 pays 120
// and leaves zero; the whole balance exchanged leaves exactly zero.
TEST_F(PointsExchangeTest, TheBalanceComparesRoundedToFourDecimals) {
    db->run("UPDATE BCustom SET theJF = ? WHERE CID = ?", {119.99999999, cid});
    const ExchangeSaved saved = exchangePoints(*db, entry("120"), Clerk);
    EXPECT_FALSE(saved.problem) << saved.problem.message.toStdString();
    EXPECT_EQ(balance(), Points());
    EXPECT_EQ(exchangePoints(*db, entry("0.0001"), Clerk).problem.message, "兑换积分 不足，不能兑换！");
}

TEST_F(PointsExchangeTest, AFailureAtAnyStatementLeavesNothingWritten) {
    const int journal = rows("BC_JF");
    qint64 id = 0;
    const int failures = test::failEachStatementInTurn(
        *db, [&] { id = exchangePoints(*db, entry("20"), Clerk).id; },
        [&](int n, const DbError&) {
            EXPECT_EQ(balance(), points("120")) << "statement " << n;
            EXPECT_EQ(rows("UExchange"), 0) << "statement " << n;
            EXPECT_EQ(rows("BC_JF"), journal) << "statement " << n;
        });
    EXPECT_GE(failures, 3);
    EXPECT_EQ(balance(), points("100"));

    const int voidFailures = test::failEachStatementInTurn(
        *db, [&] { ASSERT_FALSE(voidExchange(*db, id, Clerk)); },
        [&](int n, const DbError&) {
            EXPECT_EQ(balance(), points("100")) << "statement " << n;
            EXPECT_EQ(db->scalar("SELECT theDel FROM UExchange WHERE ID = ?", {id}).toString(), "否") << n;
            EXPECT_EQ(rows("BC_JF"), journal + 1) << "statement " << n;
        });
    EXPECT_GE(voidFailures, 3);
    EXPECT_EQ(balance(), points("120"));
    EXPECT_EQ(journalled(), balance());
}

// Two tills exchange the member's last 100 of 120 points at the same moment: exactly one of them
// succeeds, the other is told the points do not cover it, and the points never go below zero.
TEST_F(PointsExchangeTest, TwoClientsExchangingTheLastPointsAtOnce) {
    std::latch start(2);
    std::atomic<int> saved = 0, refused = 0;
    QString errors;
    std::mutex errorLock;
    auto client = [&] {
        try {
            Db own = connect();
            start.arrive_and_wait();
            const ExchangeSaved s = exchangePoints(own, entry("100"), Clerk);
            ++(s.problem ? refused : saved);
            if (s.problem && s.problem.message != "兑换积分 不足，不能兑换！") throw DbError(s.problem.message);
        } catch (const DbError& e) {
            std::lock_guard guard(errorLock);
            errors += e.message();
        }
    };
    std::thread a(client), b(client);
    a.join();
    b.join();
    EXPECT_EQ(errors, "");
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(balance(), points("20"));
    EXPECT_EQ(rows("UExchange"), 1);
    EXPECT_EQ(journalled(), balance());
}

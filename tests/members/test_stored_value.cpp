// Stored value: top-up checks and saves with their ledger row, voids, card payments from two
// clients at once, and the balance check against the records.
#include <atomic>
#include <latch>
#include <mutex>
#include <thread>

#include "data/round_trips.h"
#include "data/transaction.h"
#include "members/stored_value.h"
#include "support/test_db.h"

using namespace fv;
using namespace fv::members;
using fv::test::DbTest;

namespace {

const Actor Clerk{"2026-03-15", "小张", "总店"};

using fv::test::yuan;

class StoredValueTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        freshDatabase();
        cid = addMember("HY1", "20");
    }
    qint64 addMember(const QString& card, const char* balance) {
        return db->insert("INSERT INTO BCustom (CNum, CName, theType, theDel, AMoney) VALUES (?, '张三', '会员', '否', ?)",
                          {card, yuan(balance).toVariant()}, "CID");
    }
    Money balance(qint64 who) {
        return Money::fromVariant(db->scalar("SELECT AMoney FROM BCustom WHERE CID = ?", {who}));
    }
    TopUpSaved save(const char* amount, const char* bonus) {
        return topUp(*db, {cid, "2026-03-14", amount, bonus, "现金", "小李", "备注"}, Clerk);
    }
    // An order of the member paid by card, as order posting records it.
    void cardOrder(const QString& number, const char* amount) {
        inTransaction(*db, [&] {
            ASSERT_TRUE(payByCard(*db, cid, yuan(amount)));
            db->run("INSERT INTO UOrder (theNum, CID, theDel) VALUES (?, ?, '否')", {number, cid});
            db->run("INSERT INTO UO_SK (theNum, theType, theMoney) VALUES (?, '会员卡', ?)",
                    {number, yuan(amount).toVariant()});
        });
    }
    qint64 cid = 0;
};

}  // namespace

TEST(TopUpChecks, RefuseInTheirOrder) {
    struct Case {
        TopUpEntry entry;
        const char* message;
    };
    const Case cases[] = {
        {{0, "", "", "", "", ""}, "会员 不能为空！请选择会员！"},
        {{7, "", "500", "0", "", "小李"}, "请选择 收款方式！"},
        {{7, "", "", "", "现金", ""}, "储值金额 不能为空！"},
        {{7, "", "1-2", "0", "现金", ""}, "储值金额 不是有效的数字！请重新录入！"},
        {{7, "", "0.", "", "现金", ""}, "赠送金额 不能为空！"},
        {{7, "", ".0", "0", "现金", "小李"}, "储值金额 加 赠送金额 为 零，请重新录入！"},
        {{7, "", "-50", "50", "现金", "小李"}, "储值金额 加 赠送金额 为 零，请重新录入！"},
        {{7, "", "0.", "100", "现金", ""}, "请选择 经手人！"},
        // Two decimals up to the amount bound, for each box and for both together.
        {{7, "", "1234.505", "0", "现金", "小李"}, "储值金额 最多 2 位小数！请重新录入！"},
        {{7, "", "1000000000", "0", "现金", "小李"}, "储值金额 超出范围"},
        {{7, "", "99999999999999999999", "0", "现金", "小李"}, "储值金额 超出范围"},
        {{7, "", "1", "-1000000000", "现金", "小李"}, "赠送金额 超出范围"},
        {{7, "", "999999999.99", "0.01", "现金", "小李"}, "储值金额 加 赠送金额 超出范围"},
    };
    for (const Case& c : cases) EXPECT_EQ(checkTopUp(c.entry).problem.message, c.message) << c.message;
    const TopUpCheck ok = checkTopUp({7, "", "-30.5", "0", "现金", "小李"});
    EXPECT_FALSE(ok.problem);
    EXPECT_EQ(ok.amount, yuan("-30.5"));
    for (const char* typed : {"1000000", "1234.50", "999999999.99", "-999999999.99"})
        EXPECT_EQ(checkTopUp({7, "", typed, "0", "现金", "小李"}).amount, yuan(typed)) << typed;
}

// A move of the balance past the amount bound, either way, fails the whole action: the balance
// stays, and neither a top-up row nor a ledger row is left behind.
TEST_F(StoredValueTest, MovesPastTheAmountBoundFailWholeAndTheBalanceStays) {
    EXPECT_FALSE(save("999999979.99", "0").problem) << "20 + 999,999,979.99 is the bound itself";
    EXPECT_EQ(balance(cid), MaxAmount);
    const int rows = db->rowCount("SELECT ID FROM UAddMeony");
    const int ledger = db->rowCount("SELECT ID FROM UAList");

    try {
        save("0.01", "0");
        ADD_FAILURE() << "a top-up past the bound was saved";
    } catch (const DbError& e) {
        EXPECT_EQ(e.message(), BalanceOutOfRange);
    }
    EXPECT_THROW(inTransaction(*db, [&] { refundCardPayment(*db, cid, yuan("0.0001")); }), DbError);
    EXPECT_EQ(balance(cid), MaxAmount);
    EXPECT_EQ(db->rowCount("SELECT ID FROM UAddMeony"), rows);
    EXPECT_EQ(db->rowCount("SELECT ID FROM UAList"), ledger);

    // Downwards the same: a negative top-up may not take the balance below −MaxAmount.
    const qint64 low = addMember("HY2", "-999999999.99");
    EXPECT_THROW(topUp(*db, {low, "", "-0.01", "0", "现金", "小李", ""}, Clerk), DbError);
    EXPECT_EQ(balance(low), -MaxAmount);
}

TEST_F(StoredValueTest, TopUpAddsAmountAndBonusAndPostsTheAmountOnly) {
    const TopUpSaved first = save("500", "50");
    ASSERT_FALSE(first.problem) << first.problem.message.toStdString();
    EXPECT_EQ(balance(cid), yuan("570"));
    const TopUpSaved second = save("0", "100");
    EXPECT_EQ(balance(cid), yuan("670"));
    EXPECT_EQ(first.number, "260315-001");
    EXPECT_EQ(second.number, "260315-002");

    QSqlQuery row = db->exec("SELECT theDate, myDate, CID, AMoney, ZMoney, ZType, UName, theCount, MDName, theNum, "
                             "theDel, ACName FROM UAddMeony WHERE ID = ?",
                             {second.id});
    ASSERT_TRUE(row.next());
    QStringList values;
    for (int i = 0; i < 12; ++i) values << row.value(i).toString();
    EXPECT_EQ(values, QStringList({"2026-03-15", "2026-03-14", QString::number(cid), "0", "1000000", "现金", "小李",
                                   "1", "总店", "260315-002", "否", ""}));

    QSqlQuery ledger = db->exec("SELECT InMoney, theName, theNum, theT, Remark, theJSR FROM UAList ORDER BY ID");
    QStringList rows;
    while (ledger.next()) {
        QStringList r;
        for (int i = 0; i < 6; ++i) r << ledger.value(i).toString();
        rows << r.join('|');
    }
    EXPECT_EQ(rows, QStringList({"5000000|现金|260315-001|UAddMeony|会员储值录入，卡号：HY1|小李",
                                 "0|现金|260315-002|UAddMeony|会员储值录入，卡号：HY1|小李"}))
        << "the bonus brings no money in";
}

// On PostgreSQL a top-up and its void each reach the server in a few round trips.
TEST_F(StoredValueTest, ATopUpAndItsVoidReachTheServerInAFewRoundTrips) {
    if (db->engine() != Engine::PostgreSQL) GTEST_SKIP() << "round trips are a server's";
    save("10", "0");  // the day's counter exists
    RoundTripCount saveTrips(*db);
    const TopUpSaved saved = save("500", "50");
    ASSERT_FALSE(saved.problem) << saved.problem.message.toStdString();
    EXPECT_LE(saveTrips.count(), 6);
    EXPECT_EQ(db->scalar("SELECT theNum FROM UAddMeony WHERE ID = ?", {saved.id}).toString(), saved.number);

    RoundTripCount voidTrips(*db);
    EXPECT_FALSE(voidTopUp(*db, saved.id));
    EXPECT_LE(voidTrips.count(), 6);
    EXPECT_EQ(balance(cid), yuan("30"));
}

TEST_F(StoredValueTest, VoidTakesBackAmountAndBonusAndAsksWhenSpent) {
    // From zero, so that every change has its record and the check agrees at the end.
    db->run("UPDATE BCustom SET AMoney = 0 WHERE CID = ?", {cid});
    const TopUpSaved kept = save("100", "0");
    const TopUpSaved voided = save("500", "50");
    EXPECT_EQ(voidQuestion(*db, voided.id), "") << "650 − 550 stays above zero";
    cardOrder("26031500001", "570");
    EXPECT_EQ(voidQuestion(*db, voided.id), "注销后该会员账户余额将为 -470.00 元，确定要注销吗？");
    EXPECT_EQ(topUpQuestion(*db, cid, yuan("-80.5")), "保存后该会员账户余额将为 -0.50 元，确定要保存吗？");
    EXPECT_EQ(topUpQuestion(*db, cid, yuan("-80")), "");

    EXPECT_FALSE(voidTopUp(*db, voided.id));
    EXPECT_EQ(balance(cid), yuan("-470"));
    EXPECT_EQ(db->column("SELECT theNum FROM UAList"), QStringList({kept.number}));
    EXPECT_EQ(db->scalar("SELECT theDel FROM UAddMeony WHERE ID = ?", {voided.id}).toString(), "是");
    EXPECT_EQ(voidTopUp(*db, voided.id).message, "该储值记录已注销！");
    EXPECT_EQ(balance(cid), yuan("-470")) << "a second void changes nothing";
    EXPECT_TRUE(checkBalances(*db).isEmpty());
}

TEST_F(StoredValueTest, CardPaymentUpToTheBalanceAndItsRefund) {
    EXPECT_FALSE(payByCard(*db, cid, yuan("20.01")));
    EXPECT_EQ(balance(cid), yuan("20"));
    EXPECT_TRUE(payByCard(*db, cid, yuan("20")));
    EXPECT_EQ(balance(cid), Money());
    refundCardPayment(*db, cid, yuan("20"));
    EXPECT_EQ(balance(cid), yuan("20"));
}

// Two workstations take a card payment of 15 from the same card holding 20 at the same moment:
// one of them is refused, whichever comes second.
TEST_F(StoredValueTest, TwoClientsCannotOverdrawOneCard) {
    std::latch start(2);
    std::atomic<int> paid = 0;
    QString errors;
    std::mutex errorLock;
    auto client = [&] {
        try {
            Db own = connect();
            start.arrive_and_wait();
            inTransaction(own, [&] {
                if (payByCard(own, cid, yuan("15"))) ++paid;
            });
        } catch (const DbError& e) {
            std::lock_guard guard(errorLock);
            errors += e.message();
        }
    };
    std::thread a(client), b(client);
    a.join();
    b.join();
    EXPECT_EQ(errors, "");
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(balance(cid), yuan("5"));
}

TEST_F(StoredValueTest, CheckFindsBalancesTheRecordsDoNotExplain) {
    save("500", "50");
    cardOrder("26031500001", "70");
    // A voided order gave its card receipt back; an introducer credit of 30 and a withdrawn one.
    cardOrder("26031500002", "100");
    inTransaction(*db, [&] {
        refundCardPayment(*db, cid, yuan("100"));
        db->run("UPDATE UOrder SET theDel = '是' WHERE theNum = '26031500002'");
    });
    const qint64 introduced = addMember("HY2", "0");
    db->run("INSERT INTO BCustom_JSR (CID, JSRID, theMoney, theDel) VALUES (?, ?, ?, '否'), (?, ?, ?, '是')",
            {introduced, cid, yuan("30").toVariant(), introduced, cid, yuan("40").toVariant()});
    db->run("UPDATE BCustom SET AMoney = AMoney + ? WHERE CID = ?", {yuan("30").toVariant(), cid});
    // The opening 20 of the fixture has no record: the check lists it until it is corrected.
    const auto before = checkBalances(*db);
    ASSERT_EQ(before.size(), 1);
    EXPECT_EQ(before[0].cardNumber, "HY1");
    EXPECT_EQ(before[0].stored, yuan("530"));
    EXPECT_EQ(before[0].recomputed, yuan("510"));

    db->run("UPDATE BCustom SET AMoney = ? WHERE CID = ?", {yuan("510").toVariant(), cid});
    EXPECT_TRUE(checkBalances(*db).isEmpty());
    db->run("UPDATE BCustom SET AMoney = ? WHERE CID = ?", {yuan("0.01").toVariant(), introduced});
    const auto tampered = checkBalances(*db);
    ASSERT_EQ(tampered.size(), 1);
    EXPECT_EQ(tampered[0].cid, introduced);
    EXPECT_EQ(tampered[0].recomputed, Money());
}

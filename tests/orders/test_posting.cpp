// Posting a new order: a table of orders and everything each one must leave in the database;
// a failure injected at every statement of a save leaving nothing behind; two clients at once.
#include <QDate>
#include <functional>
#include <latch>
#include <thread>

#include "data/numbering.h"
#include "data/round_trips.h"
#include "data/transaction.h"
#include "members/stored_value.h"
#include "orders/order_actions.h"
#include "orders/order_checks.h"
#include "orders/posting.h"
#include "orders/order_fixture.h"
#include "support/failure_injection.h"

using namespace fv;
using namespace fv::orders;
using namespace fv::orders::test;

namespace {

// The empty subclass gives these tests their own suite name over OrderTest, whose database, member
// and item IDs and query helpers they all use.
class PostingTest : public OrderTest {};

// What one posted order must have left behind.
struct Expected {
    // Across the cases MSJ plus MYE equals MHJ in all but the gift, where MSJ and MYE are both 0
    // while MHJ stays 190.
    const char* MHJ;
    const char* MSJ;
    const char* MYE;
    // 正常 in every case but the gift, which expects 赠送.
    const char* DDState;
    // Points in their text form, checked on the order row and, for a member, on the member's row
    // as well; a walk-in order expects "0".
    const char* points;
    // Each case resets stock to 50 roses and 5 bouquets; only a delivered order with takeStock set
    // moves it, to 45 and 3, that is 5 loose roses and 2 bouquets.
    int rosesLeft, bouquetsLeft;
    // 是 once the order is delivered or picked up, 否 while it still waits.
    const char* issued;  // theCK of every line
    // Starts at 200 in every case; only a card receipt lowers it, e.g. 200 − 100 = 100 with a card
    // receipt of 100.
    const char* balance;  // the member's AMoney
    int memberOrders;     // the member's theCount
    // Rows in BC_JN: 1 when nextYearReminder is set, else 0.
    int anniversaries;
};

struct Case {
    const char* name;
    // Applied to a fresh memberOrder() before posting; the lambdas chain assignments with the
    // comma operator.
    std::function<void(Order&)> change;
    Expected expected;
    // Passed to context(); only the last case sets it, and only that case expects the member's
    // CType to become 金卡.
    bool autoUpgrade = false;
};

}  // namespace

TEST_F(PostingTest, EveryKindOfOrderLeavesExactlyItsRecords) {
    const Case cases[] = {
        {"member, to deliver, cash", [](Order&) {},
         {"190", "190", "0", "正常", "38", 50, 5, "否", "200", 1, 0}},
        {"delivered with stock moved",
         [](Order& o) { o.state = Delivered, o.takeStock = true; },
         {"190", "190", "0", "正常", "38", 45, 3, "是", "200", 1, 0}},
        {"picked up without the stock switch", [](Order& o) { o.state = PickedUp; },
         {"190", "190", "0", "正常", "38", 50, 5, "是", "200", 1, 0}},
        {"gift", [](Order& o) { o.gift = true, o.receipts.clear(); },
         {"190", "0", "0", "赠送", "38", 50, 5, "否", "200", 1, 0}},
        {"pay on delivery", [](Order& o) { o.payOnDelivery = true, o.received = "0", o.receipts.clear(); },
         {"190", "0", "190", "正常", "38", 50, 5, "否", "200", 1, 0}},
        {"two receipts, one by card",
         [](Order& o) { o.receipts = {{0, "会员卡", yuan("100"), "卡", ""}, {0, "现金", yuan("90"), "", ""}}; },
         {"190", "190", "0", "正常", "38", 50, 5, "否", "100", 1, 0}},
        {"next year's reminder", [](Order& o) { o.nextYearReminder = true; },
         {"190", "190", "0", "正常", "38", 50, 5, "否", "200", 1, 1}},
        {"walk-in to pick up",
         [](Order& o) {
             o.walkIn = true, o.memberId = 0, o.cardNumber.clear(), o.discount = "100", o.state = ToPickUp;
             o.SName.clear(), o.SPhone.clear(), o.SArea.clear(), o.YYt.clear();
             o.nextYearReminder = true;  // goes to the orderer's row
             o.received = "210.85", o.receipts = {{0, "现金", yuan("210.85"), "", ""}};
         },
         {"210.85", "210.85", "0", "正常", "0", 50, 5, "否", "200", 0, 1}},
        {"upgrade on", [](Order&) {}, {"190", "190", "0", "正常", "38", 50, 5, "否", "200", 1, 0}, true},
    };
    // The card type the upgrade case expects the member to reach; the other cases expect the
    // member to stay 普通.
    db->run("INSERT INTO theCType (theName, theM, theZK, theJF, theState) VALUES ('金卡', ?, 85, 5, '启用')",
            {yuan("150").toVariant()});
    for (const Case& c : cases) {
        // Labels every failing expectation with the case's name.
        SCOPED_TRACE(c.name);
        // Each case starts from the same shop: undo the previous case's effects on the member and stock.
        db->run("UPDATE BCustom SET AMoney = ?, theMoney = 0, theCount = 0, theJF = 0, CType = '普通', theZK = 90, "
                "theJFType = 10 WHERE CID = ?", {yuan("200").toVariant(), member});
        // Restores the 50 roses the rosesLeft figures start from.
        db->run("UPDATE HCKC SET HCCount = 50 WHERE HCID = ?", {rose});
        db->run("UPDATE SPKC SET SPCount = 5");
        // Emptying these tables makes the unfiltered counts below, such as UAList and BC_JN, count
        // only this case's rows.
        for (const char* table : {"UOrder", "UO_Bill", "UO_SK", "UO_HC", "UAList", "BC_JN"})
            db->run(QString("DELETE FROM %1").arg(table));
        // Drops orderer and recipient rows from the earlier cases so the 订花人 and 收花人 checks see
        // this case's alone.
        db->run("DELETE FROM BCustom WHERE theType <> '会员'");

        Order o = memberOrder();
        c.change(o);
        const PostResult r = post(*db, o, context(c.autoUpgrade));
        // Stops this case when the post is refused and prints why, since every check below needs
        // the saved order.
        ASSERT_TRUE(r.saved()) << r.problem.message.toStdString();
        const Expected& e = c.expected;
        const QVariantList n{r.number};

        // The number starts with the work date, matching the theDate of 2026-02-14 checked below.
        EXPECT_EQ(r.number.left(6), "260214");
        // MXh and MJJ are the same in every case, walk-in included, unlike MHJ.
        EXPECT_EQ(money("SELECT MXh FROM UOrder WHERE theNum = ?", n), yuan("208.5"));
        EXPECT_EQ(money("SELECT MHJ FROM UOrder WHERE theNum = ?", n), yuan(e.MHJ));
        EXPECT_EQ(money("SELECT MSJ FROM UOrder WHERE theNum = ?", n), yuan(e.MSJ));
        EXPECT_EQ(money("SELECT MYE FROM UOrder WHERE theNum = ?", n), yuan(e.MYE));
        EXPECT_EQ(money("SELECT MJJ FROM UOrder WHERE theNum = ?", n), yuan("70"));
        EXPECT_EQ(text("SELECT DDState FROM UOrder WHERE theNum = ?", n), e.DDState);
        EXPECT_EQ(members::Points::fromVariant(db->scalar("SELECT theJF FROM UOrder WHERE theNum = ?", n)).toString(),
                  e.points);
        EXPECT_EQ(text("SELECT YTime FROM UOrder WHERE theNum = ?", n), "下午3点");
        EXPECT_EQ(text("SELECT theDate || '/' || myDate FROM UOrder WHERE theNum = ?", n), "2026-02-14/2026-02-13");
        // The order takes the TNum of the newest UTemp row.
        EXPECT_EQ(text("SELECT TNum FROM UOrder WHERE theNum = ?", n),
                  text("SELECT TNum FROM UTemp ORDER BY ID DESC LIMIT 1"));
        // A walk-in order expects CID 0, an empty CNum and 散客.
        EXPECT_EQ(text("SELECT CID || '/' || CNum || '/' || DDType FROM UOrder WHERE theNum = ?", n),
                  o.walkIn ? "0//散客" : QString("%1/HY1/会员").arg(member));

        // Lines in grid order; consumption through the bouquet's bill: 2 × (3 roses + 1 ribbon) + 5 roses.
        EXPECT_EQ(db->column("SELECT theName || ':' || theBH || ':' || theCK FROM UO_Bill WHERE theNum = ? ORDER BY myBH", n),
                  QStringList({QString("浪漫花束:1:") + e.issued, QString("红玫瑰:2:") + e.issued}));
        // 2 × 3 + 5 = 11 roses and 2 ribbons are recorded in every case, even when stock stays at
        // 50 because it was not moved.
        EXPECT_EQ(count("SELECT SUM(theCount) FROM UO_HC WHERE theNum = ? AND HCID = ?", {r.number, rose}), 11);
        EXPECT_EQ(count("SELECT SUM(theCount) FROM UO_HC WHERE theNum = ? AND HCID = ?", {r.number, ribbon}), 2);
        EXPECT_EQ(roses(), e.rosesLeft);
        EXPECT_EQ(bouquets(), e.bouquetsLeft);

        // Each receipt has exactly its own ledger row.
        EXPECT_EQ(count("SELECT COUNT(*) FROM UO_SK WHERE theNum = ?", n), o.receipts.size());
        // Each UO_SK row must match one UAList row on ID, amount, type and number; with the total
        // count below, no ledger row exists without a receipt, so a gift and pay on delivery leave
        // none.
        EXPECT_EQ(count("SELECT COUNT(*) FROM UO_SK s JOIN UAList a ON a.SKID = s.ID AND a.InMoney = s.theMoney "
                        "AND a.theName = s.theType AND a.theT = 'UOrder' AND a.theNum = s.theNum WHERE s.theNum = ?", n),
                  o.receipts.size());
        EXPECT_EQ(count("SELECT COUNT(*) FROM UAList"), o.receipts.size());

        // The member, the orderer and the recipient.
        EXPECT_EQ(money("SELECT AMoney FROM BCustom WHERE CID = ?", {member}), yuan(e.balance));
        EXPECT_EQ(count("SELECT theCount FROM BCustom WHERE CID = ?", {member}), e.memberOrders);
        EXPECT_EQ(count("SELECT COUNT(*) FROM BC_JN"), e.anniversaries);
        if (o.walkIn) {
            EXPECT_EQ(text("SELECT theCount || '/' || theMoney FROM BCustom WHERE theType = '订花人'"),
                      QString("1/%1").arg(yuan("210.85").toVariant().toString()));
            EXPECT_EQ(count("SELECT COUNT(*) FROM BCustom WHERE theType = '收花人'"), 0);
            // Without a member, the anniversary row carries no name, only the flags.
            EXPECT_EQ(text("SELECT JNBir || ' ' || JNMemo FROM BC_JN"), "02-14 (女)(恋人)");
        } else {
            EXPECT_EQ(members::Points::fromVariant(db->scalar("SELECT theJF FROM BCustom WHERE CID = ?", {member})).toString(),
                      e.points);
            EXPECT_EQ(text("SELECT theCount || '/' || CArea || '/' || CAddress FROM BCustom WHERE theType = '收花人'"),
                      "1/东城/花园路 1 号");
            EXPECT_EQ(count("SELECT theCount FROM BCustom WHERE theType = '订花人'"), 0);
        }
        // The member's anniversary row names the recipient and points back at the order number.
        if (e.anniversaries && !o.walkIn)
            EXPECT_EQ(text("SELECT JNBir || ' ' || JNMemo || ' ' || ONum FROM BC_JN WHERE CID = ?", {member}),
                      "02-14 李四(女)爱情(恋人) " + r.number);
        EXPECT_EQ(text("SELECT CType FROM BCustom WHERE CID = ?", {member}), c.autoUpgrade ? "金卡" : "普通");
    }
}

TEST_F(PostingTest, RefusalsLeaveNothingBehind) {
    Order typed = memberOrder();
    // Posted once with a typed number so that posting the same order again meets NumberTaken; it
    // leaves one row each in UOrder, UO_SK and UTemp.
    typed.autoNumber = false;
    typed.number = "A100";
    ASSERT_TRUE(post(*db, typed, context()).saved());

    Order spent = memberOrder();
    spent.receipts = {{0, "会员卡", yuan("190"), "", ""}};
    // One cent short of the 190 the spent order pays by card; set after the first post, so every
    // refusal must leave it at 189.99.
    db->run("UPDATE BCustom SET AMoney = ? WHERE CID = ?", {yuan("189.99").toVariant(), member});
    Order bad = memberOrder();
    bad.autoNumber = false;
    // A typed number that would step out of a folder when used as a file name.
    bad.number = "../A1";
    struct Refused {
        Order order;
        QString message, focus;
    } refusals[] = {
        {typed, NumberTaken, field::Number},
        {bad, NumberNotAFileName, field::Number},
        {spent, CardNoLongerCovers, field::Receipts},
    };
    // After each refusal the counts still show only the typed order and the balance is untouched.
    for (const Refused& r : refusals) {
        SCOPED_TRACE(r.message.toStdString());
        const PostResult result = post(*db, r.order, context());
        EXPECT_EQ(result.problem.message, r.message);
        EXPECT_EQ(result.problem.field, r.focus);
        EXPECT_EQ(count("SELECT COUNT(*) FROM UOrder"), 1);
        EXPECT_EQ(count("SELECT COUNT(*) FROM UO_SK"), 1);
        EXPECT_EQ(count("SELECT COUNT(*) FROM UTemp"), 1);
        EXPECT_EQ(money("SELECT AMoney FROM BCustom WHERE CID = ?", {member}), yuan("189.99"));
    }
}

// Every statement of a save fails in turn: each time the save reports the error and the
// database is exactly as before; the save that finally runs through is complete.
TEST_F(PostingTest, AFailureAtAnyStatementWritesNothing) {
    Order o = memberOrder();
    // Sets every switch at once so a save runs the most statements: stock moves, a reminder and
    // two receipts, one of them by card.
    o.state = Delivered, o.takeStock = true, o.nextYearReminder = true;
    o.receipts = {{0, "会员卡", yuan("100"), "", ""}, {0, "现金", yuan("90"), "", ""}};
    // Row counts, each member's money and count fields, the stock and the SNumber counters, so a
    // partly written save or a used number would show.
    const auto snapshot = [&] {
        QStringList s;
        for (const char* table : {"UOrder", "UO_Bill", "UO_SK", "UO_HC", "UAList", "UTemp", "BC_JN", "BCustom", "SNumber"})
            s << QString::number(count(QString("SELECT COUNT(*) FROM %1").arg(table)));
        s << db->column("SELECT AMoney || '/' || theMoney || '/' || theCount || '/' || theJF FROM BCustom ORDER BY CID");
        s << QString::number(roses()) << QString::number(bouquets());
        s << db->column("SELECT theKey || '/' || theValue FROM SNumber ORDER BY theKey");
        return s;
    };
    const QStringList before = snapshot();
    PostResult r;
    // Makes statement after statement fail, calls back after each failure with its index and
    // error, and returns how many failures it made; r keeps the result of the run that went
    // through.
    const int failures = fv::test::failEachStatementInTurn(
        *db, [&] { r = post(*db, o, context()); },
        [&](int n, const DbError& e) {
            // Makes sure the failure came from the injection and not from the save itself.
            EXPECT_TRUE(e.message().contains("模拟故障")) << e.message().toStdString();
            // ASSERT in the lambda returns from the lambda only; the loop goes on with the next
            // statement.
            ASSERT_EQ(snapshot(), before) << "after a failure at statement " << n;
        });
    ASSERT_TRUE(r.saved()) << r.problem.message.toStdString();
    // The card receipt of 100 came off the balance once, not once per failed attempt.
    EXPECT_EQ(money("SELECT AMoney FROM BCustom WHERE CID = ?", {member}), yuan("100"));
    EXPECT_EQ(roses(), 45);
    EXPECT_EQ(count("SELECT COUNT(*) FROM UAList WHERE SKID > 0"), 2);
    EXPECT_GT(failures, 20) << "the save runs more statements than that";
    // One order, although the save was tried many times.
    EXPECT_EQ(count("SELECT COUNT(*) FROM UOrder"), 1);
}

// On PostgreSQL a save is bound by the server's work, not by the distance to it: a member's order
// with stock, a reminder and two receipts (one by card), and its void, each reach the server in a
// few round trips, counted at the client; the bound keeps a later change from adding them back.
TEST_F(PostingTest, AnOrderAndItsVoidReachTheServerInAFewRoundTrips) {
    // Only a server connection has round trips worth bounding.
    if (db->engine() != Engine::PostgreSQL) GTEST_SKIP() << "round trips are a server's";
    Order o = memberOrder();
    o.state = Delivered, o.takeStock = true, o.nextYearReminder = true;
    o.receipts = {{0, "会员卡", yuan("100"), "", ""}, {0, "现金", yuan("90"), "", ""}};
    // The day's counters exist and the connection knows the stock tables, as after the first order.
    ASSERT_TRUE(post(*db, o, context(true)).saved());
    RoundTripCount trips(*db);
    const PostResult r = post(*db, o, context(true));
    ASSERT_TRUE(r.saved()) << r.problem.message.toStdString();
    EXPECT_LE(trips.count(), 6) << "was 52 with a round trip per statement";
    EXPECT_EQ(count("SELECT COUNT(*) FROM UAList WHERE SKID > 0 AND theNum = ?", {r.number}), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM UOrder WHERE ID = ? AND theNum = ?", {r.orderId, r.number}), 1);

    RoundTripCount voidTrips(*db);
    // The void is expected to report nothing.
    EXPECT_FALSE(voidOrder(*db, r.orderId, context(true).actor));
    EXPECT_LE(voidTrips.count(), 6);
    // Voiding removes the order's ledger rows.
    EXPECT_EQ(count("SELECT COUNT(*) FROM UAList WHERE theNum = ?", {r.number}), 0);
}

// Two clients posting card orders for one member at once: the balance covers only one of them,
// and numbers never repeat.
TEST_F(PostingTest, TwoClientsAtOnceNeverOverdrawOrRepeatANumber) {
    // Each client's first order pays 100 by card, so 150 covers one: 150 − 100 = 50.
    db->run("UPDATE BCustom SET AMoney = ? WHERE CID = ?", {yuan("150").toVariant(), member});
    Order card = memberOrder();
    card.receipts = {{0, "会员卡", yuan("100"), "", ""}, {0, "现金", yuan("90"), "", ""}};
    constexpr int Orders = 6;
    // Both clients wait here so their posts overlap.
    std::latch start(2);
    QStringList numbers[2];
    int refused[2] = {0, 0};
    std::thread clients[2];
    for (int c = 0; c < 2; ++c) {
        // Each thread opens its own connection and writes only to its own slot of numbers and
        // refused.
        clients[c] = std::thread([&, c] {
            Db mine = connect();
            start.arrive_and_wait();
            for (int i = 0; i < Orders; ++i) {
                // Only the first order of each client pays by card; the other five use the default
                // order.
                const PostResult r = post(mine, i == 0 ? card : memberOrder(), context());
                if (r.saved()) numbers[c] << r.number;
                else ++refused[c];
            }
        });
    }
    for (std::thread& t : clients) t.join();
    // 2 × 6 − 1 = 11 saved orders, each with its own number and TNum.
    EXPECT_EQ(refused[0] + refused[1], 1) << "one of the two card payments";
    EXPECT_EQ(money("SELECT AMoney FROM BCustom WHERE CID = ?", {member}), yuan("50"));
    QStringList all = numbers[0] + numbers[1];
    all.removeDuplicates();
    EXPECT_EQ(all.size(), 2 * Orders - 1);
    EXPECT_EQ(count("SELECT COUNT(DISTINCT TNum) FROM UOrder"), 2 * Orders - 1);
}

// Two entry screens opened at once show the same proposal, which takes nothing; each save draws
// its own number and reports it: the day's first order is …00001, the other …00002.
TEST_F(PostingTest, TwoEntriesOpenedAtOnceSaveDifferentNumbersAndEachLearnsItsOwn) {
    // The work date both proposals and numbers are drawn for.
    const QDate day = QDate::fromString(Clerk.workDate, Qt::ISODate);
    std::latch start(2);
    QString shown[2];
    PostResult saved[2];
    std::thread clients[2];
    for (int c = 0; c < 2; ++c) {
        clients[c] = std::thread([&, c] {
            Db mine = connect();
            Order o = memberOrder();
            o.SName = c == 0 ? "甲" : "乙";
            // Proposed before the latch, so both screens show the same number.
            o.number = shown[c] = numbering::proposedDDNum(mine, day);
            start.arrive_and_wait();
            // The saved number may differ from the proposed one in o.number; post reports the one
            // it drew.
            saved[c] = post(mine, o, context());
        });
    }
    for (std::thread& t : clients) t.join();
    EXPECT_EQ(shown[0], "26021400001");
    EXPECT_EQ(shown[1], "26021400001");
    ASSERT_TRUE(saved[0].saved() && saved[1].saved());
    QStringList both{saved[0].number, saved[1].number};
    both.sort();
    EXPECT_EQ(both, QStringList({"26021400001", "26021400002"}));
    // The distinct SName tells which saved row belongs to which client.
    EXPECT_EQ(text("SELECT SName FROM UOrder WHERE theNum = ?", {saved[0].number}), "甲");
    EXPECT_EQ(text("SELECT SName FROM UOrder WHERE theNum = ?", {saved[1].number}), "乙");
    // Proposing took nothing: after two saves the next proposal is …00003.
    EXPECT_EQ(numbering::proposedDDNum(*db, day), "26021400003");
}

// What follows an order's save: delivery, collection, write-off, edit and void, as histories of
// one order, each checked against every ledger it touches; failures injected into a void and an
// edit; a line issued by another workstation meanwhile.
#include <QSqlQuery>
#include <functional>

#include "data/round_trips.h"
#include "data/transaction.h"
#include "members/stored_value.h"
#include "orders/order_actions.h"
#include "orders/order_edit.h"
#include "orders/order_fixture.h"
#include "orders/order_returns.h"
#include "support/failure_injection.h"

using namespace fv;
using namespace fv::orders;
using namespace fv::orders::test;

namespace {

// Adds helpers that post and edit orders through the fixture's db and read back the order and
// member columns that the histories compare.
class OrderActionsTest : public OrderTest {
protected:
    // Posts with the default context. A refusal fails the test with its message; the returned
    // orderId is what later steps act on.
    qint64 postOrder(const Order& o) {
        const PostResult r = post(*db, o, context());
        EXPECT_TRUE(r.saved()) << r.problem.message.toStdString();
        return r.orderId;
    }
    // Re-reads the stored order, applies the change and saves it as an edit of the same id, so
    // each edit starts from what the earlier ones left.
    void edit(qint64 id, const std::function<void(Order&)>& change) {
        Order o = *readOrder(*db, id);
        change(o);
        const PostResult r = saveEdit(*db, id, o, context());
        EXPECT_TRUE(r.saved()) << r.problem.message.toStdString();
    }
    void ok(const Problem& p) { EXPECT_FALSE(p) << p.message.toStdString(); }
    // columns is pasted into the SQL as written, so callers pass expressions such as "MSJ || '/'
    // || MYE" and get one string back.
    QString order(qint64 id, const char* columns) {
        return text(QString("SELECT %1 FROM UOrder WHERE ID = ?").arg(columns), {id});
    }
    // Joins AMoney, theMoney and theCount as raw integers and theJF as points text, separated by
    // '/', so the whole member compares against one string from amounts(). The result is empty if
    // the row is missing.
    QString member() {
        QSqlQuery q = db->exec("SELECT AMoney, theMoney, theCount, theJF FROM BCustom WHERE CID = ?", {OrderTest::member});
        if (!q.next()) return {};
        return QString("%1/%2/%3/%4")
            .arg(q.value(0).toLongLong())
            .arg(q.value(1).toLongLong())
            .arg(q.value(2).toInt())
            .arg(members::Points::fromVariant(q.value(3)).toString());
    }
};

// Builds member()'s string from yuan text: amounts("110", "190", 1, "38") gives the raw values of
// 110 and 190, then 1, then 38.
QString amounts(const char* balance, const char* spent, int orders, const char* points) {
    const auto raw = [](const char* y) { return QString::number(yuan(y).raw()); };
    return raw(balance) + "/" + raw(spent) + "/" + QString::number(orders) + "/" + points;
}

// One order's life: entered adjusts memberOrder before it is posted, and then runs the actions on
// the new id. The remaining fields are what every ledger must hold afterwards.
struct History {
    const char* name;
    std::function<void(Order&)> entered;
    std::function<void(qint64)> then;
    // Stock left from the 50 roses and 5 bouquets that each history starts with.
    int rosesLeft, bouquetsLeft;
    QString member;        // AMoney/theMoney/theCount/theJF
    const char* ledgerIn;  // sum of InMoney
    QString order;         // MSJ/MYE/theDel
    const char* badDebt;   // sum of UOrder_Bad
};

}  // namespace

TEST_F(OrderActionsTest, EveryHistoryLeavesEveryLedgerRight) {
    // Leaves all 190 owed: pay on delivery, nothing received and no receipts.
    const auto payLater = [](Order& o) { o.payOnDelivery = true, o.received = "0", o.receipts.clear(); };
    // Splits the 190 into 100 from the member card and 90 in cash.
    const auto byCard = [](Order& o) {
        o.receipts = {{0, "会员卡", yuan("100"), "", ""}, {0, "现金", yuan("90"), "", ""}};
    };
    const auto raw = [](const char* y) { return QString::number(yuan(y).raw()); };
    // Points in the expectations follow the total: 38 for 190 and 39.17 for 195.85. A voided order
    // leaves the member as it was before the order.
    const History histories[] = {
        {"deliver, collect part, then the rest by card",
         [&](Order& o) { payLater(o), o.takeStock = true; },
         [&](qint64 id) {
             // Delivery at 09:05 by 小赵 writes the time, the deliverer and the state, which are
             // read back as one string.
             ok(deliver(*db, id, {"2026-02-14", 9, 5, "小赵", ""}, Clerk));
             EXPECT_EQ(order(id, "YTime || PSName || theState"), "09 时05 分小赵已送");
             // 100 in cash against the 190 owed leaves 90.
             ok(collect(*db, id, {"100", "现金", false, false, "2026-02-15", "小王", ""}, Clerk));
             // 90.01 is one fen above the 90 still owed, so it is refused.
             EXPECT_EQ(collect(*db, id, {"90.01", "现金", false, true, "", "小王", ""}, Clerk).message,
                       CollectionAboveOwed);
             // The last 90 settles the order and takes the balance from 200 to 110, as the
             // expected member string shows.
             ok(collect(*db, id, {"90", "", true, true, "", "小王", ""}, Clerk));
         },
         45, 3, amounts("110", "190", 1, "38"), "190", raw("190") + "/0/否", "0"},
        {"void with card receipts, delivered from stock",
         [&](Order& o) { byCard(o), o.state = Delivered, o.takeStock = true; },
         [&](qint64 id) {
             // The void puts back the 5 roses, the 2 bouquets and the 100 paid by card; a second
             // void is refused.
             ok(voidOrder(*db, id, Clerk));
             EXPECT_EQ(voidOrder(*db, id, Clerk).message, OrderVoided);
         },
         50, 5, amounts("200", "0", 0, "0"), "0", raw("190") + "/0/是", "0"},
        {"a void after a line was returned is refused",
         [&](Order& o) { o.state = Delivered, o.takeStock = true; },
         [&](qint64 id) {
             // After the reset this order is the only one, so its arrangement line is the single
             // 花艺 row.
             const qint64 bouquets = db->scalar("SELECT ID FROM UO_Bill WHERE theType = '花艺'").toLongLong();
             // Returning the 2 bouquets brings that stock back to 5, while the roses stay at 45.
             ok(returnLine(*db, {bouquets, "", "2", "88", "现金", "小王", Warehouse, ""}, Clerk));
             // Once a line has been returned the void is refused, and the order stays live with
             // its 190.
             EXPECT_EQ(voidOrder(*db, id, Clerk).message, ReturnsBlockVoid);
         },
         45, 5, amounts("200", "190", 1, "38"), "190", raw("190") + "/0/否", "0"},
        {"void of an order that took nothing from stock",
         [](Order& o) { o.state = Delivered; },
         [&](qint64 id) { ok(voidOrder(*db, id, Clerk)); },
         50, 5, amounts("200", "0", 0, "0"), "0", raw("190") + "/0/是", "0"},
        {"edit the state both ways, more roses, then void",
         [](Order& o) { o.takeStock = true; },
         [&](qint64 id) {
             // Setting Delivered on an order that takes stock issues its lines, so the roses go
             // from 50 to 45.
             edit(id, [](Order& o) { o.state = Delivered; });
             EXPECT_EQ(roses(), 45);
             // Going back to ToDeliver returns the roses and marks both lines as not issued again.
             edit(id, [](Order& o) { o.state = ToDeliver; });
             EXPECT_EQ(roses(), 50);
             EXPECT_EQ(db->column("SELECT theCK FROM UO_Bill"), QStringList({"否", "否"}));
             // With 6 roses the goods come to 176 + 39 = 215; 90 % of that is 193.5, and adding 10
             // then taking off 7.65 gives 195.85. Roses fall to 44 and bouquets to 3.
             edit(id, [](Order& o) { o.state = Delivered, o.lines[1].count = 6; });  // total 195.85
             EXPECT_EQ(roses(), 44);
             EXPECT_EQ(bouquets(), 3);
             EXPECT_EQ(member(), amounts("200", "195.85", 1, "39.17"));
             // The void keeps the 190 received, so MYE stays at 5.85 of the new total.
             ok(voidOrder(*db, id, Clerk));
         },
         50, 5, amounts("200", "0", 0, "0"), "0", raw("190") + "/" + raw("5.85") + "/是", "0"},
        {"edit: a card receipt removed, another added",
         byCard,
         [&](qint64 id) {
             // The receipts become cash 90, card 60 and cash 40, still 190. The card now bears
             // only 60, so the balance ends at 140.
             edit(id, [](Order& o) {
                 o.receipts.removeFirst();
                 o.receipts << Receipt{0, "会员卡", yuan("60"), "", ""} << Receipt{0, "现金", yuan("40"), "", ""};
             });
         },
         50, 5, amounts("140", "190", 1, "38"), "190", raw("190") + "/0/否", "0"},
        {"collect part, write off the rest",
         payLater,
         [&](qint64 id) {
             // Collecting 50 leaves 140 to write off, which becomes the bad-debt sum.
             ok(collect(*db, id, {"50", "现金", false, false, "", "小王", ""}, Clerk));
             ok(writeOff(*db, id, "联系不上", Clerk));
             // A second write-off of the same order is refused.
             EXPECT_TRUE(writeOff(*db, id, "", Clerk));
             EXPECT_EQ(text("SELECT CNum || CName || Remark FROM UOrder_Bad"), "HY1张三联系不上");
         },
         50, 5, amounts("200", "190", 1, "38"), "50", raw("50") + "/0/否", "140"},
    };
    // Each history starts over: the member's balance and counters, the stock and every order
    // ledger are reset, so no history affects another.
    for (const History& h : histories) {
        SCOPED_TRACE(h.name);
        db->run("UPDATE BCustom SET AMoney = ?, theMoney = 0, theCount = 0, theJF = 0 WHERE CID = ?",
                {yuan("200").toVariant(), OrderTest::member});
        db->run("UPDATE HCKC SET HCCount = 50 WHERE HCID = ?", {rose});
        db->run("UPDATE SPKC SET SPCount = 5");
        for (const char* table : {"UOrder", "UO_Bill", "UO_SK", "UO_HC", "UO_YS", "UAList", "UOrder_Bad", "UO_TH"})
            db->run(QString("DELETE FROM %1").arg(table));
        db->run("DELETE FROM BCustom WHERE theType <> '会员'");

        Order o = memberOrder();
        h.entered(o);
        const qint64 id = postOrder(o);
        h.then(id);

        EXPECT_EQ(roses(), h.rosesLeft);
        EXPECT_EQ(bouquets(), h.bouquetsLeft);
        EXPECT_EQ(member(), h.member);
        EXPECT_EQ(money("SELECT SUM(InMoney) FROM UAList"), yuan(h.ledgerIn));
        EXPECT_EQ(count("SELECT COUNT(*) FROM UAList a LEFT JOIN UO_SK s ON s.ID = a.SKID WHERE s.ID IS NULL"), 0)
            << "every ledger row has its receipt";
        // A void keeps MSJ and MYE as they were; only theDel changes.
        EXPECT_EQ(order(id, "MSJ || '/' || MYE || '/' || theDel"), h.order);
        EXPECT_EQ(money("SELECT SUM(theMoney) FROM UOrder_Bad"), yuan(h.badDebt));
        // checkBalances must find nothing to report once the history is done.
        EXPECT_TRUE(members::checkBalances(*db).isEmpty());
    }
}

// Two workstations try to issue the same rose line. Whichever comes second is refused, and the
// stock moves only once.
TEST_F(OrderActionsTest, ALineIsIssuedOnceWhoeverIssuesIt) {
    Order o = memberOrder();
    o.takeStock = true;
    const qint64 id = postOrder(o);
    const qint64 roseLine = db->scalar("SELECT ID FROM UO_Bill WHERE theType = '花材'").toLongLong();

    Db other = connect();  // another workstation issues the line after this one listed it
    ok(issueLine(other, roseLine, Clerk));
    // This connection still holds the line's id from before and is refused; the roses stay at 45,
    // not 40.
    EXPECT_EQ(issueLine(*db, roseLine, Clerk).message, LineAlreadyIssued);
    EXPECT_EQ(roses(), 45);

    // Delivery issues only the bouquet line that is still pending, so bouquets drop to 3 and roses
    // stay at 45.
    ok(deliver(*db, id, {"2026-02-14", 10, 0, "小赵", "小李"}, Clerk));
    EXPECT_EQ(roses(), 45) << "the hand-issued line is not issued again";
    EXPECT_EQ(bouquets(), 3);
    // Both lines end up issued on the work date, listed in bill order.
    EXPECT_EQ(db->column("SELECT theCK || CKDate FROM UO_Bill ORDER BY myBH"),
              QStringList({"是2026-02-14", "是2026-02-14"}));
}

// On PostgreSQL every action on saved orders reaches the server in a few round trips, counted at
// the client, however many lines, receipts or listed orders it handles; each case checks that the
// action did its work. The bound keeps a later change from adding round trips back.
TEST_F(OrderActionsTest, EveryActionReachesTheServerInAFewRoundTrips) {
    if (db->engine() != Engine::PostgreSQL) GTEST_SKIP() << "round trips are a server's";
    const auto byCard = [](Order& o) { o.receipts = {{0, "会员卡", yuan("100"), "", ""}, {0, "现金", yuan("90"), "", ""}}; };
    const auto payLater = [](Order& o) { o.payOnDelivery = true, o.received = "0", o.receipts.clear(); };
    const auto fromStock = [](Order& o) { o.takeStock = true; };
    // Counts the issued bill lines of one order by joining on the order number.
    const auto issued = [&](qint64 id) {
        return count("SELECT COUNT(*) FROM UO_Bill b JOIN UOrder o ON o.theNum = b.theNum WHERE o.ID = ? AND b.theCK = '是'",
                     {id});
    };
    struct Case {
        const char* name;
        std::function<void(Order&)> entered;
        std::function<void(const QList<qint64>& ids)> act;  // on three orders posted as entered
        std::function<void(const QList<qint64>& ids)> done;
        std::function<void(const QList<qint64>& ids)> prepare = [](const QList<qint64>&) {};  // before the count
    };
    // A case's prepare fills these and its act reads them; both capture them by reference.
    Order edited;
    qint64 row = 0;
    // The connection knows the stock tables, as after the day's first order taken from stock.
    Order first = memberOrder();
    first.state = Delivered, first.takeStock = true;
    postOrder(first);
    // Each case posts three orders against 50 roses and 5 bouquets. Delivering one issues its 5
    // roses, leaving 45, and delivering all three leaves 35. Picking one up takes 2 of the 5
    // bouquets. Three delivered orders that took 15 roses get 2 back from a return, leaving 37.
    const Case cases[] = {
        {"edit: goods, recipient and receipts changed", byCard,
         [&](const QList<qint64>& ids) { ok(saveEdit(*db, ids[0], edited, context()).problem); },
         [&](const QList<qint64>& ids) {
             // The edit comes to 195.85, and the new recipient phone is saved.
             EXPECT_EQ(order(ids[0], "SPhone || '/' || MHJ"), "13900000003/" + QString::number(yuan("195.85").raw()));
             // The other two orders keep two receipts each, and the edited order now has three:
             // cash 90, card 60 and cash 45.85.
             EXPECT_EQ(count("SELECT COUNT(*) FROM UAList WHERE SKID > 0"), 2 + 2 + 3);
         },
         [&](const QList<qint64>& ids) {
             // This runs in prepare, before the count starts, so reading the order back is not
             // counted against the edit.
             edited = *readOrder(*db, ids[0]);
             edited.lines[1].count = 6, edited.SPhone = "13900000003", edited.received = "195.85";
             edited.receipts.removeFirst();
             edited.receipts << Receipt{0, "会员卡", yuan("60"), "", ""} << Receipt{0, "现金", yuan("45.85"), "", ""};
         }},
        {"receipt deletion", byCard,
         [&](const QList<qint64>&) { inTransaction(*db, [&] { deleteReceipt(*db, row, OrderTest::member); }); },
         [&](const QList<qint64>&) {
             // Deleting the first order's card receipt leaves 5 of the 6 receipt ledger rows and
             // returns its 100 to the card: 400 − 3 × 100 + 100 = 200.
             EXPECT_EQ(count("SELECT COUNT(*) FROM UAList WHERE SKID > 0"), 5);
             EXPECT_EQ(money("SELECT AMoney FROM BCustom WHERE CID = ?", {OrderTest::member}), yuan("200"));
         },
         [&](const QList<qint64>&) { row = db->scalar("SELECT MIN(ID) FROM UO_SK WHERE theType = '会员卡'").toLongLong(); }},
        {"delivery", fromStock,
         [&](const QList<qint64>& ids) { ok(deliver(*db, ids[0], {"2026-02-14", 9, 5, "小赵", ""}, Clerk)); },
         [&](const QList<qint64>& ids) { EXPECT_EQ(issued(ids[0]), 2); EXPECT_EQ(roses(), 45); }},
        {"全部已送", fromStock, [&](const QList<qint64>& ids) { deliverAll(*db, ids, Clerk); },
         [&](const QList<qint64>& ids) { EXPECT_EQ(issued(ids[2]), 2); EXPECT_EQ(roses(), 35); }},
        {"pick-up", fromStock, [&](const QList<qint64>& ids) { ok(pickUp(*db, ids[1], Clerk)); },
         [&](const QList<qint64>& ids) { EXPECT_EQ(issued(ids[1]), 2); EXPECT_EQ(bouquets(), 3); }},
        {"全部已取", fromStock, [&](const QList<qint64>& ids) { pickUpAll(*db, ids, Clerk); },
         [&](const QList<qint64>&) { EXPECT_EQ(roses(), 35); }},
        {"issue of a line", fromStock, [&](const QList<qint64>&) { ok(issueLine(*db, row, Clerk)); },
         [&](const QList<qint64>& ids) { EXPECT_EQ(issued(ids[0]), 1); EXPECT_EQ(roses(), 45); },
         [&](const QList<qint64>&) { row = db->scalar("SELECT MIN(ID) FROM UO_Bill WHERE theType = '花材'").toLongLong(); }},
        {"return of a line", [](Order& o) { o.state = Delivered, o.takeStock = true; },
         [&](const QList<qint64>&) { ok(returnLine(*db, {row, "", "2", "6.5", "现金", "小王", Warehouse, ""}, Clerk)); },
         [&](const QList<qint64>&) { EXPECT_EQ(roses(), 37); },
         [&](const QList<qint64>&) { row = db->scalar("SELECT MIN(ID) FROM UO_Bill WHERE theType = '花材'").toLongLong(); }},
        {"collection by card", payLater,
         [&](const QList<qint64>& ids) { ok(collect(*db, ids[0], {"100", "", true, false, "", "小王", ""}, Clerk)); },
         [&](const QList<qint64>& ids) {
             // Collecting 100 by card leaves 90 owed and takes the balance from 400 to 300.
             EXPECT_EQ(order(ids[0], "MSJ || '/' || MYE"), QString::number(yuan("100").raw()) + "/" + QString::number(yuan("90").raw()));
             EXPECT_EQ(money("SELECT AMoney FROM BCustom WHERE CID = ?", {OrderTest::member}), yuan("300"));
         }},
        {"write-off", payLater, [&](const QList<qint64>& ids) { ok(writeOff(*db, ids[0], "", Clerk)); },
         [&](const QList<qint64>&) { EXPECT_EQ(text("SELECT CName FROM UOrder_Bad"), "张三"); }},
        {"vases back", [](Order& o) { o.vaseBack = true; }, [&](const QList<qint64>& ids) { vaseBack(*db, ids); },
         [&](const QList<qint64>&) { EXPECT_EQ(count("SELECT COUNT(*) FROM UOrder WHERE theHQ = '否'"), 3); }},
    };
    // Each case resets the member to 400, enough for three orders that each pay 100 by card. It
    // also clears every order ledger, including the order posted above.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db->run("UPDATE BCustom SET AMoney = ? WHERE CID = ?", {yuan("400").toVariant(), OrderTest::member});
        db->run("UPDATE HCKC SET HCCount = 50 WHERE HCID = ?", {rose});
        db->run("UPDATE SPKC SET SPCount = 5");
        for (const char* table : {"UOrder", "UO_Bill", "UO_SK", "UO_HC", "UO_YS", "UAList", "UOrder_Bad", "UO_TH"})
            db->run(QString("DELETE FROM %1").arg(table));
        Order o = memberOrder();
        o.state = ToDeliver;
        c.entered(o);
        // Three orders are posted from the same entry, so the list actions have several orders to
        // handle.
        const QList<qint64> ids{postOrder(o), postOrder(o), postOrder(o)};
        c.prepare(ids);

        // trips.count() is read before done runs, so only act's round trips are bounded.
        RoundTripCount trips(*db);
        c.act(ids);
        EXPECT_LE(trips.count(), 6);
        c.done(ids);
    }
}

// A failure at any statement of a void or an edit leaves the order and every ledger as they were.
TEST_F(OrderActionsTest, AFailureAtAnyStatementOfAVoidOrAnEditWritesNothing) {
    // A delivered order taken from stock and paid 100 by card and 90 in cash, so a void or an edit
    // touches the stock, the card and the receipts.
    Order o = memberOrder();
    o.state = Delivered, o.takeStock = true;
    o.receipts = {{0, "会员卡", yuan("100"), "", ""}, {0, "现金", yuan("90"), "", ""}};
    const qint64 id = postOrder(o);
    // Row counts of five tables plus the member, stock, order and line columns: any partial write
    // shows up as a difference.
    const auto snapshot = [&] {
        QStringList s;
        for (const char* table : {"UO_Bill", "UO_SK", "UO_HC", "UAList", "BCustom"})
            s << db->column(QString("SELECT COUNT(*) FROM %1").arg(table));
        s << member() << QString::number(roses()) << QString::number(bouquets());
        s << db->column("SELECT theDel || theState || MHJ || MSJ || MYE || theJF FROM UOrder");
        s << db->column("SELECT theCK || theCount FROM UO_Bill ORDER BY myBH");
        return s;
    };
    // The edit returns the order to ToDeliver with 7 roses and replaces the 100 card receipt with
    // another card receipt of 100.
    Order edited = *readOrder(*db, id);
    edited.state = ToDeliver, edited.lines[1].count = 7;
    edited.receipts.removeFirst();
    edited.receipts << Receipt{0, "会员卡", yuan("100"), "", ""};
    // The edit runs first, so the void then voids the edited order.
    const std::function<Problem()> actions[] = {
        [&] { return saveEdit(*db, id, edited, context()).problem; },
        [&] { return voidOrder(*db, id, Clerk); },
    };
    for (const auto& action : actions) {
        const QStringList before = snapshot();
        Problem p;
        // After each injected failure, the callback requires the snapshot to be unchanged; p keeps
        // the result of the last run.
        const int failures = fv::test::failEachStatementInTurn(
            *db, [&] { p = action(); },
            [&](int n, const DbError&) { ASSERT_EQ(snapshot(), before) << "after a failure at statement " << n; });
        // The last run must succeed and change the snapshot, after at least 10 statements have
        // been failed one at a time.
        ok(p);
        EXPECT_NE(snapshot(), before);
        EXPECT_GE(failures, 10);
    }
    // After the edit and the void, the roses are back at 50 and the member is as the fixture made
    // it.
    EXPECT_EQ(roses(), 50);
    EXPECT_EQ(member(), amounts("200", "0", 0, "0"));
    EXPECT_TRUE(members::checkBalances(*db).isEmpty());
}

// The list actions on several orders at once: a stock-taking order with a line issued by hand, an
// order that takes nothing from stock, and a voided order, which each action passes over.
TEST_F(OrderActionsTest, ListActionsHandOverEveryLiveListedOrder) {
    // stateBefore is the state the three orders are posted with; stateAfter is the state the two
    // live ones must reach.
    struct Case {
        const char* name;
        QString stateBefore;
        std::function<void(const QList<qint64>&)> act;
        QString stateAfter;
        bool deliveredNow;  // the work date and 10:00 written, the staff kept; else nothing of it
    };
    const Case cases[] = {
        {"全部已送", ToDeliver, [&](const QList<qint64>& ids) { deliverAll(*db, ids, Clerk); }, Delivered, true},
        {"已取, one at a time", ToPickUp,
         [&](const QList<qint64>& ids) {
             // 已取 is applied to each live order and then to the voided one, which is refused.
             for (qint64 id : ids.mid(0, 2)) ok(pickUp(*db, id, Clerk));
             EXPECT_EQ(pickUp(*db, ids[2], Clerk).message, OrderVoided);
         },
         PickedUp, false},
        {"全部已取", ToPickUp, [&](const QList<qint64>& ids) { pickUpAll(*db, ids, Clerk); }, PickedUp, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* table : {"UOrder", "UO_Bill", "UO_SK", "UO_HC", "UAList"})
            db->run(QString("DELETE FROM %1").arg(table));
        db->run("DELETE FROM BCustom WHERE theType <> '会员'");
        db->run("UPDATE HCKC SET HCCount = 50 WHERE HCID = ?", {rose});
        db->run("UPDATE SPKC SET SPCount = 5");

        Order o = memberOrder();
        o.state = c.stateBefore;
        // A delivery day other than the work date 2026-02-14, so a rewritten date shows.
        o.YDate = "2026-02-20";
        o.takeStock = true;
        // The same entry is posted three times with takeStock toggled: one order takes stock, one
        // does not, and the third is voided straight afterwards.
        const qint64 fromStock = postOrder(o);
        o.takeStock = false;
        const qint64 noStock = postOrder(o);
        o.takeStock = true;
        const qint64 voided = postOrder(o);
        ok(voidOrder(*db, voided, Clerk));
        // The roses of the first order left stock by hand already.
        const QVariant roseLine = db->scalar("SELECT b.ID FROM UO_Bill b JOIN UOrder o ON o.theNum = b.theNum "
                                             "WHERE o.ID = ? AND b.theType = '花材'", {fromStock});
        // Issuing the rose line by hand takes 5 roses, from 50 to 45, before the list action runs.
        ok(issueLine(*db, roseLine.toLongLong(), Clerk));
        // The delivery columns before the action; an action that does not deliver must leave them
        // as they are.
        const QString entered = order(fromStock, "YDate || YTime || PSName || AName");

        c.act({fromStock, noStock, voided});

        EXPECT_EQ(db->column("SELECT theState FROM UOrder ORDER BY ID"),
                  QStringList({c.stateAfter, c.stateAfter, c.stateBefore}));
        // Delivering gives 2026-02-14 and 10 时00 分, followed by the staff already entered, 小赵小李.
        const QString delivery = c.deliveredNow ? QString("2026-02-1410 时00 分小赵小李") : entered;
        for (qint64 id : {fromStock, noStock}) EXPECT_EQ(order(id, "YDate || YTime || PSName || AName"), delivery);
        EXPECT_EQ(order(voided, "YDate"), "2026-02-20") << "the voided order is passed over";
        EXPECT_EQ(roses(), 45) << "the hand-issued roses do not leave again";
        EXPECT_EQ(bouquets(), 3) << "only the live stock-taking order takes its bouquets";
        const auto issued = [&](qint64 id) {
            return db->column("SELECT b.theCK || b.CKDate FROM UO_Bill b JOIN UOrder o ON o.theNum = b.theNum "
                              "WHERE o.ID = ? ORDER BY b.myBH", {id});
        };
        // Both lines of the order that takes stock end issued on the work date: the rose line by
        // hand and the bouquet line by the action.
        EXPECT_EQ(issued(fromStock), QStringList({"是2026-02-14", "是2026-02-14"}));
        EXPECT_EQ(issued(noStock), QStringList({"否", "否"})) << "an order without stock issues nothing";
    }
}

// 花器 已收 and 全部已收: the listed orders' vases are back, the others still out.
TEST_F(OrderActionsTest, VasesComeBackForTheListedOrdersOnly) {
    // Each order posted with vaseBack starts with theHQ 是, and vaseBack sets 否 only on the orders
    // it is given.
    Order o = memberOrder();
    o.vaseBack = true;
    const qint64 first = postOrder(o), second = postOrder(o), third = postOrder(o);
    vaseBack(*db, {first});
    EXPECT_EQ(db->column("SELECT theHQ FROM UOrder ORDER BY ID"), QStringList({"否", "是", "是"}));
    vaseBack(*db, {second, third});
    EXPECT_EQ(db->column("SELECT theHQ FROM UOrder ORDER BY ID"), QStringList({"否", "否", "否"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM UOrder WHERE theState <> '未送'"), 0) << "the state stays";
}

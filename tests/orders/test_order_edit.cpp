// The order edit against the order as stored: an edit opened before another action on the order
// is refused and writes nothing; the stored total stays unless the goods or fees change, and then
// follows the order's own discount; an order settled short or written off stays settled.
#include <QSqlQuery>
#include <functional>

#include "orders/order_actions.h"
#include "orders/order_edit.h"
#include "orders/order_fixture.h"
#include "orders/order_returns.h"

using namespace fv;
using namespace fv::orders;
using namespace fv::orders::test;

namespace {

class OrderEditTest : public OrderTest {
protected:
    qint64 postOrder(const Order& o) {
        const PostResult r = post(*db, o, context());
        EXPECT_TRUE(r.saved()) << r.problem.message.toStdString();
        return r.orderId;
    }
    // Everything an edit could write over, on every table it touches.
    QStringList stored(qint64 id) {
        QStringList s = db->column(
            "SELECT theState || '/' || MXh || '/' || MHJ || '/' || MSJ || '/' || MYE || '/' || theJF || '/' || SAdd || "
            "'/' || theFP || '/' || theHQ || '/' || theDel || '/' || theVer FROM UOrder WHERE ID = ?",
            {id});
        s << db->column("SELECT theCK || theCount FROM UO_Bill ORDER BY myBH");
        s << db->column("SELECT theType || theMoney FROM UO_SK ORDER BY ID");
        s << db->column("SELECT SKID || '/' || InMoney FROM UAList ORDER BY ID");
        s << db->column("SELECT AMoney || '/' || theMoney || '/' || theCount || '/' || theJF || '/' || UseDate "
                        "FROM BCustom ORDER BY CID");
        s << QString::number(roses()) << QString::number(bouquets());
        return s;
    }
    // The order's stored amounts and points, and the totals of every person.
    QStringList totals(qint64 id) {
        QStringList s = db->column("SELECT MXh || '/' || MSdf || '/' || MQt || '/' || MZR || '/' || MHJ || '/' || MSJ "
                                   "|| '/' || MYE || '/' || theJF || '/' || theDX FROM UOrder WHERE ID = ?",
                                   {id});
        s << db->column("SELECT theCount || '/' || theMoney || '/' || theJF || '/' || UseDate FROM BCustom ORDER BY CID");
        return s;
    }
    QString order(qint64 id, const char* column) {
        return text(QString("SELECT %1 FROM UOrder WHERE ID = ?").arg(column), {id});
    }
    Money amount(qint64 id, const char* column) {
        return money(QString("SELECT %1 FROM UOrder WHERE ID = ?").arg(column), {id});
    }
    // An edit on a later day, so that a member or person it moves would show the day.
    PostingContext laterDay() const {
        PostingContext ctx = context();
        ctx.actor.workDate = "2026-03-01";
        return ctx;
    }
};

}  // namespace

// Another workstation acts on the order while this one has it open for editing; the edit, saved
// afterwards, would have put the order back as it read it.
TEST_F(OrderEditTest, AnEditOpenedBeforeAnotherActionIsRefusedAndWritesNothing) {
    const auto payLater = [](Order& o) { o.payOnDelivery = true, o.received = "0", o.receipts.clear(); };
    struct Case {
        const char* name;
        std::function<void(Order&)> entered;
        std::function<Problem(Db& other, qint64 id)> action;
        const char* change;  // the line the refusal shows; empty: the void's own refusal
    };
    const Case cases[] = {
        {"collection", payLater,
         [](Db& other, qint64 id) { return collect(other, id, {"50", "现金", false, false, "", "小王", ""}, Clerk); },
         "实收金额：0 → 50"},
        {"settled short", payLater,
         [](Db& other, qint64 id) { return collect(other, id, {"150", "现金", false, true, "", "小王", ""}, Clerk); },
         "应收金额：190 → 0"},
        {"delivery", [](Order& o) { o.takeStock = true; },
         [](Db& other, qint64 id) { return deliver(other, id, {"2026-02-14", 9, 30, "小赵", ""}, Clerk); },
         "订单状态：未送 → 已送"},
        {"delivery of all", [](Order&) {},
         [](Db& other, qint64 id) { deliverAll(other, {id}, Clerk); return Problem{}; }, "订单状态：未送 → 已送"},
        {"pick-up", [](Order& o) { o.takeStock = true; },
         [](Db& other, qint64 id) { return pickUp(other, id, Clerk); }, "订单状态：未送 → 已取"},
        {"write-off", payLater, [](Db& other, qint64 id) { return writeOff(other, id, "", Clerk); },
         "应收金额：190 → 0"},
        {"issue of a line", [](Order& o) { o.takeStock = true; },
         [](Db& other, qint64) {
             return issueLine(other, other.scalar("SELECT MIN(ID) FROM UO_Bill").toLongLong(), Clerk);
         },
         "已出库：0 行 → 1 行"},
        {"return of a line", [](Order& o) { o.state = Delivered, o.takeStock = true; },
         [](Db& other, qint64) {
             const qint64 line = other.scalar("SELECT MIN(ID) FROM UO_Bill").toLongLong();
             return returnLine(other, {line, "", "1", "1", "现金", "小王", Warehouse, ""}, Clerk);
         },
         "已退货：0 行 → 1 行"},
        {"invoice", [](Order&) {},
         [](Db& other, qint64 id) { setInvoice(other, id, true); return Problem{}; }, "开发票：未开 → 已开"},
        {"vase back", [](Order& o) { o.vaseBack = true; },
         [](Db& other, qint64 id) { vaseBack(other, {id}); return Problem{}; }, "花器回收：是 → 否"},
        {"void", [](Order&) {}, [](Db& other, qint64 id) { return voidOrder(other, id, Clerk); }, ""},
        {"another edit", [](Order&) {},
         [this](Db& other, qint64 id) {
             Order o = *readOrder(other, id);
             o.SAdd = "花园路 2 号";
             return saveEdit(other, id, o, context()).problem;
         },
         "收花地址：花园路 1 号 → 花园路 2 号"},
    };
    Db other = connect();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* table : {"UOrder", "UO_Bill", "UO_SK", "UO_HC", "UO_YS", "UAList", "UOrder_Bad", "UO_TH"})
            db->run(QString("DELETE FROM %1").arg(table));
        Order entered = memberOrder();
        c.entered(entered);
        const qint64 id = postOrder(entered);

        Order open = *readOrder(*db, id);  // this workstation opens the order
        const Problem acted = c.action(other, id);
        ASSERT_FALSE(acted) << acted.message.toStdString();
        const QStringList after = stored(id);

        open.SAdd = "花园路 9 号";
        const Problem refused = saveEdit(*db, id, open, laterDay()).problem;
        if (*c.change) {
            EXPECT_TRUE(refused.message.startsWith(OrderChangedMeanwhile + "\n")) << refused.message.toStdString();
            EXPECT_TRUE(refused.message.split("\n").contains(c.change)) << refused.message.toStdString();
        } else {
            EXPECT_EQ(refused.message, OrderVoided);
        }
        EXPECT_EQ(stored(id), after) << "the other action's work is all there";
    }
}

// An address-only edit keeps the stored amounts and moves no person; changed goods are priced with
// the order's own discount, whatever the member's is by then.
TEST_F(OrderEditTest, TheStoredTotalStaysUntilGoodsOrFeesChange) {
    const qint64 id = postOrder(memberOrder());
    EXPECT_EQ(order(id, "theZK"), "90") << "the discount the goods were priced with";
    // An old order whose discount the upgrade could only estimate; the member has been upgraded since.
    db->run("UPDATE UOrder SET theZK = 89 WHERE ID = ?", {id});
    db->run("UPDATE BCustom SET theZK = 80 WHERE CID = ?", {member});
    const QStringList before = totals(id);

    Order o = *readOrder(*db, id);
    EXPECT_EQ(total(o), yuan("190"));
    o.SAdd = "花园路 9 号";
    ASSERT_FALSE(saveEdit(*db, id, o, laterDay()).problem);
    EXPECT_EQ(order(id, "SAdd"), "花园路 9 号");
    EXPECT_EQ(totals(id), before) << "amounts, points and every person's totals and day as they were";

    o = *readOrder(*db, id);
    o.lines[1].count = 6;  // one rose more: 215 of goods at 89 % = 191.35, fees 2.35
    ASSERT_FALSE(saveEdit(*db, id, o, laterDay()).problem);
    EXPECT_EQ(amount(id, "MXh"), yuan("215"));
    EXPECT_EQ(amount(id, "MHJ"), yuan("193.7"));
    EXPECT_EQ(money("SELECT theMoney FROM BCustom WHERE CID = ?", {member}), yuan("193.7"));
}

// 结清 short and 坏帐 leave nothing owed: the order stays finished, an edit moves what it owes by
// what the edit changes, never back to total − received.
TEST_F(OrderEditTest, AnOrderSettledShortOrWrittenOffStaysSettled) {
    struct Settlement {
        const char* name;
        std::function<void(qint64)> settle;
    };
    const Settlement settlements[] = {
        {"settled short", [&](qint64 id) { collect(*db, id, {"150", "现金", false, true, "", "小王", ""}, Clerk); }},
        {"written off", [&](qint64 id) {
             collect(*db, id, {"50", "现金", false, false, "", "小王", ""}, Clerk);
             writeOff(*db, id, "", Clerk);
         }},
    };
    struct Edit {
        const char* name;
        std::function<void(Order&)> change;
        const char* owed;
    };
    const Edit edits[] = {
        {"address only", [](Order& o) { o.SAdd = "花园路 9 号"; }, "0"},
        {"goods 10 more", [](Order& o) { o.lines[1].price = yuan("8.5"); }, "10"},
        {"total 50 less", [](Order& o) { o.allowance = "-57.65"; }, "0"},  // never below nothing
    };
    for (const Settlement& s : settlements)
        for (const Edit& e : edits) {
            SCOPED_TRACE(std::string(s.name) + ", " + e.name);
            Order entered = memberOrder();
            entered.discount = "100", entered.state = Delivered;  // total 210.85
            entered.received = "0", entered.receipts.clear();
            const qint64 id = postOrder(entered);
            s.settle(id);
            const Money received = amount(id, "MSJ");

            Order o = *readOrder(*db, id);
            EXPECT_TRUE(isFinished(o));
            e.change(o);
            ASSERT_FALSE(saveEdit(*db, id, o, context()).problem);
            EXPECT_EQ(amount(id, "MYE"), yuan(e.owed));
            EXPECT_EQ(amount(id, "MSJ"), received);
            EXPECT_EQ(isFinished(*readOrder(*db, id)), yuan(e.owed).isZero());
        }
}

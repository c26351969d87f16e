// Order returns as the shop makes them: lines of orders that took their goods out of stock and of
// one that did not, whole and partial, into the line's own warehouse or another; each case checked
// against the stock, the return row, what a return must leave alone (the order's amounts, the
// ledger, the member) and a clean integrity check. Then the refusals, two workstations returning
// one line at once, failures injected at every statement, and the void of an order with returns.
#include <QSqlQuery>
#include <QTextStream>
#include <latch>
#include <thread>

#include "app/startup/maintenance.h"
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

const QString Branch = "分店仓库";

class OrderReturns : public OrderTest {
protected:
    void SetUp() override {
        OrderTest::SetUp();
        // The fixture's balance as a real top-up, with its ledger row, and its opening stock
        // through the stock journal: what the integrity check explains them by.
        db->run("DELETE FROM UAddMeony");
        db->run("UPDATE BCustom SET AMoney = 0 WHERE CID = ?", {member});
        members::topUp(*db, {member, {}, "200", "0", "现金", "小王", ""}, Clerk);
        db->run("INSERT INTO KC_JL (theKind, ItemID, WName, theCount) VALUES ('花材', ?, ?, 50), ('花材', ?, ?, 20), "
                "('花艺', ?, ?, 5)",
                {rose, Warehouse, ribbon, Warehouse, bouquet, Warehouse});
    }
    // The fixture's member order in the state given, taking stock or not; its lines' keys by kind.
    qint64 postOrder(const QString& state, bool takeStock) {
        Order o = memberOrder();
        o.state = state, o.takeStock = takeStock;
        const PostResult r = post(*db, o, context());
        EXPECT_TRUE(r.saved()) << r.problem.message.toStdString();
        return r.orderId;
    }
    qint64 line(const QString& kind) {
        return db->scalar("SELECT ID FROM UO_Bill WHERE theType = ? ORDER BY ID DESC", {kind}).toLongLong();
    }
    static LineReturn typed(qint64 lineId, const QString& count, const QString& price, const QString& warehouse) {
        return {lineId, "2026-02-16", count, price, "现金", "小王", warehouse, "花蔫了"};
    }
    int stock(const char* table, const char* item, const char* count, const char* warehouse, qint64 id,
              const QString& where) {
        return count_(QString("SELECT COALESCE(SUM(%1), 0) FROM %2 WHERE %3 = ? AND %4 = ?")
                          .arg(count, table, item, warehouse),
                      {id, where});
    }
    int roses(const QString& where) { return stock("HCKC", "HCID", "HCCount", "HName", rose, where); }
    int bouquets(const QString& where) { return stock("SPKC", "SPID", "SPCount", "WName", bouquet, where); }
    int count_(const QString& sql, const QVariantList& values) { return db->scalar(sql, values).toInt(); }
    // What a return must leave alone: the order's amounts, the ledger and the member's totals.
    QString untouched(qint64 orderId) {
        return text("SELECT MHJ || '/' || MSJ || '/' || MYE || '/' || theDel FROM UOrder WHERE ID = ?", {orderId}) +
               "|" + text("SELECT COUNT(*) || '/' || SUM(InMoney) FROM UAList") + "|" +
               text("SELECT AMoney || '/' || theMoney || '/' || theCount || '/' || theJF FROM BCustom WHERE CID = ?",
                    {member});
    }
    void expectCleanCheck() {
        QString report;
        QTextStream out(&report);
        EXPECT_EQ(checkDatabase(*db, out), 0) << report.toStdString();
    }
};

struct ReturnCase {
    const char* name;
    QString state;
    bool takeStock;
    QString kind;  // the returned line's
    const char* count;
    const char* price;
    QString warehouse;
    // Stock afterwards: roses and bouquets in the order's warehouse and in the branch's.
    int roses, branchRoses, bouquets, branchBouquets;
};

}  // namespace

TEST_F(OrderReturns, EachReturnPutsBackWhatLeftStockAndTouchesNothingElse) {
    const ReturnCase cases[] = {
        {"an issued material line, part of it, into another warehouse", Delivered, true, MaterialLine, "2", "6",
         Branch, 45, 2, 3, 0},
        {"an arrangement line, whole, into another warehouse", PickedUp, true, ArrangementLine, "2", "88", Branch,
         45, 0, 3, 2},
        {"an arrangement line, whole, into its own warehouse", Delivered, true, ArrangementLine, "2", "80",
         Warehouse, 45, 0, 5, 0},
        {"a line of an order whose stock did not move", PickedUp, false, MaterialLine, "5", "6.5", Warehouse, 50, 0,
         5, 0},
    };
    for (const ReturnCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* table : {"UOrder", "UO_Bill", "UO_SK", "UO_HC", "UO_TH"})
            db->run(QString("DELETE FROM %1").arg(table));
        db->run("DELETE FROM UAList WHERE SKID > 0");  // the orders' receipts; the top-up stays
        db->run("DELETE FROM HCKC WHERE HName <> ?", {Warehouse});
        db->run("DELETE FROM SPKC WHERE WName <> ?", {Warehouse});
        db->run("UPDATE HCKC SET HCCount = 50 WHERE HCID = ?", {rose});
        db->run("UPDATE SPKC SET SPCount = 5");
        db->run("UPDATE BCustom SET theMoney = 0, theCount = 0, theJF = 0 WHERE CID = ?", {member});
        db->run("DELETE FROM BCustom WHERE theType <> '会员'");

        const qint64 id = postOrder(c.state, c.takeStock);
        const QString before = untouched(id);
        const int version = count_("SELECT theVer FROM UOrder WHERE ID = ?", {id});
        EXPECT_FALSE(returnLine(*db, typed(line(c.kind), c.count, c.price, c.warehouse), Clerk));

        EXPECT_EQ(roses(Warehouse), c.roses);
        EXPECT_EQ(roses(Branch), c.branchRoses);
        EXPECT_EQ(bouquets(Warehouse), c.bouquets);
        EXPECT_EQ(bouquets(Branch), c.branchBouquets);
        EXPECT_EQ(text("SELECT theNum || '|' || myDate || '|' || theDate || '|' || MType || '|' || UName || '|' || "
                       "InName || '|' || MDName || '|' || Remark FROM UO_TH"),
                  text("SELECT theNum FROM UOrder") + "|2026-02-16|" + Clerk.workDate + "|现金|小王|" + Clerk.userName +
                      "|" + Clerk.storeName + "|花蔫了");
        const bool material = c.kind == MaterialLine;
        EXPECT_EQ(text("SELECT theType || theName || '/' || theCount || '/' || theCK || '/' || theKC || '/' || theID "
                       "FROM UO_TH"),
                  QString("%1%2/%3/%4/%5/%6")
                      .arg(c.kind, material ? "红玫瑰" : "浪漫花束", c.count, c.warehouse, c.takeStock ? "是" : "否")
                      .arg(material ? rose : bouquet));
        EXPECT_EQ(money("SELECT thePrice FROM UO_TH"), yuan(c.price));
        EXPECT_EQ(money("SELECT theMoney FROM UO_TH"), *yuan(c.price).timesWithinBound(QString(c.count).toInt()));
        EXPECT_EQ(db->column("SELECT theType FROM UO_Bill WHERE theTH = '是'"), QStringList{c.kind});
        EXPECT_EQ(untouched(id), before);
        EXPECT_EQ(count_("SELECT theVer FROM UOrder WHERE ID = ?", {id}), version + 1) << "an open edit is refused";
        expectCleanCheck();
    }
}

TEST_F(OrderReturns, RefusalsWriteNothing) {
    postOrder(ToDeliver, true);
    const qint64 notIssued = line(MaterialLine);
    postOrder(Delivered, true);
    const qint64 rosesLine = line(MaterialLine);
    const qint64 voided = postOrder(Delivered, true);
    const qint64 voidedLine = line(MaterialLine);
    ASSERT_FALSE(voidOrder(*db, voided, Clerk));
    const QList<std::pair<LineReturn, Problem>> refused = {
        {typed(rosesLine, "", "6.5", Branch), {"退货数量 不能为空！", "count"}},
        {typed(rosesLine, "0", "6.5", Branch), {"退货数量 必须大于0！", "count"}},
        {typed(rosesLine, ".", "6.5", Branch), {"退货数量只能输入数字！", "count"}},
        {typed(rosesLine, "1.5", "6.5", Branch), {"退货数量只能输入数字！", "count"}},
        {typed(rosesLine, "2", "", Branch), {"退货单价 不能为空！", "price"}},
        {typed(rosesLine, "2", ".", Branch), {"退货单价 不是有效的数字！请重新录入！", "price"}},
        {typed(rosesLine, "2", "-1", Branch), {"退货单价 不能为负数！请重新录入！", "price"}},
        {{rosesLine, "", "2", "6.5", "", "小王", Branch, ""}, {"请选择 退款方式！", "method"}},
        {{rosesLine, "", "2", "6.5", "现金", "", Branch, ""}, {"请选择 经手人！", "handler"}},
        {typed(rosesLine, "2", "6.5", ""), {"请选择 仓库名称！", "warehouse"}},
        {typed(rosesLine, "6", "6.5", Branch), {"退货数量 不能大于购买数量！", "count"}},
        {typed(rosesLine, "5", "6.51", Branch), {"退货单价 不能大于购买单价！", "price"}},
        {typed(notIssued, "2", "6.5", Branch), {"红玫瑰 未出库！", ""}},
        {typed(voidedLine, "2", "6.5", Branch), {OrderVoided, ""}},
        {typed(999999, "2", "6.5", Branch), {OrderChangedMeanwhile, ""}},
    };
    const auto snapshot = [&] {
        return db->column("SELECT theTH || theVer FROM UO_Bill b JOIN UOrder o ON o.theNum = b.theNum ORDER BY b.ID") +
               db->column("SELECT HName || HCCount FROM HCKC ORDER BY ID") + db->column("SELECT COUNT(*) FROM UO_TH");
    };
    const QStringList before = snapshot();
    for (const auto& [r, expected] : refused) {
        const Problem p = returnLine(*db, r, Clerk);
        EXPECT_EQ(p.message, expected.message);
        EXPECT_EQ(p.field, expected.field) << expected.message.toStdString();
    }
    EXPECT_EQ(snapshot(), before);
    expectCleanCheck();
}

// A line is returned once; the order with a return is no longer voided, and stays as it is.
TEST_F(OrderReturns, ALineIsReturnedOnceAndItsOrderIsNoLongerVoided) {
    const qint64 id = postOrder(Delivered, true);
    const qint64 roseLine = line(MaterialLine);
    ASSERT_FALSE(returnLine(*db, typed(roseLine, "3", "6.5", Warehouse), Clerk));
    EXPECT_EQ(whyNotReturnable(*readReturnableLine(*db, roseLine)).message, "红玫瑰 已经 退货！");
    EXPECT_EQ(returnLine(*db, typed(roseLine, "1", "6.5", Warehouse), Clerk).message, "红玫瑰 已经 退货！");
    EXPECT_EQ(roses(Warehouse), 48);

    EXPECT_EQ(voidOrder(*db, id, Clerk).message, ReturnsBlockVoid);
    EXPECT_EQ(text("SELECT theDel FROM UOrder WHERE ID = ?", {id}), "否");
    EXPECT_EQ(roses(Warehouse), 48);
    EXPECT_EQ(bouquets(Warehouse), 3);
    EXPECT_EQ(count_("SELECT COUNT(*) FROM UO_TH", {}), 1);
    expectCleanCheck();

    // An edit keeps the return's mark; the returned line's goods stay where the return put them.
    Order edited = *readOrder(*db, id);
    edited.remark = "改过";
    const PostResult saved = saveEdit(*db, id, edited, context());
    ASSERT_TRUE(saved.saved()) << saved.problem.message.toStdString();
    EXPECT_EQ(text("SELECT theTH FROM UO_Bill WHERE theType = ?", {MaterialLine}), "是");
    EXPECT_EQ(roses(Warehouse), 48);
    expectCleanCheck();
}

// Two workstations return one line at the same moment: one saves it, the other is told the line
// is returned already, and the goods come back once.
TEST_F(OrderReturns, TwoWorkstationsReturnOneLineOnce) {
    postOrder(Delivered, true);
    const qint64 roseLine = line(MaterialLine);
    std::latch start(2);
    Problem answers[2];
    std::thread clients[2];
    for (int c = 0; c < 2; ++c) {
        clients[c] = std::thread([&, c] {
            Db mine = connect();
            start.arrive_and_wait();
            answers[c] = returnLine(mine, typed(roseLine, "5", "6.5", c == 0 ? Warehouse : Branch), Clerk);
        });
    }
    for (std::thread& t : clients) t.join();
    QStringList messages{answers[0].message, answers[1].message};
    messages.sort();
    EXPECT_EQ(messages, QStringList({"", "红玫瑰 已经 退货！"}));
    EXPECT_EQ(roses(Warehouse) + roses(Branch), 50);
    EXPECT_EQ(count_("SELECT COUNT(*) FROM UO_TH", {}), 1);
    expectCleanCheck();
}

// A failure at any statement of a return leaves the line, the stock and the order as they were.
TEST_F(OrderReturns, AFailureAtAnyStatementWritesNothing) {
    const qint64 id = postOrder(Delivered, true);
    const qint64 bouquetLine = line(ArrangementLine);
    const auto snapshot = [&] {
        return db->column("SELECT theTH FROM UO_Bill ORDER BY ID") + db->column("SELECT WName || SPCount FROM SPKC") +
               db->column("SELECT COUNT(*) FROM UO_TH") + db->column("SELECT theVer FROM UOrder");
    };
    const QStringList before = snapshot();
    Problem p;
    const int failures = fv::test::failEachStatementInTurn(
        *db, [&] { p = returnLine(*db, typed(bouquetLine, "1", "88", Branch), Clerk); },
        [&](int n, const DbError&) { ASSERT_EQ(snapshot(), before) << "after a failure at statement " << n; });
    EXPECT_FALSE(p) << p.message.toStdString();
    EXPECT_GE(failures, 4);
    EXPECT_EQ(bouquets(Branch), 1);
    EXPECT_EQ(text("SELECT theDel FROM UOrder WHERE ID = ?", {id}), "否");
    expectCleanCheck();
}

// The material sale, transfer, loss and overflow, saved and voided through the stock-document
// family: stock per warehouse, the sale's cost, receivable and ledger row, the guard against
// negative stock (two tills at once on a server too), a failure at any statement; and after each
// case `florvane --check` finds nothing.
#include <QTextStream>
#include <QThread>
#include <functional>
#include <thread>

#include "app/startup/maintenance.h"
#include "data/money.h"
#include "documents/documents.h"
#include "reliability/shop_writes.h"
#include "stock/stock_ledger.h"
#include "support/failure_injection.h"
#include "support/test_db.h"

using namespace fv;
using namespace fv::documents;

namespace {

using fv::test::yuan;
const QString Branch = "分店仓库";

class MaterialDocuments : public fv::test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        freshDatabase();
        shop = test::makeShop(*db);  // 500 roses (cost 2, price 6) and 200 ribbons in ShopWarehouse
    }
    // 10 roses and 4 ribbons; a sale at 3 and 1.5 (合计 36), the others at the purchase price.
    Document document(const DocumentKind& kind, const char* received = "20") const {
        const bool sale = &kind == &materialSale();
        Document d{"2026-05-18", sale ? shop.customer : 0, sale ? received : "", sale ? "现金" : "", "小王",
                   test::ShopWarehouse, "", {}, ""};
        d.lines = {{shop.rose, 10, yuan(sale ? "3" : "2"), yuan(sale ? "30" : "20"), "玫瑰"},
                   {shop.ribbon, 4, yuan(sale ? "1.5" : "1"), yuan(sale ? "6" : "4"), ""}};
        if (&kind == &materialTransfer()) d.sourceWarehouse = test::ShopWarehouse, d.warehouse = Branch;
        return d;
    }
    qint64 onHand(qint64 item, const QString& warehouse = test::ShopWarehouse) {
        return stock::onHand(*db, stock::StockKind::Material, item, warehouse);
    }
    Money money(const QString& sql, const QVariantList& values = {}) {
        return Money::fromVariant(db->scalar(sql, values));
    }
    Money receivable() { return money("SELECT theYS FROM Units WHERE ID = ?", {shop.customer}); }
    int rows(const QString& sql, const QVariantList& values = {}) { return db->scalar(sql, values).toInt(); }
    void expectCleanCheck() {
        QString report;
        QTextStream out(&report);
        const int findings = checkDatabase(*db, out);
        out.flush();
        EXPECT_EQ(findings, 0) << report.toStdString();
    }

    test::Shop shop;
};

TEST_F(MaterialDocuments, EachKindMovesWhatItsSaveRecordedAndItsVoidMovesItBack) {
    struct Case {
        const DocumentKind* kind;
        bool stockAtSave;
        int roses, branchRoses;  // the save's change in the shop's warehouse and the branch's
    };
    const Case cases[] = {
        {&materialSale(), true, -10, 0},       {&materialSale(), false, 0, 0},
        {&materialTransfer(), true, -10, 10},  {&materialTransfer(), false, 0, 0},
        {&materialLoss(), true, -10, 0},       {&materialLoss(), false, 0, 0},
        {&materialOverflow(), true, 10, 0},    {&materialOverflow(), false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.kind->caption + (c.stockAtSave ? " with stock" : " without stock")).toStdString());
        const qint64 roses = onHand(shop.rose), branch = onHand(shop.rose, Branch), ribbons = onHand(shop.ribbon);
        const Money owedBefore = receivable();
        const SaveResult saved = saveDocument(*db, *c.kind, document(*c.kind), c.stockAtSave, test::ShopClerk, false);
        ASSERT_FALSE(saved.problem) << saved.problem.message.toStdString();
        EXPECT_TRUE(saved.number.startsWith("260520-"));
        EXPECT_EQ(onHand(shop.rose), roses + c.roses);
        EXPECT_EQ(onHand(shop.rose, Branch), branch + c.branchRoses);
        EXPECT_EQ(onHand(shop.ribbon), ribbons + c.roses * 4 / 10);
        EXPECT_EQ(db->scalar(QString("SELECT theKC FROM %1 WHERE ID = ?").arg(c.kind->table), {saved.id}).toString(),
                  c.stockAtSave ? "是" : "否");
        const bool sale = c.kind == &materialSale();
        EXPECT_EQ(receivable(), owedBefore + (sale ? yuan("16") : Money()));
        EXPECT_EQ(money("SELECT COALESCE(SUM(InMoney), 0) FROM UAList WHERE theNum = ? AND theT = ?",
                        {saved.number, c.kind->table}),
                  sale ? yuan("20") : Money());
        expectCleanCheck();

        // The void reverses what the save recorded, whatever the switch says by then.
        ASSERT_FALSE(voidDocument(*db, *c.kind, saved.id));
        EXPECT_EQ(onHand(shop.rose), roses);
        EXPECT_EQ(onHand(shop.rose, Branch), branch);
        EXPECT_EQ(onHand(shop.ribbon), ribbons);
        EXPECT_EQ(receivable(), owedBefore);
        EXPECT_EQ(rows("SELECT COUNT(*) FROM UAList WHERE theNum = ? AND theT = ?", {saved.number, c.kind->table}), 0);
        EXPECT_EQ(voidDocument(*db, *c.kind, saved.id).message, c.kind->caption + " 已注销！");
        expectCleanCheck();
    }
}

// 10 roses at 3 costing 2, 20 received: the cost 20 and the profit 10 are stored with the sale, the
// customer owes 10 more, and the rose's sale price becomes 3. The cost is the catalogue's at the
// save, not the one the screen was shown.
TEST_F(MaterialDocuments, ASaleStoresItsCostAndSetsTheSalePrice) {
    Document d = document(materialSale());
    d.lines = {{shop.rose, 10, yuan("3"), yuan("30"), ""}};
    db->run("UPDATE BHC SET theJJ = ? WHERE ID = ?", {yuan("2").toVariant(), shop.rose});
    const Money owedBefore = receivable();
    const SaveResult saved = saveDocument(*db, materialSale(), d, true, test::ShopClerk);
    ASSERT_FALSE(saved.problem) << saved.problem.message.toStdString();
    EXPECT_EQ(money("SELECT theJJ FROM HC_XS WHERE ID = ?", {saved.id}), yuan("20"));
    EXPECT_EQ(money("SELECT theHJ - theJJ FROM HC_XS WHERE ID = ?", {saved.id}), yuan("10"));
    EXPECT_EQ(money("SELECT theJJ FROM HC_XS_List WHERE theNum = ?", {saved.number}), yuan("2"));
    EXPECT_EQ(receivable(), owedBefore + yuan("10"));
    EXPECT_EQ(money("SELECT theFJ FROM BHC WHERE ID = ?", {shop.rose}), yuan("3"));
    EXPECT_EQ(money("SELECT theJJ FROM BHC WHERE ID = ?", {shop.rose}), yuan("2")) << "the purchase price stays";
    ASSERT_FALSE(voidDocument(*db, materialSale(), saved.id));
    EXPECT_EQ(money("SELECT theFJ FROM BHC WHERE ID = ?", {shop.rose}), yuan("3")) << "a void restores no price";
    // Receiving more than the total is asked first; the excess lowers the customer's receivable.
    EXPECT_EQ(questionBeforeSave(materialSale(), document(materialSale(), "36.01")),
              "实收金额 大于 合计金额，多收部分将冲减客户应收，确定要继续吗？");
    EXPECT_EQ(questionBeforeSave(materialSale(), document(materialSale(), "36")), "");
}

// Where the shop allows no negative stock, a movement out beyond the count is refused by its own
// statement, naming the item: a sale, a loss and a transfer's source. Allowed, the count goes
// below zero; an overflow only raises.
TEST_F(MaterialDocuments, WithoutNegativeStockAMovementOutBeyondTheCountIsRefused) {
    for (const DocumentKind* kind : {&materialSale(), &materialTransfer(), &materialLoss(), &materialOverflow()}) {
        SCOPED_TRACE(kind->caption.toStdString());
        Document d = document(*kind);
        d.lines[0].count = 501;
        const qint64 before = onHand(shop.rose);
        const int documents = rows("SELECT COUNT(*) FROM " + kind->table);
        const SaveResult refused = saveDocument(*db, *kind, d, true, test::ShopClerk, false);
        if (kind->stock == StockDirection::In && kind->sourceWarehouseColumn.isEmpty()) {
            EXPECT_FALSE(refused.problem);
            ASSERT_FALSE(voidDocument(*db, *kind, refused.id));
            continue;
        }
        EXPECT_EQ(refused.problem.message, "花材 红玫瑰 在 总店仓库 的库存不足，不允许负库存！");
        EXPECT_EQ(refused.problem.field, "lines");
        EXPECT_EQ(onHand(shop.rose), before);
        EXPECT_EQ(rows("SELECT COUNT(*) FROM " + kind->table), documents);
        // A warehouse that never held the item holds nothing.
        Document elsewhere = document(*kind);
        (kind->sourceWarehouseColumn.isEmpty() ? elsewhere.warehouse : elsewhere.sourceWarehouse) = "空仓库";
        if (!kind->sourceWarehouseColumn.isEmpty()) elsewhere.warehouse = Branch;
        EXPECT_EQ(saveDocument(*db, *kind, elsewhere, true, test::ShopClerk, false).problem.message,
                  "花材 红玫瑰 在 空仓库 的库存不足，不允许负库存！");

        const SaveResult allowed = saveDocument(*db, *kind, d, true, test::ShopClerk, true);
        ASSERT_FALSE(allowed.problem) << allowed.problem.message.toStdString();
        EXPECT_EQ(onHand(shop.rose), before - 501);
        EXPECT_FALSE(saveDocument(*db, *kind, d, false, test::ShopClerk, false).problem) << "no stock kept, no guard";
        ASSERT_FALSE(voidDocument(*db, *kind, allowed.id));
        EXPECT_EQ(onHand(shop.rose), before);
    }
    expectCleanCheck();
}

// Two tills sell the same roses at once where no negative stock is allowed: the second sale's
// guarded statement waits for the first till's lowering and then finds too few, so the count never
// passes below zero.
TEST_F(MaterialDocuments, TwoTillsCannotTakeACountBelowZeroTogether) {
    if (db->engine() != Engine::PostgreSQL) GTEST_SKIP() << "two clients of one server";
    Document d = document(materialSale(), "900");
    d.lines = {{shop.rose, 300, yuan("3"), yuan("900"), ""}};
    Transaction first(*db);
    stock::moveStockNotBelowZero(*db, stock::StockKind::Material, shop.rose, -300, test::ShopWarehouse);
    db->scalar("SELECT 1");  // the lowering has reached the server and holds the row
    SaveResult second;
    std::thread till([&] {
        Db other = connect();  // a connection belongs to the thread that opens it
        second = saveDocument(other, materialSale(), d, true, test::ShopClerk, false);
    });
    QThread::msleep(200);  // most often the other till now waits for the row
    first.commit();
    till.join();
    EXPECT_EQ(second.problem.message, "花材 红玫瑰 在 总店仓库 的库存不足，不允许负库存！");
    EXPECT_EQ(onHand(shop.rose), 200);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM HC_XS"), 0);
}

TEST_F(MaterialDocuments, ChecksOfTheKindsWithoutPartnerRefuseInTheirOrder) {
    struct Case {
        const DocumentKind* kind;
        std::function<void(Document&)> change;
        const char* message;
        const char* field;
    };
    const Case cases[] = {
        {&materialTransfer(), [](Document& d) { d.sourceWarehouse.clear(), d.warehouse.clear(); }, "请选择 调拨仓库！",
         "OName"},
        {&materialTransfer(), [](Document& d) { d.warehouse.clear(), d.handler.clear(); }, "请选择 入库仓库！", "HName"},
        {&materialTransfer(), [](Document& d) { d.warehouse = d.sourceWarehouse, d.lines.clear(); },
         "调拨仓库 和 入库仓库 一致，请重新选择 入库仓库！", "HName"},
        {&materialTransfer(), [](Document& d) { d.handler.clear(), d.lines.clear(); }, "请选择 经手人！", "theJSR"},
        {&materialTransfer(), [](Document& d) { d.lines.clear(); }, "花材明细 不能为空！请重新选择", "lines"},
        {&materialLoss(), [](Document& d) { d.handler.clear(), d.warehouse.clear(); }, "请选择 经手人！", "theJSR"},
        {&materialLoss(), [](Document& d) { d.warehouse.clear(), d.lines.clear(); }, "请选择 仓库名称！", "HName"},
        {&materialOverflow(), [](Document& d) { d.lines.clear(); }, "花材明细 不能为空！请重新选择", "lines"},
        {&materialSale(), [](Document& d) { d.partner = 0; }, "客户名称 不能为空！请重新选择", "CID"},
        {&materialSale(), [](Document& d) { d.paid = ".0"; }, "实收金额 不能为空，请重新录入！", "theMoney"},
        {&materialSale(), [](Document& d) { d.method.clear(); }, "请选择 收款方式！", "ACName"},
    };
    for (const Case& c : cases) {
        Document d = document(*c.kind);
        c.change(d);
        const SaveResult r = saveDocument(*db, *c.kind, d, true, test::ShopClerk);
        EXPECT_EQ(r.problem.message, c.message);
        EXPECT_EQ(r.problem.field, c.field);
    }
    for (const char* table : {"HC_XS", "HC_DB", "HC_BS", "HC_BY"}) EXPECT_EQ(rows(QString("SELECT COUNT(*) FROM ") + table), 0);
}

TEST_F(MaterialDocuments, AFailureAtAnyStatementOfASaveOrVoidWritesNothing) {
    const auto snapshot = [&] {
        QStringList s;
        for (const char* table : {"HC_XS", "HC_XS_List", "HC_DB_List", "HC_BS_List", "HC_BY_List", "UAList", "SNumber"})
            s << db->column(QString("SELECT COUNT(*) FROM %1").arg(table));
        for (const char* table : {"HC_XS", "HC_DB", "HC_BS", "HC_BY"})
            s << db->column(QString("SELECT theNum || theDel FROM %1 ORDER BY ID").arg(table));
        s << db->column("SELECT HCID || ':' || HName || ':' || HCCount FROM HCKC ORDER BY HCID, HName");
        s << db->column("SELECT theFJ FROM BHC ORDER BY ID") << receivable().toString();
        return s;
    };
    for (const DocumentKind* kind : {&materialSale(), &materialTransfer(), &materialLoss(), &materialOverflow()}) {
        SCOPED_TRACE(kind->caption.toStdString());
        const qint64 voidable = saveDocument(*db, *kind, document(*kind), true, test::ShopClerk, false).id;
        ASSERT_GT(voidable, 0);
        const std::function<Problem()> actions[] = {
            [&] { return saveDocument(*db, *kind, document(*kind), true, test::ShopClerk, false).problem; },
            [&] { return voidDocument(*db, *kind, voidable); },
        };
        for (const auto& action : actions) {
            const QStringList before = snapshot();
            Problem p;
            const int failures = fv::test::failEachStatementInTurn(
                *db, [&] { p = action(); },
                [&](int n, const DbError&) { ASSERT_EQ(snapshot(), before) << "after a failure at statement " << n; },
                100);
            EXPECT_FALSE(p) << p.message.toStdString();
            EXPECT_NE(snapshot(), before);
            EXPECT_GT(failures, 3);
        }
    }
    expectCleanCheck();
}

}  // namespace

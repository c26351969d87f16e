// The arrangement purchase, sale, transfer, loss and overflow, saved and voided through the
// stock-document family: arrangement stock per warehouse, the materials a loss puts back (and its
// void takes out, whatever the bill says by then), the partner balances and the money ledger, the
// catalogue prices, the guard against negative stock, the checks, a failure at any statement; and
// after each case `florvane --check` finds nothing.
#include <QTextStream>
#include <functional>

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
// The second warehouse, used only as the destination of a transfer.
const QString Branch = test::ShopBranchWarehouse;

// Each test starts on a fresh database holding the shop that SetUp creates, so cases cannot see
// each other's rows.
class ArrangementDocuments : public fv::test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        freshDatabase();
        // 300 bouquets (cost 30, price 88; a bill of 3 roses and 1 ribbon), 500 roses and 200
        // ribbons in ShopWarehouse.
        shop = test::makeShop(*db);
    }
    // A kind trades when it keeps a partner balance; only those kinds get a payment method in the
    // document below.
    bool trades(const DocumentKind& kind) const { return kind.partner != PartnerBalance::None; }
    // 5 bouquets: bought at 40 (100 of 200 paid), sold at 88 (400 of 440 received), the others at 30.
    Document document(const DocumentKind& kind, const char* paid = nullptr) const {
        // Compares addresses, so it relies on each kind function returning the same object on
        // every call.
        const bool sale = &kind == &arrangementSale(), purchase = &kind == &arrangementPurchase();
        // Example: a sale prices each bouquet at 88, so the line sum is 88 × 5 = 440; a purchase
        // at 40 gives 200.
        const Money price = yuan(sale ? "88" : purchase ? "40" : "30");
        // The partner is the customer for a sale, the supplier for a purchase and 0 otherwise; an
        // explicit `paid` overrides the default 400 or 100, and other kinds get no amount.
        Document d{"2026-05-18", sale ? shop.customer : purchase ? shop.supplier : 0,
                   paid ? paid : sale ? "400" : purchase ? "100" : "", trades(kind) ? "现金" : "", "小王",
                   test::ShopWarehouse, "", {{shop.bouquet, 5, price, price * 5, "花束"}}, ""};
        // The comma expression sets both fields, so a transfer moves from ShopWarehouse into the
        // branch warehouse.
        if (&kind == &arrangementTransfer()) d.sourceWarehouse = test::ShopWarehouse, d.warehouse = Branch;
        return d;
    }
    // Reads the on-hand count of one item in one warehouse, ShopWarehouse unless another is named.
    qint64 onHand(stock::StockKind kind, qint64 item, const QString& warehouse = test::ShopWarehouse) {
        return stock::onHand(*db, kind, item, warehouse);
    }
    qint64 bouquets(const QString& warehouse = test::ShopWarehouse) {
        return onHand(stock::StockKind::Arrangement, shop.bouquet, warehouse);
    }
    qint64 roses() { return onHand(stock::StockKind::Material, shop.rose); }
    qint64 ribbons() { return onHand(stock::StockKind::Material, shop.ribbon); }
    // Reads a single SQL value as Money, so that balances compare exactly with yuan(...) values.
    Money money(const QString& sql, const QVariantList& values = {}) {
        return Money::fromVariant(db->scalar(sql, values));
    }
    Money receivable() { return money("SELECT theYS FROM Units WHERE ID = ?", {shop.customer}); }
    Money payable() { return money("SELECT theYF FROM Units WHERE ID = ?", {shop.supplier}); }
    // The document's ledger rows: money in less money out.
    Money ledger(const DocumentKind& kind, const QString& number) {
        // COALESCE returns 0 when the document has no ledger rows at all, which is the expected
        // state after a void or for a kind without money.
        return money("SELECT COALESCE(SUM(InMoney - OutMoney), 0) FROM UAList WHERE theNum = ? AND theT = ?",
                     {number, kind.table});
    }
    int rows(const QString& sql, const QVariantList& values = {}) { return db->scalar(sql, values).toInt(); }
    // Runs the database audit and prints its report only when it finds something.
    void expectCleanCheck() {
        QString report;
        QTextStream out(&report);
        const int findings = checkDatabase(*db, out);
        // The stream must be flushed before the report is read, or buffered findings would be
        // missing from the failure message.
        out.flush();
        EXPECT_EQ(findings, 0) << report.toStdString();
    }

    // Filled in by SetUp; holds the ids of the customer, the supplier, the bouquet and its
    // materials.
    test::Shop shop;
};

TEST_F(ArrangementDocuments, EachKindMovesWhatItsSaveRecordedAndItsVoidMovesItBack) {
    // Each case gives the change one save should make; the void must then undo exactly that
    // change.
    struct Case {
        const DocumentKind* kind;
        bool stockAtSave, materialsBack;
        int shopBouquets, branchBouquets, roses, ribbons;  // what the save changes
        const char *receivable, *payable, *ledger;         // the same
    };
    // Purchase: 100 of 200 paid leaves +100 payable and −100 in the ledger. Sale: 400 of 440
    // leaves +40 receivable and +400 in the ledger. A loss that returns materials gives back 5 × 3
    // = 15 roses and 5 ribbons. Without stock at save, only the counts stay unchanged; balances
    // and ledger move as before.
    const Case cases[] = {
        {&arrangementPurchase(), true, false, 5, 0, 0, 0, "0", "100", "-100"},
        {&arrangementPurchase(), false, false, 0, 0, 0, 0, "0", "100", "-100"},
        {&arrangementSale(), true, false, -5, 0, 0, 0, "40", "0", "400"},
        {&arrangementSale(), false, false, 0, 0, 0, 0, "40", "0", "400"},
        {&arrangementTransfer(), true, false, -5, 5, 0, 0, "0", "0", "0"},
        {&arrangementTransfer(), false, false, 0, 0, 0, 0, "0", "0", "0"},
        {&arrangementLoss(), true, false, -5, 0, 0, 0, "0", "0", "0"},
        {&arrangementLoss(), true, true, -5, 0, 15, 5, "0", "0", "0"},
        {&arrangementLoss(), false, true, 0, 0, 0, 0, "0", "0", "0"},
        {&arrangementOverflow(), true, false, 5, 0, 0, 0, "0", "0", "0"},
        {&arrangementOverflow(), false, false, 0, 0, 0, 0, "0", "0", "0"},
    };
    for (const Case& c : cases) {
        // Names the case in any failure, because the table holds the same kind more than once.
        SCOPED_TRACE((c.kind->caption + (c.stockAtSave ? " with stock" : " without stock") +
                      (c.materialsBack ? " and 增加花材库存" : ""))
                         .toStdString());
        // Records the counts before the save, so each case only checks its own deltas.
        const qint64 shopBouquets = bouquets(), branchBouquets = bouquets(Branch), rosesBefore = roses(),
                     ribbonsBefore = ribbons();
        const Money receivableBefore = receivable(), payableBefore = payable();
        Document d = document(*c.kind);
        d.returnMaterials = c.materialsBack;
        // The last argument false allows no negative stock; the shop's stock is large enough for
        // every case.
        const SaveResult saved = saveDocument(*db, *c.kind, d, c.stockAtSave, test::ShopClerk, false);
        ASSERT_FALSE(saved.problem) << saved.problem.message.toStdString();
        // The number prefix checked here differs from the document's own date field, so the number
        // is not built from that field.
        EXPECT_TRUE(saved.number.startsWith("260520-"));
        EXPECT_EQ(bouquets(), shopBouquets + c.shopBouquets);
        EXPECT_EQ(bouquets(Branch), branchBouquets + c.branchBouquets);
        EXPECT_EQ(roses(), rosesBefore + c.roses);
        EXPECT_EQ(ribbons(), ribbonsBefore + c.ribbons);
        EXPECT_EQ(receivable(), receivableBefore + yuan(c.receivable));
        EXPECT_EQ(payable(), payableBefore + yuan(c.payable));
        EXPECT_EQ(ledger(*c.kind, saved.number), yuan(c.ledger));
        // theKC records whether the save moved stock: 是 when it did, 否 when it did not.
        EXPECT_EQ(db->scalar(QString("SELECT theKC FROM %1 WHERE ID = ?").arg(c.kind->table), {saved.id}).toString(),
                  c.stockAtSave ? "是" : "否");
        expectCleanCheck();

        // The bill changes before the void: the void takes out what the loss put back, not the
        // bill as it stands.
        db->run("UPDATE SPList SET HCCount = HCCount + 4 WHERE HCID = ?", {shop.rose});
        // The bill now holds 7 roses per bouquet instead of 3. A void that recomputed from the
        // bill would take out 35 roses, not the 15 the loss returned, and the rose check below
        // would fail.
        ASSERT_FALSE(voidDocument(*db, *c.kind, saved.id));
        // Puts the bill back so that later cases start from 3 roses per bouquet.
        db->run("UPDATE SPList SET HCCount = HCCount - 4 WHERE HCID = ?", {shop.rose});
        EXPECT_EQ(bouquets(), shopBouquets);
        EXPECT_EQ(bouquets(Branch), branchBouquets);
        EXPECT_EQ(roses(), rosesBefore);
        EXPECT_EQ(ribbons(), ribbonsBefore);
        EXPECT_EQ(receivable(), receivableBefore);
        EXPECT_EQ(payable(), payableBefore);
        EXPECT_EQ(rows("SELECT COUNT(*) FROM UAList WHERE theNum = ? AND theT = ?", {saved.number, c.kind->table}), 0);
        // A second void of the same document is refused, and the message names the kind.
        EXPECT_EQ(voidDocument(*db, *c.kind, saved.id).message, c.kind->caption + " 已注销！");
        expectCleanCheck();
    }
}

// 2 bouquets at 88 costing 40: the sale stores the cost 80 (profit 96) and sets the sale price; a
// purchase at 35 sets the purchase price; their voids restore neither. Paid or received above the
// total is asked first.
TEST_F(ArrangementDocuments, TheSaleKeepsItsCostAndBothTradesSetTheirPrice) {
    // Sets the catalogue cost to 40, so the sale's stored cost is 2 × 40 = 80.
    db->run("UPDATE BSP SET theJJ = ? WHERE ID = ?", {yuan("40").toVariant(), shop.bouquet});
    // 176 is exactly 2 × 88, so nothing is received above the total and no question applies.
    Document sale = document(arrangementSale(), "176");
    sale.lines = {{shop.bouquet, 2, yuan("88"), yuan("176"), ""}};
    const SaveResult sold = saveDocument(*db, arrangementSale(), sale, true, test::ShopClerk);
    ASSERT_FALSE(sold.problem) << sold.problem.message.toStdString();
    // The header stores the total cost, 80, and not the unit cost.
    EXPECT_EQ(money("SELECT theJJ FROM SP_XS WHERE ID = ?", {sold.id}), yuan("80"));
    // Profit is the total minus the cost: 176 − 80 = 96.
    EXPECT_EQ(money("SELECT theHJ - theJJ FROM SP_XS WHERE ID = ?", {sold.id}), yuan("96"));
    // The line keeps the unit cost, 40.
    EXPECT_EQ(money("SELECT theJJ FROM SP_XS_List WHERE theNum = ?", {sold.number}), yuan("40"));

    Document purchase = document(arrangementPurchase(), "35");
    purchase.lines = {{shop.bouquet, 1, yuan("35"), yuan("35"), ""}};
    const SaveResult bought = saveDocument(*db, arrangementPurchase(), purchase, true, test::ShopClerk);
    ASSERT_FALSE(bought.problem) << bought.problem.message.toStdString();
    // Joins both prices into one text value per item, so that the state after the voids compares
    // in one step.
    const auto prices = [&] { return db->column("SELECT theJJ || '/' || theMoney FROM BSP WHERE ID = ?", {shop.bouquet}); };
    const QStringList set = prices();
    EXPECT_EQ(money("SELECT theJJ FROM BSP WHERE ID = ?", {shop.bouquet}), yuan("35"));
    // The sale price stays at 88 from the sale; the purchase changed only the purchase price.
    EXPECT_EQ(money("SELECT theMoney FROM BSP WHERE ID = ?", {shop.bouquet}), yuan("88"));
    ASSERT_FALSE(voidDocument(*db, arrangementSale(), sold.id));
    ASSERT_FALSE(voidDocument(*db, arrangementPurchase(), bought.id));
    EXPECT_EQ(prices(), set) << "a void restores no price";

    // 440.01 exceeds the sale total of 5 × 88 = 440 by one fen, which is enough for the question.
    EXPECT_EQ(questionBeforeSave(arrangementSale(), document(arrangementSale(), "440.01")),
              "实收金额 大于 合计金额，多收部分将冲减客户应收，确定要继续吗？");
    EXPECT_EQ(questionBeforeSave(arrangementPurchase(), document(arrangementPurchase(), "200.01")),
              "实付金额 大于 合计金额，多付部分将冲减应付金额，确定要继续吗？");
    // An amount equal to the total asks nothing.
    EXPECT_EQ(questionBeforeSave(arrangementSale(), document(arrangementSale(), "440")), "");
    // Received above the total, the excess lowers the customer's receivable.
    const Money before = receivable();
    // Receiving 450 against a 440 total leaves an excess of 10, and that excess lowers the
    // receivable by 10.
    ASSERT_FALSE(saveDocument(*db, arrangementSale(), document(arrangementSale(), "450"), true, test::ShopClerk).problem);
    EXPECT_EQ(receivable(), before - yuan("10"));
    expectCleanCheck();
}

// Where the shop allows no negative stock, the sale, the transfer's source and the loss are refused
// beyond the count by their own statements; the purchase and the overflow only raise.
TEST_F(ArrangementDocuments, WithoutNegativeStockAMovementOutBeyondTheCountIsRefused) {
    // Uses one kind at a time; each iteration voids what it saved, so the next kind starts from
    // the same stock.
    for (const DocumentKind* kind : {&arrangementPurchase(), &arrangementSale(), &arrangementTransfer(),
                                     &arrangementLoss(), &arrangementOverflow()}) {
        SCOPED_TRACE(kind->caption.toStdString());
        Document d = document(*kind, "0");
        // 301 is one more than the 300 bouquets held, so any movement out goes one below zero.
        d.lines[0].count = 301;
        // Makes a loss also return materials, so the check that roses are unchanged shows that a
        // refused save wrote nothing.
        d.returnMaterials = true;
        const qint64 before = bouquets(), rosesBefore = roses();
        const int documents = rows("SELECT COUNT(*) FROM " + kind->table);
        const SaveResult saved = saveDocument(*db, *kind, d, true, test::ShopClerk, false);
        // Kinds that only bring stock in and have no source warehouse cannot go negative, so their
        // save is accepted and voided again.
        if (kind->stock == StockDirection::In && kind->sourceWarehouseColumn.isEmpty()) {
            EXPECT_FALSE(saved.problem);
            ASSERT_FALSE(voidDocument(*db, *kind, saved.id));
            continue;
        }
        // The refusal names the item and the warehouse and points at the lines field.
        EXPECT_EQ(saved.problem.message, "花艺 浪漫花束 在 总店仓库 的库存不足，不允许负库存！");
        EXPECT_EQ(saved.problem.field, "lines");
        EXPECT_EQ(bouquets(), before);
        EXPECT_EQ(roses(), rosesBefore);
        // No header row was written either.
        EXPECT_EQ(rows("SELECT COUNT(*) FROM " + kind->table), documents);
        // With negative stock allowed (last argument true) the same document saves, and the count
        // drops to 300 − 301 = −1.
        const SaveResult allowed = saveDocument(*db, *kind, d, true, test::ShopClerk, true);
        ASSERT_FALSE(allowed.problem) << allowed.problem.message.toStdString();
        EXPECT_EQ(bouquets(), before - 301);
        ASSERT_FALSE(voidDocument(*db, *kind, allowed.id));
        EXPECT_EQ(bouquets(), before);
    }
    expectCleanCheck();
}

// Each change clears the field under test together with a field checked later, so the expected
// message shows which check comes first.
TEST_F(ArrangementDocuments, ChecksRefuseInTheirOrder) {
    struct Case {
        const DocumentKind* kind;
        std::function<void(Document&)> change;
        const char* message;
        const char* field;
    };
    // "0." counts as an empty paid amount. Setting the destination equal to the source refuses the
    // transfer before its empty lines are reached. A purchase with both lines and paid cleared
    // reports the lines, so for a purchase the lines are checked before the amount.
    const Case cases[] = {
        {&arrangementPurchase(), [](Document& d) { d.partner = 0, d.lines.clear(); }, "供货商 不能为空！请重新选择", "CID"},
        {&arrangementPurchase(), [](Document& d) { d.lines.clear(), d.paid.clear(); }, "花艺明细 不能为空！请重新选择", "lines"},
        {&arrangementPurchase(), [](Document& d) { d.paid = "0.", d.method.clear(); }, "实付金额 不能为空，请重新录入！", "theMoney"},
        {&arrangementPurchase(), [](Document& d) { d.method.clear(), d.handler.clear(); }, "请选择 付款方式！", "ACName"},
        {&arrangementPurchase(), [](Document& d) { d.handler.clear(), d.warehouse.clear(); }, "请选择 经手人！", "theJSR"},
        {&arrangementPurchase(), [](Document& d) { d.warehouse.clear(); }, "请选择 仓库名称！", "WName"},
        {&arrangementSale(), [](Document& d) { d.partner = 0, d.lines.clear(); }, "客户 不能为空！请重新选择", "CID"},
        {&arrangementSale(), [](Document& d) { d.paid.clear(); }, "实收金额 不能为空，请重新录入！", "theMoney"},
        {&arrangementSale(), [](Document& d) { d.method.clear(); }, "请选择 收款方式！", "ACName"},
        {&arrangementTransfer(), [](Document& d) { d.sourceWarehouse.clear(), d.warehouse.clear(); }, "请选择 调拨仓库！",
         "DBName"},
        {&arrangementTransfer(), [](Document& d) { d.warehouse.clear(), d.handler.clear(); }, "请选择 入库仓库！", "WName"},
        {&arrangementTransfer(), [](Document& d) { d.warehouse = d.sourceWarehouse, d.lines.clear(); },
         "调拨仓库 和 入库仓库 一致，请重新选择 入库仓库！", "WName"},
        {&arrangementTransfer(), [](Document& d) { d.handler.clear(), d.lines.clear(); }, "请选择 经手人！", "theJSR"},
        {&arrangementTransfer(), [](Document& d) { d.lines.clear(); }, "花艺明细 不能为空！请重新选择", "lines"},
        {&arrangementLoss(), [](Document& d) { d.handler.clear(), d.warehouse.clear(); }, "请选择 经手人！", "theJSR"},
        {&arrangementLoss(), [](Document& d) { d.warehouse.clear(), d.lines.clear(); }, "请选择 花艺仓库！", "WName"},
        {&arrangementLoss(), [](Document& d) { d.lines.clear(); }, "花艺明细 不能为空！请重新选择", "lines"},
        {&arrangementOverflow(), [](Document& d) { d.warehouse.clear(); }, "请选择 花艺仓库！", "WName"},
    };
    // Each case starts from an unchanged document and saves with stock, so only the change decides
    // the refusal.
    for (const Case& c : cases) {
        Document d = document(*c.kind);
        c.change(d);
        const SaveResult r = saveDocument(*db, *c.kind, d, true, test::ShopClerk);
        EXPECT_EQ(r.problem.message, c.message);
        EXPECT_EQ(r.problem.field, c.field);
    }
    // No refused save left a header row in any of the five document tables.
    for (const char* table : {"SP_JH", "SP_XS", "SP_DB", "SP_BS", "SP_BY"})
        EXPECT_EQ(rows(QString("SELECT COUNT(*) FROM ") + table), 0);
}

// Fails every statement of a save or a void in turn and checks that each failed attempt leaves the
// database exactly as it was before.
TEST_F(ArrangementDocuments, AFailureAtAnyStatementOfASaveOrVoidWritesNothing) {
    // Collects line-row counts, ledger and SNumber counts, each header's number with its void
    // flag, arrangement and material stock per warehouse, catalogue prices and both balances, all
    // as text for one comparison.
    const auto snapshot = [&] {
        QStringList s;
        for (const char* table : {"SP_JH_List", "SP_XS_List", "SP_DB_List", "SP_BS_List", "SP_BY_List", "SP_BS_HC",
                                  "UAList", "SNumber"})
            s << db->column(QString("SELECT COUNT(*) FROM %1").arg(table));
        for (const char* table : {"SP_JH", "SP_XS", "SP_DB", "SP_BS", "SP_BY"})
            s << db->column(QString("SELECT theNum || theDel FROM %1 ORDER BY ID").arg(table));
        s << db->column("SELECT SPID || ':' || WName || ':' || SPCount FROM SPKC ORDER BY SPID, WName");
        s << db->column("SELECT HCID || ':' || HName || ':' || HCCount FROM HCKC ORDER BY HCID, HName");
        s << db->column("SELECT theJJ || '/' || theMoney FROM BSP ORDER BY ID") << receivable().toString()
          << payable().toString();
        return s;
    };
    for (const DocumentKind* kind : {&arrangementPurchase(), &arrangementSale(), &arrangementTransfer(),
                                     &arrangementLoss(), &arrangementOverflow()}) {
        SCOPED_TRACE(kind->caption.toStdString());
        Document d = document(*kind);
        d.returnMaterials = true;
        // A new price makes a trading kind also write the catalogue price, so that write is among
        // the statements that get failed.
        d.lines[0].price = d.lines[0].price + yuan("1");  // a price the catalogue does not hold yet
        d.lines[0].sum = d.lines[0].price * 5;
        // Saves once beforehand so that the void action has a document to void.
        const qint64 voidable = saveDocument(*db, *kind, d, true, test::ShopClerk, false).id;
        ASSERT_GT(voidable, 0);
        const std::function<Problem()> actions[] = {
            [&] { return saveDocument(*db, *kind, d, true, test::ShopClerk, false).problem; },
            [&] { return voidDocument(*db, *kind, voidable); },
        };
        for (const auto& action : actions) {
            const QStringList before = snapshot();
            Problem p;
            // The second callback runs after each injected failure and requires the snapshot to be
            // unchanged; it stops the test at the first statement that left a partial write.
            const int failures = fv::test::failEachStatementInTurn(
                *db, [&] { p = action(); },
                [&](int n, const DbError&) { ASSERT_EQ(snapshot(), before) << "after a failure at statement " << n; },
                100);
            // The final, unfailed run must succeed.
            EXPECT_FALSE(p) << p.message.toStdString();
            // That run must change something, which shows the snapshot covers what the action
            // writes.
            EXPECT_NE(snapshot(), before);
            // More than three statements must have been failed, so a save or void made of only a
            // few statements would not pass.
            EXPECT_GT(failures, 3);
        }
    }
    expectCleanCheck();
}

}  // namespace

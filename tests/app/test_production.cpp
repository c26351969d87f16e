// Arrangement production through the stock-document family: both stocks, the record of the
// materials taken and the void that puts back exactly that record; the checks, the guard against
// negative stock, a failure at any statement; the production recorded with a new arrangement in
// one transaction; and after each case `florvane --check` finds nothing.
#include <QTextStream>
#include <functional>

#include "app/startup/maintenance.h"
#include "data/money.h"
#include "documents/documents.h"
#include "documents/production.h"
#include "reliability/shop_writes.h"
#include "stock/arrangements.h"
#include "stock/stock_ledger.h"
#include "support/failure_injection.h"
#include "support/test_db.h"

using namespace fv;
using namespace fv::documents;

namespace {

using fv::test::yuan;
// The warehouse that every production here puts its arrangements into; made() reads arrangement
// stock only from this warehouse.
const QString Arrangements = "花艺仓库";

// Each test starts from a fresh database holding the shop, a basket whose bill is 5 roses and 1
// ribbon, and an arrangement with no bill at all.
class Production : public fv::test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        freshDatabase();
        shop = test::makeShop(*db);  // 500 roses and 200 ribbons in ShopWarehouse
        // Codes 2002 and 2003 are taken here, so a later arrangement with code 2002 is a
        // duplicate.
        basket = arrangement("2002", "花篮", {{shop.rose, 5}, {shop.ribbon, 1}});
        empty = arrangement("2003", "空花束", {});
    }
    // Writes the arrangement's BSP row with a zero cost price, then one SPList bill row per
    // material, keyed by the arrangement's code rather than its id, and returns the new BSP id.
    qint64 arrangement(const QString& code, const QString& name, const QList<QPair<qint64, int>>& bill) {
        const qint64 id = db->insert(
            "INSERT INTO BSP (theNum, theName, theUnit, theType, theJJ, theMoney, theDel, theState) "
            "VALUES (?, ?, '个', '花', 0, 0, '否', '启用')",
            {code, name});
        // Bill rows are numbered 1, 2, … in the order the bill lists them.
        int k = 0;
        for (const auto& [material, count] : bill)
            db->run("INSERT INTO SPList (theNum, HCID, HCCount, HCPrice, theBH) VALUES (?, ?, ?, 0, ?)",
                    {code, material, count, ++k});
        return id;
    }
    // One line of count arrangements priced 12 yuan; the amount is price times count, so 3 baskets
    // give 36.
    Document production(qint64 item, int count, const QString& materials = test::ShopWarehouse) const {
        Document d{.date = "2026-05-18", .handler = "小王", .warehouse = Arrangements, .remark = "母亲节"};
        d.lines = {{item, count, yuan("12"), yuan("12") * count, ""}};
        // The materials come from this warehouse and the arrangements go to Arrangements.
        d.sourceWarehouse = materials;
        return d;
    }
    qint64 materials(qint64 item, const QString& warehouse = test::ShopWarehouse) {
        return stock::onHand(*db, stock::StockKind::Material, item, warehouse);
    }
    qint64 made(qint64 item) { return stock::onHand(*db, stock::StockKind::Arrangement, item, Arrangements); }
    int rows(const QString& sql, const QVariantList& values = {}) { return db->scalar(sql, values).toInt(); }
    // What moves besides stock: the journal, the money ledger and the partners' balances.
    QStringList books() {
        // The row counts of KC_JL and UAList, followed by each partner's theYS:theYF pair in ID
        // order, so an equal list before and after means production touched none of them.
        return db->column("SELECT COUNT(*) FROM KC_JL") + db->column("SELECT COUNT(*) FROM UAList") +
               db->column("SELECT theYS || ':' || theYF FROM Units ORDER BY ID");
    }
    void expectCleanCheck() {
        QString report;
        QTextStream out(&report);
        // Findings are written to the stream, which is flushed before the report is read so that a
        // failure prints it in full.
        const int findings = checkDatabase(*db, out);
        out.flush();
        EXPECT_EQ(findings, 0) << report.toStdString();
    }
    // Changes the bill of the basket to 7 roses and nothing else, as the arrangement's edit does.
    void editBasketBill() {
        const std::optional<stock::ArrangementFields> f = stock::readArrangement(*db, basket);
        ASSERT_TRUE(f);
        const stock::EditOutcome edited =
            stock::editArrangement(*db, basket, *f, {{shop.rose, "7", "2", ""}});
        ASSERT_FALSE(edited.problem) << edited.problem.message.toStdString();
    }

    test::Shop shop;
    qint64 basket = 0, empty = 0;
};

// Each case saves 3 of the arrangement and then voids the saved document. The expected numbers are
// changes from what was on hand before, so the cases can run one after another on the same
// database.
TEST_F(Production, TheSaveMovesBothStocksAndTheVoidPutsBackWhatWasRecorded) {
    struct Case {
        const char* name;
        bool emptyBill;
        QString materialWarehouse;
        bool stockAtSave;
        bool billEditedBeforeVoid;
        // For 3 baskets the change is 3 × 5 = 15 roses and 3 × 1 = 3 ribbons taken, and 3
        // arrangements made.
        int roses, ribbons, made;  // the save's change
    };
    const Case cases[] = {
        {"3 baskets of 5 roses and 1 ribbon", false, test::ShopWarehouse, true, false, -15, -3, 3},
        {"materials from a warehouse without them", false, "空仓库", true, false, -15, -3, 3},
        {"an empty bill", true, test::ShopWarehouse, true, false, 0, 0, 3},
        {"the bill edited before the void", false, test::ShopWarehouse, true, true, -15, -3, 3},
        {"no stock kept at the save", false, test::ShopWarehouse, false, true, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 item = c.emptyBill ? empty : basket;
        const QString from = c.materialWarehouse;
        const qint64 roses = materials(shop.rose, from), ribbons = materials(shop.ribbon, from), before = made(item);
        const QStringList booksBefore = books();
        // The last argument lets materials go below zero, which the warehouse without materials
        // needs; with false, a shortage is refused, as the next test shows.
        const SaveResult saved = saveDocument(*db, arrangementProduction(), production(item, 3, from), c.stockAtSave,
                                              test::ShopClerk, true);
        ASSERT_FALSE(saved.problem) << saved.problem.message.toStdString();
        EXPECT_TRUE(saved.number.startsWith("260520-"));
        EXPECT_EQ(materials(shop.rose, from), roses + c.roses);
        EXPECT_EQ(materials(shop.ribbon, from), ribbons + c.ribbons);
        EXPECT_EQ(made(item), before + c.made);
        // The recorded materials are stored as positive counts, so for 3 baskets the sum is −(−15
        // + −3) = 18. With no stock kept or an empty bill, nothing is recorded.
        EXPECT_EQ(rows("SELECT COALESCE(SUM(HCCount), 0) FROM SP_ZZ_HC WHERE theNum = ?", {saved.number}),
                  -(c.roses + c.ribbons));
        // The header names the material warehouse, the arrangement warehouse and the florist, and
        // marks whether stock was kept.
        EXPECT_EQ(db->column("SELECT HCName || '|' || HYName || '|' || theHYJS || '|' || theKC FROM SP_ZZ WHERE ID = ?",
                             {saved.id}),
                  QStringList{from + "|" + Arrangements + "|小王|" + (c.stockAtSave ? "是" : "否")});
        EXPECT_EQ(Money::fromVariant(db->scalar("SELECT theJJ FROM BSP WHERE ID = ?", {item})), yuan("12"))
            << "the line's price becomes the cost price";
        // Production moves only stock, so the journal, the money ledger and the balances stay as
        // they were.
        EXPECT_EQ(books(), booksBefore);
        expectCleanCheck();

        // After this edit the bill asks 7 roses per basket, so a void that read the bill would put
        // back 21 roses. The checks below expect exactly the 15 recorded at the save.
        if (c.billEditedBeforeVoid) editBasketBill();
        ASSERT_FALSE(voidDocument(*db, arrangementProduction(), saved.id));
        EXPECT_EQ(materials(shop.rose, from), roses);
        EXPECT_EQ(materials(shop.ribbon, from), ribbons);
        EXPECT_EQ(made(item), before);
        EXPECT_EQ(books(), booksBefore);
        // A second void of the same document is refused with a message.
        EXPECT_EQ(voidDocument(*db, arrangementProduction(), saved.id).message, "花艺制作 已注销！");
        expectCleanCheck();
    }
}

TEST_F(Production, ChecksRefuseInTheirOrderAndWriteNothing) {
    struct Case {
        std::function<void(Document&)> change;
        const char* message;
        const char* field;
    };
    // Each case also clears every field checked after the one it expects, so the expected message
    // shows that the earlier check runs first. For example, the first case empties three fields
    // and only the material warehouse is reported.
    const Case cases[] = {
        {[](Document& d) { d.sourceWarehouse.clear(), d.warehouse.clear(), d.handler.clear(); }, "请选择 花材仓库！",
         "HCName"},
        {[](Document& d) { d.warehouse.clear(), d.handler.clear(), d.lines.clear(); }, "请选择 花艺仓库！", "HYName"},
        {[](Document& d) { d.handler.clear(), d.lines.clear(); }, "请选择 花艺师！", "theHYJS"},
        {[](Document& d) { d.lines.clear(); }, "花艺明细 不能为空！请重新选择", "lines"},
    };
    for (const Case& c : cases) {
        Document d = production(basket, 3);
        c.change(d);
        const SaveResult r = saveDocument(*db, arrangementProduction(), d, true, test::ShopClerk);
        EXPECT_EQ(r.problem.message, c.message);
        EXPECT_EQ(r.problem.field, c.field);
    }
    // One warehouse may hold both the materials and the arrangements.
    Document same = production(basket, 3);
    // The check for a missing warehouse does not also require the two warehouses to differ.
    same.warehouse = same.sourceWarehouse;
    EXPECT_FALSE(saveDocument(*db, arrangementProduction(), same, true, test::ShopClerk).problem);
    // Exactly one row: the production saved just above; none of the refused saves left a header.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM SP_ZZ"), 1);
    expectCleanCheck();
}

// 101 baskets need 505 roses of the 500 there are: where the shop allows no negative stock the
// save is refused by the rose's own statement and nothing is written; a count past the ledger's
// bound is refused too.
TEST_F(Production, MaterialsShortOrOutOfRangeRefuseTheWholeSave) {
    const qint64 roses = materials(shop.rose);
    // With false, negative stock is not allowed; 101 × 5 = 505 roses are needed and 500 are there.
    const SaveResult refused = saveDocument(*db, arrangementProduction(), production(basket, 101), true, test::ShopClerk,
                                            false);
    EXPECT_EQ(refused.problem.message, "花材 红玫瑰 在 总店仓库 的库存不足，不允许负库存！");
    EXPECT_EQ(refused.problem.field, "lines");
    // A bill of 999999 roses made 999999 times asks about 10¹² roses, which is past the ledger's
    // bound even though negative stock is allowed.
    const qint64 huge = arrangement("2004", "巨型花墙", {{shop.rose, 999999}});
    EXPECT_EQ(saveDocument(*db, arrangementProduction(), production(huge, 999999), true, test::ShopClerk).problem.message,
              stock::StockCountOutOfRange);
    // Neither refusal left a header, a line or a material record.
    for (const char* table : {"SP_ZZ", "SP_ZZ_List", "SP_ZZ_HC"})
        EXPECT_EQ(rows(QString("SELECT COUNT(*) FROM ") + table), 0) << table;
    EXPECT_EQ(materials(shop.rose), roses);
    EXPECT_EQ(made(basket) + made(huge), 0);

    // The same save with negative stock allowed passes and takes the roses from 500 to 500 − 505 =
    // −5.
    ASSERT_FALSE(saveDocument(*db, arrangementProduction(), production(basket, 101), true, test::ShopClerk, true).problem);
    EXPECT_EQ(materials(shop.rose), roses - 505);
    expectCleanCheck();
}

TEST_F(Production, AFailureAtAnyStatementOfTheSaveOrVoidWritesNothing) {
    // Counts lines, material records and SNumber rows, then lists each header's number with its
    // void flag, both stocks and every cost price, so any partial write shows up.
    const auto snapshot = [&] {
        QStringList s;
        for (const char* table : {"SP_ZZ_List", "SP_ZZ_HC", "SNumber"})
            s << db->column(QString("SELECT COUNT(*) FROM %1").arg(table));
        s << db->column("SELECT theNum || theDel FROM SP_ZZ ORDER BY ID");
        s << db->column("SELECT HCID || ':' || HName || ':' || HCCount FROM HCKC ORDER BY HCID, HName");
        s << db->column("SELECT SPID || ':' || WName || ':' || SPCount FROM SPKC ORDER BY SPID, WName");
        s << db->column("SELECT theJJ FROM BSP ORDER BY ID");
        return s;
    };
    Document two = production(basket, 3);
    // A second line gives the save and the void more statements to fail at.
    two.lines.append({shop.bouquet, 2, yuan("30"), yuan("60"), ""});
    const qint64 voidable = saveDocument(*db, arrangementProduction(), two, true, test::ShopClerk).id;
    ASSERT_GT(voidable, 0);
    // The re-save sets a new cost price of 15, so a cost-price update left behind after a failure
    // would change the snapshot.
    two.lines[0].price = yuan("15");
    const std::function<Problem()> actions[] = {
        [&] { return saveDocument(*db, arrangementProduction(), two, true, test::ShopClerk, false).problem; },
        [&] { return voidDocument(*db, arrangementProduction(), voidable); },
    };
    for (const auto& action : actions) {
        const QStringList before = snapshot();
        Problem p;
        // Reruns the action, failing statement n on the n-th run. After each failure the callback
        // requires an unchanged snapshot. Only the final run completes, so p is its result, and
        // the snapshot must differ from before.
        const int failures = fv::test::failEachStatementInTurn(
            *db, [&] { p = action(); },
            [&](int n, const DbError&) { ASSERT_EQ(snapshot(), before) << "after a failure at statement " << n; },
            100);
        EXPECT_FALSE(p) << p.message.toStdString();
        EXPECT_NE(snapshot(), before);
        // More than 5 statements failed in turn, so the rollback was checked across many of the
        // action's statements and not just one.
        EXPECT_GT(failures, 5);
    }
    expectCleanCheck();
}

// The arrangement entry with 保存制作信息: the new arrangement, its bill and its production in one
// transaction, the production's line on the key the insert returned; any refusal, before or after
// the production's own checks, leaves nothing written.
TEST_F(Production, ANewArrangementIsProducedInTheSameTransaction) {
    // theHYS names the florist that the production records, and an empty theJJ leaves the cost
    // price to be derived from the bill.
    stock::ArrangementFields f{.theNum = "2010", .theType = "花", .theName = "春日花束", .theUnit = "束",
                               .theMoney = "68", .theJJ = "", .Remark = "", .theHY = "", .theHYS = "小李"};
    // Four roses at 2 and one ribbon at 1, which gives a cost price of 4 × 2 + 1 × 1 = 9.
    const QList<stock::BillLine> bill{{shop.rose, "4", "2", ""}, {shop.ribbon, "1", "1", ""}};
    // Date, material warehouse, arrangement warehouse and the quantity as text, here 2.
    const NewProduction p{"2026-05-19", test::ShopWarehouse, Arrangements, "2"};
    const auto add = [&](const stock::ArrangementFields& fields, const NewProduction& m, bool negativeAllowed = true) {
        return addArrangementProduced(*db, fields, bill, test::ShopClerk, m, true, negativeAllowed);
    };
    struct Refusal {
        std::function<void(stock::ArrangementFields&, NewProduction&)> change;
        const char* message;
        const char* field;
    };
    // The first case also clears the material warehouse, yet the empty name is reported, so the
    // arrangement's own checks run before the production's.
    const Refusal refusals[] = {
        {[](auto& f, auto& m) { f.theName.clear(), m.materialWarehouse.clear(); }, "花艺名称 不能为空，请重新录入！",
         "theName"},
        {[](auto&, auto& m) { m.materialWarehouse.clear(); }, "请选择 花材仓库！", "HCName"},
        {[](auto&, auto& m) { m.arrangementWarehouse.clear(); }, "请选择 花艺仓库！", "HYName"},
        {[](auto& f, auto&) { f.theHYS.clear(); }, "请选择 花艺师！", "theHYJS"},
        {[](auto&, auto& m) { m.quantity.clear(); }, "数量不能为空！", "count"},
        {[](auto& f, auto&) { f.theNum = "2002"; }, "花艺编号 添加重复！", "theNum"},
    };
    for (const Refusal& r : refusals) {
        stock::ArrangementFields fields = f;
        NewProduction m = p;
        r.change(fields, m);
        const ProducedArrangement refused = add(fields, m);
        EXPECT_EQ(refused.problem.message, r.message);
        EXPECT_EQ(refused.problem.field, r.field);
    }
    NewProduction tooMany = p;
    tooMany.quantity = "200";  // 800 roses of 500
    EXPECT_EQ(add(f, tooMany, false).problem.message, "花材 红玫瑰 在 总店仓库 的库存不足，不允许负库存！");
    // The shortage was found after the new arrangement's insert, yet its BSP row and bill rows are
    // gone as well, so the whole transaction rolled back.
    for (const char* table : {"SP_ZZ", "SP_ZZ_HC"}) EXPECT_EQ(rows(QString("SELECT COUNT(*) FROM ") + table), 0);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM BSP WHERE theNum = '2010'"), 0);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM SPList WHERE theNum = '2010'"), 0);

    const qint64 roses = materials(shop.rose);
    const ProducedArrangement produced = add(f, p);
    ASSERT_FALSE(produced.problem) << produced.problem.message.toStdString();
    EXPECT_EQ(produced.added.code, "2010");
    // The production's single line uses the id of the new BSP row, a count of 2, and a price equal
    // to the cost price stored on the arrangement.
    EXPECT_EQ(db->column("SELECT SPID || '|' || SPCount || '|' || SPPrice FROM SP_ZZ_List WHERE theNum = ?",
                         {produced.number}),
              db->column("SELECT ID || '|2|' || theJJ FROM BSP WHERE theNum = '2010'"));
    EXPECT_EQ(Money::fromVariant(db->scalar("SELECT theJJ FROM BSP WHERE theNum = '2010'")), yuan("9"));
    // The florist comes from the arrangement's theHYS field and the date from NewProduction; the
    // remark is left empty.
    EXPECT_EQ(db->column("SELECT myDate || '|' || theHYJS || '|' || Remark FROM SP_ZZ WHERE theNum = ?",
                         {produced.number}),
              QStringList{"2026-05-19|小李|"});
    // 2 arrangements × 4 roses = 8 roses taken.
    EXPECT_EQ(materials(shop.rose), roses - 8);
    EXPECT_EQ(made(produced.added.id), 2);
    expectCleanCheck();
}

}  // namespace

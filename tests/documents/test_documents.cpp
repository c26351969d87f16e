// Stock documents: the purchase's save and void against stock, purchase prices,
// the supplier's payable and the money ledger; the checks; a failure at any
// statement; and a kind declared here only, saved and voided through the same
// code.
#include <functional>

#include "data/money.h"
#include "data/round_trips.h"
#include "documents/documents.h"
#include "stock/stock_ledger.h"
#include "support/failure_injection.h"
#include "support/test_db.h"

using namespace fv;
using namespace fv::documents;

namespace {

// The actor's first field is the work date; the purchase test expects document numbers to take it
// (260315-), not the document's own date.
const Actor Clerk{"2026-03-15", "小张", "总店"};
const QString Warehouse = "总店仓库";

using fv::test::yuan;

// Each test starts from a fresh database with one supplier and two materials. The cases in a loop
// share that database and undo their own saves.
class DocumentsTest : public fv::test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        freshDatabase();
        // The supplier starts owing 100 in theYF, so the overpaid case can lower the payable (100
        // − 12.5 = 87.5) and still be checked against the starting value.
        supplier = db->insert(
            "INSERT INTO Units (UName, MDName, theDel, theYS, "
            "theYF) VALUES ('花卉批发', '总店', '否', 0, ?)",
            {yuan("100").toVariant()});
        // The rose's cost of 1.8 and the wrap's cost of 1 differ from the purchase prices of 2 and
        // 1.5, so a cost check after the save shows that the save wrote the new price. Only the
        // rose starts with stock.
        rose = material("1001", "红玫瑰", "1.8", 30);
        wrap = material("1002", "包装纸", "1", 0);
    }
    // Inserts an enabled BHC item with theJJ set from the given cost and theFJ at zero, then books
    // its opening stock into Warehouse.
    qint64 material(const char* code, const char* name, const char* cost, int stock) {
        const qint64 id = db->insert(
            "INSERT INTO BHC (theNum, theName, theUnit, theJJ, theFJ, "
            "theDel, theState) VALUES (?, ?, '支', ?, 0, '否', '启用')",
            {code, QString::fromUtf8(name), yuan(cost).toVariant()});
        // A zero count books no stock, so the wrap begins with no stock row at all.
        if (stock) stock::HCKC_Up(*db, id, stock, Warehouse);
        return id;
    }
    // 10 roses at 2 and 5 wraps at 1.5: 合计 27.5.
    Document purchase(const char* paid) const {
        // The purchase is dated 2026-03-12, three days before Clerk's work date, so the checks can
        // tell which date lands in myDate and which in the number.
        Document d{"2026-03-12", supplier, paid, "现金", "小王", Warehouse, "", {}};
        // Each line holds the item, count, price and sum: 10 × 2 = 20 and 5 × 1.5 = 7.5.
        d.lines = {{rose, 10, yuan("2"), yuan("20"), "玫瑰"}, {wrap, 5, yuan("1.5"), yuan("7.5"), ""}};
        return d;
    }
    qint64 onHand(qint64 item) { return stock::onHand(*db, stock::StockKind::Material, item, Warehouse); }
    // Reads one value and turns it into Money, so the checks compare it with yuan() amounts rather
    // than with raw stored integers.
    Money money(const QString& sql, const QVariantList& values = {}) {
        return Money::fromVariant(db->scalar(sql, values));
    }
    Money payable() { return money("SELECT theYF FROM Units WHERE ID = ?", {supplier}); }
    Money cost(qint64 item) { return money("SELECT theJJ FROM BHC WHERE ID = ?", {item}); }
    // Joins four UAList columns with '|', so a single contains() checks type, number, method and
    // remark together.
    QStringList ledger() {
        return db->column(
            "SELECT theT || '|' || theNum || '|' || theName || '|' "
            "|| Remark FROM UAList");
    }

    qint64 supplier = 0, rose = 0, wrap = 0;
};

TEST_F(DocumentsTest, PurchaseSaveAndVoidMoveStockPayableAndLedgerAsRecorded) {
    // owed is the expected change in the supplier's payable and in theYE, the total minus what was
    // paid.
    struct Case {
        bool stockAtSave;
        const char* paid;
        const char* owed;
    };
    // Paying 40 for 27.5 settles 12.5 of the old payable.
    for (const Case& c : {Case{true, "20", "7.5"}, Case{false, "27.5", "0"}, Case{true, "0", "27.5"},
                          Case{true, "40", "-12.5"}}) {
        // Names the case in any failure, because the four cases run one after another on one
        // database.
        SCOPED_TRACE(std::string(c.paid) + (c.stockAtSave ? " with stock" : " without stock"));
        // The baselines are read again for each case; each case's void must bring them back for
        // the next case.
        const qint64 roses = onHand(rose), wraps = onHand(wrap);
        const Money owedBefore = payable();
        // The last argument but one chooses whether this save moves stock. With false, the stock
        // checks below expect no change.
        const SaveResult saved = saveDocument(*db, materialPurchase(), purchase(c.paid), c.stockAtSave, Clerk);
        ASSERT_FALSE(saved.problem) << saved.problem.message.toStdString();
        EXPECT_TRUE(saved.number.startsWith("260315-")) << "numbered by the work date, not the purchase date";
        EXPECT_EQ(onHand(rose), roses + (c.stockAtSave ? 10 : 0));
        EXPECT_EQ(onHand(wrap), wraps + (c.stockAtSave ? 5 : 0));
        EXPECT_EQ(cost(rose), yuan("2"));
        EXPECT_EQ(cost(wrap), yuan("1.5"));
        // Worked: paid 20 gives 27.5 − 20 = 7.5 more owed; paid 40 gives −12.5, so 100 falls to
        // 87.5.
        EXPECT_EQ(payable(), owedBefore + yuan(c.owed));
        // The ledger row for this purchase records the amount paid as money out, including a paid
        // amount of 0.
        EXPECT_EQ(money("SELECT OutMoney FROM UAList WHERE theT = 'HC_In' AND theNum = ?", {saved.number}),
                  yuan(c.paid));
        // The ledger's theName column holds the payment method, and its remark repeats the number.
        EXPECT_TRUE(ledger().contains("HC_In|" + saved.number + "|现金|花材进货录入，单号：" + saved.number));
        // Of the columns read, the checks use index 0 (total), 2 (owed), 3 (the document's date)
        // and 5 (whether stock was moved at save).
        QSqlQuery h = db->exec(
            "SELECT theHJ, theMoney, theYE, myDate, theDate, "
            "theKC, theDel FROM HC_In WHERE ID = ?",
            {saved.id});
        ASSERT_TRUE(h.next());
        EXPECT_EQ(Money::fromVariant(h.value(0)), yuan("27.5"));
        EXPECT_EQ(Money::fromVariant(h.value(2)), yuan(c.owed));
        EXPECT_EQ(h.value(3).toString(), "2026-03-12");
        // theKC keeps the stock switch as it was at save. The void relies on it to decide whether
        // to take stock back.
        EXPECT_EQ(h.value(5).toString(), c.stockAtSave ? "是" : "否");
        // The lines are numbered in theBH from 1, in entry order.
        EXPECT_EQ(db->column("SELECT theBH FROM HC_In_List WHERE theNum = ? ORDER BY ID", {saved.number}),
                  QStringList({"1", "2"}));

        // The void reverses what the save recorded, whatever the switch says by
        // then.
        ASSERT_FALSE(voidDocument(*db, materialPurchase(), saved.id));
        // In the cases that moved stock, this takes the 10 roses and 5 wraps back out.
        EXPECT_EQ(onHand(rose), roses);
        EXPECT_EQ(onHand(wrap), wraps);
        EXPECT_EQ(payable(), owedBefore);
        // The void deletes the purchase's ledger rows rather than writing reversing entries.
        EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM UAList WHERE theNum = ?", {saved.number}).toInt(), 0);
        // The header is marked voided, not deleted, and both of its lines stay.
        EXPECT_EQ(db->scalar("SELECT theDel FROM HC_In WHERE ID = ?", {saved.id}).toString(), "是");
        EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM HC_In_List WHERE theNum = ?", {saved.number}).toInt(), 2);
        EXPECT_EQ(cost(rose), yuan("2")) << "the purchase price stays";
        // A second void is refused with a message naming the kind's caption, so it cannot reverse
        // the stock or the payable twice.
        EXPECT_EQ(voidDocument(*db, materialPurchase(), saved.id).message, "花材进货 已注销！");
    }
}

// On PostgreSQL a purchase's save and its void each reach the server in a few round trips, however
// many lines the purchase has.
TEST_F(DocumentsTest, APurchaseAndItsVoidReachTheServerInAFewRoundTrips) {
    // Round trips are counted only on PostgreSQL; on any other engine the test is skipped.
    if (db->engine() != Engine::PostgreSQL) GTEST_SKIP() << "round trips are a server's";
    // This earlier save makes the measured save find the day's numbering counter already in place.
    saveDocument(*db, materialPurchase(), purchase("20"), true, Clerk);  // the day's counter exists
    Document d = purchase("20");
    // Adds 8 one-unit lines to the 2 the purchase already has. The bound of 6 below stays the
    // same, so the statements cannot grow with the number of lines.
    for (int i = 0; i < 8; ++i) d.lines.append({i % 2 ? rose : wrap, 1, yuan("1"), yuan("1"), ""});
    // The counter counts only from its construction, so the warm-up save above is left out.
    RoundTripCount saveTrips(*db);
    const SaveResult saved = saveDocument(*db, materialPurchase(), d, true, Clerk);
    ASSERT_FALSE(saved.problem) << saved.problem.message.toStdString();
    EXPECT_LE(saveTrips.count(), 6);
    EXPECT_EQ(db->scalar("SELECT theNum FROM HC_In WHERE ID = ?", {saved.id}).toString(), saved.number);

    RoundTripCount voidTrips(*db);
    EXPECT_FALSE(voidDocument(*db, materialPurchase(), saved.id));
    EXPECT_LE(voidTrips.count(), 6);
}

TEST_F(DocumentsTest, PurchaseChecksRefuseInTheirOrderAndWriteNothing) {
    struct Case {
        std::function<void(Document&)> change;
        const char* message;
        const char* field;
    };
    // Each case breaks the field under test plus a later one. The expected message then shows that
    // the earlier check fires first.
    const Case cases[] = {
        {[](Document& d) { d.partner = 0, d.method.clear(); }, "供货商 不能为空！请重新选择", "CID"},
        {[](Document& d) { d.lines.clear(); }, "花材明细 不能为空！请重新选择", "lines"},
        {[](Document& d) { d.paid = "0."; }, "实付金额 不能为空，请重新录入！", "theMoney"},
        {[](Document& d) {
             // An empty paid amount is refused like "0.", while "0" at the end of this test saves.
             d.paid = "";
             d.handler.clear();
         },
         "实付金额 不能为空，请重新录入！", "theMoney"},
        {[](Document& d) { d.method.clear(); }, "请选择 付款方式！", "ACName"},
        {[](Document& d) {
             d.handler.clear();
             d.warehouse.clear();
         },
         "请选择 经手人！", "theJSR"},
        {[](Document& d) { d.warehouse.clear(); }, "请选择 仓库名称！", "HName"},
    };
    // Every case starts from a valid purchase, so only its own change can cause the refusal.
    for (const Case& c : cases) {
        Document d = purchase("20");
        c.change(d);
        const SaveResult r = saveDocument(*db, materialPurchase(), d, true, Clerk);
        EXPECT_EQ(r.problem.message, c.message);
        EXPECT_EQ(r.problem.field, c.field);
    }
    // No refused save wrote a header or a line.
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM HC_In").toInt(), 0);
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM HC_In_List").toInt(), 0);
    // Paying nothing is accepted, and the whole 27.5 is owed.
    EXPECT_FALSE(saveDocument(*db, materialPurchase(), purchase("0"), true, Clerk).problem) << "everything owed";
    // Paying more than the total is no refusal: the screen asks first.
    EXPECT_FALSE(checkDocument(materialPurchase(), purchase("27.51")));
    EXPECT_EQ(questionBeforeSave(materialPurchase(), purchase("27.51")),
              "实付金额 大于 合计金额，多付部分将冲减应付金额，确定要继续吗？");
    // A paid amount equal to the total asks nothing; only an amount above it raises the question.
    EXPECT_EQ(questionBeforeSave(materialPurchase(), purchase("27.5")), "");
}

TEST_F(DocumentsTest, AFailureAtAnyStatementOfASaveOrVoidWritesNothing) {
    // This purchase is saved first, so the void action below has something to reverse.
    const qint64 voidable = saveDocument(*db, materialPurchase(), purchase("20"), true, Clerk).id;
    // Covers every table a save or void of this kind writes: counts of lines, ledger rows and
    // SNumber rows, the headers' numbers and void marks, stock, cost and payable.
    const auto snapshot = [&] {
        QStringList s;
        for (const char* table : {"HC_In_List", "UAList", "SNumber"})
            s << db->column(QString("SELECT COUNT(*) FROM %1").arg(table));
        s << db->column("SELECT theNum || theDel FROM HC_In ORDER BY ID");
        s << db->column("SELECT HCID || ':' || HCCount FROM HCKC ORDER BY HCID");
        s << db->column("SELECT theJJ FROM BHC ORDER BY ID") << payable().toString();
        return s;
    };
    Document dearer = purchase("20");
    // The rose's price of 3 differs from the stored 2, so a completed save also changes theJJ and
    // the snapshot can catch a price written without the rest.
    dearer.lines[0].price = yuan("3"), dearer.lines[0].sum = yuan("30");
    const std::function<Problem()> actions[] = {
        [&] { return saveDocument(*db, materialPurchase(), dearer, true, Clerk).problem; },
        [&] { return voidDocument(*db, materialPurchase(), voidable); },
    };
    for (const auto& action : actions) {
        const QStringList before = snapshot();
        Problem p;
        // The callback gets the index of the failed statement and demands the snapshot unchanged.
        // p keeps the outcome of the last run.
        const int failures = fv::test::failEachStatementInTurn(
            *db, [&] { p = action(); },
            [&](int n, const DbError&) { ASSERT_EQ(snapshot(), before) << "after a failure at statement " << n; },
            100);
        // The last run, with nothing failed, must succeed.
        EXPECT_FALSE(p) << p.message.toStdString();
        // A successful run must change the snapshot, so the equality checks above did not pass
        // trivially.
        EXPECT_NE(snapshot(), before);
        // More than four statements were failed in turn, so the action spans at least five.
        EXPECT_GT(failures, 4);
    }
}

// A kind declared here only: a loss write-off, stock out, without partner or
// money.
TEST_F(DocumentsTest, AKindDeclaredElsewhereSavesAndVoidsThroughTheSameCode) {
    // The kind names only a table, a caption, the item kind, an outward stock direction and a
    // lines caption. Every other field keeps its default.
    const DocumentKind loss{.table = "HC_BS",
                            .caption = "花材报损",
                            .items = stock::StockKind::Material,
                            .stock = StockDirection::Out,
                            .linesCaption = "花材明细"};
    // There is no partner and no paid amount or method, and the line has no sum.
    Document d{"2026-03-15", 0, "", "", "小王", Warehouse, "枯萎", {{rose, 4, yuan("1.8"), {}, ""}}};
    const SaveResult saved = saveDocument(*db, loss, d, true, Clerk);
    ASSERT_FALSE(saved.problem) << saved.problem.message.toStdString();
    // This is the first save of the day on a fresh database, so its counter starts at 001.
    EXPECT_EQ(saved.number, "260315-001");
    // Worked: 30 roses less 4 written off leaves 26.
    EXPECT_EQ(onHand(rose), 26);
    // Stock going out leaves the cost price alone.
    EXPECT_EQ(cost(rose), yuan("1.8"));
    EXPECT_EQ(db->column("SELECT HCCount FROM HC_BS_List WHERE theNum = ?", {saved.number}), QStringList({"4"}));
    // A kind without money writes no ledger rows.
    EXPECT_TRUE(ledger().isEmpty());
    ASSERT_FALSE(voidDocument(*db, loss, saved.id));
    // The void brings back the 4 roses.
    EXPECT_EQ(onHand(rose), 30);
    EXPECT_EQ(db->scalar("SELECT theDel FROM HC_BS WHERE ID = ?", {saved.id}).toString(), "是");
}

}  // namespace

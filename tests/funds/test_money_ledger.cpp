// The money ledger: rows posted in and out with the acting user's date, user and store, removal
// by document kind and number, exact amounts, and the caller's transaction.
#include "funds/money_ledger.h"
#include "support/test_db.h"

using namespace fv;
using namespace fv::funds;
using fv::test::DbTest;

namespace {

// The date, user and store of this actor land in theDate, UName and MDName of every row it posts,
// as the first test reads back.
const Actor Clerk{"2024-04-05", "小张", "分店"};

// Dereferences the parse result without checking it, so only well-formed literal amounts belong
// here.
Money amount(const char* text) { return *Money::parse(QString::fromLatin1(text)); }

}  // namespace

// Each test starts from a fresh database, so UAList is empty and row counts and sums cover only
// what the test itself posted.
class MoneyLedgerTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        freshDatabase();
    }

    // Counts ledger rows by kind code (theT) and document number (theNum), the same pair that
    // removal matches on.
    int rowsOf(const QString& kind, const QString& number) {
        return db->rowCount("SELECT ID FROM UAList WHERE theT = ? AND theNum = ?", {kind, number});
    }
    // The column name is spliced into the statement, so only literal column names are passed; the
    // sum is computed by the database, not in C++.
    Money sum(const char* column) {
        return Money::fromVariant(db->scalar(QString("SELECT SUM(%1) FROM UAList").arg(column)));
    }
};

TEST_F(MoneyLedgerTest, RowsRecordTheEntryAndTheActor) {
    // The entry fields map in order to amount, method (theName), document number (theNum), kind
    // code (theT), handler (theJSR) and remark.
    const qint64 in = AccountUp(*db, Clerk,
                                {amount("128.5"), "支付宝", "240405-001", "HC_XS", "小王", "花材销售录入，单号：240405-001"});
    // A posting out fills OutMoney and leaves InMoney at zero, the mirror of AccountUp.
    const qint64 out = AccountDown(*db, Clerk, {amount("60"), "现金", "240405-002", "UOut", "小李", "支出录入，房租"});

    // Ordering by ID returns the rows in posting order, so the first row belongs to the id
    // returned by AccountUp and the second to AccountDown.
    QSqlQuery q = db->exec("SELECT ID, theDate, theName, InMoney, OutMoney, Remark, UName, MDName, theJSR, theT, theNum "
                           "FROM UAList ORDER BY ID");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toLongLong(), in);
    EXPECT_EQ(q.value(1).toString(), "2024-04-05");
    EXPECT_EQ(q.value(2).toString(), "支付宝");
    EXPECT_EQ(Money::fromVariant(q.value(3)), amount("128.5"));
    // The side a row does not use reads back as a default Money, which compares equal to zero.
    EXPECT_EQ(Money::fromVariant(q.value(4)), Money());
    EXPECT_EQ(q.value(5).toString(), "花材销售录入，单号：240405-001");
    EXPECT_EQ(q.value(6).toString(), "小张");
    EXPECT_EQ(q.value(7).toString(), "分店");
    EXPECT_EQ(q.value(8).toString(), "小王");
    EXPECT_EQ(q.value(9).toString(), "HC_XS");
    EXPECT_EQ(q.value(10).toString(), "240405-001");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toLongLong(), out);
    EXPECT_EQ(Money::fromVariant(q.value(3)), Money());
    EXPECT_EQ(Money::fromVariant(q.value(4)), amount("60"));
    EXPECT_EQ(q.value(8).toString(), "小李");
    EXPECT_FALSE(q.next());
}

// The posting kind alone decides the kind code, whether the amount goes in or out, and the remark;
// only Expense needs its summary built by the caller through expenseSummary.
TEST_F(MoneyLedgerTest, PostingByKindTakesDirectionKindAndSummaryFromTheKind) {
    post(*db, Clerk, {PostingKind::OrderPayment, amount("99"), "会员卡", "24040500007", "小王"});
    post(*db, Clerk, {PostingKind::MaterialPurchase, amount("300"), "现金", "240405-003", "小王"});
    post(*db, Clerk, {PostingKind::Expense, amount("45.6"), "现金", "240405-004", "小李",
                      expenseSummary("管理费用", "水费", "240405-004")});

    QSqlQuery q = db->exec("SELECT theT, InMoney, OutMoney, Remark FROM UAList ORDER BY ID");
    struct Row {
        QString kind;
        Money in, out;
        QString remark;
    };
    // OrderPayment maps to UOrder as income; MaterialPurchase maps to HC_In and Expense to UOut,
    // both as outgoings.
    const Row expected[] = {
        {"UOrder", amount("99"), {}, "订单 收款录入，订单编号：24040500007"},
        {"HC_In", {}, amount("300"), "花材进货录入，单号：240405-003"},
        {"UOut", {}, amount("45.6"), "支出录入，管理费用 水费 单号：240405-004"},
    };
    for (const Row& r : expected) {
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString(), r.kind);
        EXPECT_EQ(Money::fromVariant(q.value(1)), r.in) << r.kind.toStdString();
        EXPECT_EQ(Money::fromVariant(q.value(2)), r.out) << r.kind.toStdString();
        EXPECT_EQ(q.value(3).toString(), r.remark);
    }
    // The summary text can be built without posting anything, shown here for a kind not posted
    // above.
    EXPECT_EQ(summary(PostingKind::StoredValueTopUp, "HY240400021"), "会员储值录入，卡号：HY240400021");
}

TEST_F(MoneyLedgerTest, OneDeleteRemovesEveryPaymentOfTheOrderAndNothingElse) {
    const QString order = "24040500001";
    for (const char* method : {"现金", "支付宝", "会员卡"})
        post(*db, Clerk, {PostingKind::OrderPayment, amount("10"), method, order, "小王"});
    post(*db, Clerk, {PostingKind::OrderPayment, amount("10"), "现金", "24040500002", "小王"});
    ASSERT_EQ(rowsOf("UOrder", order), 3);

    // The return value is the number of rows removed: all three payment methods of the order go in
    // one call.
    EXPECT_EQ(AccountDel(*db, PostingKind::OrderPayment, order), 3);
    EXPECT_EQ(rowsOf("UOrder", order), 0);
    EXPECT_EQ(rowsOf("UOrder", "24040500002"), 1);
    // The kind can also be given as its code string; once the rows are gone, a repeat returns 0
    // rather than failing.
    EXPECT_EQ(AccountDel(*db, "UOrder", order), 0) << "a second void finds nothing";
}

// MaterialSale posts under HC_XS and ArrangementSale under SP_XS, so one number appears under two
// codes.
TEST_F(MoneyLedgerTest, TheSameNumberUnderTwoKindsIsRemovedOnlyForItsOwnKind) {
    const QString number = "240405-001";
    post(*db, Clerk, {PostingKind::MaterialSale, amount("20"), "现金", number, "小王"});
    post(*db, Clerk, {PostingKind::ArrangementSale, amount("30"), "现金", number, "小王"});
    post(*db, Clerk, {PostingKind::ArrangementSale, amount("5"), "支付宝", number, "小王"});

    EXPECT_EQ(AccountDel(*db, PostingKind::ArrangementSale, number), 2);
    EXPECT_EQ(rowsOf("SP_XS", number), 0);
    EXPECT_EQ(rowsOf("HC_XS", number), 1);
    // Only the 20 of the surviving HC_XS row remains; the 30 and 5 under SP_XS were both removed.
    EXPECT_EQ(sum("InMoney"), amount("20"));
}

// In binary floating point, 0.1 + 0.2 is not exactly 0.3; with exact amounts the database sum must
// equal 0.3.
TEST_F(MoneyLedgerTest, AmountsStayExact) {
    post(*db, Clerk, {PostingKind::PartnerReceipt, amount("0.1"), "现金", "240405-001", ""});
    post(*db, Clerk, {PostingKind::PartnerReceipt, amount("0.2"), "现金", "240405-002", ""});
    EXPECT_EQ(sum("InMoney"), amount("0.3")) << "summed by the database without binary fractions";

    const Money large = Money::fromRaw(9007199254740993LL);  // 900,719,925,474.0993: no double holds it
    post(*db, Clerk, {PostingKind::PartnerPayment, large, "银联卡", "240405-003", ""});
    post(*db, Clerk, {PostingKind::PartnerPayment, amount("0.0007"), "银联卡", "240405-004", ""});
    EXPECT_EQ(Money::fromVariant(db->scalar("SELECT OutMoney FROM UAList WHERE theNum = ?", {"240405-003"})), large);
    // Raw units are ten-thousandths, so 0.0007 adds 7: 9007199254740993 + 7 = 9007199254741000,
    // compared raw so that no conversion can round it.
    EXPECT_EQ(sum("OutMoney").raw(), 9007199254741000LL);
    EXPECT_EQ(sum("InMoney"), amount("0.3")) << "outgoing rows add nothing to the income";
}

TEST_F(MoneyLedgerTest, ARolledBackCallerLeavesTheLedgerAsItWas) {
    post(*db, Clerk, {PostingKind::MaterialPurchase, amount("50"), "现金", "240405-001", "小王"});
    {
        // Leaving the scope without commit() undoes both the removal and the new posting, which
        // the assertions below confirm.
        Transaction voidAndRepost(*db);
        EXPECT_EQ(AccountDel(*db, PostingKind::MaterialPurchase, "240405-001"), 1);
        post(*db, Clerk, {PostingKind::MaterialPurchase, amount("70"), "现金", "240405-002", "小王"});
    }  // the save failed before committing
    EXPECT_EQ(rowsOf("HC_In", "240405-001"), 1);
    EXPECT_EQ(rowsOf("HC_In", "240405-002"), 0);
    // Only the original 50 remains out; the 70 posted inside the abandoned transaction left no
    // trace.
    EXPECT_EQ(sum("OutMoney"), amount("50"));
}

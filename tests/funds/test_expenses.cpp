// Expenses: the checks in the entry's order (amounts and fees that are not numbers refused before
// any SQL), save and void moving the money ledger and nothing else, the void keeping the row
// marked, a second void refused, numbers never repeating after voids, a failure at any statement
// leaving nothing half-done, and the live-rows condition the readers share.
#include <functional>

#include "funds/expenses.h"
#include "support/failure_injection.h"
#include "support/test_db.h"

using namespace fv;
using namespace fv::funds;

namespace {

// The actor's date becomes theDate and the prefix of the number. Its name becomes InName in UOut
// and UName in UAList, and its shop becomes MDName in both tables.
const Actor Clerk{"2024-04-05", "小张", "总店"};

// Only the amount and fee vary. The other fields give type 管理费用, detail 房租, method 现金, handler 小王,
// remark 四月房租 and the chosen date 2024-04-03.
ExpenseEntry entry(const char* amount, const char* fee = "0") {
    return {"管理费用", "房租", QString::fromLatin1(amount), QString::fromLatin1(fee), "现金", "小王", "四月房租",
            "2024-04-03"};
}

class ExpenseTest : public fv::test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // Each test starts from a fresh database, so the first save of a day is numbered -001.
        freshDatabase();
    }
    QStringList ledger() {
        // Each row's columns are joined with '|' in ID order, so one comparison checks every
        // column and the row order.
        return db->column("SELECT theT || '|' || theNum || '|' || InMoney || '|' || OutMoney || '|' || theName || '|' "
                          "|| theJSR || '|' || Remark || '|' || MDName || '|' || UName || '|' || theDate FROM UAList "
                          "ORDER BY ID");
    }
    QStringList expenses() {
        return db->column("SELECT theNum || '|' || theDate || '|' || myDate || '|' || OutType || '|' || theMX || '|' "
                          "|| theMoney || '|' || theSXF || '|' || theSum || '|' || ACName || '|' || Remark || '|' || "
                          "InName || '|' || UName || '|' || MDName || '|' || theDel FROM UOut ORDER BY ID");
    }
    // Everything a save or void may touch.
    QStringList snapshot() {
        // The SNumber row count is part of the snapshot, so a change to that table also shows as a
        // difference.
        QStringList s = ledger() + expenses();
        s << db->column("SELECT COUNT(*) FROM SNumber");
        return s;
    }
    QString save(const ExpenseEntry& e, const Actor& actor = Clerk) {
        const ExpenseSaved saved = saveExpense(*db, e, actor);
        EXPECT_FALSE(saved.problem) << saved.problem.message.toStdString();
        return saved.number;
    }
    qint64 idOf(const QString& number) { return db->scalar("SELECT ID FROM UOut WHERE theNum = ?", {number}).toLongLong(); }
};

}  // namespace

// Each case breaks one field of a valid entry. checkExpense must name the first problem in screen
// order, with its message and the column it belongs to. 20 copies of U+82B1 are 40 bytes, over the
// 38 allowed. In the last case, the amount and fee are each in range, but their sum of
// 1000000000.00 is not, and it is reported on theMoney.
TEST(ExpenseChecks, RefuseTheFirstWrongFieldInScreenOrder) {
    struct Case {
        std::function<void(ExpenseEntry&)> change;
        QString message, field;
    };
    const Case cases[] = {
        {[](auto& e) { e.type = ""; }, "请选择 支出类型！", "OutType"},
        {[](auto& e) { e.detail = " "; }, "请选择 支出明细！", "theMX"},
        {[](auto& e) { e.amount = ""; }, "金额 不能为空，请重新录入！", "theMoney"},
        {[](auto& e) { e.amount = "."; }, "金额 不是有效的数字！请重新录入！", "theMoney"},
        {[](auto& e) { e.amount = "1a"; }, "金额 不是有效的数字！请重新录入！", "theMoney"},
        {[](auto& e) { e.amount = "1..2"; }, "金额 不是有效的数字！请重新录入！", "theMoney"},
        {[](auto& e) { e.amount = "-5"; }, "金额 不能为负数！请重新录入！", "theMoney"},
        {[](auto& e) { e.amount = "1.00001"; }, "金额 最多 4 位小数！请重新录入！", "theMoney"},
        {[](auto& e) { e.amount = "1000000000"; }, "金额 超出范围", "theMoney"},
        {[](auto& e) { e.fee = ""; }, "手续费 不能为空，请重新录入！", "theSXF"},
        {[](auto& e) { e.fee = "."; }, "手续费 不是有效的数字！请重新录入！", "theSXF"},
        {[](auto& e) { e.fee = "x"; }, "手续费 不是有效的数字！请重新录入！", "theSXF"},
        {[](auto& e) { e.method = ""; }, "请选择 付款方式！", "ACName"},
        {[](auto& e) { e.handler = ""; }, "请选择 经手人！", "UName"},
        {[](auto& e) { e.remark = QString(20, QChar(0x82B1)); }, "摘要 最多 38 个字节（19 个汉字），请重新录入！",
         "Remark"},
        {[](auto& e) { e.amount = "999999999.99", e.fee = "0.01"; }, "合计 超出范围", "theMoney"},
    };
    for (const Case& c : cases) {
        ExpenseEntry e = entry("10");
        c.change(e);
        const Problem p = checkExpense(e);
        EXPECT_EQ(p.message, c.message);
        EXPECT_EQ(p.field, c.field);
    }
    // "0", "0." and ".0" are the zero they look like; an empty summary and a fee of 0 are fine.
    for (const char* zero : {"0", "0.", ".0", " 0 "}) EXPECT_FALSE(checkExpense(entry(zero, zero))) << zero;
    ExpenseEntry full = entry("999999999.99");
    full.remark = QString(19, QChar(0x82B1));
    EXPECT_FALSE(checkExpense(full));
    full.remark.clear();
    EXPECT_FALSE(checkExpense(full));
    // With every field empty, the type is asked for first.
    EXPECT_EQ(checkExpense({}).field, "OutType");
}

TEST(ExpenseChecks, TheTotalFollowsTheBoxesAsTyped) {
    const struct {
        const char *amount, *fee, *total;
    } cases[] = {{"12.5", "0.5", "13"}, {"", "3", "3"}, {"", "", "0"}, {"0.", ".0", "0"}, {".5", "", "0.5"},
                 {".", "1", nullptr}, {"1", "a", nullptr}, {"-1", "1", nullptr}};
    for (const auto& c : cases) {
        // An empty box counts as zero, so "" + "3" gives 3. A box that does not parse, or a
        // negative amount, gives no total at all, not 0. value_or(-1 raw) makes a missing total
        // fail the comparison instead of throwing.
        const std::optional<Money> total = typedExpenseTotal(c.amount, c.fee);
        if (c.total)
            EXPECT_EQ(total.value_or(Money::fromRaw(-1)).toString(), c.total) << c.amount << " + " << c.fee;
        else
            EXPECT_FALSE(total) << c.amount << " + " << c.fee;
    }
}

TEST_F(ExpenseTest, SaveAndVoidMoveTheLedgerOnlyAndTheVoidKeepsTheRow) {
    // The number is the work date as yymmdd plus a sequence: 2024-04-05 gives 240405-001. Money is
    // stored times 10000, so 100.5, 0.5 and their sum are 1005000, 5000 and 1010000.
    const ExpenseSaved saved = saveExpense(*db, entry("100.5", "0.5"), Clerk);
    ASSERT_FALSE(saved.problem) << saved.problem.message.toStdString();
    EXPECT_EQ(saved.number, "240405-001");
    EXPECT_EQ(idOf(saved.number), saved.id);
    // Dated with the work date (and numbered by it), listed by the chosen date.
    EXPECT_EQ(expenses(), QStringList{"240405-001|2024-04-05|2024-04-03|管理费用|房租|1005000|5000|1010000|现金|四月房租|"
                                      "小张|小王|总店|否"});
    EXPECT_EQ(ledger(), QStringList{"UOut|240405-001|0|1010000|现金|小王|支出录入，管理费用 房租 单号：240405-001|总店|"
                                    "小张|2024-04-05"});

    // The void deletes the UAList row but keeps the UOut row, with theDel changed from 否 to 是.
    const Problem voided = voidExpense(*db, saved.id);
    ASSERT_FALSE(voided) << voided.message.toStdString();
    EXPECT_TRUE(ledger().isEmpty());
    ASSERT_EQ(expenses().size(), 1);
    EXPECT_TRUE(expenses()[0].endsWith("|总店|是"));

    // A second void, from another workstation, is refused and changes nothing.
    const QStringList before = snapshot();
    // A second connection stands for another workstation. An unknown id gets the same
    // ExpenseAlreadyVoided message as an already voided expense.
    Db second = connect();
    EXPECT_EQ(voidExpense(second, saved.id).message, ExpenseAlreadyVoided);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(voidExpense(*db, saved.id + 1000).message, ExpenseAlreadyVoided) << "no such expense";
}

TEST_F(ExpenseTest, NumbersNeverRepeatAfterVoids) {
    EXPECT_EQ(save(entry("1")), "240405-001");
    EXPECT_EQ(save(entry("2")), "240405-002");
    // The newest and then the oldest voided: neither number comes back.
    ASSERT_FALSE(voidExpense(*db, idOf("240405-002")));
    EXPECT_EQ(save(entry("3")), "240405-003");
    ASSERT_FALSE(voidExpense(*db, idOf("240405-001")));
    ASSERT_FALSE(voidExpense(*db, idOf("240405-003")));
    EXPECT_EQ(save(entry("4")), "240405-004");
    // Another day starts its own series; another workstation continues this one.
    EXPECT_EQ(save(entry("5"), {"2024-04-06", "小张", "总店"}), "240406-001");
    Db second = connect();
    EXPECT_EQ(saveExpense(second, entry("6"), Clerk).number, "240405-005");
    EXPECT_EQ(db->column("SELECT theNum FROM UAList ORDER BY ID"),
              QStringList({"240405-004", "240406-001", "240405-005"}));
}

TEST_F(ExpenseTest, ARefusedSaveWritesNothing) {
    const QStringList before = snapshot();
    // "1e3" and "0x10" are refused like "." and "". The amount accepts no exponent or hex form.
    for (const char* amount : {".", "", "1e3", "0x10"})
        EXPECT_TRUE(saveExpense(*db, entry(amount), Clerk).problem) << amount;
    EXPECT_TRUE(saveExpense(*db, entry("1", "."), Clerk).problem);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(ExpenseTest, AFailureAtAnyStatementOfASaveOrVoidWritesNothing) {
    const qint64 voidable = saveExpense(*db, entry("20", "1"), Clerk).id;
    const std::function<Problem()> actions[] = {
        [&] { return saveExpense(*db, entry("7", "0.3"), Clerk).problem; },
        [&] { return voidExpense(*db, voidable); },
    };
    for (const auto& action : actions) {
        const QStringList before = snapshot();
        Problem p;
        // After each injected DbError, the callback gets the statement number and demands an
        // unchanged snapshot. In the end the action must succeed and change something, after at
        // least three failures.
        const int failures = fv::test::failEachStatementInTurn(
            *db, [&] { p = action(); },
            [&](int n, const DbError&) { ASSERT_EQ(snapshot(), before) << "after a failure at statement " << n; },
            100);
        EXPECT_FALSE(p) << p.message.toStdString();
        EXPECT_NE(snapshot(), before);
        EXPECT_GE(failures, 3);
    }
}

TEST_F(ExpenseTest, TheLiveConditionLeavesVoidedExpensesOut) {
    save(entry("10", "1"));
    save(entry("20", "2"));
    const QString voided = save(entry("40", "4"));
    ASSERT_FALSE(voidExpense(*db, idOf(voided)));
    // The alias "o" qualifies the condition's columns for the aliased query; without an argument
    // the condition is for the plain table. Live sums are 10+1 and 20+2, which make 33, and the
    // voided 44 is left out.
    const SqlFragment live = liveExpenses("o");
    EXPECT_EQ(Money::fromVariant(db->scalar("SELECT SUM(o.theSum) FROM UOut o WHERE " + live.sql, live.values)).toString(),
              "33");
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM UOut WHERE " + liveExpenses().sql, liveExpenses().values).toInt(), 2);
}

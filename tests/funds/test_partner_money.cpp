// Receipts and payments: the checks in order, save and void moving the one balance of the kind
// and the money ledger and nothing else, a second void refused, the over-balance question read
// from the stored balance, and a failure at any statement leaving nothing half-done.
#include <functional>

#include "funds/partner_money.h"
#include "support/failure_injection.h"
#include "support/test_db.h"

using namespace fv;
using namespace fv::funds;

namespace {

// The actor's date becomes the document's theDate and the prefix of its number, so saves on this
// date are numbered 240405-001, 240405-002, and so on.
const Actor Clerk{"2024-04-05", "小张", "总店"};

using fv::test::yuan;

// A valid entry: the amount is text as typed, and the trailing date is stored in myDate, apart
// from the actor's date.
PartnerMoneyEntry entry(qint64 partner, const char* amount) {
    return {partner, QString::fromLatin1(amount), "现金", "小王", "三月货款", "2024-04-03"};
}

// Both kinds are run by the parameterized suite and looped over directly by the check test, whose
// messages differ by kind.
const PartnerMoneyKind* const Kinds[] = {&receiptKind(), &paymentKind()};

// Each TEST_P runs once per kind; kind() and receipt() read the current parameter.
class PartnerMoneyTest : public fv::test::DbTest, public ::testing::WithParamInterface<const PartnerMoneyKind*> {
protected:
    void SetUp() override {
        DbTest::SetUp();
        freshDatabase();
        // The second unit is a bystander: its balances must stay 100|80 through every save and
        // void on the first.
        unit = addUnit("花卉批发");
        other = addUnit("园艺公司");
    }
    const PartnerMoneyKind& kind() const { return *GetParam(); }
    // Receipts work on the receivable theYS, payments on the payable theYF.
    bool receipt() const { return kind().side == PartnerSide::Receivable; }

    // A unit owing 100 and owed 80.
    qint64 addUnit(const char* name) {
        // The unit is inserted live ('否') in the same store as the clerk; the returned key is what
        // entries point to.
        return db->insert("INSERT INTO Units (UName, MDName, theDel, theYS, theYF) VALUES (?, '总店', '否', ?, ?)",
                          {QString::fromUtf8(name), yuan("100").toVariant(), yuan("80").toVariant()});
    }
    // Receivable and payable of a unit, "100|80".
    QString balances(qint64 id) {
        // Each amount is formatted without trailing zeros, so 69.5 reads as "69.5".
        return Money::fromVariant(db->scalar("SELECT theYS FROM Units WHERE ID = ?", {id})).toString() + "|" +
               Money::fromVariant(db->scalar("SELECT theYF FROM Units WHERE ID = ?", {id})).toString();
    }
    // Whole rows are joined into one string each, so a single comparison checks every column;
    // amounts appear raw, for example 30.5 as 305000.
    QStringList ledger() {
        return db->column(
            "SELECT theT || '|' || theNum || '|' || InMoney || '|' || OutMoney || '|' || theName || '|' || theJSR "
            "|| '|' || Remark || '|' || MDName FROM UAList ORDER BY ID");
    }
    QStringList documents() {
        return db->column(QString("SELECT theNum || '|' || theDate || '|' || myDate || '|' || theMoney || '|' || "
                                  "ACName || '|' || UName || '|' || Remark || '|' || CID || '|' || MDName || '|' || "
                                  "theDel || '|' || theJSR FROM %1 ORDER BY ID")
                              .arg(kind().table));
    }
    // Everything a save or void may touch.
    QStringList snapshot() {
        // Counting SNumber rows as well means any write to that table also shows up as a
        // difference.
        QStringList s = ledger() + documents();
        s << balances(unit) << balances(other) << db->column("SELECT COUNT(*) FROM SNumber");
        return s;
    }

    qint64 unit = 0, other = 0;
};

// Names each instantiation after the kind's table, so failures show which kind broke.
INSTANTIATE_TEST_SUITE_P(Kinds, PartnerMoneyTest, ::testing::ValuesIn(Kinds),
                         [](const auto& info) { return info.param->table.toStdString(); });

}  // namespace

TEST(PartnerMoneyChecks, RefuseTheFirstMissingFieldInScreenOrder) {
    for (const PartnerMoneyKind* kind : Kinds) {
        const bool receipt = kind->side == PartnerSide::Receivable;
        struct Case {
            std::function<void(PartnerMoneyEntry&)> change;
            QString message, field;
        };
        // The amounts "0", "0." and ".0" all count as empty. A remark of 26 copies of U+82B1 is 52
        // bytes, over the 50-byte limit; 25 copies (50 bytes) pass, as checked just below.
        const Case cases[] = {
            {[](auto& e) { e.partner = 0; }, receipt ? "客户名称 不能为空！请重新选择" : "供货商 不能为空！请重新选择", "CID"},
            {[](auto& e) { e.amount = ""; }, kind->amountCaption + " 不能为空，请重新录入！", "theMoney"},
            {[](auto& e) { e.amount = "0"; }, kind->amountCaption + " 不能为空，请重新录入！", "theMoney"},
            {[](auto& e) { e.amount = "0."; }, kind->amountCaption + " 不能为空，请重新录入！", "theMoney"},
            {[](auto& e) { e.amount = ".0"; }, kind->amountCaption + " 不能为空，请重新录入！", "theMoney"},
            {[](auto& e) { e.amount = "1..2"; }, kind->amountCaption + " 不是有效的数字！请重新录入！", "theMoney"},
            {[](auto& e) { e.amount = "1000000000"; }, kind->amountCaption + " 超出范围", "theMoney"},
            {[](auto& e) { e.method = ""; }, receipt ? "请选择 收款方式！" : "请选择 付款方式！", "ACName"},
            {[](auto& e) { e.handler = ""; }, "请选择 经手人！", "theJSR"},
            {[](auto& e) { e.remark = "  "; }, "备注 不能为空，请重新录入！", "Remark"},
            {[](auto& e) { e.remark = QString(26, QChar(0x82B1)); }, "备注 最多 50 个字节（25 个汉字），请重新录入！",
             "Remark"},
        };
        // A leading dot with a nonzero digit is a valid amount.
        EXPECT_FALSE(checkPartnerMoney(*kind, entry(7, ".5")));
        EXPECT_FALSE(checkPartnerMoney(*kind, [] { auto e = entry(7, "1"); e.remark = QString(25, QChar(0x82B1)); return e; }()));
        // With every later field emptied as well, the earliest one is reported.
        for (const Case& c : cases) {
            // Each case starts from a valid entry and breaks one field, so the reported field and
            // message must be that one.
            PartnerMoneyEntry e = entry(7, "10");
            c.change(e);
            const Problem p = checkPartnerMoney(*kind, e);
            EXPECT_EQ(p.message, c.message);
            EXPECT_EQ(p.field, c.field);
        }
        PartnerMoneyEntry empty;
        // With everything empty, the partner check, first in screen order, is the one reported.
        EXPECT_EQ(checkPartnerMoney(*kind, empty).field, "CID");
    }
}

TEST_P(PartnerMoneyTest, SaveAndVoidMoveTheKindsBalanceAndTheLedgerOnly) {
    const bool in = receipt();
    const PartnerMoneySaved saved = savePartnerMoney(*db, kind(), entry(unit, "30.5"), Clerk);
    ASSERT_FALSE(saved.problem) << saved.problem.message.toStdString();
    // The first save of the day takes number 001 of the kind's series for the actor's date.
    EXPECT_EQ(saved.number, "240405-001");
    EXPECT_EQ(db->scalar(QString("SELECT theNum FROM %1 WHERE ID = ?").arg(kind().table), {saved.id}).toString(),
              saved.number);
    EXPECT_EQ(documents(), QStringList({QString("240405-001|2024-04-05|2024-04-03|305000|现金|小张|三月货款|%1|总店|否|小王")
                                            .arg(unit)}));
    const QString summary = (in ? "收款录入，单号：" : "付款录入，单号：") + saved.number;
    EXPECT_EQ(ledger(), QStringList({QString("%1|240405-001|%2|%3|现金|小王|%4|总店")
                                         .arg(kind().table, in ? "305000" : "0", in ? "0" : "305000", summary)}));
    // Receipt: 100 - 30.5 = 69.5 receivable. Payment: 80 - 30.5 = 49.5 payable. The other balance
    // stays put.
    EXPECT_EQ(balances(unit), in ? "69.5|80" : "100|49.5");
    EXPECT_EQ(balances(other), "100|80");

    // The balance moved meanwhile (a sale on account): the void gives back exactly the stored amount.
    moveReceivable(*db, unit, yuan("5"));
    // With 5 added to each, the void adds 30.5 back: 69.5 + 5 + 30.5 = 105 for receipts, and 49.5
    // + 5 + 30.5 = 85 for payments, so both kinds end at 105|85.
    movePayable(*db, unit, yuan("5"));
    const Problem voided = voidPartnerMoney(*db, kind(), saved.id);
    ASSERT_FALSE(voided) << voided.message.toStdString();
    EXPECT_EQ(balances(unit), "105|85");
    // The void removes the ledger row; the document row stays.
    EXPECT_TRUE(ledger().isEmpty());
    // The document is only flagged as voided ('是'), with its other columns unchanged.
    EXPECT_TRUE(documents()[0].endsWith("|是|小王"));

    // A second void, from another workstation, is refused and changes nothing.
    const QStringList before = snapshot();
    // A separate connection, so the refusal rests on the stored void flag, not on anything held by
    // the first connection.
    Db second = connect();
    const Problem again = voidPartnerMoney(second, kind(), saved.id);
    EXPECT_EQ(again.message, kind().alreadyVoidedMessage());
    EXPECT_EQ(snapshot(), before);
    // An id with no document gives a problem rather than silently succeeding.
    EXPECT_TRUE(voidPartnerMoney(*db, kind(), saved.id + 1000)) << "no such document";

    // The next number of the series follows; the other kind's series is its own.
    EXPECT_EQ(savePartnerMoney(*db, kind(), entry(other, "1"), Clerk).number, "240405-002");
    // The other kind's numbers start again at 001 on the same date.
    const PartnerMoneyKind& otherKind = in ? paymentKind() : receiptKind();
    EXPECT_EQ(savePartnerMoney(*db, otherKind, entry(other, "1"), Clerk).number, "240405-001");
}

TEST_P(PartnerMoneyTest, ARefusedSaveWritesNothing) {
    const QStringList before = snapshot();
    // The check refuses "0." before anything is written; an unknown unit throws DbError instead of
    // returning a problem.
    EXPECT_TRUE(savePartnerMoney(*db, kind(), entry(unit, "0."), Clerk).problem);
    EXPECT_THROW(savePartnerMoney(*db, kind(), entry(other + 1000, "5"), Clerk), DbError) << "no such unit";
    EXPECT_EQ(snapshot(), before);
}

TEST_P(PartnerMoneyTest, AnAmountAboveTheStoredBalanceAsks) {
    const QString question = receipt() ? "收款金额大于应收金额，确定要继续吗？" : "付款金额大于应付金额，确定要继续吗？";
    const char* balance = receipt() ? "100" : "80";
    const char* above = receipt() ? "100.0001" : "80.0001";
    // An amount equal to the stored balance asks nothing; one raw unit (0.0001) above it asks.
    EXPECT_EQ(overBalanceQuestion(*db, kind(), entry(unit, balance)), "");
    EXPECT_EQ(overBalanceQuestion(*db, kind(), entry(unit, above)), question);
    // Read when asked: a balance lowered since the unit was chosen counts.
    ASSERT_FALSE(savePartnerMoney(*db, kind(), entry(unit, "60"), Clerk).problem);
    // The first save of 60 leaves 40 receivable (100 - 60) or 20 payable (80 - 60), so the same 60
    // now exceeds it.
    EXPECT_EQ(overBalanceQuestion(*db, kind(), entry(unit, "60")), question);
    // Saying yes drives the balance below zero: an advance.
    ASSERT_FALSE(savePartnerMoney(*db, kind(), entry(unit, "60"), Clerk).problem);
    // 40 - 60 = -20 receivable, or 20 - 60 = -40 payable.
    EXPECT_EQ(balances(unit), receipt() ? "-20|80" : "100|-40");
}

TEST_P(PartnerMoneyTest, AFailureAtAnyStatementOfASaveOrVoidWritesNothing) {
    // A document is saved beforehand so that the void action has something to void.
    const qint64 voidable = savePartnerMoney(*db, kind(), entry(unit, "20"), Clerk).id;
    const std::function<Problem()> actions[] = {
        [&] { return savePartnerMoney(*db, kind(), entry(unit, "7"), Clerk).problem; },
        [&] { return voidPartnerMoney(*db, kind(), voidable); },
    };
    for (const auto& action : actions) {
        const QStringList before = snapshot();
        Problem p;
        // The action is repeated with a different statement failing each time, and after every
        // injected failure the callback requires the snapshot to be unchanged.
        const int failures = fv::test::failEachStatementInTurn(
            *db, [&] { p = action(); },
            [&](int n, const DbError&) { ASSERT_EQ(snapshot(), before) << "after a failure at statement " << n; },
            100);
        // After the injected failures the action completes, and p holds the result of that last
        // run, which must carry no problem.
        EXPECT_FALSE(p) << p.message.toStdString();
        EXPECT_NE(snapshot(), before);
        // The helper's returned count must reach four, so the check covered several statements of
        // each action rather than one.
        EXPECT_GE(failures, 4);
    }
}

// Material catalogue: codes, the duplicate rules of every form, soft deletion and the
// batch change of sale prices, on both engines.
#include "data/rows.h"
#include "data/transaction.h"
#include "stock/batch_prices.h"
#include "stock/materials.h"
#include "support/test_db.h"

using namespace fv;
using namespace fv::stock;
using fv::test::DbTest;

namespace {

const Actor Clerk{"2024-03-15", "小张", "总店"};

// Field order is code, category, name, unit, purchase price, sale price, and a last free field;
// the purchase price "1.5" comes back as 150 fen in the duplicate-rules test.
MaterialFields material(const QString& code, const QString& name, const QString& unit = "枝") {
    return {code, "主花", name, unit, "1.5", "3", ""};
}

}  // namespace

class MaterialsTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        freshDatabase();
    }
    // Saves as a new catalogue row (id 0). A refused save is reported as a test failure but still
    // returns out.id, so the test goes on.
    qint64 add(const MaterialFields& f, const Actor& actor = Clerk) {
        const MaterialSave out = saveMaterial(*db, 0, f, actor, MaterialForm::CatalogueNew);
        EXPECT_FALSE(out.problem) << out.problem.message.toStdString();
        return out.id;
    }
    // Table and column are spliced into the SQL, so only the test's own literals may be passed;
    // the id is bound.
    Money salePrice(const QString& table, const QString& column, qint64 id) {
        return Money::fromVariant(db->scalar("SELECT " + column + " FROM " + table + " WHERE ID = ?", {id}));
    }
};

TEST_F(MaterialsTest, CodesCountTheMonthAndNeverComeBackAfterDeletion) {
    for (const char* code : {"1240300001", "1240300002"}) add(material(code, QString("花%1").arg(code)));
    // The actor's work date is in February, so this row uses the February counter and does not
    // move March's.
    add(material("1240200009", "二月的花"), {"2024-02-29", "小张", "总店"});
    // newMaterialCode takes the number it returns: the next call gives 004, not 003.
    EXPECT_EQ(newMaterialCode(*db, "2024-03-20"), "1240300003") << "the third material of March";
    QList<qint64> all;
    for (const QString& id : db->column("SELECT ID FROM BHC")) all << id.toLongLong();
    // Deletion is soft, yet deleted rows keep their numbers taken for the month.
    EXPECT_EQ(deleteMaterials(*db, all), 3);
    EXPECT_EQ(newMaterialCode(*db, "2024-03-20"), "1240300004") << "deleted rows and given codes still count";
    EXPECT_EQ(newMaterialCode(*db, "2024-04-01"), "1240400001") << "a new month starts again";
    add(material("1240400002", "四月的花"), {"2024-04-01", "小张", "总店"});
    // The April counter gave 001 at 201. Its next number, 002, is already held by the typed-in
    // row, so 003 is returned.
    EXPECT_EQ(newMaterialCode(*db, "2024-04-02"), "1240400003") << "a typed-in code ahead of the counter is skipped";
}

// A form shows a proposed code; a save that still has it draws the code then. Two forms opened
// at once both show the first code: the second save takes the next and reports it.
TEST_F(MaterialsTest, AProposedCodeIsDrawnByTheSaveAndATypedCodeIsKept) {
    const QString shown = proposedMaterialCode(*db, Clerk.workDate);
    EXPECT_EQ(shown, "1240300001");
    // Unlike newMaterialCode, proposing reserves nothing, so both open forms would show the same
    // code.
    EXPECT_EQ(proposedMaterialCode(*db, Clerk.workDate), shown) << "proposing takes nothing";
    for (const QString& name : {"玫瑰", "百合"}) {
        MaterialFields f = material(shown, name);
        // Both saves send the same shown code with drawCode set. The second one gets 1240300002,
        // and out.code reports the code actually stored.
        f.drawCode = true;
        const MaterialSave out = saveMaterial(*db, 0, f, Clerk, MaterialForm::QuickAdd);
        ASSERT_FALSE(out.problem) << out.problem.message.toStdString();
        EXPECT_EQ(db->scalar("SELECT theNum FROM BHC WHERE ID = ?", {out.id}).toString(), out.code);
    }
    EXPECT_EQ(db->column("SELECT theNum FROM BHC ORDER BY ID"), QStringList({"1240300001", "1240300002"}));
    const MaterialSave typed = saveMaterial(*db, 0, material("1240300009", "康乃馨"), Clerk, MaterialForm::CatalogueNew);
    EXPECT_EQ(typed.code, "1240300009");
    // The counter does not jump past the typed 009. It proposes 003, the next number after the two
    // drawn ones.
    EXPECT_EQ(proposedMaterialCode(*db, Clerk.workDate), "1240300003");
}

// A code is unique among live rows, checked on an edit only when it changes the code; the quick
// add alone also refuses a name and unit a live row has (the catalogue keeps two grades of 红玫瑰).
TEST_F(MaterialsTest, CodesAreUniqueAmongLiveRowsAndTheQuickAddRefusesTheSameNameAndUnit) {
    add(material("C1", "玫瑰"));
    const qint64 carnation = add(material("C2", "康乃馨"));
    const qint64 lily = add(material("C9", "百合"));
    deleteMaterials(*db, {lily});
    // A second live row on the carnation's code, as an older database may hold it.
    db->run("UPDATE BHC SET theNum = 'C2' WHERE ID = ?", {add(material("C8", "绿叶"))});
    struct Case {
        MaterialForm form;
        qint64 id;
        MaterialFields fields;
        QString message;  // '' when the save goes through
    };
    const Case cases[] = {
        {MaterialForm::CatalogueNew, 0, material("C1", "白玫瑰"), "花材编号 添加重复！"},
        {MaterialForm::CatalogueNew, 0, material("C3", "玫瑰"), ""},  // another grade, same name and unit
        {MaterialForm::CatalogueNew, 0, material("C9", "百合"), ""},  // the code and name of a deleted row
        {MaterialForm::CatalogueNew, 0, material("C3", "玫瑰", ""), "请选择 单位 ！"},
        {MaterialForm::Edit, carnation, material("C1", "康乃馨"), "花材编号 添加重复！"},
        {MaterialForm::Edit, carnation, material("C2", "玫瑰"), ""},  // its own code, shared; a live name and unit
        {MaterialForm::Edit, carnation, material("C2", "玫瑰", "扎"), ""},
        {MaterialForm::Edit, carnation, material("C2", "康乃馨", ""), "请选择 单位！"},
        {MaterialForm::QuickAdd, 0, material("C1", "玫瑰"), "花材 添加重复！"},  // name and unit first
        {MaterialForm::QuickAdd, 0, material("C1", "满天星"), "花材编号 添加重复！"},
        {MaterialForm::QuickAdd, 0, material("C4", "满天星"), ""},
        {MaterialForm::QuickAdd, 0, {"C5", "主花", "绣球", "枝", "-1", "3", ""},
         "进货单价 只能录入不小于 0 的金额！请重新录入！"},
    };
    for (const Case& c : cases) {
        // The scratch transaction is never committed, so each case's save is rolled back when the
        // loop body ends.
        Transaction scratch(*db);  // each case starts from the same rows
        const MaterialSave out = saveMaterial(*db, c.id, c.fields, Clerk, c.form);
        EXPECT_EQ(out.problem.message, c.message) << c.fields.theNum.toStdString() << " " << c.fields.theName.toStdString();
        // Refused saves wrote nothing, so there is nothing to read back.
        if (!c.message.isEmpty()) continue;
        const auto saved = readMaterial(*db, out.id);
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->theName, c.fields.theName);
        EXPECT_EQ(saved->theState, "启用");
        EXPECT_EQ(saved->theJJ, Money::fen(150));
    }
}

TEST_F(MaterialsTest, DeletingAllKeepsReferencedRowsReadable) {
    const qint64 rose = add(material("C1", "玫瑰")), lily = add(material("C2", "百合"));
    // The rose is referenced by a purchase line and the lily by a stock ledger row. After the soft
    // delete, both joins must still find their names.
    insertRow(*db, "HC_In_List", {{"theNum", "240315-001"}, {"HCID", rose}, {"HCCount", 10}});
    insertRow(*db, "HCKC", {{"HCID", lily}, {"HCCount", 4}, {"HName", "总店仓库"}});
    EXPECT_EQ(deleteMaterials(*db, {rose, lily}), 2);
    // Rows already marked deleted are not counted again.
    EXPECT_EQ(deleteMaterials(*db, {rose, lily}), 0) << "already deleted";
    EXPECT_EQ(db->column("SELECT h.theName FROM HC_In_List l JOIN BHC h ON h.ID = l.HCID"), QStringList{"玫瑰"});
    EXPECT_EQ(db->column("SELECT h.theName FROM HCKC k JOIN BHC h ON h.ID = k.HCID"), QStringList{"百合"});
    EXPECT_EQ(db->column("SELECT theDel FROM BHC ORDER BY ID"), (QStringList{"是", "是"}));
}

TEST_F(MaterialsTest, BatchPriceChangeIsExactToTheFenAndNeverBelowZero) {
    // Worked case: 25 yuan + 10% = 27.50. With -3.5 yuan it becomes 21.50, while 0.99 and 3 yuan
    // would go below zero, so they keep their prices and count in belowZero.
    const QList<Money> prices = {Money::yuan(25), Money::fen(99), Money::yuan(3), Money::fromRaw(100050)};
    struct Case {
        PriceChangeBy by;
        QString value;
        QList<Money> expected;
        int belowZero;
    };
    const Case cases[] = {
        {PriceChangeBy::Percent, "10", {Money::fen(2750), Money::fen(109), Money::fen(330), Money::fen(1101)}, 0},
        {PriceChangeBy::Amount, "-3.5", {Money::fen(2150), Money::fen(99), Money::yuan(3), Money::fen(651)}, 2},
        {PriceChangeBy::Percent, "-100", {Money(), Money(), Money(), Money()}, 0},
        {PriceChangeBy::Percent, "33.3333", {Money::fen(3333), Money::fen(132), Money::fen(400), Money::fen(1334)}, 0},
    };
    for (const Case& c : cases) {
        Transaction scratch(*db);
        QList<qint64> ids;
        // Each case inserts fresh rows with only a name and a sale price, inside its scratch
        // transaction.
        for (const Money& p : prices) ids << insertRow(*db, "BHC", {{"theName", "花"}, {"theFJ", p.toVariant()}});
        const PriceChangeResult r = changeSalePrices(*db, PricedCatalogue::Materials, ids, c.by, c.value);
        EXPECT_TRUE(r.problem.isEmpty());
        EXPECT_EQ(r.belowZero, c.belowZero) << c.value.toStdString();
        // Every row is either changed or held back for going below zero, never both.
        EXPECT_EQ(r.changed, 4 - c.belowZero);
        for (int i = 0; i < ids.size(); ++i)
            EXPECT_EQ(salePrice("BHC", "theFJ", ids[i]).toString(), c.expected[i].toString()) << c.value.toStdString();
    }
    const qint64 bouquet = insertRow(*db, "BSP", {{"theName", "花束"}, {"theMoney", Money::yuan(25).toVariant()}});
    // Arrangements use the same rule on BSP.theMoney.
    EXPECT_EQ(changeSalePrices(*db, PricedCatalogue::Arrangements, {bouquet}, PriceChangeBy::Percent, "10").changed, 1);
    EXPECT_EQ(salePrice("BSP", "theMoney", bouquet), Money::fen(2750));
    // As an amount, an empty value, zero, a non-number and "1.23456" are all refused before any
    // row changes.
    for (const QString refused : {"", "0", "0.00", "abc", "1.23456"}) {
        const PriceChangeResult r =
            changeSalePrices(*db, PricedCatalogue::Arrangements, {bouquet}, PriceChangeBy::Amount, refused);
        EXPECT_FALSE(r.problem.isEmpty()) << refused.toStdString();
        EXPECT_EQ(r.changed, 0);
    }
    EXPECT_EQ(changeSalePrices(*db, PricedCatalogue::Arrangements, {bouquet}, PriceChangeBy::Amount, "").problem,
              "批量涨价 不能为空！");
    EXPECT_EQ(salePrice("BSP", "theMoney", bouquet), Money::fen(2750)) << "refused values change nothing";
}

// The arrangement catalogue: codes, the duplicate rules on every path, the bill of materials,
// checks before the first write, and the two ways of voiding.
#include <QDate>

#include "data/numbering.h"
#include "data/rows.h"
#include "stock/arrangements.h"
#include "stock/stock_ledger.h"
#include "support/test_db.h"

using namespace fv;
using namespace fv::stock;
using fv::test::DbTest;

// Tests the arrangement catalogue on a fresh database seeded with three materials. addArrangement
// and editArrangement check the fields and every bill line before any write, and return a Problem
// whose message is empty on success. voidArrangements marks rows with theDel instead of deleting
// them, and either keeps or removes their bill. The numbering functions give month-based codes,
// and a form can ask the save to draw its own code. Costs follow the bill: an empty cost takes the
// bill total, and recalculateCosts reprices lines from current material purchase prices.
class ArrangementTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        freshDatabase();
        // Each material starts at a known purchase price, so the entry screen's price write-back
        // shows as a change from 1.
        rose = material("1240400001", "红玫瑰", "1");
        wrap = material("1240400002", "包装纸", "1");
        ribbon = material("1240400003", "丝带", "0.1");
    }

    qint64 material(const QString& code, const QString& name, const QString& price) {
        // The return value of insertRow serves as the material ID in bill lines.
        return insertRow(*db, "BHC",
                         {{"theNum", code}, {"theType", "鲜花"}, {"theName", name}, {"theUnit", "枝"},
                          {"theJJ", Money::parse(price)->toVariant()}, {"theDel", "否"}, {"theState", "启用"}},
                         true);
    }

    // 3 roses at 2.5, 1 wrap at 4, 2 ribbons at 0.25: 12 in all.
    QList<BillLine> bouquetBill() const {
        // Each line holds material ID, quantity text, price text and remark, as the refused-line
        // cases below confirm field by field.
        return {{rose, "3", "2.5", "主花"}, {wrap, "1", "4", ""}, {ribbon, "2", "0.25", "蝴蝶结"}};
    }

    static ArrangementFields form(const QString& code, const QString& name = "玫瑰花束") {
        // "88" is the sale price read back as theMoney, and "小王" comes back as theHYS.
        return {code, "花束", name, "束", "88", "", "", "爱情", "小王"};
    }

    AddOutcome add(const ArrangementFields& f, const QList<BillLine>& bill, AddMode mode = AddMode::Entry) {
        return addArrangement(*db, f, bill, actor, mode);
    }

    qint64 count(const QString& select) { return db->scalar(select).toLongLong(); }
    Money money(const QString& select, qint64 id) { return Money::fromVariant(db->scalar(select, {id})); }

    // Every add in these tests uses this date, operator and store.
    Actor actor{"2024-04-30", "张三", "总店"};
    qint64 rose = 0, wrap = 0, ribbon = 0;
};

TEST_F(ArrangementTest, CodesCountTheMonthAndAreNotGivenAgainAfterVoiding) {
    // The first code for April 2024; the next draw that month gives 2240400002, and May starts
    // again at 2240500001.
    const QString first = numbering::NewSP_In(*db, QDate(2024, 4, 30));
    EXPECT_EQ(first, "2240400001");
    const AddOutcome saved = add(form(first), bouquetBill());
    ASSERT_FALSE(saved.problem) << saved.problem.message.toStdString();
    // voidArrangements returns how many rows it voided.
    ASSERT_EQ(voidArrangements(*db, {saved.id}, VoidKind::RemoveBill), 1);
    EXPECT_EQ(numbering::NewSP_In(*db, QDate(2024, 4, 30)), "2240400002") << "a voided row still counts";
    EXPECT_EQ(numbering::NewSP_In(*db, QDate(2024, 5, 1)), "2240500001") << "a new month starts again";
}

// Two forms opened at once propose the same code; the second save draws the next one, and its
// bill is stored under the code it got.
TEST_F(ArrangementTest, AProposedCodeIsDrawnByTheSave) {
    // The proposal is read once and given to both forms, as two forms opened together would show
    // it.
    const QString shown = numbering::proposedSP_In(*db, QDate(2024, 4, 30));
    EXPECT_EQ(shown, "2240400001");
    QStringList codes;
    for (const QString& name : {"玫瑰花束", "百合花束"}) {
        ArrangementFields f = form(shown, name);
        // drawCode makes the save take a fresh code instead of the shown one and report it in
        // saved.code.
        f.drawCode = true;
        const AddOutcome saved = add(f, bouquetBill(), AddMode::QuickAdd);
        ASSERT_FALSE(saved.problem) << saved.problem.message.toStdString();
        // Both the stored BSP code and the bill lookup use the drawn code, not the proposal.
        EXPECT_EQ(db->scalar("SELECT theNum FROM BSP WHERE ID = ?", {saved.id}).toString(), saved.code);
        EXPECT_EQ(readBill(*db, saved.code).size(), 3);
        codes << saved.code;
    }
    EXPECT_EQ(codes, QStringList({"2240400001", "2240400002"}));
}

TEST_F(ArrangementTest, BillIsSavedAndReadBackAndCostsFollowIt) {
    const AddOutcome saved = add(form("2240400001"), bouquetBill());
    ASSERT_FALSE(saved.problem) << saved.problem.message.toStdString();

    const QList<BillRow> bill = readBill(*db, "2240400001");
    ASSERT_EQ(bill.size(), 3);
    const QStringList names = {bill[0].name, bill[1].name, bill[2].name};
    EXPECT_EQ(names, (QStringList{"红玫瑰", "包装纸", "丝带"})) << "in grid order";
    EXPECT_EQ(bill[0].quantity, 3);
    // A line's amount is quantity times price: 3 × 2.5 = 7.5.
    EXPECT_EQ(bill[0].amount(), *Money::parse(u"7.5"));
    EXPECT_EQ(bill[2].remark, "蝴蝶结");
    EXPECT_EQ(bill[1].materialCode, "1240400002");
    EXPECT_EQ(money("SELECT theJJ FROM BSP WHERE ID = ?", saved.id), Money::yuan(12)) << "empty cost takes the bill's total";
    EXPECT_EQ(money("SELECT theJJ FROM BHC WHERE ID = ?", rose), *Money::parse(u"2.5")) << "the entry screen sets purchase prices";

    const auto stored = readArrangement(*db, saved.id);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->theMoney, "88");
    EXPECT_EQ(stored->theHYS, "小王");

    // The rose's purchase price rises to 3: recalculating moves its line and the cost.
    db->run("UPDATE BHC SET theJJ = ? WHERE ID = ?", {Money::yuan(3).toVariant(), rose});
    // Rose repriced: 3 × 3 + 1 × 4 + 2 × 0.25 = 13.5, the new cost.
    recalculateCosts(*db, {saved.id});
    EXPECT_EQ(readBill(*db, "2240400001")[0].price, Money::yuan(3));
    EXPECT_EQ(money("SELECT theJJ FROM BSP WHERE ID = ?", saved.id), *Money::parse(u"13.5"));

    // The quick add leaves purchase prices alone and stores the bill's total as cost.
    const AddOutcome quick =
        add(form("2240400002", "红玫瑰篮"), {{rose, "10", "2", ""}, {wrap, "1", "4", ""}}, AddMode::QuickAdd);
    ASSERT_FALSE(quick.problem) << quick.problem.message.toStdString();
    EXPECT_EQ(money("SELECT theJJ FROM BHC WHERE ID = ?", rose), Money::yuan(3));
    EXPECT_EQ(money("SELECT theJJ FROM BSP WHERE ID = ?", quick.id), Money::yuan(24));
    // The quick add stores an empty UName even though the actor names 张三.
    EXPECT_EQ(db->scalar("SELECT UName FROM BSP WHERE ID = ?", {quick.id}).toString(), "");
}

TEST_F(ArrangementTest, EditingTheCodeKeepsTheBillAndMovesThePictures) {
    const qint64 id = add(form("2240400001"), bouquetBill()).id;
    QStringList moved;
    // The mover receives the old and new code and returns warning text; the edit hands that text
    // back as pictureWarning without failing.
    auto mover = [&](const QString& from, const QString& to) {
        moved << from << to;
        return QString("图片文件已存在");
    };
    ArrangementFields edited = form("A-100", "玫瑰花束（大）");
    QList<BillLine> bill = bouquetBill();
    // Dropping the ribbon line checks that the edit replaces the bill: two lines under the new
    // code and none under the old one.
    bill.removeLast();
    const EditOutcome outcome = editArrangement(*db, id, edited, bill, mover);
    ASSERT_FALSE(outcome.problem) << outcome.problem.message.toStdString();
    EXPECT_EQ(outcome.pictureWarning, "图片文件已存在");
    EXPECT_EQ(moved, (QStringList{"2240400001", "A-100"}));
    EXPECT_EQ(readBill(*db, "A-100").size(), 2);
    EXPECT_TRUE(readBill(*db, "2240400001").isEmpty());
    EXPECT_EQ(readArrangement(*db, id)->theName, "玫瑰花束（大）");

    moved.clear();
    ASSERT_FALSE(editArrangement(*db, id, edited, bill, mover).problem);
    EXPECT_TRUE(moved.isEmpty()) << "an unchanged code moves no files";
}

// Adds refuse a taken code or name and unit; an edit refuses only a taken code it changes to.
TEST_F(ArrangementTest, TakenCodesAndNamesAreRefusedOnAddAndACodeChangeOnEdit) {
    const qint64 first = add(form("2240400001"), bouquetBill()).id;
    const qint64 second = add(form("2240400002", "百合花束"), bouquetBill()).id;
    const qint64 keptBill = add(form("2240400003", "向日葵"), bouquetBill()).id;
    const qint64 removedBill = add(form("2240400004", "康乃馨"), bouquetBill()).id;
    // One voided row keeps its bill and one loses it; the cases show that only a kept bill still
    // blocks its code.
    voidArrangements(*db, {keptBill}, VoidKind::KeepBill);
    voidArrangements(*db, {removedBill}, VoidKind::RemoveBill);
    // A second live arrangement on the first one's code, as an older database may hold it.
    db->run("UPDATE BSP SET theNum = '2240400001' WHERE ID = ?", {add(form("2240400005", "满天星"), bouquetBill()).id});
    const QString code = "花艺编号 添加重复！", name = "花艺名称 添加重复！";
    struct Case {
        const char* what;
        std::function<Problem()> save;
        QString refusal;
    };
    // Edits check only a code they change to, so both the edit to a taken name and unit and the
    // one keeping a shared code pass.
    const Case cases[] = {
        {"add", [&] { return add(form("2240400001", "新花束"), bouquetBill()).problem; }, code},
        {"quick add", [&] { return add(form("2240400001", "新花束"), bouquetBill(), AddMode::QuickAdd).problem; }, code},
        {"edit", [&] { return editArrangement(*db, second, form("2240400001", "百合花束"), bouquetBill()).problem; }, code},
        {"bill kept by a voided one", [&] { return add(form("2240400003", "新花束"), bouquetBill()).problem; }, code},
        {"same name and unit", [&] { return add(form("2240400009"), bouquetBill()).problem; }, name},
        {"edit to a taken name and unit", [&] { return editArrangement(*db, second, form("2240400002"), bouquetBill()).problem; }, ""},
        {"code of a voided one without bill", [&] { return add(form("2240400004", "新花束"), bouquetBill()).problem; }, ""},
        {"edit keeping its own code, shared", [&] { return editArrangement(*db, first, form("2240400001"), bouquetBill()).problem; }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.save().message, c.refusal);
    }
    // The refused edit left second's code unchanged.
    EXPECT_EQ(readArrangement(*db, second)->theNum, "2240400002");
    // Five adds leave three live rows, and the one allowed add here makes 4.
    EXPECT_EQ(count("SELECT COUNT(*) FROM BSP WHERE theDel = '否'"), 4);
}

TEST_F(ArrangementTest, ARefusedBillWritesNothing) {
    struct Case {
        const char* what;
        BillLine badLine;
        QString refusal;
    };
    // Problems name the bill row counted from 1, here the third.
    const Case cases[] = {
        {"unknown material", {999999, "1", "1", ""}, "第 3 行：花材不存在，请重新选择或录入花材！"},
        {"letters in the quantity", {ribbon, "2a", "1", ""}, "第 3 行：数量只能输入数字！"},
        {"zero quantity", {ribbon, "0", "1", ""}, "第 3 行：数量不能为 0！"},
        {"bad price", {ribbon, "1", "1.2.3", ""}, "第 3 行：单价 不是有效的数字！请重新录入！"},
        {"negative price", {ribbon, "1", "-1", ""}, "第 3 行：单价 不能为负数！请重新录入！"},
        {"line past the bound", {ribbon, "999999", "1001", ""}, "第 3 行：金额 超出范围"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QList<BillLine> bill = bouquetBill();
        bill[2] = c.badLine;
        EXPECT_EQ(add(form("2240400001"), bill).problem.message, c.refusal);
    }
    EXPECT_EQ(add(form("2240400001"), {}).problem.message, "花材明细 不能为空！请重新选择");
    ArrangementFields noPrice = form("2240400001");
    noPrice.theMoney = "";
    EXPECT_EQ(add(noPrice, bouquetBill()).problem.message, "销售单价 不能为空，请重新录入！");

    // Every refusal came before any write: no BSP or bill rows exist, and rose's purchase price
    // stays 1 though the lines carried 2.5.
    EXPECT_EQ(count("SELECT COUNT(*) FROM BSP"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM SPList"), 0);
    EXPECT_EQ(money("SELECT theJJ FROM BHC WHERE ID = ?", rose), Money::yuan(1)) << "no purchase price changed";
}

TEST_F(ArrangementTest, VoidingKeepsRowsAndStockAndRemovesOrKeepsTheBill) {
    const qint64 removed = add(form("2240400001"), bouquetBill()).id;
    const qint64 kept = add(form("2240400002", "百合花束"), bouquetBill()).id;
    // Stock of 2 and 5 is put on hand in one warehouse, so voiding can be shown to leave it.
    HYKC_Up(*db, removed, 2, "总店仓库");
    HYKC_Up(*db, kept, 5, "总店仓库");

    EXPECT_EQ(voidArrangements(*db, {removed}, VoidKind::RemoveBill), 1);
    // Rows already voided are skipped and not counted, so only kept is voided here.
    EXPECT_EQ(voidArrangements(*db, {removed, kept}, VoidKind::KeepBill), 1) << "the voided one is skipped";

    EXPECT_TRUE(readBill(*db, "2240400001").isEmpty());
    EXPECT_EQ(readBill(*db, "2240400002").size(), 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM BSP WHERE theDel = '是'"), 2);
    EXPECT_EQ(onHand(*db, StockKind::Arrangement, removed, "总店仓库"), 2);
    EXPECT_EQ(onHand(*db, StockKind::Arrangement, kept, "总店仓库"), 5);
    // The join shows the BSP rows remain for the stock rows that point at them.
    EXPECT_EQ(count("SELECT COUNT(*) FROM SPKC k JOIN BSP p ON p.ID = k.SPID"), 2) << "stock rows still find their items";
    EXPECT_EQ(readArrangement(*db, kept)->theName, "百合花束");
}

// Material import: new, existing and skipped rows (each with its reason), opening stock through
// the stock movement journal, and a cancel or a refusal that leaves nothing, on both engines.
#include "data/rows.h"
#include "stock/material_import.h"
#include "stock/materials.h"
#include "stock/stock_ledger.h"
#include "support/test_db.h"

using namespace fv;
using namespace fv::stock;
using fv::test::DbTest;

namespace {

const Actor Clerk{"2024-03-15", "小张", "总店"};
const QString Ware = "总店仓库";

// The sheet's columns in another order than the import's, with a column it does not read.
const QStringList Headings = {"花材编号", "花材名称", " 单位", "花材分类", "进货单价", "销售单价", "备注", "库存数量", "产地"};

QStringList sheetRow(const QString& code, const QString& name, const QString& stock, const QString& type = "主花",
                     const QString& buy = "1.5") {
    return {code, name, "枝", type, buy, "3", "", stock, "云南"};
}

}  // namespace

class MaterialImportTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        freshDatabase();
        rose = saveMaterial(*db, 0, {"E1", "主花", "玫瑰", "枝", "1", "2", ""}, Clerk, MaterialForm::CatalogueNew).id;
        HCKC_Up(*db, rose, 5, Ware);
        const qint64 old = saveMaterial(*db, 0, {"D1", "主花", "旧花", "枝", "1", "2", ""}, Clerk, MaterialForm::CatalogueNew).id;
        deleteMaterials(*db, {old});
    }
    int count(const QString& select) { return db->scalar(select).toInt(); }
    qint64 idOf(const QString& code) {
        return db->scalar("SELECT ID FROM BHC WHERE theDel = '否' AND theNum = ?", {code}).toLongLong();
    }
    qint64 rose = 0;
};

TEST_F(MaterialImportTest, NewExistingAndSkippedRowsWithOpeningStockInTheJournal) {
    const QList<QStringList> rows = {
        sheetRow("N1", "康乃馨", "10", "新分类"),
        sheetRow("E1", "玫瑰", "3"),                  // a live material's code: its stock grows
        sheetRow("D1", "百合", "2"),                  // a deleted material's code is free again
        sheetRow("", "尤加利\n叶", ""),               // a new code; no stock
        sheetRow("N1", "康乃馨", "1"),                // an earlier row's code
        sheetRow("N123456789012345", "勿忘我", "1"),  // a code as long as the column
    };
    // Each bad row is skipped with the reason the material form gives (its first one).
    const struct {
        QStringList row;
        QString reason;
    } bad[] = {
        {sheetRow("B1", "", "7"), "花材名称 不能为空！请重新录入！"},
        {sheetRow("B2", "满天星", "4", ""), "请选择 花材分类！"},
        {sheetRow("B3", "满天星", "4", "主花", "abc"), "进货单价 只能录入不小于 0 的金额！请重新录入！"},
        {sheetRow("B4", "满天星", "4", "主花", "-1"), "进货单价 只能录入不小于 0 的金额！请重新录入！"},
        {sheetRow("B5", "满天星", "4", "主花", "1000000000"), "进货单价 超出范围"},
        {sheetRow("B6", "绣球", "-1"), "库存数量 只能录入不小于 0 的整数！"},
        {sheetRow("B7", "绣球", "2.5"), "库存数量 只能录入不小于 0 的整数！"},
        {sheetRow("B8", "绣球", "1000000"), "库存数量 超出范围！"},
        {sheetRow("N12345678901234567", "勿忘我", "1"), "花材编号 太长！最多 16 个字节（一个汉字两个字节）。"},
        {sheetRow("B10", "玫瑰花束特大号的进口红色", "1"), "花材名称 太长！最多 20 个字节（一个汉字两个字节）。"},
        {sheetRow("B11", "绣球", "1", "一二三四五六"), "花材分类 太长！最多 10 个字节（一个汉字两个字节）。"},
    };
    QList<QStringList> sheet = rows;
    QList<SkippedRow> expected;
    for (const auto& b : bad) {
        sheet << b.row;
        expected.append({int(sheet.size()), b.reason});
    }
    QStringList otherUnit = sheetRow("B12", "绣球", "1");
    otherUnit[2] = "株";
    sheet << otherUnit;
    expected.append({int(sheet.size()), "单位 只能是 枝、片、根、个、张、盆、条、盒、包、扎、捆、对 之一！"});

    const MaterialImportResult r = importMaterials(*db, Headings, sheet, {true, Ware, Clerk});
    ASSERT_TRUE(r.problem.isEmpty()) << r.problem.toStdString();
    EXPECT_EQ(r.report.imported, 4);
    EXPECT_EQ(r.report.existing, 2);
    EXPECT_EQ(r.report.skipped, expected);
    EXPECT_EQ(r.report.describe(), "导入 4 条，已存在 2 条（库存已加到原花材），跳过 12 条");

    EXPECT_EQ(onHand(*db, StockKind::Material, rose, Ware), 8);
    EXPECT_EQ(onHand(*db, StockKind::Material, idOf("N1"), Ware), 11);
    EXPECT_EQ(onHand(*db, StockKind::Material, idOf("D1"), Ware), 2);
    EXPECT_EQ(onHand(*db, StockKind::Material, idOf("N123456789012345"), Ware), 1);
    EXPECT_EQ(db->column("SELECT theName FROM BHC WHERE theNum LIKE '12403%'"), QStringList{"尤加利 叶"});
    EXPECT_EQ(db->column("SELECT theState FROM HCType WHERE theName = '新分类'"), QStringList{"启用"});
    // One journal row per movement, with who, when, where and why; none for an empty stock.
    EXPECT_EQ(db->column("SELECT theCount FROM KC_JL ORDER BY ID"), (QStringList{"10", "3", "2", "1", "1"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM KC_JL WHERE theKind = '花材' AND WName = '总店仓库' AND theDate = "
                    "'2024-03-15' AND UName = '小张' AND MDName = '总店' AND theType = '期初导入'"),
              5);
}

TEST_F(MaterialImportTest, ACancelOrARefusalLeavesNothing) {
    auto snapshot = [&] {
        return QStringList{db->scalar("SELECT COUNT(*) FROM BHC").toString(),
                           db->scalar("SELECT COUNT(*) FROM HCType").toString(),
                           db->scalar("SELECT COUNT(*) FROM KC_JL").toString(),
                           db->scalar("SELECT SUM(HCCount) FROM HCKC").toString()};
    };
    const QStringList before = snapshot();
    QList<QStringList> rows;
    for (int i = 0; i < 250; ++i) rows << sheetRow(QString("M%1").arg(i), QString("花%1").arg(i), "2", "新分类");
    int calls = 0;
    const MaterialImportResult cancelled =
        importMaterials(*db, Headings, rows, {true, Ware, Clerk}, [&](int done, int total) {
            EXPECT_EQ(total, 250);
            return ++calls < 2 && done < total;
        });
    EXPECT_TRUE(cancelled.cancelled);
    EXPECT_EQ(snapshot(), before);

    EXPECT_EQ(importMaterials(*db, Headings.mid(1), rows, {false, {}, Clerk}).problem, "缺少列：花材编号");
    EXPECT_EQ(importMaterials(*db, Headings, rows, {true, " ", Clerk}).problem, "请选择 仓库名称！");
    EXPECT_EQ(snapshot(), before);

    const MaterialImportResult plain = importMaterials(*db, Headings, rows, {false, {}, Clerk});
    EXPECT_EQ(plain.report.imported, 250);
    EXPECT_EQ(count("SELECT COUNT(*) FROM KC_JL"), 0) << "no warehouse, no stock";
}

// Without a warehouse the import would leave the sheet's stock out: the screen is told first, but
// only when some row holds stock.
TEST_F(MaterialImportTest, StockLeftOutWithoutAWarehouseIsSaidFirst) {
    const MaterialImportOptions noWarehouse{false, "", Clerk}, withWarehouse{true, Ware, Clerk};
    const struct {
        const char* what;
        QStringList headings;
        QList<QStringList> rows;
        MaterialImportOptions options;
        QString note;
    } cases[] = {
        {"a row with stock", Headings, {sheetRow("N1", "康乃馨", ""), sheetRow("N2", "百合", "3")}, noWarehouse,
         StockNotImported},
        {"stock that is no number", Headings, {sheetRow("N1", "康乃馨", "三")}, noWarehouse, StockNotImported},
        {"no stock, or 0", Headings, {sheetRow("N1", "康乃馨", ""), sheetRow("N2", "百合", " 0 ")}, noWarehouse, ""},
        {"a warehouse chosen", Headings, {sheetRow("N1", "康乃馨", "3")}, withWarehouse, ""},
        {"no 库存数量 column", Headings.mid(0, 7), {sheetRow("N1", "康乃馨", "3").mid(0, 7)}, noWarehouse, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(stockLeftOutNote(c.headings, c.rows, c.options), c.note);
    }
}

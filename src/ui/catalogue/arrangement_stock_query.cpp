#include "ui/catalogue/arrangement_stock_query.h"

#include <QComboBox>

#include "data/services.h"
#include "session/session.h"
#include "ui/catalogue/arrangement_edit_dialog.h"

namespace fv {

namespace {

ListQuery query() {
    const auto money = ColumnKind::Money;
    const auto number = ColumnKind::Number;
    // The warehouses lead the join and the arrangements follow in code order (SQLite keeps the
    // tables of a CROSS JOIN in their order), so that a page reads the warehouses in order along
    // their index, each one's arrangements along the code index, and sorts only rows of one code.
    // The warehouse's key after its name changes nothing shown (names are unique) but tells SQLite
    // that the warehouses come one row each, so that it goes on along the codes instead of sorting
    // each warehouse's every arrangement before the first page.
    return {.from = "BWare CROSS JOIN BSP CROSS JOIN SPKC",
            .columns = {{"BWare.MDName", "门店名称"},
                        {"SPKC.WName", "仓库名称"},
                        {"BSP.theNum", "花艺编号"},
                        {"BSP.theType", "花艺分类"},
                        {"BSP.theName", "花艺名称"},
                        {"BSP.theUnit", "单位"},
                        {"SPKC.SPCount", "库存数量", 60, false, number},
                        {"BSP.theJJ", "成本单价", 60, false, money},
                        {"BSP.theMoney", "销售单价", 60, false, money},
                        {"SPKC.SPCount * BSP.theJJ", "成本金额", 80, false, money},
                        {"SPKC.SPCount * BSP.theMoney", "销售金额", 80, false, money},
                        {"BSP.theHY", "花语", 200},
                        {"BSP.Remark", "备注", 200},
                        {"BSP.theState", "状态"},
                        {"BSP.ID", "SPID", 0, true, number},
                        {"SPKC.ID", "ID", 0, true, number}},
            .where = "SPKC.SPID = BSP.ID AND SPKC.WName = BWare.theName AND BSP.theDel = '否'",
            // Store, warehouse (named by BWare's column, which the join makes SPKC.WName), code.
            .orderBy = "BWare.MDName, BWare.theName, BWare.ID, BSP.theNum",
            .key = "SPKC.ID",
            .countLabel = "花艺数：",
            .totals = {{"库存数量：", "SUM(SPKC.SPCount)", number, "库存数量"},
                       {"成本金额：", "SUM(SPKC.SPCount * BSP.theJJ)", money, "成本金额"},
                       {"销售金额：", "SUM(SPKC.SPCount * BSP.theMoney)", money, "销售金额"}}};
}

QString caption(const QString& warehouse, const QString& arrangement) { return warehouse + " " + arrangement; }

}  // namespace

TfrmSP_KC_M::TfrmSP_KC_M(Db& db, qint64 rowId, qint64 count, const QString& warehouse, const QString& arrangement,
                         QWidget* parent)
    : StockCountDialog(db, {.kind = stock::StockKind::Arrangement, .rowId = rowId, .listed = count,
                            .emptyIsZero = false, .groupCaption = caption(warehouse, arrangement),
                            .savedMessage = caption(warehouse, arrangement) + " 库存数量 修改成功！"},
                       parent) {
    setObjectName("TfrmSP_KC_M");
    setWindowTitle(caption(warehouse, arrangement));
}

TfrmSP_KC::TfrmSP_KC(Db& db, QWidget* parent)
    : StockQuery(db,
                 {.caption = "花艺库存查询",
                  .query = query(),
                  .exportTitle = "花艺库存表",
                  .scope = ui::userStoresScope("BWare.MDName"),
                  .unexported = {"花语", "状态"},
                  .exportWidths = {4, 8, 8, 12, 10, 18, 6, 6, 6, 6, 8, 8, 10}},
                 {.kind = stock::StockKind::Arrangement, .rowKey = "SPKC.ID", .rowAlias = "ID", .countColumn = "SPKC.SPCount"},
                 parent) {
    setObjectName("TfrmSP_KC");
    using ui::TextFilter;
    addFilter(new ui::ChoiceFilter("单位", "BSP.theUnit", lookup::DBComSSPUnit(db)));
    addFilter(new ui::ChoiceFilter("花艺分类", "BSP.theType", lookup::DBComSPType(db)));
    addFilter(new TextFilter("花艺名称", "BSP.theName", TextFilter::Match::Contains, true, "BSP.thePY"));
    addFilter(new TextFilter("备注", "BSP.Remark"));
    addFilter(new TextFilter("花艺编号", "BSP.theNum"));
    addFilter(new TextFilter("花语", "BSP.theHY"));
    auto* store =
        addFilter(new ui::ChoiceFilter("门店名称", "BWare.MDName", lookup::DBComBStoreCKMD(db, Session().userStoreList())));
    auto* warehouse = addFilter(new ui::ChoiceFilter("仓库名称", "SPKC.WName", {}));
    addStockRadios();
    connect(store->combo(), &QComboBox::currentTextChanged, this,
            [this, warehouse](const QString& name) { warehouse->setChoices(lookup::DBComBWareCKMD(this->db(), name)); });

    addPopupAction("修改花艺 &M", "actEdit", ui::Right::Modify, [this] { editArrangement(); });
    addCountActions([this] {
        return std::make_unique<TfrmSP_KC_M>(this->db(), selectedRowId(), selectedCount(), selectedText("仓库名称"),
                                             selectedText("花艺名称"), this);
    });
}

void TfrmSP_KC::editArrangement() {
    TfrmSP_Med dialog(db(), selectedValue("SPID").toLongLong(), this);
    if (dialog.exec() == QDialog::Accepted) refresh();
}

}  // namespace fv

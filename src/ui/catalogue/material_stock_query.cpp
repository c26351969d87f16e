/*
 * Defines the material stock list and its count dialog. The list joins each HCKC ledger row to its
 * material in BHC and to its warehouse in BWare, and limits it to the user's stores. Value columns
 * and totals are computed in SQL from the count and the two prices. The store filter supplies the
 * warehouse filter's choices. The count actions build the dialog from the selected row's shown
 * texts, its ledger ID and its count.
 */
#include "ui/catalogue/material_stock_query.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QTableView>

#include "data/services.h"
#include "session/session.h"
#include "ui/catalogue/material_edit_dialog.h"

namespace fv {

namespace {

ListQuery query() {
    const auto money = ColumnKind::Money;
    const auto number = ColumnKind::Number;
    // Inner joins: a ledger row is listed only if its warehouse name HCKC.HName matches a
    // BWare.theName, which supplies the store name used by the scope and the store filter.
    return {.from = "HCKC INNER JOIN BHC ON BHC.ID = HCKC.HCID INNER JOIN BWare ON BWare.theName = HCKC.HName",
            .columns = {{"BWare.MDName", "门店名称"},
                        {"HCKC.HName", "仓库名称"},
                        {"BHC.theNum", "花材编号"},
                        {"BHC.theType", "花材分类"},
                        {"BHC.theName", "花材名称"},
                        {"BHC.theUnit", "单位"},
                        {"HCKC.HCCount", "库存数量", 60, false, number},
                        {"BHC.theJJ", "进货单价", 60, false, money},
                        {"BHC.theFJ", "销售单价", 60, false, money},
                        {"HCKC.HCCount * BHC.theJJ", "进货金额", 80, false, money},
                        {"HCKC.HCCount * BHC.theFJ", "销售金额", 80, false, money},
                        {"BHC.Remark", "备注", 180},
                        {"HCKC.ID", "myID", 0, true, number},
                        {"HCKC.HCID", "HCID", 0, true, number}},
            .where = "HCKC.ID > 0 AND BHC.theDel = '否'",
            .key = "HCKC.ID",
            .countLabel = "花材数：",
            .totals = {{"库存数量：", "SUM(HCKC.HCCount)", number, "库存数量"},
                       {"进货金额：", "SUM(HCKC.HCCount * BHC.theJJ)", money, "进货金额"},
                       {"销售金额：", "SUM(HCKC.HCCount * BHC.theFJ)", money, "销售金额"}}};
}

// Choices sort by the SQL expressions, so the two value columns sort by the computed product.
QList<ui::SortChoice> sortChoices() {
    return {{"库存数量", "HCKC.HCCount"},
            {"花材编号", "BHC.theNum"},
            {"花材名称", "BHC.theName"},
            {"进货单价", "BHC.theJJ"},
            {"销售单价", "BHC.theFJ"},
            {"进货金额", "HCKC.HCCount * BHC.theJJ"},
            {"销售金额", "HCKC.HCCount * BHC.theFJ"}};
}

}  // namespace

TfrmHC_KC_M::TfrmHC_KC_M(Db& db, qint64 rowId, qint64 count, const QList<QPair<QString, QString>>& shown,
                         QWidget* parent)
    : StockCountDialog(db, {.kind = stock::StockKind::Material, .rowId = rowId, .listed = count, .emptyIsZero = true,
                            .groupCaption = "库存数量", .savedMessage = "花材库存修改 保存成功！"},
                       parent) {
    setObjectName("TfrmHC_KC_M");
    auto* info = new QGroupBox("花材信息");
    info->setObjectName("infoGroup");
    auto* form = new QFormLayout(info);
    // One line edit per pair, in the order given; disabling the group below makes them all
    // read-only.
    for (const auto& [caption, text] : shown) form->addRow(caption, new QLineEdit(text));
    info->setEnabled(false);
    // Index 0 puts the material's data above the dialog's own groups, such as the count box.
    groups()->insertWidget(0, info);
}

TfrmHC_BJD::TfrmHC_BJD(Db& db, QWidget* parent)
    : StockQuery(db,
                 {.caption = "花材库存查询",
                  .query = query(),
                  .exportTitle = "花材库存表",
                  .scope = ui::userStoresScope("BWare.MDName"),
                  .sortChoices = sortChoices(),
                  .exportOrder = {"门店名称", "仓库名称", "花材分类", "花材编号"},
                  .exportWidths = {4, 8, 8, 10, 12, 18, 6, 6, 6, 6, 8, 8, 10}},
                 {.kind = stock::StockKind::Material,
                  .rowKey = "HCKC.ID",
                  .rowAlias = "myID",
                  .countColumn = "HCKC.HCCount",
                  .deleteAll = true},
                 parent) {
    setObjectName("TfrmHC_BJD");
    // Starts with no choices; the store filter's change handler below fills it.
    auto* warehouse = addFilter(new ui::ChoiceFilter("仓库名称", "HCKC.HName", {}));
    addFilter(new ui::ChoiceFilter("花材分类", "BHC.theType", lookup::DBComHCType(db)));
    addFilter(new ui::TextFilter("花材名称", "BHC.theName", ui::TextFilter::Match::Contains, true, "BHC.thePY"));
    addStockRadios();
    auto* store =
        addFilter(new ui::ChoiceFilter("门店名称", "BWare.MDName", lookup::DBComBStoreCKMD(db, Session().userStoreList())));
    addFilter(new ui::TextFilter("花材编号", "BHC.theNum"));
    addSortRow("排序方式", true);
    // Each change of store reloads the warehouse choices for that store's name.
    connect(store->combo(), &QComboBox::currentTextChanged, this,
            [this, warehouse](const QString& name) { warehouse->setChoices(lookup::DBComBWareCKMD(this->db(), name)); });

    QAction* edit = addPopupAction("修改花材 &M", "actEdit", ui::Right::Modify, [this] { editMaterial(); });
    connect(grid(), &QTableView::doubleClicked, edit, &QAction::trigger);
    addCountActions([this] {
        QList<QPair<QString, QString>> shown;
        // Caption and column alias pairs: the dialog labels the 进货单价 column 进货价格, and this order
        // is the order of its rows.
        for (const auto& [caption, alias] : QList<QPair<QString, QString>>{{"花材名称", "花材名称"},
                                                                          {"单位", "单位"},
                                                                          {"进货价格", "进货单价"},
                                                                          {"销售单价", "销售单价"},
                                                                          {"备注", "备注"},
                                                                          {"花材编号", "花材编号"},
                                                                          {"花材分类", "花材分类"},
                                                                          {"仓库名称", "仓库名称"}})
            shown.append({caption, selectedText(alias)});
        return std::make_unique<TfrmHC_KC_M>(this->db(), selectedRowId(), selectedCount(), shown, this);
    });
}

void TfrmHC_BJD::editMaterial() {
    // The material is found by the hidden HCID, because the row's own key is the ledger row's ID.
    TfrmHC_M dialog(db(), selectedValue("HCID").toLongLong(), this);
    if (dialog.exec() == QDialog::Accepted) refresh();
}

}  // namespace fv

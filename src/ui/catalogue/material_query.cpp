/*
 * Builds the 花材查询 list over BHC from a fixed query and four filters, and wires its pop-up to the
 * picture dialogs, the edit dialog, the batch-price dialog and the delete. Each action works
 * either from the selected row's ID, code and name or from the IDs of every listed row. The list
 * is refreshed only after an accepted dialog or a delete that succeeded.
 */
#include "ui/catalogue/material_query.h"

#include <QDialog>
#include <QTableView>

#include "data/services.h"
#include "pictures/pictures.h"
#include "stock/batch_prices.h"
#include "stock/materials.h"
#include "ui/catalogue/batch_price_dialog.h"
#include "ui/catalogue/material_edit_dialog.h"
#include "ui/catalogue/picture_list.h"
#include "ui/kit/form_helpers.h"
#include "ui/kit/message.h"
#include "ui/pictures/picture_upload.h"
#include "ui/pictures/picture_viewer.h"

namespace fv {

namespace {

// The hidden ID column (width 0) is what the actions read as a row's key; rows come in ID order,
// the order they were added.
ListQuery query() {
    const auto money = ColumnKind::Money;
    return {.from = "BHC",
            .columns = {{"theNum", "花材编号"},
                        {"theType", "花材分类"},
                        {"theName", "花材名称"},
                        {"theUnit", "单位"},
                        {"theJJ", "进货单价", 60, false, money},
                        {"theFJ", "销售单价", 60, false, money},
                        {"Remark", "备注", 200},
                        {"ID", "ID", 0, true}},
            .where = stock::LiveMaterial + " AND theState = '启用'",
            .orderBy = "ID"};
}

}  // namespace

TfrmHC_Q::TfrmHC_Q(Db& db, QWidget* parent)
    : QueryScreen(db, {.caption = "花材查询",
                        .query = query(),
                        .exportTitle = "花材表",
                        .sortable = true,
                        .exportWidths = {4, 14, 10, 20, 10, 10, 10, 14}}, parent) {
    using ui::Right;
    using ui::TextFilter;
    addFilter(new ui::ChoiceFilter("花材分类", "theType", lookup::DBComHCType(db)));
    addFilter(new TextFilter("花材名称", "theName", TextFilter::Match::Contains, true, "thePY"));
    addFilter(new TextFilter("花材编号", "theNum"));
    addFilter(new TextFilter("备        注", "Remark"));

    grid()->setToolTip("亲，鼠标右键有惊喜哦！");
    addPopupAction("查看图片 &P", "actPicture", Right::None, [this] { showPicture(); });
    addPopupAction("图片列表 &L", "actPictureList", Right::None, [this] { listPictures(); });
    addPopupAction("图片管理 &U", "actPictureUpload", Right::None, [this] { managePicture(); });
    QAction* edit = addPopupAction("修改 &M", "actEdit", Right::Modify, [this] { editMaterial(); });
    // The double click goes through the action's trigger, so when the 修改 action is disabled the
    // double click does nothing either.
    connect(grid(), &QTableView::doubleClicked, edit, &QAction::trigger);
    addPopupAction("批量涨价 &Z", "actPrices", Right::Modify, [this] { changePrices(); });
    addPopupAction("全部删除 &D", "actDeleteAll", Right::Delete, [this] { deleteListed(); });
}

void TfrmHC_Q::showPicture() { TfrmPic(pictures::kMaterialPrefix, selectedCode(), selectedName(), this).exec(); }

void TfrmHC_Q::listPictures() { TfrmP_HC(db(), listedCondition(), this).exec(); }

void TfrmHC_Q::managePicture() { TfrmP_UP(pictures::kMaterialPrefix, selectedCode(), selectedName(), this).exec(); }

void TfrmHC_Q::editMaterial() {
    TfrmHC_M dialog(db(), selectedId(), this);
    // Only an accepted dialog refreshes; a cancelled edit leaves the list as it is.
    if (dialog.exec() == QDialog::Accepted) refresh();
}

void TfrmHC_Q::changePrices() {
    QList<qint64> ids;
    // Reading the listed IDs under runGuarded means a database error is shown and the price dialog
    // is not opened.
    if (!ui::runGuarded(this, [&] { ids = listedIds("ID"); })) return;
    TfrmPL_XS dialog(db(), stock::PricedCatalogue::Materials, ids, this);
    if (dialog.exec() == QDialog::Accepted) refresh();
}

void TfrmHC_Q::deleteListed() {
    // Declining the confirmation leaves everything untouched. Reading the IDs and deleting them
    // share one guarded call, so a failure in either step shows the error and skips the refresh.
    if (!ui::ask(this, "确认要删除吗？该删除将不可恢复！", "删除")) return;
    if (ui::runGuarded(this, [&] { stock::deleteMaterials(db(), listedIds("ID")); })) refresh();
}

}  // namespace fv

/*
 * Builds the 花艺管理 list on the shared arrangement catalogue list and wires its pop-up menu. Each
 * action reads the selected row (ID, code, name) or the listed IDs, then runs a dialog or a stock
 * service. The list refreshes only after a dialog returns Accepted or a ui::runGuarded call
 * returns true, so a cancelled or failed action leaves the shown rows as they were. The two void
 * actions and picture deletion ask for confirmation first. Picture actions are keyed by the
 * arrangement code and never refresh the list.
 */
#include "ui/catalogue/arrangement_list.h"

#include <QDialog>

#include "data/services.h"
#include "pictures/pictures.h"
#include "session/session.h"
#include "stock/batch_prices.h"
#include "ui/catalogue/arrangement_edit_dialog.h"
#include "ui/catalogue/batch_price_dialog.h"
#include "ui/catalogue/picture_list.h"
#include "ui/kit/document_printing.h"
#include "ui/kit/form_helpers.h"
#include "ui/kit/message.h"
#include "ui/kit/receipt_printing.h"
#include "ui/pictures/picture_upload.h"
#include "ui/pictures/picture_viewer.h"

namespace fv {

namespace {

// 成本单价 (theJJ) comes before 销售单价 here. The hidden ID column is the one listedIds("ID") reads for
// the batch actions.
ListQuery query() {
    const auto money = ColumnKind::Money;
    return ui::ArrangementCatalogueList::liveArrangements({{"theNum", "花艺编号"},
                                                           {"theType", "花艺分类"},
                                                           {"theName", "花艺名称"},
                                                           {"theUnit", "单位"},
                                                           {"theJJ", "成本单价", 60, false, money},
                                                           {"theMoney", "销售单价", 60, false, money},
                                                           {"theHY", "花语", 250},
                                                           {"Remark", "备注", 250},
                                                           {"theState", "状态"},
                                                           {"ID", "ID", 0, true}});
}

}  // namespace

TfrmSP_M::TfrmSP_M(Db& db, QWidget* parent)
    : ArrangementCatalogueList(db, {.caption = "花艺管理", .query = query()}, parent) {
    using ui::Right;
    // Edit, price change and recalculation need the modify right, and both void actions need the
    // delete right. Enable, disable, the picture actions and printing are open to every user
    // (Right::None).
    addPopupAction("修改 &M", "actEdit", Right::Modify, [this] { editArrangement(); });
    addPopupAction("批量涨价 &Z", "actPrices", Right::Modify, [this] { changePrices(); });
    addPopupAction("重新计算成本单价 &C", "actRecalculate", Right::Modify, [this] { recalculate(); });
    addPopupAction("启用 &Q", "actEnable", Right::None, [this] { setState("启用"); });
    addPopupAction("停用 &T", "actDisable", Right::None, [this] { setState("停用"); });
    // The two void actions differ only in the VoidKind passed to stock::voidArrangements; the
    // second one's caption says the materials' stock is not increased.
    addPopupAction("注销 &D", "actVoid", Right::Delete, [this] { voidArrangement(stock::VoidKind::RemoveBill); });
    addPopupAction("注销花艺不增加花材库存", "actVoidKeepBill", Right::Delete,
                   [this] { voidArrangement(stock::VoidKind::KeepBill); });
    addPopupAction("查看图片 &V", "actPicture", Right::None, [this] { showPicture(); });
    addPopupAction("图片列表 &L", "actPictureList", Right::None, [this] { listPictures(); });
    addPopupAction("图片管理 &U", "actPictureUpload", Right::None, [this] { managePicture(); });
    addPopupAction("删除图片 &S", "actPictureDelete", Right::None, [this] { deletePicture(); });
    // Both print actions pass the selected row's code, not its ID.
    addPopupAction("打印花艺单 &P", "actPrintSheet", Right::None,
                   [this] { ui::previewDocuments(this, this->db(), {{"arrangement", selectedCode()}}); });
    addPopupAction("打印小票 &Y", "actPrintReceipt", Right::None,
                   [this] { ui::printReceipt(this->db(), print::ReceiptKind::Arrangement, selectedCode(), this); });
}

void TfrmSP_M::editArrangement() {
    // The dialog gets the selected row's ID, and the list reloads only on Accepted.
    TfrmSP_Med dialog(db(), selectedId(), this);
    if (dialog.exec() == QDialog::Accepted) refresh();
}

void TfrmSP_M::changePrices() {
    QList<qint64> ids;
    // The IDs are those of every listed row, not only the selected one. If reading them fails, the
    // dialog is never opened.
    if (!ui::runGuarded(this, [&] { ids = listedIds("ID"); })) return;
    TfrmPL_XS dialog(db(), stock::PricedCatalogue::Arrangements, ids, this);
    if (dialog.exec() == QDialog::Accepted) refresh();
}

void TfrmSP_M::recalculate() {
    // Recalculates the cost of every listed arrangement, then reloads so that 成本单价 shows the new
    // values.
    if (ui::runGuarded(this, [&] { stock::recalculateCosts(db(), listedIds("ID")); })) refresh();
}

void TfrmSP_M::setState(const QString& state) {
    // myState gets the table name BSP, the state text and the selected row's ID.
    if (ui::runGuarded(this, [&] { myState(db(), "BSP", state, selectedId()); })) refresh();
}

void TfrmSP_M::voidArrangement(stock::VoidKind kind) {
    // Declining the question returns before any database call.
    if (!ui::ask(this, "确认要注销吗？该注销将不可恢复！", "注销")) return;
    if (ui::runGuarded(this, [&] { stock::voidArrangements(db(), {selectedId()}, kind); })) refresh();
}

void TfrmSP_M::showPicture() {
    // The viewer is modal and changes nothing the list shows, so no refresh follows; the same goes
    // for the other picture actions.
    TfrmPic(pictures::kArrangementPrefix, selectedCode(), selectedName(), this).exec();
}

// The picture list gets the list's current condition, so it covers the same arrangements as the
// rows shown.
void TfrmSP_M::listPictures() { TfrmP_HY(db(), listedCondition(), this).exec(); }

void TfrmSP_M::managePicture() {
    TfrmP_UP(pictures::kArrangementPrefix, selectedCode(), selectedName(), this).exec();
}

void TfrmSP_M::deletePicture() {
    if (!ui::ask(this, "确认要删除图片吗？", "删除图片")) return;
    // An empty result means the pictures were deleted. Any other text is shown as a warning.
    const QString problem = pictures::deleteItemPictures(Session().AppDir, pictures::kArrangementPrefix, selectedCode());
    if (!problem.isEmpty()) ui::message(this, problem, {}, ui::Icon::Warning);
}

}  // namespace fv

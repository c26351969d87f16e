/*
 * Sets up 订单管理 on top of DocumentManageScreen: the order list and its lines, the date and customer
 * filters, and the order and line pop-up actions. Each slot reads the current selection at the
 * moment it runs. Actions that change data use the hidden ID column through orderId(), while
 * prints, pictures and messages use the order number from currentDocument(). Most actions end in
 * refreshAfterAction, so the list shows what is stored after the change.
 */
#include "ui/orders/order_management.h"

#include <QDate>

#include "orders/order_actions.h"
#include "pictures/pictures.h"
#include "print/order_documents.h"
#include "session/session.h"
#include "ui/kit/document_printing.h"
#include "ui/kit/form_helpers.h"
#include "ui/kit/message.h"
#include "ui/kit/receipt_printing.h"
#include "ui/orders/message_editor.h"
#include "ui/orders/order_columns.h"
#include "ui/orders/order_lists.h"
#include "ui/orders/order_picture_list.h"
#include "ui/orders/order_sheets.h"
#include "ui/orders/order_view.h"
#include "ui/orders/return_dialog.h"
#include "ui/pictures/picture_upload.h"
#include "ui/pictures/picture_viewer.h"

namespace fv {

ListQuery TfrmDDGL::query() {
    // The count label is shown together with the number of listed orders.
    return {.from = "UOrder", .columns = ui::orderListColumns(), .orderBy = "theNum DESC", .countLabel = "当前订单数："};
}

TfrmDDGL::TfrmDDGL(Db& db, QWidget* parent)
    : DocumentManageScreen(db,
                           {.list = {.caption = "订单管理", .query = query(), .scope = ui::liveOrdersOfOwnStore()},
                            .listHint = "亲，鼠标右键有惊喜哦！",
                            .documentKey = "订单编号",
                            .lines = ui::orderLines(false),
                            .linesKey = "theNum"},
                           parent) {
    setObjectName("TfrmDDGL");
    // The business date by the computer's clock, not the work date.
    const QDate today = QDate::currentDate();
    // The range starts one calendar month before today. QDate::addMonths clamps to the end of a
    // shorter month, so starting from the 31st can give the 30th or an earlier day.
    addFilter(new ui::DateRangeFilter("营业日期", "theDate", today.addMonths(-1), today));
    // With autoTick set to true, typing in a customer input ticks that filter, so it applies to
    // the next 查询 without a separate click.
    ui::addCustomerFilters(*this, true);

    using ui::Right;
    // The same action serves the pop-up item and the double-click, so both open the view.
    QAction* view = addPopupAction("查看订单 &V", "actView", Right::None, [this] { viewOrder(); });
    setDoubleClickAction(view);
    // kind is captured by value, so each print action keeps its own document kind after printItem
    // returns.
    const auto printItem = [this](const QString& text, const QString& name, const QString& kind) {
        addPopupAction(text, name, Right::None, [this, kind] { printOrderDocument(kind); });
    };
    printItem("打印订单 &D", "actPrintOrder", print::OrderFormKind);
    printItem("打印订单签收单 &A", "actPrintOrderSignOff", print::OrderSignOffKind);
    printItem("打印签收单（匿名） &N", "actPrintAnonymousSignOff", print::AnonymousSignOffKind);
    printItem("打印签收单 &S", "actPrintSignOff", print::SignOffNoteKind);
    addPopupAction("打印小票 &P", "actPrintReceipt", Right::None, [this] { printReceipt(); });
    printItem("打印80订单", "actPrint80", print::NarrowOrderKind);
    // The order number is read when the item is clicked, not when the menu is built.
    addPopupAction("生成EXCEL签收单", "actSignOffSheet", Right::None,
                   [this] { ui::exportSignOffSheet(this->db(), orderNumber(), this); });
    addPopupAction("生成EXCLE商品明细单", "actGoodsSheet", Right::None,
                   [this] { ui::exportGoodsList(this->db(), orderNumber(), this); });
    // This is the only pop-up item here tied to a right other than Right::None.
    addPopupAction("注销订单 &Z", "actVoid", Right::Delete, [this] { voidOrder(); });
    addPopupAction("查看订单图片 &C", "actPicture", Right::None, [this] { showPicture(); });
    addPopupAction("订单图片列表 &L", "actPictureList", Right::None, [this] { listPictures(); });
    addPopupAction("订单图片管理 &U", "actPictureUpload", Right::None, [this] { managePicture(); });
    addPopupAction("删除订单图片 &T", "actPictureDelete", Right::None, [this] { deletePicture(); });
    addPopupAction("留言管理 &Y", "actMessage", Right::None, [this] { editMessage(); });
    addPopupAction("已开发票 &F", "actInvoiced", Right::None, [this] { setInvoice(true); });
    addPopupAction("未开发票 &W", "actNotInvoiced", Right::None, [this] { setInvoice(false); });

    // This action sits on the lines grid's pop-up, so it works on the selected line rather than
    // the selected order.
    addLinePopupAction("退货 &T", "actReturn", Right::None, [this] { returnLine(); });
}

void TfrmDDGL::viewOrder() {
    // This screen passes true, while 订单查询 passes false. The list refreshes after the call whatever
    // the view did.
    openOrderView(db(), orderId(), true, this);
    refreshAfterAction();
}

void TfrmDDGL::returnLine() {
    // The line is found by the hidden ID of the selected line row. The list refreshes only when
    // returnOrderLine returns true.
    if (returnOrderLine(db(), selectedLineValue("ID").toLongLong(), this)) refreshAfterAction();
}

void TfrmDDGL::printReceipt() {
    ui::printReceipt(db(), print::ReceiptKind::Order, currentDocument().toString(), this);
}

void TfrmDDGL::printOrderDocument(const QString& kind) { ui::previewDocuments(this, db(), {{kind, orderNumber()}}); }

void TfrmDDGL::voidOrder() {
    // If the user declines, nothing is changed and nothing is refreshed.
    if (!ui::ask(this, "确认要注销吗？该注销将不可恢复！", "注销")) return;
    Problem problem;
    // If runGuarded reports a failure, the list is left as it was. A Problem returned by
    // orders::voidOrder is a refusal: it is shown as a warning and the list still refreshes.
    if (!ui::runGuarded(this, [&] { problem = orders::voidOrder(db(), orderId(), currentActor()); })) return;
    if (problem) ui::message(this, problem.message, {}, ui::Icon::Warning);
    refreshAfterAction();
}

void TfrmDDGL::showPicture() {
    // An empty number means no order is current, so no viewer is opened.
    if (orderNumber().isEmpty()) return;
    TfrmPic(pictures::kOrderPrefix, orderNumber(), {}, this).exec();
}

// listedCondition() gives the condition of the current listing, so the picture list narrows to the
// same orders.
void TfrmDDGL::listPictures() { TfrmP_DD(db(), listedCondition(), this).exec(); }

void TfrmDDGL::managePicture() { TfrmP_UP(pictures::kOrderPrefix, orderNumber(), {}, this).exec(); }

void TfrmDDGL::deletePicture() {
    if (!ui::ask(this, "确认要删除订单图片吗？", "删除订单图片")) return;
    // An empty string means the pictures were deleted. Any other text is the message shown to the
    // user.
    const QString problem = pictures::deleteItemPictures(Session().AppDir, pictures::kOrderPrefix, orderNumber());
    if (!problem.isEmpty()) ui::message(this, problem, {}, ui::Icon::Warning);
    refreshAfterAction();
}

void TfrmDDGL::editMessage() { TfrmLY(db(), orderNumber(), this).exec(); }

void TfrmDDGL::setInvoice(bool issued) {
    // The list refreshes only when the flag was written without error.
    if (!ui::runGuarded(this, [&] { orders::setInvoice(db(), orderId(), issued); })) return;
    refreshAfterAction();
}

}  // namespace fv

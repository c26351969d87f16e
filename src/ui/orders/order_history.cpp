/*
 * Builds 历史订单 for one member on the shared document screen. The list shows the member's live
 * orders with money totals, and the selected order's goods lines appear below. The order columns
 * are taken from the shared order list, from 订单编号 up to 备注, after a leading ID and the business
 * date. The copy action (also a double-click) reads the chosen order in full, hands it to the
 * entry that opened the dialog, and closes. The picture action opens the selected order's picture.
 */
#include "ui/orders/order_history.h"

#include <QVBoxLayout>

#include "orders/order_edit.h"
#include "pictures/pictures.h"
#include "ui/kit/document_manage_screen.h"
#include "ui/kit/form_helpers.h"
#include "ui/orders/order_columns.h"
#include "ui/orders/order_entry.h"
#include "ui/pictures/picture_viewer.h"

namespace fv {

namespace {

// The order list's columns from 客户类型 to 备注 under 营业日期, without 会员类别.
QList<QueryColumn> historyColumns() {
    // ID comes first so that selectedValue("ID") can find the order's id.
    QList<QueryColumn> columns{{"ID", "ID", 0, true}, {"theDate", "营业日期"}};
    // within turns on at 订单编号, and the loop stops after 备注. If 订单编号 never appears, only ID and
    // 营业日期 are listed.
    bool within = false;
    for (const QueryColumn& c : ui::orderListColumns()) {
        if (c.alias == "订单编号") within = true;
        if (within && c.alias != "会员类别") columns << c;
        if (c.alias == "备注") break;
    }
    return columns;
}

ListQuery historyLines() {
    return {.from = "UO_Bill",
            .columns = {{"theType", "类别"},
                        {"theName", "名称"},
                        {"theUnit", "单位"},
                        {"thePrice", "单价", 0, false, ColumnKind::Money},
                        {"theCount", "数量", 0, false, ColumnKind::Number},
                        {"theMoney", "金额", 0, false, ColumnKind::Money},
                        {"Remark", "备注"}},
            .orderBy = "myBH, ID"};
}

QString memberName(Db& db, qint64 memberId) {
    QString name;
    // A failed read leaves the name empty, so the title is just " 历史订单".
    ui::runGuarded(nullptr, [&] { name = db.scalar("SELECT CName FROM BCustom WHERE CID = ?", {memberId}).toString(); });
    return name;
}

}  // namespace

TfrmDD_List::TfrmDD_List(Db& db, qint64 memberId, TfrmF_In* entry) : QDialog(entry) {
    setObjectName("TfrmDD_List");
    setWindowTitle(memberName(db, memberId) + " 历史订单");
    const auto money = [](const char* label, const char* expr, const char* column) {
        return QueryTotal{label, expr, ColumnKind::Money, column};
    };
    // The list shows newest numbers first. Each total sums one money column over the member's live
    // orders.
    ListQuery orders{.from = "UOrder",
                     .columns = historyColumns(),
                     .orderBy = "theNum DESC",
                     .countLabel = "记录：",
                     .totals = {money("鲜花：", "SUM(MXh)", "商品金额"), money("速递：", "SUM(MSdf)", "礼仪速递"),
                                money("其它：", "SUM(MQt)", "其它费用"), money("折让：", "SUM(MZR)", "折让金额"),
                                money("金额：", "SUM(MHJ)", "合计金额"), money("实收：", "SUM(MSJ)", "实收金额"),
                                money("应收：", "SUM(MYE)", "应收金额")}};
    // The scope keeps only this member's orders that are not deleted. The lines follow the
    // selected 订单编号 through theNum.
    auto* list = new ui::DocumentManageScreen(
        db,
        {.list = {.caption = windowTitle(), .query = orders, .scope = {" AND theDel = '否' AND CID = ?", {memberId}}},
         .listOnOpen = true,
         .documentKey = "订单编号",
         .lines = historyLines(),
         .linesKey = "theNum"},
        this);
    // The id is read when an action runs, so it follows the selection at that moment.
    const auto orderId = [list] { return list->selectedValue("ID").toLongLong(); };
    QAction* copy = list->addPopupAction("同收花人及商品 &S", "actCopy", ui::Right::None, [=, this, &db] {
        std::optional<orders::Order> past;
        // A failed or empty read leaves the entry untouched and the dialog open.
        if (!ui::runGuarded(this, [&] { past = orders::readOrder(db, orderId()); }) || !past) return;
        entry->copyPastOrder(*past);
        accept();
    });
    // A double-click runs the same copy.
    list->setDoubleClickAction(copy);
    list->addPopupAction("查看图片 &P", "actPicture", ui::Right::None, [=, this] {
        const QString number = list->currentDocument().toString();
        // With no order selected, no viewer opens.
        if (!number.isEmpty()) TfrmPic(pictures::kOrderPrefix, number, {}, this).exec();
    });
    (new QVBoxLayout(this))->addWidget(list);
    resize(900, 560);
}

}  // namespace fv

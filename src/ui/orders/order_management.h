// 订单管理: the working list of the user's store. Filters by business date and customer, listed
// only by "查询" (newest number first, "当前订单数：" and the count), with the current order's lines
// below. The order's pop-up opens the view (also a double-click), prints the current order's
// documents and receipt, voids the order with the delete right, shows, lists, uploads and deletes
// order pictures, edits the order's message and sets the invoice flag; the line's pop-up returns
// the current line. Every action reads the order as stored and the list refreshes after it.
#pragma once

#include "ui/kit/document_manage_screen.h"

namespace fv {

class TfrmDDGL : public ui::DocumentManageScreen {
    Q_OBJECT
public:
    explicit TfrmDDGL(Db& db, QWidget* parent = nullptr);
    static ListQuery query();

public slots:
    void viewOrder();
    // "注销订单 &Z": asks, then voids the current order.
    void printReceipt();
    // The current order's document of this kind (print::OrderFormKind, …) in the preview.
    void printOrderDocument(const QString& kind);
    void voidOrder();
    void showPicture();
    void listPictures();
    void managePicture();
    // "删除订单图片 &T": asks, then deletes the picture and its thumbnail.
    void deletePicture();
    void editMessage();
    void setInvoice(bool issued);
    // "退货 &T" on the current line: the return dialog, then the list as stored now.
    void returnLine();

private:
    qint64 orderId() const { return selectedValue("ID").toLongLong(); }
    QString orderNumber() const { return currentDocument().toString(); }
};

}  // namespace fv

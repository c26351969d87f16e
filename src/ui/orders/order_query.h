// 订单查询: the live orders of the stores the user may see, newest first, by order date
// (the last month of the work date by default), customer, orderer and recipient, store, staff,
// order type, warehouse, delivery date and remark; the totals of the listed orders with their
// cost and profit; under the list the lines of the current order. A click on a column title
// sorts by it. "查看订单 &V" (or a double-click) shows the order without letting it change.
// Exported as "订单信息报表".
// Opened for one member's card, it lists that card's orders of any date at once; opened for a caller
// who orders or receives flowers, the orders of that orderer or recipient phone.
#pragma once

#include "ui/kit/document_manage_screen.h"

namespace fv {

namespace ui {
class ChoiceFilter;
}

class TfrmDD_Q : public ui::DocumentManageScreen {
    Q_OBJECT
public:
    // Whose orders an opening lists (every date, at once): those of a member card, or those whose
    // orderer or recipient phone is one of the values.
    struct OrdersOf {
        enum By { Card, OrdererPhone, RecipientPhone } by = Card;
        QStringList values;
    };

    explicit TfrmDD_Q(Db& db, QWidget* parent = nullptr) : TfrmDD_Q(db, OrdersOf{}, parent) {}
    // The orders of one member card (会员查询's "查看 订单"), every date, listed at once.
    TfrmDD_Q(Db& db, const QString& card, QWidget* parent)
        : TfrmDD_Q(db, OrdersOf{OrdersOf::Card, card.isEmpty() ? QStringList() : QStringList{card}}, parent) {}
    // The orders of a caller (the caller pop-up's "查看订单").
    TfrmDD_Q(Db& db, const OrdersOf& of, QWidget* parent);

    static ListQuery query();
    static ListQuery lines();

private:
    // The staff and warehouse lists offer those of this store.
    void offerStoreLists(const QString& store);
    void viewOrder();

    ui::ChoiceFilter *orderTaker_, *florist_, *deliverer_, *warehouse_;
};

}  // namespace fv

/*
 * Shows a saved order in a modal TfrmDDGL_V and returns once it closes.
 */
#include "ui/orders/order_view.h"

#include "ui/orders/order_entry.h"

namespace fv {

void openOrderView(Db& db, qint64 orderId, bool editable, QWidget* parent) {
    TfrmDDGL_V view(db, orderId, editable, parent);
    view.exec();
}

}  // namespace fv

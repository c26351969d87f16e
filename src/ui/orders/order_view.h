// "订单 查看": opens a saved order to look at it, and from order management also to edit it.
#pragma once

#include <QtGlobal>

class QWidget;

namespace fv {

class Db;

// Shows the order (UOrder.ID) modally; `editable` lets it be edited and saved again.
void openOrderView(Db& db, qint64 orderId, bool editable, QWidget* parent);

}  // namespace fv

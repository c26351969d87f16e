#include "ui/orders/order_view.h"

#include "ui/kit/message.h"

namespace fv {

void openOrderView(Db&, qint64, bool, QWidget* parent) { ui::message(parent, "订单查看尚未开放。"); }

}  // namespace fv

// The read-only view of one order that the delivery and collection dialogs open with: the
// member's summary line (empty for a walk-in order), the order's fields, its goods lines and its
// thumbnail, which shows the whole picture when clicked.
#pragma once

#include <QWidget>

#include "data/db.h"
#include "members/member_records.h"
#include "orders/order.h"
#include "orders/stored_order.h"

namespace fv::ui {

// The order as the dialogs show and act on it. Both parts are read when the dialog opens; the
// actions read the order again when they run.
struct ShownOrder {
    orders::Order order;
    orders::StoredOrder stored;
};
// The live order with this ID; none when it is voided or gone (then the caller says so).
std::optional<ShownOrder> readShownOrder(Db& db, qint64 orderId);

class OrderGlance : public QWidget {
    Q_OBJECT
public:
    OrderGlance(Db& db, const ShownOrder& shown, members::SummaryDate summaryDate, QWidget* parent);
};

}  // namespace fv::ui

// 订单 已送 (TfrmWS_YS): one order delivered by hand. It shows the order read-only with the
// member's summary, and takes the actual date and time, the delivery person and the florist;
// "已送" records the delivery (stock-taking orders issue their remaining lines).
#pragma once

#include <QDialog>

#include "data/db.h"
#include "ui/orders/order_glance.h"

class QComboBox;
class QDateEdit;
class QSpinBox;

namespace fv {

class TfrmWS_YS : public QDialog {
    Q_OBJECT
public:
    TfrmWS_YS(Db& db, const ui::ShownOrder& shown, QWidget* parent = nullptr);

public slots:
    // "已送": on success says so and closes accepted.
    void deliver();

private:
    Db& db_;
    ui::ShownOrder shown_;
    QDateEdit* date_;
    QSpinBox *hour_, *minute_;
    QComboBox *deliverer_, *florist_;
};

// Opens the dialog for the order; true when it was delivered. An order voided meanwhile is
// refused with its message.
bool deliverOrder(Db& db, qint64 orderId, QWidget* parent);

}  // namespace fv

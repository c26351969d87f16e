// 订单 已收 (Tfrmwf_yf): one collection of what an order still owes, and 订单 坏帐
// (TfrmOrder_Bad): writing the owed amount off as bad debt.
//
// The collection dialog shows the order read-only with the member's summary and takes 现收
// (the owed amount to start with), the method or the member's card (with its password check),
// whether the order is settled, the date, the handler and a remark. A card collection is refused
// here when the balance shown on opening does not cover it; the save checks the balance again.
#pragma once

#include <QDialog>

#include "data/db.h"
#include "data/money.h"
#include "members/member_records.h"
#include "ui/orders/order_glance.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;

namespace fv {

class Tfrmwf_yf : public QDialog {
    Q_OBJECT
public:
    Tfrmwf_yf(Db& db, const ui::ShownOrder& shown, QWidget* parent = nullptr);

public slots:
    // "已收": on success says so and closes accepted.
    void collect();
    // "坏帐": the write-off dialog; a saved write-off closes this dialog too (accepted).
    void writeOff();

private:
    void refuse(const Problem& problem);

    Db& db_;
    ui::ShownOrder shown_;
    Money balance_;  // the member's stored value when the dialog opened
    QLineEdit *amount_, *remark_;
    QComboBox *method_, *handler_;
    QCheckBox *card_, *password_, *settle_;
    QDateEdit* date_;
};

class TfrmOrder_Bad : public QDialog {
    Q_OBJECT
public:
    // `owed` is shown; the save records the amount owed when it runs.
    TfrmOrder_Bad(Db& db, qint64 orderId, const Money& owed, QWidget* parent = nullptr);

public slots:
    // "保存": on success says "坏帐 保存成功！" and closes accepted.
    void save();

private:
    Db& db_;
    qint64 orderId_;
    QLineEdit *amount_, *remark_;
};

// Opens the collection dialog for the order; true when something was recorded (a collection or
// a write-off). An order voided meanwhile is refused with its message.
bool collectOrder(Db& db, qint64 orderId, QWidget* parent);

}  // namespace fv

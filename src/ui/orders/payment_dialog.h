// 订单 收款: the payment dialog of order entry and of the order edit. It takes the receipts of an
// order into a working copy and hands them over only when 保存 passes its checks; it writes
// nothing to the database (receipts, ledger rows and card payments are written by the order's
// save), so that leaving it with 退出 leaves no trace.
#pragma once

#include <QDialog>

#include "data/db.h"
#include "data/money.h"
#include "orders/order_checks.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace fv {

class TfrmDD_SK : public QDialog {
    Q_OBJECT
public:
    TfrmDD_SK(Db& db, orders::Order& order, orders::PaymentOrigin origin, QWidget* parent = nullptr);

public slots:
    // 添加: checks the receipt (and the card password when asked for) and lists it.
    void addReceipt();
    // 删除 &D: removes the current receipt from the list after the question.
    void deleteReceipt();
    // 保存: checks the payment and hands it to the order.
    void save();

private:
    // 应收金额 := what the order owes with 实收金额 received (合计金额 − 实收金额 for a new order),
    // 收款金额 := 实收金额 − the receipts listed.
    void showAmounts();
    void listReceipts();
    void refuse(const Problem& problem);

    Db& db_;
    orders::Order& order_;
    orders::Order draft_;  // the order with the receipts as listed
    orders::PaymentOrigin origin_;
    Money total_;
    QLineEdit *totalBox_, *received_, *owed_, *amount_, *remark_;
    QComboBox* method_;
    QCheckBox *gift_, *card_, *password_;
    QPushButton *add_, *save_;
    QStandardItemModel* model_;
    QTableView* receipts_;
    QAction* delete_;
};

// Opens the dialog; true when 保存 passed its checks: then order.gift, order.received and
// order.receipts hold the payment. Cancelled: the order is exactly as before.
bool takePayment(Db& db, orders::Order& order, orders::PaymentOrigin origin, QWidget* parent);

}  // namespace fv

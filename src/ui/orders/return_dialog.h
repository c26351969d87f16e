// 退货 (TfrmDD_TH): the return of one order line, opened from order management's line list.
//
// The line is shown read-only (商品信息); the return takes its date, quantity and unit price (the
// line's to start with), the refund method, the handler, the warehouse the goods come back into
// and a remark, and shows 退货金额 as either number changes. "保存" checks, saves in one
// transaction, says "退货 保存成功！" and closes accepted; a refusal names the box to correct.
#pragma once

#include <QDialog>

#include "data/db.h"
#include "orders/order_returns.h"

class QComboBox;
class QDateEdit;
class QLineEdit;

namespace fv {

class TfrmDD_TH : public QDialog {
    Q_OBJECT
public:
    TfrmDD_TH(Db& db, const orders::ReturnableLine& line, QWidget* parent = nullptr);

public slots:
    void save();

private:
    void showAmount();

    Db& db_;
    orders::ReturnableLine line_;
    QDateEdit* date_;
    QLineEdit *count_, *price_, *amount_, *remark_;
    QComboBox *method_, *handler_, *warehouse_;
};

// "退货 &T" on a line (UO_Bill.ID): a line not issued or returned already is named instead;
// otherwise the dialog. True when a return was saved.
bool returnOrderLine(Db& db, qint64 lineId, QWidget* parent);

}  // namespace fv

// The count dialog of the stock queries (TfrmHC_KC_M, TfrmSP_KC_M): one box 库存数量, prefilled
// with the count listed, that takes digits only; 保存 sets the ledger row's count through
// stock::setStockCount, 退出 closes. The save is made only while the row still holds the count
// listed: when a document moved it meanwhile, the user is told the count now and asked again (No
// keeps the dialog open, its next 保存 compared with that count). exec() returns Accepted when
// the list should be run again (saved, or the row is gone).
#pragma once

#include <QDialog>

#include "data/db.h"
#include "stock/stock_ledger.h"

class QGroupBox;
class QLineEdit;
class QVBoxLayout;

namespace fv::ui {

struct StockCountDef {
    stock::StockKind kind = stock::StockKind::Material;
    qint64 rowId = 0;    // the ledger row
    qint64 listed = 0;   // its count as listed
    bool emptyIsZero = true;  // false: an empty box is refused with "库存数量 不能为空！"
    QString groupCaption;     // the caption of the box's group
    QString savedMessage;
};

class StockCountDialog : public QDialog {
    Q_OBJECT
public:
    QLineEdit* countBox() const { return count_; }

public slots:
    void save();

protected:
    StockCountDialog(Db& db, StockCountDef def, QWidget* parent);
    // The dialog's column of groups, the count's group last before the buttons.
    QVBoxLayout* groups() const { return groups_; }

private:
    Db& db_;
    StockCountDef def_;
    qint64 expected_;  // the count the save is compared with
    QVBoxLayout* groups_;
    QLineEdit* count_;
};

}  // namespace fv::ui

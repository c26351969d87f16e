// "批量涨价": changes the sale price of every listed material or arrangement by an amount in yuan
// or by a percentage (a negative value lowers them). Typing in a box chooses it; the boxes take
// digits, "." and "-". exec() returns Accepted after a change; the caller then lists again.
#pragma once

#include <QDialog>
#include <QList>

#include "data/db.h"
#include "stock/batch_prices.h"

class QLineEdit;
class QRadioButton;

namespace fv {

class TfrmPL_XS : public QDialog {
    Q_OBJECT
public:
    TfrmPL_XS(Db& db, stock::PricedCatalogue catalogue, QList<qint64> ids, QWidget* parent);

public slots:
    void save();

private:
    Db& db_;
    stock::PricedCatalogue catalogue_;
    QList<qint64> ids_;
    QRadioButton *byAmount_, *byPercent_;
    QLineEdit *amount_, *percent_;
};

}  // namespace fv

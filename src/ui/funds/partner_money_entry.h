// 收款录入 / 付款录入: a receipt from or a payment to a partner unit, entered without lines. The
// unit is found by its name or initials (Enter or a double click in the name box; every store's
// units); its receivable (payable) is proposed as the amount. 保存 checks, asks before an amount
// above the unit's balance, saves in one transaction and closes; exec() returns Accepted after a
// save. Enter moves from field to field and, on 保存, saves.
#pragma once

#include <QDialog>
#include <QList>

#include "data/db.h"
#include "funds/partner_money.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QWidget;

namespace fv {

class PartnerMoneyDialog : public QDialog {
    Q_OBJECT
public:
    PartnerMoneyDialog(Db& db, const funds::PartnerMoneyKind& kind, QWidget* parent);

    // Shows the unit as if it had been looked up: its fields, and its balance as the amount.
    void takeUnit(const funds::Unit& unit);

public slots:
    void save();
    // Looks the typed name up (the partner lookup) and takes the unit found.
    void findUnit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void clearUnit();

    Db& db_;
    const funds::PartnerMoneyKind& kind_;
    qint64 unit_ = 0;
    QLineEdit* name_;
    QList<QLineEdit*> shown_;  // the unit's read-only fields
    QLineEdit *amount_, *remark_;
    QComboBox *method_, *handler_;
    QDateEdit* date_;
};

class TfrmA_In : public PartnerMoneyDialog {
    Q_OBJECT
public:
    explicit TfrmA_In(Db& db, QWidget* parent = nullptr);
};

class TfrmA_Out : public PartnerMoneyDialog {
    Q_OBJECT
public:
    explicit TfrmA_Out(Db& db, QWidget* parent = nullptr);
};

}  // namespace fv

// 会员储值录入: a top-up of a member's stored value. The member is found by card number or name
// (Enter or double-click in either box); the top-up is checked and saved in one transaction with
// its money-ledger row. A top-up that would take the balance below zero (a refund typed as a
// negative amount) is saved only after the user confirms the balance it leaves.
// exec() returns Accepted after a save.
#pragma once

#include <QDialog>

#include "data/db.h"

class QComboBox;
class QDateEdit;
class QLineEdit;

namespace fv {

class MemberGroup;

class TfrmAddMoney : public QDialog {
    Q_OBJECT
public:
    TfrmAddMoney(Db& db, QWidget* parent = nullptr);

    qint64 memberId() const;

public slots:
    void save();

private:
    Db& db_;
    MemberGroup* member_;
    QDateEdit* date_;
    QLineEdit *amount_, *bonus_, *remark_;
    QComboBox *method_, *handler_;
};

}  // namespace fv

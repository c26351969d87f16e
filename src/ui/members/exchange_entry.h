// 会员兑换录入: a member redeems points. The member is found by card number or name (Enter or
// double-click in either box); the exchange is checked and saved in one transaction, which takes
// the points only where the member still has them. With the print switch C_DH on, the exchange
// document opens in a preview after the save. exec() returns Accepted after a save.
#pragma once

#include <QDialog>

#include "data/db.h"

class QComboBox;
class QDateEdit;
class QLineEdit;

namespace fv {

class MemberGroup;

class TfrmExchange : public QDialog {
    Q_OBJECT
public:
    TfrmExchange(Db& db, QWidget* parent = nullptr);

    qint64 memberId() const;
    // The exchange saved last (0 before a save).
    qint64 savedId() const { return savedId_; }

public slots:
    void save();

private:
    Db& db_;
    MemberGroup* member_;
    QLineEdit *points_, *content_, *remark_;
    QDateEdit* date_;
    QComboBox* handler_;
    qint64 savedId_ = 0;
};

}  // namespace fv

// 支出录入: one expense, entered without lines. The type's enabled details are offered once a
// type is chosen; 合计 follows amount and fee as they are typed. 保存 checks, saves in one
// transaction (the ledger's money out with it), says so and clears the form for the next expense;
// the date stays. Enter moves from field to field and, on 保存, saves.
#pragma once

#include <QDialog>

#include "data/db.h"
#include "funds/expenses.h"

class QComboBox;
class QDateEdit;
class QLineEdit;

namespace fv {

class TfrmBOut_In : public QDialog {
    Q_OBJECT
public:
    explicit TfrmBOut_In(Db& db, QWidget* parent = nullptr);

    // The form as typed.
    funds::ExpenseEntry typed() const;

public slots:
    void save();

private:
    // The new form: type and detail cleared, amounts "0", summary empty, the store's default
    // handler and payment method.
    void clearForm();
    void showTotal();
    void showDetails(const QString& type);

    Db& db_;
    QComboBox *type_, *detail_, *method_, *handler_;
    QLineEdit *amount_, *fee_, *total_, *remark_;
    QDateEdit* date_;
};

}  // namespace fv

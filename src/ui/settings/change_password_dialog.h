// "修改密码": the logged-in user changes his own password. Success ends the program so that he
// logs in again with the new one.
#pragma once

#include <QDialog>

#include "data/db.h"

class QLineEdit;

namespace fv {

class TfrmChangePass : public QDialog {
    Q_OBJECT
public:
    TfrmChangePass(Db& db, QWidget* parent);

public slots:
    void confirm();

private:
    Db& db_;
    QLineEdit* oldEdit_;
    QLineEdit* newEdit_;
    QLineEdit* confirmEdit_;
};

}  // namespace fv

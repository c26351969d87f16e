// "花店信息": the shop's contact data, defaults for new members and walk-in customers, and the
// shop-wide switches. Saving ends the program, since the values are read at log-in.
#pragma once

#include <QDialog>

#include "data/db.h"

class QCheckBox;
class QLineEdit;

namespace fv {

class TfrmDept : public QDialog {
    Q_OBJECT
public:
    TfrmDept(Db& db, QWidget* parent);

public slots:
    void save();

private:
    void load();

    Db& db_;
    QLineEdit *name_, *phone_, *address_, *memo_, *discount_, *pointsRatio_;
    QLineEdit *mobile_, *qq_, *web_, *mail_, *wangwang_, *msn_, *pointsMultiplier_;
    QLineEdit* cardPassword_;  // a new default member card password; empty keeps the present one
    QCheckBox *stock_, *upgrade_, *negativeStock_, *callerId_;
};

}  // namespace fv

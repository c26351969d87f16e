// The edit dialog of an orderer or recipient (the calling query sets its caption): name, sex,
// phone, area and address. exec() returns Accepted after a save, and the caller lists again.
#pragma once

#include <QDialog>

#include "data/db.h"
#include "data/stale_edit.h"

class QComboBox;
class QLineEdit;

namespace fv {

class TfrmC_M1 : public QDialog {
    Q_OBJECT
public:
    TfrmC_M1(Db& db, qint64 cid, const QString& caption, QWidget* parent);

public slots:
    void save();

private:
    Db& db_;
    qint64 cid_;
    QLineEdit *name_, *phone_, *address_;
    QComboBox *sex_, *area_;
    EditBase read_;  // what the save writes over
};

}  // namespace fv

// "<name> 的生日": the solar and lunar birthday of an orderer or recipient, opened from their
// query screens. exec() returns Accepted after a save, and the caller lists again.
#pragma once

#include <QDialog>

#include "data/db.h"
#include "data/stale_edit.h"

class QLineEdit;

namespace fv {

class TfrmC_SR : public QDialog {
    Q_OBJECT
public:
    TfrmC_SR(Db& db, qint64 cid, QWidget* parent);

public slots:
    void save();

private:
    Db& db_;
    qint64 cid_;
    QLineEdit *solar_, *lunar_;
    EditBase read_;  // what the save writes over
};

}  // namespace fv

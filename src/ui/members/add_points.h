// 增加积分: adds points to one member by hand (a negative value takes points away), shown with
// the member's data read-only. The change and its journal row are written in one transaction.
// exec() returns Accepted after a save.
#pragma once

#include <QDialog>

#include "data/db.h"

class QLineEdit;

namespace fv {

class TfrmC_ZJJF : public QDialog {
    Q_OBJECT
public:
    TfrmC_ZJJF(Db& db, qint64 cid, QWidget* parent);

public slots:
    void save();

private:
    Db& db_;
    qint64 cid_;
    QLineEdit* points_;
};

}  // namespace fv

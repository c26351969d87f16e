// "会员修改": edits a member from the member query. The card number and the name with phone of
// another live member are refused, as when adding. exec() returns Accepted after a save.
#pragma once

#include <QDialog>

#include "data/db.h"
#include "data/stale_edit.h"

namespace fv {

class MemberForm;

class TfrmC_M : public QDialog {
    Q_OBJECT
public:
    TfrmC_M(Db& db, qint64 cid, QWidget* parent);

public slots:
    void save();

private:
    Db& db_;
    qint64 cid_;
    MemberForm* form_;
    EditBase read_;  // what the save writes over
};

}  // namespace fv

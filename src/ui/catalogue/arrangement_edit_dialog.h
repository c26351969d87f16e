// "花艺修改": edits an arrangement and replaces its bill of materials; the materials' purchase
// prices stay. A changed code moves the arrangement's picture files to the new code (a refusal
// to move them is shown after the save). exec() returns Accepted after a save.
#pragma once

#include <QDialog>

#include "data/db.h"

namespace fv {

class ArrangementForm;

class TfrmSP_Med : public QDialog {
    Q_OBJECT
public:
    TfrmSP_Med(Db& db, qint64 id, QWidget* parent);

    ArrangementForm* form() const { return form_; }

public slots:
    void save();

private:
    Db& db_;
    qint64 id_;
    ArrangementForm* form_;
};

}  // namespace fv

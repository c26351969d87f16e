// "花材管理" edit dialog: edits one material from the material query or the stock query, with the
// catalogue's checks on an edit (a code or a name with unit another live material has is refused).
// Prices take digits and ".". exec() returns Accepted after a save; the caller then lists again.
#pragma once

#include <QDialog>

#include "data/db.h"

class QComboBox;
class QLineEdit;

namespace fv {

class TfrmHC_M : public QDialog {
    Q_OBJECT
public:
    TfrmHC_M(Db& db, qint64 id, QWidget* parent);

public slots:
    void save();

private:
    Db& db_;
    qint64 id_;
    QString oldCode_;  // the code as loaded, to move the pictures when it changes
    QComboBox *type_, *unit_;
    QLineEdit *name_, *purchase_, *sale_, *remark_, *code_;
};

}  // namespace fv

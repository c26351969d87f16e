// "花材管理" edit dialog: edits one material from the material query or the stock query, with the
// catalogue's checks on an edit (a code or a name with unit another live material has is refused).
// Prices take digits and ".". exec() returns Accepted after a save; the caller then lists again.
#pragma once

#include "ui/catalogue/material_dialog.h"

namespace fv {

class TfrmHC_M : public MaterialDialog {
    Q_OBJECT
public:
    TfrmHC_M(Db& db, qint64 id, QWidget* parent);

private:
    stock::MaterialSave store(const stock::MaterialFields& fields) override;
    void stored(const stock::MaterialFields& fields, qint64 id) override;

    qint64 id_;
    QString oldCode_;  // the code as loaded, to move the pictures when it changes
};

}  // namespace fv

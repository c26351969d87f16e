// The seven fields of a material as its dialogs show them (category, name, unit, purchase and
// sale price, remark, code), with 保存 handing them to the material service: the edit dialog
// TfrmHC_M and the quick add TfrmNewHC share this. A refusal is shown and its field focused (the
// fields are named by their columns); the dialog stays open.
#pragma once

#include <QDialog>

#include "data/db.h"
#include "stock/materials.h"

class QComboBox;
class QLineEdit;

namespace fv {

class MaterialDialog : public QDialog {
    Q_OBJECT
public slots:
    void save();

protected:
    // purchaseLabel: the caption of theJJ, which the two dialogs word differently.
    MaterialDialog(Db& db, const QString& caption, const QString& purchaseLabel, QWidget* parent);

    // The service call of 保存 with the fields as typed.
    virtual stock::MaterialSave store(const stock::MaterialFields& fields) = 0;
    // After the service took them.
    virtual void stored(const stock::MaterialFields& fields, qint64 id) = 0;

    void showMaterial(const stock::Material& m);
    // Puts the next material code in the code box as a proposal: while the box holds it, the save
    // draws the code (the proposal unless another save took it meanwhile) and names a different one.
    void proposeCode();

    Db& db_;
    QComboBox *type_, *unit_;
    QLineEdit *name_, *purchase_, *sale_, *remark_, *code_;

private:
    QString proposedCode_;
};

}  // namespace fv

/*
 * Sets MaterialDialog up for a quick add: zero prices and a proposed code. The save stores the
 * fields with ID 0 in the QuickAdd form, then keeps the returned ID and accepts.
 */
#include "ui/catalogue/new_material_dialog.h"

#include <QLineEdit>

#include "session/session.h"
#include "ui/kit/form_helpers.h"

namespace fv {

TfrmNewHC::TfrmNewHC(Db& db, QWidget* parent) : TfrmNewHC(db, "新增 花材", parent) { setObjectName("TfrmNewHC"); }

TfrmNewHC::TfrmNewHC(Db& db, const QString& caption, QWidget* parent)
    : MaterialDialog(db, caption, "进货单价：", parent) {
    purchase_->setText("0");
    sale_->setText("0");
    proposeCode();
}

stock::MaterialSave TfrmNewHC::store(const stock::MaterialFields& fields) {
    return stock::saveMaterial(db_, 0, fields, currentActor(), stock::MaterialForm::QuickAdd);
}

void TfrmNewHC::stored(const stock::MaterialFields&, qint64 id) {
    savedId_ = id;
    accept();
}

// Differs from TfrmNewHC only by its caption and object name.
TfrmNewHC_DD::TfrmNewHC_DD(Db& db, QWidget* parent) : TfrmNewHC(db, "新增花材", parent) {
    setObjectName("TfrmNewHC_DD");
}

}  // namespace fv

/*
 * Edits one material by id: it loads the material on construction and saves with the Edit form.
 * After a save it moves the pictures from the loaded code to the saved one, warns if that fails,
 * confirms and accepts.
 */
#include "ui/catalogue/material_edit_dialog.h"

#include "session/session.h"
#include "ui/catalogue/material_pictures.h"
#include "ui/kit/form_helpers.h"

namespace fv {

TfrmHC_M::TfrmHC_M(Db& db, qint64 id, QWidget* parent) : MaterialDialog(db, "花材管理", "进货价格：", parent), id_(id) {
    setObjectName("TfrmHC_M");
    ui::runGuarded(this, [&] {
        // When no material is read, the form stays blank and oldCode_ stays empty.
        if (const std::optional<stock::Material> m = stock::readMaterial(db_, id_)) {
            showMaterial(*m);
            oldCode_ = m->theNum;
        }
    });
}

stock::MaterialSave TfrmHC_M::store(const stock::MaterialFields& fields) {
    return stock::saveMaterial(db_, id_, fields, currentActor(), stock::MaterialForm::Edit);
}

void TfrmHC_M::stored(const stock::MaterialFields& fields, qint64) {
    // The new code is trimmed before the move.
    if (const QString why = moveMaterialPictures(oldCode_, fields.theNum.trimmed()); !why.isEmpty())
        ui::message(this, why, {}, ui::Icon::Warning);
    ui::message(this, "花材修改 保存成功！");
    accept();
}

}  // namespace fv

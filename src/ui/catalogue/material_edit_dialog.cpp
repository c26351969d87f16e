#include "ui/catalogue/material_edit_dialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "data/services.h"
#include "session/session.h"
#include "stock/materials.h"
#include "ui/catalogue/material_pictures.h"
#include "ui/kit/form_helpers.h"

namespace fv {

TfrmHC_M::TfrmHC_M(Db& db, qint64 id, QWidget* parent) : QDialog(parent), db_(db), id_(id) {
    setObjectName("TfrmHC_M");
    setWindowTitle("花材管理");
    type_ = new QComboBox(this);
    type_->setObjectName("theType");
    unit_ = new QComboBox(this);
    unit_->setObjectName("theUnit");
    name_ = ui::limitedEdit(this, "theName", 20);
    purchase_ = ui::limitedEdit(this, "theJJ", 0, ui::kDecimalPattern);
    sale_ = ui::limitedEdit(this, "theFJ", 0, ui::kDecimalPattern);
    remark_ = ui::limitedEdit(this, "Remark", 100);
    code_ = ui::limitedEdit(this, "theNum", 16);

    auto* form = new QFormLayout;
    form->addRow("花材分类：", type_);
    form->addRow("花材名称：", name_);
    form->addRow("单    位：", unit_);
    form->addRow("进货价格：", purchase_);
    form->addRow("销售单价：", sale_);
    form->addRow("备    注：", remark_);
    form->addRow("花材编号：", code_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(ui::dialogButtons(this, "保存", "btnSave", [this] { save(); }));

    ui::runGuarded(this, [&] {
        type_->addItems(lookup::DBComHCType(db_));
        unit_->addItems(lookup::DBComSHCUnit(db_));
        const std::optional<stock::Material> m = stock::readMaterial(db_, id_);
        if (!m) return;
        // A category or unit no longer offered is still shown, so that saving keeps it.
        ui::presetChoice(type_, m->theType);
        ui::presetChoice(unit_, m->theUnit);
        name_->setText(m->theName);
        purchase_->setText(m->theJJ.toString());
        sale_->setText(m->theFJ.toString());
        remark_->setText(m->Remark);
        code_->setText(m->theNum);
        oldCode_ = m->theNum;
    });
}

void TfrmHC_M::save() {
    const stock::MaterialFields f{.theNum = code_->text(),
                                  .theType = type_->currentText(),
                                  .theName = name_->text(),
                                  .theUnit = unit_->currentText(),
                                  .theJJ = purchase_->text(),
                                  .theFJ = sale_->text(),
                                  .Remark = remark_->text()};
    stock::MaterialSave saved;
    if (!ui::runGuarded(this, [&] {
            saved = stock::saveMaterial(db_, id_, f, currentActor(), stock::MaterialForm::Edit);
        }))
        return;
    if (saved.problem) {
        ui::message(this, saved.problem.message);
        // The fields are named by their columns.
        if (auto* w = findChild<QWidget*>(saved.problem.field)) w->setFocus();
        return;
    }
    if (const QString why = moveMaterialPictures(oldCode_, f.theNum.trimmed()); !why.isEmpty())
        ui::message(this, why, {}, ui::Icon::Warning);
    ui::message(this, "花材修改 保存成功！");
    accept();
}

}  // namespace fv

#include "ui/catalogue/new_material_dialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "data/services.h"
#include "session/session.h"
#include "stock/materials.h"
#include "ui/kit/form_helpers.h"

namespace fv {

namespace {

QComboBox* choiceBox(QWidget* parent, const char* objectName, const QStringList& choices) {
    auto* box = new QComboBox(parent);
    box->setObjectName(objectName);
    box->addItems(choices);
    box->setCurrentIndex(-1);
    return box;
}

}  // namespace

TfrmNewHC::TfrmNewHC(Db& db, QWidget* parent) : TfrmNewHC(db, "新增 花材", parent) {
    setObjectName("TfrmNewHC");
}

TfrmNewHC::TfrmNewHC(Db& db, const QString& caption, QWidget* parent) : QDialog(parent), db_(db) {
    setWindowTitle(caption);
    QStringList types, units;
    QString code;
    ui::runGuarded(this, [&] {
        types = lookup::DBComHCType(db_);
        units = lookup::DBComSHCUnit(db_);
        code = stock::newMaterialCode(db_, Session().WorkDate);
    });
    type_ = choiceBox(this, "theType", types);
    unit_ = choiceBox(this, "theUnit", units);
    name_ = ui::limitedEdit(this, "theName", 20);
    purchase_ = ui::limitedEdit(this, "theJJ", 0, ui::kDecimalPattern);
    sale_ = ui::limitedEdit(this, "theFJ", 0, ui::kDecimalPattern);
    remark_ = ui::limitedEdit(this, "Remark", 100);
    code_ = ui::limitedEdit(this, "theNum", 16);
    purchase_->setText("0");
    sale_->setText("0");
    code_->setText(code);

    auto* form = new QFormLayout;
    form->addRow("花材分类：", type_);
    form->addRow("花材名称：", name_);
    form->addRow("单    位：", unit_);
    form->addRow("进货单价：", purchase_);
    form->addRow("销售单价：", sale_);
    form->addRow("备    注：", remark_);
    form->addRow("花材编号：", code_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(ui::dialogButtons(this, "保存", "btnSave", [this] { save(); }));
    type_->setFocus();
}

void TfrmNewHC::save() {
    const stock::MaterialFields f{.theNum = code_->text(),
                                  .theType = type_->currentText(),
                                  .theName = name_->text(),
                                  .theUnit = unit_->currentText(),
                                  .theJJ = purchase_->text(),
                                  .theFJ = sale_->text(),
                                  .Remark = remark_->text()};
    stock::MaterialSave saved;
    if (!ui::runGuarded(this, [&] {
            saved = stock::saveMaterial(db_, 0, f, currentActor(), stock::MaterialForm::QuickAdd);
        }))
        return;
    if (saved.problem) {
        ui::message(this, saved.problem.message);
        // The fields are named by their columns.
        if (auto* w = findChild<QWidget*>(saved.problem.field)) w->setFocus();
        return;
    }
    savedId_ = saved.id;
    accept();
}

TfrmNewHC_DD::TfrmNewHC_DD(Db& db, QWidget* parent) : TfrmNewHC(db, "新增花材", parent) {
    setObjectName("TfrmNewHC_DD");
}

}  // namespace fv

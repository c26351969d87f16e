/*
 * Builds the material form shared by the edit dialog and the quick add. It has category and unit
 * drop-downs filled from the catalogue lookups and length-limited edits whose object names are
 * their column names. Subclasses fill it with showMaterial() or proposeCode(). save() gathers the
 * fields and calls the subclass's store(). On a refusal it focuses the child named by the refused
 * field; otherwise it reports a drawn code and hands over to stored().
 */
#include "ui/catalogue/material_dialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "data/services.h"
#include "session/session.h"
#include "ui/kit/form_helpers.h"

namespace fv {

namespace {

// A drop-down of the names with none chosen yet.
QComboBox* choiceBox(QWidget* parent, const char* objectName, const QStringList& choices) {
    auto* box = new QComboBox(parent);
    box->setObjectName(objectName);
    box->addItems(choices);
    // Index -1 leaves the box blank, so a category or unit has to be chosen rather than defaulting
    // to the first entry.
    box->setCurrentIndex(-1);
    return box;
}

}  // namespace

MaterialDialog::MaterialDialog(Db& db, const QString& caption, const QString& purchaseLabel, QWidget* parent)
    : QDialog(parent), db_(db) {
    setWindowTitle(caption);
    QStringList types, units;
    ui::runGuarded(this, [&] {
        types = lookup::DBComHCType(db_);
        units = lookup::DBComSHCUnit(db_);
    });
    type_ = choiceBox(this, "theType", types);
    unit_ = choiceBox(this, "theUnit", units);
    // Limits: name 20 and remark 100 characters, code 16; both prices are restricted to
    // kDecimalPattern.
    name_ = ui::limitedEdit(this, "theName", 20);
    purchase_ = ui::limitedEdit(this, "theJJ", 0, ui::kDecimalPattern);
    sale_ = ui::limitedEdit(this, "theFJ", 0, ui::kDecimalPattern);
    remark_ = ui::limitedEdit(this, "Remark", 100);
    code_ = ui::limitedEdit(this, "theNum", 16);

    auto* form = new QFormLayout;
    form->addRow("花材分类：", type_);
    form->addRow("花材名称：", name_);
    form->addRow("单    位：", unit_);
    form->addRow(purchaseLabel, purchase_);
    form->addRow("销售单价：", sale_);
    form->addRow("备    注：", remark_);
    form->addRow("花材编号：", code_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(ui::dialogButtons(this, "保存", "btnSave", [this] { save(); }));
    type_->setFocus();
}

void MaterialDialog::showMaterial(const stock::Material& m) {
    // A category or unit no longer offered is still shown, so that saving keeps it.
    ui::presetChoice(type_, m.theType);
    ui::presetChoice(unit_, m.theUnit);
    name_->setText(m.theName);
    purchase_->setText(m.theJJ.toString());
    sale_->setText(m.theFJ.toString());
    remark_->setText(m.Remark);
    code_->setText(m.theNum);
}

void MaterialDialog::proposeCode() {
    // The proposal is derived from the session's work date and kept so save() can tell whether the
    // box still holds it.
    ui::runGuarded(this, [&] { proposedCode_ = stock::proposedMaterialCode(db_, Session().WorkDate); });
    code_->setText(proposedCode_);
}

void MaterialDialog::save() {
    // drawCode holds only when a proposal exists and the trimmed box equals it. Example: proposal
    // "A1" with the box " A1 " draws a code, while an edited box saves the typed code.
    const stock::MaterialFields f{.theNum = code_->text(),
                                  .theType = type_->currentText(),
                                  .theName = name_->text(),
                                  .theUnit = unit_->currentText(),
                                  .theJJ = purchase_->text(),
                                  .theFJ = sale_->text(),
                                  .Remark = remark_->text(),
                                  .drawCode = !proposedCode_.isEmpty() && code_->text().trimmed() == proposedCode_};
    stock::MaterialSave saved;
    // If the guarded service call fails, the dialog simply stays open.
    if (!ui::runGuarded(this, [&] { saved = store(f); })) return;
    if (saved.problem) {
        ui::message(this, saved.problem.message);
        // Field names double as object names, so a refusal on "theName" focuses the name edit.
        if (auto* w = findChild<QWidget*>(saved.problem.field)) w->setFocus();
        return;
    }
    // tellCodeSaved receives both the proposed and the saved code, which can differ when another
    // save took the proposal.
    if (f.drawCode) ui::tellCodeSaved(this, "花材编号", f.theNum, saved.code);
    stored(f, saved.id);
}

}  // namespace fv

/*
 * Hosts the quick-add ArrangementForm in a dialog whose 保存 adds the arrangement, stores any chosen
 * picture under the saved code, and closes as accepted.
 */
#include "ui/catalogue/new_arrangement_dialog.h"

#include <QVBoxLayout>

#include "session/session.h"
#include "stock/arrangements.h"
#include "ui/catalogue/arrangement_form.h"
#include "ui/kit/form_helpers.h"

namespace fv {

TfrmNewSP::TfrmNewSP(Db& db, QWidget* parent) : QDialog(parent), db_(db) {
    setObjectName("TfrmNewSP");
    setWindowTitle("新增花艺");
    form_ = new ArrangementForm(db_, ArrangementForm::Kind::QuickAdd, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(form_, 1);
    layout->addLayout(ui::dialogButtons(this, "保存", "btnSave", [this] { save(); }));
    resize(820, 600);

    form_->proposeCode();
    form_->field("theType")->setFocus();
}

void TfrmNewSP::save() {
    const stock::ArrangementFields fields = form_->fields();
    stock::AddOutcome added;
    if (!ui::runGuarded(this, [&] {
            added = stock::addArrangement(db_, fields, form_->bill(), currentActor(), stock::AddMode::QuickAdd);
        }))
        return;
    // A refused save shows the form's problem and keeps the dialog open for correction.
    if (added.problem) {
        form_->showProblem(added.problem);
        return;
    }
    savedId_ = added.id;
    if (fields.drawCode) ui::tellCodeSaved(this, "花艺编号", fields.theNum, added.code);
    // The picture is stored under the code actually saved; a picture failure only warns, and the
    // arrangement stays saved.
    const QString pictureProblem = form_->storeChosenPicture(added.code);
    if (!pictureProblem.isEmpty()) ui::message(this, pictureProblem, {}, ui::Icon::Warning);
    accept();
}

}  // namespace fv

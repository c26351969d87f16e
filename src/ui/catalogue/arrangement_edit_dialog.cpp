/*
 * Opens one arrangement by id in an Edit-kind ArrangementForm and saves it through
 * stock::editArrangement. The save passes a callback that renames the picture files, so a code
 * change moves them as part of the edit. After a successful save, either the move's warning or the
 * storing of a newly chosen picture is reported, and the dialog accepts.
 */
#include "ui/catalogue/arrangement_edit_dialog.h"

#include <QVBoxLayout>

#include "pictures/pictures.h"
#include "session/session.h"
#include "stock/arrangements.h"
#include "ui/catalogue/arrangement_form.h"
#include "ui/kit/form_helpers.h"

namespace fv {

TfrmSP_Med::TfrmSP_Med(Db& db, qint64 id, QWidget* parent) : QDialog(parent), db_(db), id_(id) {
    setObjectName("TfrmSP_Med");
    setWindowTitle("花艺修改");
    form_ = new ArrangementForm(db_, ArrangementForm::Kind::Edit, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(form_, 1);
    layout->addLayout(ui::dialogButtons(this, "保存", "btnSave", [this] { save(); }));
    resize(820, 600);

    ui::runGuarded(this, [&] {
        const auto f = stock::readArrangement(db_, id_);
        // An id that reads nothing leaves the form empty.
        if (!f) return;
        // The bill first: filling the grid puts its total into 成本单价, which then shows the stored cost.
        form_->setBill(stock::readBill(db_, f->theNum));
        form_->setFields(*f);
        form_->showPicture(pictures::thumbnailOrNoPicture(Session().AppDir, pictures::kArrangementPrefix, f->theNum));
    });
}

void TfrmSP_Med::save() {
    const stock::ArrangementFields fields = form_->fields();
    // Handed to editArrangement, which decides when to call it; its refusal comes back as
    // edited.pictureWarning rather than as a failed save.
    const stock::PictureMover movePictures = [](const QString& oldCode, const QString& newCode) {
        return pictures::renameItemPictures(Session().AppDir, pictures::kArrangementPrefix, oldCode, newCode);
    };
    stock::EditOutcome edited;
    if (!ui::runGuarded(this, [&] { edited = stock::editArrangement(db_, id_, fields, form_->bill(), movePictures); }))
        return;
    // A refused edit keeps the dialog open with focus on the field the problem names.
    if (edited.problem) {
        form_->showProblem(edited.problem);
        return;
    }
    QString pictureProblem = edited.pictureWarning;
    // A newly chosen picture is stored under the trimmed new code only when moving the old files
    // raised no warning.
    if (pictureProblem.isEmpty()) pictureProblem = form_->storeChosenPicture(fields.theNum.trimmed());
    // The save has already succeeded, so a picture warning is only shown and the dialog still
    // reports success and accepts.
    if (!pictureProblem.isEmpty()) ui::message(this, pictureProblem, {}, ui::Icon::Warning);
    ui::message(this, "花艺修改 保存成功！");
    accept();
}

}  // namespace fv

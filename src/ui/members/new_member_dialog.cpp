#include "ui/members/new_member_dialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "session/session.h"
#include "ui/kit/form_helpers.h"
#include "ui/members/anniversaries_dialog.h"
#include "ui/members/member_form.h"

namespace fv {

// Wraps a MemberForm for a new member with a 保存 button and an 增加纪念日 check box; the constructor
// proposes the next card number for the work date and the session's discount and points defaults.
// The setters change only the named fields by reading the form's fields, editing them and writing
// them back. save() sends cid 0 to saveMember and shows any problem on the form; only on success
// does it open the anniversaries, call the callback and accept.
TfrmNewCustom::TfrmNewCustom(Db& db, QWidget* parent) : QDialog(parent), db_(db) {
    setObjectName("TfrmNewCustom");
    setWindowTitle("新增 会员");
    form_ = new MemberForm(db_, MemberForm::Kind::New, this);
    addAnniversary_ = new QCheckBox("增加纪念日", this);
    addAnniversary_->setObjectName("chkAddJN");

    auto* buttons = ui::dialogButtons(this, "保存", "btnSave", [this] { save(); });
    buttons->insertWidget(0, addAnniversary_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(form_);
    layout->addLayout(buttons);

    members::MemberFields proposed;
    // If numbering fails, the dialog still opens with the other proposals.
    ui::runGuarded(this, [&] { proposed.CNum = members::NewNum_C(db_, Session().WorkDate); });
    proposed.theZK = Session().theZK;
    proposed.theJFType = Session().theJF;
    form_->setFields(proposed);
    form_->field("CName")->setFocus();
}

void TfrmNewCustom::setPhone(const QString& phone) {
    members::MemberFields f = form_->fields();
    f.CPhone = phone;
    form_->setFields(f);
}

void TfrmNewCustom::setCallerDetails(const QString& phone, const QString& address, const QString& name,
                                     const QString& sex) {
    members::MemberFields f = form_->fields();
    f.CPhone = phone;
    f.CAddress = address;
    f.CName = name;
    f.CSex = sex;
    form_->setFields(f);
    addAnniversary_->setChecked(false);
    // Cleared and disabled, so a save from the caller pop-up never opens the anniversaries.
    addAnniversary_->setEnabled(false);
}

void TfrmNewCustom::save() {
    members::SaveOutcome saved;
    if (!ui::runGuarded(this, [&] {
            saved = members::saveMember(db_, 0, form_->fields(), currentActor(), members::NewMemberDialogTexts);
        }))
        return;
    if (saved.problem) {
        form_->showProblem(saved.problem);
        return;
    }
    if (addAnniversary_->isChecked()) TfrmC_JN(db_, saved.cid, this).exec();
    if (onSaved_) onSaved_(saved.cid);
    accept();
}

}  // namespace fv

/*
 * Loads the member with readMember into a MemberForm in Edit mode, which keeps the read state in
 * read_. save sends the typed fields with read_ to saveMember.
 */
#include "ui/members/member_edit_dialog.h"

#include <QVBoxLayout>

#include "session/session.h"
#include "ui/kit/form_helpers.h"
#include "ui/members/member_form.h"

namespace fv {

TfrmC_M::TfrmC_M(Db& db, qint64 cid, QWidget* parent) : QDialog(parent), db_(db), cid_(cid) {
    setObjectName("TfrmC_M");
    setWindowTitle("会员修改");
    form_ = new MemberForm(db_, MemberForm::Kind::Edit, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(form_);
    layout->addLayout(ui::dialogButtons(this, "保存", "btnSave", [this] { save(); }));
    ui::runGuarded(this, [&] {
        if (const auto f = members::readMember(db_, cid_)) {
            form_->setFields(*f);
            // read_ stays default when readMember returns nothing, and the form is then left
            // empty.
            read_ = f->read;
        }
    });
}

void TfrmC_M::save() {
    members::SaveOutcome saved;
    members::MemberFields typed = form_->fields();
    typed.read = read_;
    if (!ui::runGuarded(this, [&] { saved = members::saveMember(db_, cid_, typed, currentActor()); })) return;
    if (saved.problem) {
        // A refusal is shown at its field and the dialog stays open; only a successful save
        // accepts.
        form_->showProblem(saved.problem);
        return;
    }
    ui::message(this, "会员信息修改 保存成功！");
    accept();
}

}  // namespace fv

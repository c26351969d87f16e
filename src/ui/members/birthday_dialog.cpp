/*
 * Shows and saves one person's solar and lunar birthdays. The constructor reads them once and
 * keeps the read state in read_. save hands both texts and that state to members::saveBirthdays,
 * which returns a Problem that may name the field at fault; on no problem the dialog accepts.
 */
#include "ui/members/birthday_dialog.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "members/person_records.h"
#include "ui/kit/form_helpers.h"

namespace fv {

TfrmC_SR::TfrmC_SR(Db& db, qint64 cid, QWidget* parent) : QDialog(parent), db_(db), cid_(cid) {
    setObjectName("TfrmC_SR");
    members::PersonBirthdays person;
    // If the read fails or finds no row, the default PersonBirthdays is used, so both boxes start
    // empty and the title is just " 的生日".
    ui::runGuarded(this, [&] { person = members::readBirthdays(db_, cid_).value_or(members::PersonBirthdays{}); });
    setWindowTitle(person.CName + " 的生日");
    read_ = person.read;

    // Month and day: digits and '-'.
    const QString monthDay = QStringLiteral("[0-9\\-]*");
    solar_ = ui::limitedEdit(this, "edCBir", 10, monthDay);
    lunar_ = ui::limitedEdit(this, "edNLBir", 10, monthDay);
    solar_->setText(person.CBir);
    lunar_->setText(person.NLBir);
    for (QLineEdit* e : {solar_, lunar_}) e->setPlaceholderText("6-16");

    auto* form = new QFormLayout;
    form->addRow("公历生日：", solar_);
    form->addRow("农历生日：", lunar_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(ui::dialogButtons(this, "保存（&S）", "btnSave", [this] { save(); }));
}

void TfrmC_SR::save() {
    Problem problem;
    if (!ui::runGuarded(this, [&] { problem = members::saveBirthdays(db_, cid_, solar_->text(), lunar_->text(), read_); }))
        return;
    if (problem) {
        ui::message(this, problem.message);
        // Only "CBir" focuses the solar box; any other non-empty field name focuses the lunar box.
        if (!problem.field.isEmpty()) (problem.field == "CBir" ? solar_ : lunar_)->setFocus();
        return;
    }
    accept();
}

}  // namespace fv

/*
 * Edits one orderer or recipient. The constructor reads the person and the sex and area choices
 * under one guard, fills the edits and keeps the read base. save() checks the fields, then updates
 * the record against that base and shows any problem instead of closing.
 */
#include "ui/members/person_edit_dialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "data/services.h"
#include "members/person_records.h"
#include "ui/kit/form_helpers.h"

namespace fv {

namespace {

// Builds a choice box whose first entry is blank; a current value not among the names is appended,
// so it can still be selected and saved unchanged.
QComboBox* list(QWidget* parent, const QString& objectName, const QStringList& names, const QString& current) {
    auto* box = new QComboBox(parent);
    box->setObjectName(objectName);
    box->addItem(QString());  // nothing chosen
    box->addItems(names);
    if (box->findText(current) < 0) box->addItem(current);  // no longer offered, still shown
    box->setCurrentIndex(box->findText(current));
    return box;
}

}  // namespace

TfrmC_M1::TfrmC_M1(Db& db, qint64 cid, const QString& caption, QWidget* parent)
    : QDialog(parent), db_(db), cid_(cid) {
    setObjectName("TfrmC_M1");
    setWindowTitle(caption);
    members::PersonFields person;
    QStringList sexes, areas;
    ui::runGuarded(this, [&] {
        // A missing person or a failed read leaves default fields, so the dialog opens with empty
        // edits.
        person = members::readPerson(db_, cid_).value_or(members::PersonFields{});
        sexes = lookup::DBComBSex(db_);
        areas = lookup::DBComtheArea(db_);
    });
    name_ = ui::limitedEdit(this, "edCName", 20);
    phone_ = ui::limitedEdit(this, "edCPhone", 30);
    address_ = ui::limitedEdit(this, "edCAddress", 40);
    sex_ = list(this, "edCSex", sexes, person.CSex);
    area_ = list(this, "edCArea", areas, person.CArea);
    // Kept for save(): updatePerson gets it with the new fields and may return a problem, which is
    // shown as a warning with the dialog left open.
    read_ = person.read;
    name_->setText(person.CName);
    phone_->setText(person.CPhone);
    address_->setText(person.CAddress);

    auto* form = new QFormLayout;
    form->addRow("姓        名：", name_);
    form->addRow("性        别：", sex_);
    form->addRow("电话号码：", phone_);
    form->addRow("区        域：", area_);
    form->addRow("联系地址：", address_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(ui::dialogButtons(this, "保存", "btnSave", [this] { save(); }));
}

void TfrmC_M1::save() {
    const members::PersonFields f{name_->text(), sex_->currentText(), phone_->text(), area_->currentText(),
                                  address_->text(), read_};
    if (const Problem p = members::checkPerson(f)) {
        ui::message(this, p.message);
        // The field named by the check picks the edit by object name; a problem on CName, for
        // instance, focuses edCName.
        if (auto* w = findChild<QWidget*>("ed" + p.field)) w->setFocus();
        return;
    }
    Problem changed;
    if (!ui::runGuarded(this, [&] { changed = members::updatePerson(db_, cid_, f); })) return;
    if (changed) {
        ui::message(this, changed.message, {}, ui::Icon::Warning);
        return;
    }
    accept();
}

}  // namespace fv

#include "ui/catalogue/arrangement_entry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "data/services.h"
#include "session/session.h"
#include "ui/catalogue/arrangement_form.h"
#include "ui/kit/document_printing.h"
#include "ui/kit/form_helpers.h"
#include "ui/kit/receipt_printing.h"

namespace fv {

namespace {

// The production of the new arrangement (its materials leave one warehouse, the arrangements
// enter another): laid out as it will be, and not open yet.
QGroupBox* productionBox(Db& db, QWidget* parent) {
    auto* box = new QGroupBox("保存制作信息", parent);
    box->setObjectName("chkProduction");
    box->setCheckable(true);
    box->setChecked(false);
    box->setEnabled(false);
    box->setToolTip("制作录入尚未开放");
    auto* date = new QDateEdit(Session().workDate(), box);
    date->setDisplayFormat("yyyy-MM-dd");
    QStringList warehouses;
    ui::runGuarded(parent, [&] { warehouses = lookup::DBComBWareMD(db, Session().StoreName); });
    auto* materials = new QComboBox(box);
    auto* arrangements = new QComboBox(box);
    for (QComboBox* w : {materials, arrangements}) {
        w->addItems(warehouses);
        ui::presetChoice(w, Session().theCK);
    }
    const std::pair<const char*, QWidget*> fields[] = {{"制作日期：", date},
                                                       {"花材仓库：", materials},
                                                       {"数        量：", new QLineEdit("1", box)},
                                                       {"花艺仓库：", arrangements}};
    auto* layout = new QGridLayout(box);
    for (int i = 0; i < 4; ++i) {
        layout->addWidget(new QLabel(fields[i].first, box), i / 2, i % 2 * 2);
        layout->addWidget(fields[i].second, i / 2, i % 2 * 2 + 1);
    }
    layout->setColumnStretch(1, 1);
    layout->setColumnStretch(3, 1);
    return box;
}

QCheckBox* printBox(QWidget* parent, const QString& caption, const char* name) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    return box;
}

}  // namespace

TfrmSP_In::TfrmSP_In(Db& db, QWidget* parent) : QDialog(parent), db_(db) {
    setObjectName("TfrmSP_In");
    setWindowTitle("花艺录入");
    form_ = new ArrangementForm(db_, ArrangementForm::Kind::Entry, this);

    auto* buttons = ui::dialogButtons(this, "保存", "btnSave", [this] { save(); });
    receiptBox_ = printBox(this, "打印小票", "chkPrintReceipt");
    sheetBox_ = printBox(this, "打印花艺单", "chkPrintSheet");
    buttons->insertWidget(0, receiptBox_);
    buttons->insertWidget(1, sheetBox_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(form_, 1);
    layout->addWidget(productionBox(db_, this));
    layout->addLayout(buttons);
    resize(820, 680);

    form_->proposeCode();
    form_->field("theType")->setFocus();
}

void TfrmSP_In::save() {
    const stock::ArrangementFields fields = form_->fields();
    stock::AddOutcome added;
    if (!ui::runGuarded(this, [&] {
            added = stock::addArrangement(db_, fields, form_->bill(), currentActor(), stock::AddMode::Entry);
        }))
        return;
    if (added.problem) {
        form_->showProblem(added.problem);
        return;
    }
    if (fields.drawCode) ui::tellCodeSaved(this, "花艺编号", fields.theNum, added.code);
    const QString pictureProblem = form_->storeChosenPicture(added.code);
    if (!pictureProblem.isEmpty()) ui::message(this, pictureProblem, {}, ui::Icon::Warning);
    ui::message(this, "花艺 保存成功！");
    if (sheetBox_->isChecked()) ui::previewDocuments(this, db_, {{"arrangement", added.code}}, "花艺 " + added.code);
    if (receiptBox_->isChecked())
        ui::printReceipt(db_, print::ReceiptKind::Arrangement, added.code, this, "花艺 " + added.code);
    accept();
}

}  // namespace fv

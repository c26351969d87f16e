/*
 * Builds the entry dialog around an Entry-kind ArrangementForm. Below the form it adds a checkable
 * production group (date, two warehouses, quantity) and two print boxes. Saving calls
 * stock::addArrangement when the group is unticked, or documents::addArrangementProduced with the
 * production values and the shop's DKC/FKC switches when it is ticked. After a successful save it
 * reports the drawn code, stores the chosen picture under the code the add returned, shows
 * success, optionally previews the sheet and prints the receipt, and accepts.
 */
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

#include <QRegularExpressionValidator>

#include "data/services.h"
#include "documents/production.h"
#include "session/session.h"
#include "ui/catalogue/arrangement_form.h"
#include "ui/kit/document_printing.h"
#include "ui/kit/form_helpers.h"
#include "ui/kit/receipt_printing.h"

namespace fv {

namespace {

// The object name lets each box be found by name.
QCheckBox* printBox(QWidget* parent, const QString& caption, const char* name) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    return box;
}

}  // namespace

// The production of the new arrangement: 制作日期, 花材仓库, 数量 and 花艺仓库, open while the box is
// ticked; unticked when the screen opens.
QGroupBox* TfrmSP_In::productionBox() {
    auto* box = new QGroupBox("保存制作信息", this);
    box->setObjectName("chkProduction");
    box->setCheckable(true);
    box->setChecked(false);
    // The production date starts at the session's work date.
    productionDate_ = new QDateEdit(Session().workDate(), box);
    productionDate_->setObjectName("productionDate");
    productionDate_->setDisplayFormat("yyyy-MM-dd");
    QStringList warehouses;
    // Both lists offer the warehouses of the session's store; if the lookup fails they stay empty.
    ui::runGuarded(this, [&] { warehouses = lookup::DBComBWareMD(db_, Session().StoreName); });
    materialWarehouse_ = new QComboBox(box);
    materialWarehouse_->setObjectName("HCName");
    arrangementWarehouse_ = new QComboBox(box);
    arrangementWarehouse_->setObjectName("HYName");
    for (QComboBox* w : {materialWarehouse_, arrangementWarehouse_}) {
        w->addItems(warehouses);
        // Both start at the session's theCK when that is among the choices.
        ui::presetChoice(w, Session().theCK);
    }
    // Starts at 1. The validator accepts only digits, so no sign or decimal point can be typed; an
    // empty text also passes and is sent on as it is.
    quantity_ = new QLineEdit("1", box);
    quantity_->setObjectName("productionCount");
    quantity_->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), quantity_));
    const std::pair<const char*, QWidget*> fields[] = {{"制作日期：", productionDate_},
                                                       {"花材仓库：", materialWarehouse_},
                                                       {"数        量：", quantity_},
                                                       {"花艺仓库：", arrangementWarehouse_}};
    auto* layout = new QGridLayout(box);
    // Two label/field pairs per row: for i = 3 (花艺仓库) the row is 3/2 = 1, the label goes in column
    // 3%2*2 = 2 and the field in column 3.
    for (int i = 0; i < 4; ++i) {
        layout->addWidget(new QLabel(fields[i].first, box), i / 2, i % 2 * 2);
        layout->addWidget(fields[i].second, i / 2, i % 2 * 2 + 1);
    }
    // Only the field columns 1 and 3 take extra width.
    layout->setColumnStretch(1, 1);
    layout->setColumnStretch(3, 1);
    return box;
}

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
    production_ = productionBox();
    layout->addWidget(production_);
    layout->addLayout(buttons);
    resize(820, 680);

    // The proposed code goes into 花艺编号; fields() later compares the typed code with it to set
    // drawCode.
    form_->proposeCode();
    form_->field("theType")->setFocus();
}

void TfrmSP_In::save() {
    const stock::ArrangementFields fields = form_->fields();
    stock::AddOutcome added;
    Problem problem;
    if (!ui::runGuarded(this, [&] {
            // Without production the add runs alone in Entry mode.
            if (!production_->isChecked()) {
                added = stock::addArrangement(db_, fields, form_->bill(), currentActor(), stock::AddMode::Entry);
                problem = added.problem;
                return;
            }
            // The date is sent as yyyy-MM-dd text and the quantity as typed;
            // addArrangementProduced checks them and reports a bad quantity under the field
            // "count".
            const documents::NewProduction p{productionDate_->date().toString("yyyy-MM-dd"),
                                             materialWarehouse_->currentText(), arrangementWarehouse_->currentText(),
                                             quantity_->text()};
            const SessionData& s = Session();
            const documents::ProducedArrangement produced = documents::addArrangementProduced(
                db_, fields, form_->bill(), currentActor(), p, s.DKC == "True", s.FKC == "True");
            added = produced.added;
            problem = produced.problem;
        }))
        return;
    if (problem) {
        // The production widgets are not part of the form, so problems naming them are shown and
        // focused here; every other field goes to the form, with theHYJS mapped to the form's
        // theHYS list.
        const QHash<QString, QWidget*> productionFields{{"HCName", materialWarehouse_},
                                                        {"HYName", arrangementWarehouse_},
                                                        {"count", quantity_}};
        if (QWidget* w = productionFields.value(problem.field)) {
            ui::message(this, problem.message);
            w->setFocus();
        } else {
            form_->showProblem(problem.field == "theHYJS" ? Problem{problem.message, "theHYS"} : problem);
        }
        return;
    }
    // Told only when the proposed code was kept. From here on added.code, not the typed code,
    // names the picture and the printouts.
    if (fields.drawCode) ui::tellCodeSaved(this, "花艺编号", fields.theNum, added.code);
    const QString pictureProblem = form_->storeChosenPicture(added.code);
    if (!pictureProblem.isEmpty()) ui::message(this, pictureProblem, {}, ui::Icon::Warning);
    ui::message(this, "花艺 保存成功！");
    // Printing comes after the success message and before the dialog closes.
    if (sheetBox_->isChecked()) ui::previewDocuments(this, db_, {{"arrangement", added.code}}, "花艺 " + added.code);
    if (receiptBox_->isChecked())
        ui::printReceipt(db_, print::ReceiptKind::Arrangement, added.code, this, "花艺 " + added.code);
    accept();
}

}  // namespace fv

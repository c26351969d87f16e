/*
 * Lays out an arrangement's fields from the kBindings table, keeping each line edit in lines_ and
 * each drop-down in lists_, both keyed by column. fields() and setFields() walk the same table
 * through pointers to members of ArrangementFields. A material grid holds the bill; its lookup
 * skips materials already on the grid, and every change of its totals rewrites the total label and
 * 成本单价 (theJJ). A chosen picture is only shown and remembered as a file path until
 * storeChosenPicture stores it under a code.
 */
#include "ui/catalogue/arrangement_form.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/numbering.h"
#include "data/services.h"
#include "pictures/pictures.h"
#include "session/session.h"
#include "ui/catalogue/material_lookup.h"
#include "ui/kit/form_helpers.h"
#include "ui/kit/line_grid.h"
#include "ui/kit/number_field.h"
#include "ui/pictures/picture_area.h"

namespace fv {

namespace {

using stock::ArrangementFields;

// The "byte limit" of a price field: an amount field instead (number_field.h).
constexpr int kPrice = -1;

// The fields in the order they are laid out (two to a row; a wide one takes a row of its own).
// A field without a byte limit is a drop-down list.
struct Binding {
    // Column name; the widgets are named "ed" plus this name, and problems and field() look fields
    // up by it.
    const char* column;
    const char* label;
    // The ArrangementFields member this field reads into and is filled from.
    QString ArrangementFields::*value;
    // 0 gives a drop-down, kPrice an amount edit, and any other value a line edit limited to that
    // many bytes.
    int maxBytes = 0;
    bool wide = false;
};
// theHYS is placed only in Entry kind; in the other kinds its member is neither read nor filled.
const Binding kBindings[] = {
    {"theType", "花艺分类：", &ArrangementFields::theType},
    {"theName", "花艺名称：", &ArrangementFields::theName, 20},
    {"theUnit", "单        位：", &ArrangementFields::theUnit},
    {"theMoney", "销售单价：", &ArrangementFields::theMoney, kPrice},
    {"theJJ", "成本单价：", &ArrangementFields::theJJ, kPrice},
    {"theNum", "花艺编号：", &ArrangementFields::theNum, 16},
    {"theHYS", "花  艺  师：", &ArrangementFields::theHYS},
    {"theHY", "花        语：", &ArrangementFields::theHY, 100, true},
    {"Remark", "备        注：", &ArrangementFields::Remark, 100, true},
};

// The empty first item lets a list show no choice, e.g. when presetChoice finds no match.
QComboBox* list(QWidget* parent, const QString& column, const QStringList& names) {
    auto* box = new QComboBox(parent);
    box->setObjectName("ed" + column);
    box->addItem(QString());  // nothing chosen
    box->addItems(names);
    return box;
}

}  // namespace

ArrangementForm::ArrangementForm(Db& db, Kind kind, QWidget* parent) : QWidget(parent), db_(db), kind_(kind) {
    QStringList types, units, florists;
    // A failed lookup leaves the lists empty. Florists are read only for Entry, the only kind that
    // places theHYS.
    ui::runGuarded(this, [&] {
        types = lookup::DBComSPType(db_);  // enabled categories only
        units = lookup::DBComSSPUnit(db_);
        if (kind_ == Kind::Entry) florists = lookup::DBComArtificer(db_, Session().StoreName);
    });

    auto* fields = new QGridLayout;
    ui::FieldGrid placed(fields);
    for (const Binding& b : kBindings) {
        const QString name = b.column;
        if (name == "theHYS" && kind_ != Kind::Entry) continue;
        QWidget* widget = nullptr;
        if (b.maxBytes == 0) {
            // Of the three drop-downs, theHYS is the one that gets the florists.
            QComboBox* box = list(this, name, name == "theType" ? types : name == "theUnit" ? units : florists);
            lists_.insert(name, box);
            widget = box;
        } else {
            // Prices take up to 4 decimals and no minus sign.
            QLineEdit* edit = b.maxBytes == kPrice ? ui::amountEdit(this, "ed" + name, {.decimals = 4, .negative = false})
                                                   : ui::limitedEdit(this, "ed" + name, b.maxBytes);
            lines_.insert(name, edit);
            widget = edit;
        }
        placed.add(b.label, widget, b.wide);
    }
    fields->setRowStretch(placed.nextRow(), 1);  // the fields stay together at the top
    if (kind_ == Kind::Entry) ui::presetChoice(lists_.value("theHYS"), Session().theHYJS);
    // The quick add stores the bill's total as the cost, so the field only shows it.
    if (kind_ == Kind::QuickAdd) lines_.value("theJJ")->setReadOnly(true);

    picture_ = new ui::PictureArea(this);
    picture_->setFixedSize(200, 200);
    picture_->setImage(pictures::noPicture(Session().AppDir));
    auto* pictureButton = ui::namedButton(this, "上传图片", "btnPicture");
    connect(pictureButton, &QPushButton::clicked, this, &ArrangementForm::choosePicture);
    // The dialog that returns the chosen file's path; choosePicture calls it only when it is set.
    chooseFile = [this] { return QFileDialog::getOpenFileName(this, "上传图片", QString(), "*.jpg (*.jpg)"); };
    auto* pictureColumn = new QVBoxLayout;
    pictureColumn->addWidget(picture_);
    pictureColumn->addWidget(pictureButton);
    pictureColumn->addStretch();

    ui::LineGridDef def = materialLinesGrid();
    const MaterialLookupMode mode = kind_ == Kind::QuickAdd ? MaterialLookupMode::BillQuickAdd : MaterialLookupMode::Bill;
    // Sends the HCIDs already on the grid with the typed text so the lookup can leave them out; a
    // failed lookup returns no line.
    def.lookup = [this, mode](const QString& typed) {
        QList<qint64> onGrid;
        for (const ui::LineValues& line : grid_->lineModel()->lines()) onGrid << line.value("HCID").toLongLong();
        std::optional<ui::LineValues> found;
        ui::runGuarded(this, [&] { found = lookUpMaterial(db_, this, {mode, typed, onGrid, {}}); });
        return found;
    };
    grid_ = new ui::LineGrid(def, this);
    grid_->setObjectName("billGrid");
    grid_->setMinimumHeight(240);
    total_ = new QLabel(this);
    total_->setObjectName("totalLabel");
    connect(grid_, &ui::LineGrid::totalsChanged, this, &ArrangementForm::billChanged);

    auto* top = new QHBoxLayout;
    top->addLayout(fields, 1);
    top->addLayout(pictureColumn);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(top);
    layout->addWidget(grid_, 1);
    layout->addWidget(total_);
    // Fills the label and theJJ from the empty grid's totals before any line is added.
    billChanged();
}

ArrangementFields ArrangementForm::fields() const {
    ArrangementFields f;
    for (const Binding& b : kBindings) {
        if (QLineEdit* edit = lines_.value(b.column)) f.*b.value = edit->text();
        // Each column is in only one of the two maps, so at most one of these assignments applies.
        if (QComboBox* box = lists_.value(b.column)) f.*b.value = box->currentText();
    }
    // Set only when a code was proposed and the trimmed 花艺编号 still equals it: with proposed "X"
    // and typed "X " it is true, and with any edit to the code it is false. Without proposeCode,
    // proposedCode_ stays empty and it is always false.
    f.drawCode = !proposedCode_.isEmpty() && f.theNum.trimmed() == proposedCode_;
    return f;
}

void ArrangementForm::proposeCode() {
    // If the proposal fails, proposedCode_ keeps its old value and the field shows that value.
    ui::runGuarded(this, [&] { proposedCode_ = numbering::proposedSP_In(db_, Session().workDate()); });
    lines_.value("theNum")->setText(proposedCode_);
}

void ArrangementForm::setFields(const ArrangementFields& f) {
    for (const Binding& b : kBindings) {
        if (QLineEdit* edit = lines_.value(b.column)) edit->setText(f.*b.value);
        if (QComboBox* box = lists_.value(b.column)) ui::presetChoice(box, f.*b.value);
    }
}

// Rows where hasItem is false are left out; count, price and remark go on as their grid texts.
QList<stock::BillLine> ArrangementForm::bill() const {
    const ui::LineGridModel& m = *grid_->lineModel();
    QList<stock::BillLine> lines;
    for (int row = 0; row < m.rowCount(); ++row)
        if (m.hasItem(row))
            lines << stock::BillLine{m.line(row).value("HCID").toLongLong(), m.text(row, "count"),
                                     m.text(row, "price"), m.text(row, "remark")};
    return lines;
}

void ArrangementForm::setBill(const QList<stock::BillRow>& rows) {
    QList<ui::LineValues> lines;
    for (const stock::BillRow& r : rows)
        lines << ui::LineValues{{"name", r.name},
                                {"unit", r.unit},
                                {"count", r.quantity},
                                {"price", r.price.toVariant()},
                                {"remark", r.remark},
                                {"HCID", r.materialId}};
    // Replaces every line. Through totalsChanged this rewrites theJJ, which is why the edit dialog
    // fills the fields after the bill.
    grid_->lineModel()->setLines(lines);
}

QWidget* ArrangementForm::field(const QString& column) const {
    // "bill" is the name problems use for the grid.
    if (column == "bill") return grid_;
    if (QComboBox* box = lists_.value(column)) return box;
    return lines_.value(column);
}

void ArrangementForm::showProblem(const Problem& problem) {
    ui::message(this, problem.message);
    // A problem whose field is unknown gets the message but moves no focus.
    if (QWidget* w = field(problem.field)) w->setFocus();
}

void ArrangementForm::showPicture(const QImage& picture) { picture_->setImage(picture); }

QString ArrangementForm::storeChosenPicture(const QString& code) const {
    // An empty result means nothing was chosen or stored without trouble; any other text is the
    // problem to show.
    if (chosenPicture_.isEmpty()) return {};
    return pictures::uploadPicture(Session().AppDir, pictures::kArrangementPrefix, code, chosenPicture_);
}

void ArrangementForm::choosePicture() {
    const QString file = chooseFile ? chooseFile() : QString();
    if (file.isEmpty()) return;  // cancelled: keep what was shown
    const QImage picture = ui::openChosenPicture(this, file);
    // A picture that does not open keeps the earlier choice and image.
    if (picture.isNull()) return;
    chosenPicture_ = file;
    picture_->setImage(picture);
}

void ArrangementForm::billChanged() {
    const ui::LineTotals totals = grid_->lineModel()->totals();
    total_->setText("合计数量：" + QString::number(totals.quantity) + "     合计金额：" + totals.amount.toString2());
    // Every change to the bill overwrites 成本单价 with the bill's total amount, including any cost
    // typed before.
    lines_.value("theJJ")->setText(totals.amount.toString());
}

}  // namespace fv

/*
 * Dialog listing one member's anniversaries, read from BC_JN joined with BCustom, and editing them
 * in place. A mode drives it: in Browsing the grid is live and the selected row is copied into the
 * day and memo boxes, while Adding and Modifying lock the grid and open the boxes until 保存 or 取消.
 * Each change goes through the members anniversary services and then relist().
 */
#include "ui/members/anniversaries_dialog.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "members/anniversaries.h"
#include "ui/kit/form_helpers.h"
#include "ui/kit/query_model.h"
#include "ui/members/member_field_rules.h"

namespace fv {

namespace {

// Positions of the columns in anniversaryList's select list; model values are read by these
// indexes.
enum Column { Id, Card, Name, Sex, Phone, Day, Memo };

// The member's anniversaries with the member's details, by day; it belongs with the anniversary
// services once they offer a list.
PagedSelect anniversaryList(qint64 cid) {
    // Rows are limited to the member by a bound id and ordered by j.JNBir.
    return {"j.ID AS \"ID\", c.CNum AS \"卡号\", c.CName AS \"姓名\", c.CSex AS \"性别\", c.CPhone AS \"联系方式\", "
            "j.JNBir AS \"纪念日\", j.JNMemo AS \"纪念日说明\"",
            "BC_JN j JOIN BCustom c ON c.CID = j.CID", {"j.CID = ?", {cid}}, orderTerms("j.JNBir"), "j.ID"};
}

}  // namespace

TfrmC_JN::TfrmC_JN(Db& db, qint64 cid, QWidget* parent) : QDialog(parent), db_(db), cid_(cid) {
    setObjectName("TfrmC_JN");
    QString name;
    ui::runGuarded(this, [&] { name = db_.scalar("SELECT CName FROM BCustom WHERE CID = ?", {cid_}).toString(); });
    setWindowTitle(name + " 的纪念日管理");
    resize(640, 420);

    model_ = new ui::QueryModel(this);
    grid_ = ui::listGrid(model_);
    grid_->setContextMenuPolicy(Qt::NoContextMenu);
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TfrmC_JN::showCurrent);
    auto* listBox = new QGroupBox("纪念日列表", this);
    (new QVBoxLayout(listBox))->addWidget(grid_);

    day_ = ui::limitedEdit(this, "edJNBir", ui::kMonthDayLength, ui::kMonthDayPattern);
    memo_ = ui::limitedEdit(this, "edJNMemo", 100);
    auto* dayRow = new QHBoxLayout;
    dayRow->addWidget(day_);
    dayRow->addWidget(new QLabel("6-16", this));
    dayRow->addStretch(1);
    auto* fields = new QFormLayout;
    fields->addRow("纪  念  日：", dayRow);
    fields->addRow("纪念说明：", memo_);

    auto* buttons = new QHBoxLayout;
    // Each action button is made non-default, so pressing Enter in a box does not click it.
    auto button = [&](const QString& text, const char* objectName, void (TfrmC_JN::*slot)()) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(objectName);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b);
        return b;
    };
    new_ = button("新增（&N）", "btnNew", &TfrmC_JN::addDay);
    edit_ = button("修改（&E）", "btnEdit", &TfrmC_JN::modifyDay);
    save_ = button("保存（&S）", "btnSave", &TfrmC_JN::saveDay);
    cancel_ = button("取消（&C）", "btnCancel", &TfrmC_JN::cancelEdit);
    delete_ = button("删除（&D）", "btnDelete", &TfrmC_JN::deleteDay);
    exit_ = new QPushButton("退出（&X）", this);
    exit_->setObjectName("btnExit");
    exit_->setAutoDefault(false);
    // 退出 calls done(Rejected) directly, bypassing the reject() override below, so it closes even
    // during an edit.
    connect(exit_, &QPushButton::clicked, this, [this] { done(Rejected); });
    buttons->addWidget(exit_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(listBox, 1);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    relist();
}

void TfrmC_JN::relist(qint64 showId) {
    ui::runGuarded(this, [&] { model_->runList(db_, anniversaryList(cid_)); });
    // The id column stays in the model for currentId but is hidden from view.
    grid_->setColumnHidden(Id, true);
    int row = 0;
    // Selects the row holding showId; when no row matches, the first row is selected.
    for (int i = 0; i < model_->rowCount(); ++i)
        if (model_->value(i, Id).toLongLong() == showId) row = i;
    if (model_->rowCount() > 0) grid_->selectRow(row);
    // Switching to Browsing last copies the newly selected row into the boxes, because showCurrent
    // skipped the copy while another mode was active.
    setMode(Mode::Browsing);
}

qint64 TfrmC_JN::currentId() const {
    const QModelIndex current = grid_->currentIndex();
    // 0 means no current row, and the edit and delete paths treat it as nothing selected.
    return current.isValid() ? model_->value(current.row(), Id).toLongLong() : 0;
}

void TfrmC_JN::showCurrent() {
    // While adding or modifying, moving in the grid must not overwrite what is being typed.
    if (mode_ != Mode::Browsing) return;
    const QModelIndex current = grid_->currentIndex();
    day_->setText(current.isValid() ? model_->value(current.row(), Day).toString() : QString());
    memo_->setText(current.isValid() ? model_->value(current.row(), Memo).toString() : QString());
}

void TfrmC_JN::setMode(Mode mode) {
    mode_ = mode;
    const bool browsing = mode == Mode::Browsing;
    const bool shown = currentId() != 0;
    grid_->setEnabled(browsing);
    day_->setEnabled(!browsing);
    memo_->setEnabled(!browsing);
    new_->setEnabled(browsing);
    edit_->setEnabled(browsing && shown);
    delete_->setEnabled(browsing && shown);
    save_->setEnabled(!browsing);
    cancel_->setEnabled(!browsing);
    if (browsing) showCurrent();
}

void TfrmC_JN::addDay() {
    if (mode_ != Mode::Browsing) return;
    setMode(Mode::Adding);
    day_->clear();
    memo_->clear();
    day_->setFocus();
}

void TfrmC_JN::modifyDay() {
    if (mode_ != Mode::Browsing || currentId() == 0) return;
    setMode(Mode::Modifying);
    day_->setFocus();
}

void TfrmC_JN::saveDay() {
    if (mode_ == Mode::Browsing) return;
    QString day = day_->text();
    const QString memo = memo_->text();
    if (const Problem p = members::checkAnniversary(day, memo)) {
        ui::message(this, p.message);
        (p.field == "JNMemo" ? memo_ : day_)->setFocus();
        return;
    }
    // In Modifying this is the row being edited, since the grid is disabled; in Adding it is
    // replaced by the new id.
    qint64 id = currentId();
    if (!ui::runGuarded(this, [&] {
            if (mode_ == Mode::Adding) id = members::addAnniversary(db_, cid_, day, memo);
            else members::updateAnniversary(db_, id, day, memo);
        }))
        return;
    // Reloading with the saved id keeps that row selected and leaves edit mode; a failed save
    // returns earlier and stays in edit mode.
    relist(id);
}

void TfrmC_JN::cancelEdit() {
    // Returning to Browsing refills the boxes from the current row, discarding what was typed.
    if (mode_ != Mode::Browsing) setMode(Mode::Browsing);
}

void TfrmC_JN::deleteDay() {
    const qint64 id = currentId();
    if (mode_ != Mode::Browsing || id == 0) return;
    if (!ui::ask(this, "确认要删除吗？该删除将不可恢复！", "删除")) return;
    // relist() then reloads the list without the removed row.
    if (ui::runGuarded(this, [&] { members::deleteAnniversary(db_, id); })) relist();
}

// Escape during an edit only cancels the edit; pressing it again while browsing closes the dialog.
void TfrmC_JN::reject() {
    if (mode_ != Mode::Browsing) cancelEdit();
    else QDialog::reject();
}

}  // namespace fv

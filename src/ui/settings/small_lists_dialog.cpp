/*
 * Shows one small list at a time, chosen by a row of radio buttons, one per entry of
 * settings::smallLists(). showKind() sets kind_, and the captions, field limit and table headers
 * are all derived from info() for that kind before refresh() reloads the rows. save() passes the
 * typed name to settings::addName and reacts to its result, refreshing only after an add. Deleting
 * goes through the table's pop-up menu into deleteSelected(), which needs the session's delete
 * right and a confirmation. The row id travels in the hidden second column.
 */
#include "ui/settings/small_lists_dialog.h"

#include <QAction>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "session/session.h"
#include "settings/column_fit.h"
#include "ui/kit/form_helpers.h"

namespace fv {

namespace {
// Gives each radio button a fixed object name per kind; a value outside the four kinds gets an
// empty name.
const char* radioName(settings::SmallList kind) {
    switch (kind) {
    case settings::SmallList::Sex: return "sexRadio";
    case settings::SmallList::MaterialUnit: return "materialUnitRadio";
    case settings::SmallList::ArrangementUnit: return "arrangementUnitRadio";
    case settings::SmallList::TimeOfDay: return "timeRadio";
    }
    return "";
}
}  // namespace

TfrmBSex::TfrmBSex(Db& db, QWidget* parent) : QDialog(parent), db_(db) {
    setObjectName("TfrmBSex");
    setWindowTitle("性别或单位设置");

    auto* kinds = new QHBoxLayout;
    auto* radios = new QButtonGroup(this);
    for (const settings::SmallListInfo& list : settings::smallLists()) {
        auto* radio = new QRadioButton(list.caption, this);
        radio->setObjectName(radioName(list.kind));
        // Checked before the toggled connection is made, so building the buttons triggers no
        // showKind(); the constructor calls it once at its end.
        radio->setChecked(list.kind == kind_);
        radios->addButton(radio);
        kinds->addWidget(radio);
        const settings::SmallList kind = list.kind;
        // toggled fires for the button being unchecked as well, so only the newly checked one
        // switches the list.
        connect(radio, &QRadioButton::toggled, this, [this, kind](bool on) {
            if (on) showKind(kind);
        });
    }
    kinds->addStretch();

    group_ = new QGroupBox(this);
    group_->setObjectName("nameGroup");
    label_ = new QLabel(group_);
    // The limit given here is only a placeholder; showKind() sets the real one for each list.
    nameEdit_ = ui::limitedEdit(group_, "nameEdit", 0);
    auto* saveButton = new QPushButton("保存", group_);
    saveButton->setObjectName("saveButton");
    saveButton->setDefault(true);
    connect(saveButton, &QPushButton::clicked, this, &TfrmBSex::save);
    auto* fieldRow = new QHBoxLayout(group_);
    fieldRow->addWidget(label_);
    fieldRow->addWidget(nameEdit_);
    fieldRow->addWidget(saveButton);

    table_ = new QTableWidget(0, 2, this);
    table_->setObjectName("nameTable");
    // The hidden column holds the row id that deleteSelected() reads.
    table_->setColumnHidden(1, true);  // ID
    table_->setColumnWidth(0, 260);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->verticalHeader()->hide();
    table_->setContextMenuPolicy(Qt::CustomContextMenu);
    deleteAction_ = new QAction("删除 &D", this);
    deleteAction_->setObjectName("deleteAction");
    connect(deleteAction_, &QAction::triggered, this, &TfrmBSex::deleteSelected);
    // The menu always offers delete; whether it does anything is decided in deleteSelected().
    connect(table_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        QMenu menu(this);
        menu.addAction(deleteAction_);
        menu.exec(table_->viewport()->mapToGlobal(pos));
    });

    auto* tip = new QLabel("亲，鼠标右键 有惊喜哟！", this);
    tip->setObjectName("hintLabel");
    auto* exitButton = new QPushButton("退出", this);
    exitButton->setObjectName("exitButton");
    connect(exitButton, &QPushButton::clicked, this, &QDialog::reject);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(tip);
    bottom->addStretch();
    bottom->addWidget(exitButton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(kinds);
    layout->addWidget(group_);
    layout->addWidget(table_);
    layout->addLayout(bottom);

    showKind(kind_);
}

void TfrmBSex::showKind(settings::SmallList kind) {
    kind_ = kind;
    group_->setTitle(info().caption + "信息");
    label_->setText(info().caption + "：");
    // The byte limit follows the theName column of the table behind the chosen list, so each list
    // limits input to what its own column holds.
    ui::setByteLimit(nameEdit_, settings::columnWidth(info().table, "theName"));
    nameEdit_->clear();
    table_->setHorizontalHeaderLabels({info().caption, "ID"});
    refresh();
}

void TfrmBSex::refresh() {
    // Emptied before the load, so a failed load leaves an empty table and not the rows of the
    // previous list.
    table_->setRowCount(0);
    ui::runGuarded(this, [&] {
        const QList<settings::NameRow> rows = settings::listNames(db_, kind_);
        table_->setRowCount(int(rows.size()));
        for (int r = 0; r < rows.size(); ++r) {
            table_->setItem(r, 0, new QTableWidgetItem(rows[r].name));
            table_->setItem(r, 1, new QTableWidgetItem(QString::number(rows[r].id)));
        }
    });
}

void TfrmBSex::save() {
    const QString kindCaption = info().caption;
    settings::AddResult result = settings::AddResult::Empty;
    // The raw text goes to addName, which decides emptiness and duplicates itself; if the call
    // fails, nothing is shown.
    if (!ui::runGuarded(this, [&] { result = settings::addName(db_, kind_, nameEdit_->text()); })) return;
    switch (result) {
    case settings::AddResult::Empty:
        ui::message(this, kindCaption + " 不能为空！");
        nameEdit_->setFocus();
        return;
    case settings::AddResult::Exists:
        ui::message(this, kindCaption + " 已经存在！");
        nameEdit_->setFocus();
        return;
    case settings::AddResult::Added:
        ui::message(this, kindCaption + " 保存成功！");
        nameEdit_->clear();
        nameEdit_->setFocus();
        // Only a successful add reloads the table, and the cleared field is ready for the next
        // name.
        refresh();
        return;
    }
}

void TfrmBSex::deleteSelected() {
    // Without the delete right the action silently does nothing.
    if (Session().RightD != "是") return;
    const int row = table_->currentRow();
    // Nothing is selected, or the row lacks its id cell.
    if (row < 0 || !table_->item(row, 1)) return;
    if (!ui::ask(this, "确认要删除吗？该删除将不可恢复！", "删除")) return;
    const qint64 id = table_->item(row, 1)->text().toLongLong();
    ui::runGuarded(this, [&] { settings::deleteName(db_, kind_, id); });
    // Reloads even when the delete failed, so the table shows what the database holds.
    refresh();
}

}  // namespace fv

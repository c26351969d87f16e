#include "ui/members/import_members.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "data/services.h"
#include "members/member_import.h"
#include "session/session.h"
#include "ui/kit/form_helpers.h"
#include "ui/kit/message.h"

namespace fv {

namespace {

// The sheet's rows in the grid, read straight from the table (a sheet may have many thousands).
class SheetModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;
    void show(const spreadsheet::SheetTable* table) {
        beginResetModel();
        table_ = table;
        endResetModel();
    }
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() || !table_ ? 0 : int(table_->rows.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() || !table_ ? 0 : int(table_->headings.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !table_) return {};
        return table_->rows.value(index.row()).value(index.column());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (role != Qt::DisplayRole || !table_) return {};
        if (orientation == Qt::Vertical) return section + 1;
        return table_->headings.value(section);
    }

private:
    const spreadsheet::SheetTable* table_ = nullptr;
};

const QString DataCaption = QStringLiteral("EXCEL数据");

}  // namespace

TfrmInData::TfrmInData(Db& db, QWidget* parent) : QDialog(parent), db_(db) {
    setObjectName("TfrmInData");
    setWindowTitle("导入会员");
    resize(900, 560);

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel("会员分类："));
    type_ = new QComboBox;
    type_->setObjectName("cbType");
    ui::runGuarded(this, [&] { type_->addItems(lookup::DBComCType(db_)); });
    top->addWidget(type_);
    auto* note = new QLabel("打开的EXCEL文件的底部一定是Sheet1");
    note->setObjectName("lblNote");
    top->addWidget(note, 1);
    layout->addLayout(top);

    group_ = new QGroupBox(DataCaption);
    group_->setObjectName("gbData");
    auto* inGroup = new QVBoxLayout(group_);
    grid_ = new QTableView;
    grid_->setObjectName("grid");
    grid_->setModel(new SheetModel(grid_));
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    inGroup->addWidget(grid_);
    layout->addWidget(group_, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* open = new QPushButton("打开");
    open->setObjectName("btnOpen");
    connect(open, &QPushButton::clicked, this, &TfrmInData::chooseFile);
    import_ = new QPushButton("导入");
    import_->setObjectName("btnImport");
    import_->setEnabled(false);
    connect(import_, &QPushButton::clicked, this, &TfrmInData::importRows);
    auto* close = new QPushButton("退出");
    close->setObjectName("exitButton");
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    for (QPushButton* b : {open, import_, close}) buttons->addWidget(b);
    layout->addLayout(buttons);
}

void TfrmInData::chooseFile() {
    const QString path = QFileDialog::getOpenFileName(this, "打开", QString(), "Excel文件(*.xls *.xlsx)");
    if (!path.isEmpty()) openFile(path);
}

void TfrmInData::openFile(const QString& path) {
    try {
        spreadsheet::SheetTable read = spreadsheet::readFirstSheet(path);
        auto* model = static_cast<SheetModel*>(grid_->model());
        model->show(nullptr);
        table_ = std::move(read);
        model->show(&table_);
    } catch (const spreadsheet::SheetError& e) {
        ui::message(this, e.message(), "错误", ui::Icon::Error);
        return;
    }
    group_->setTitle(QStringLiteral("%1  共有 %2 条数据").arg(DataCaption).arg(table_.rows.size()));
    import_->setEnabled(true);
}

void TfrmInData::importRows() {
    if (type_->currentText().isEmpty()) {
        ui::message(this, "请选择 会员分类！", "", ui::Icon::Warning);
        type_->setFocus();
        return;
    }
    members::ImportOptions options;
    options.memberType = type_->currentText();
    // A shop ratio that is missing or 0 would give members that never earn points.
    options.shopRatio = members::Points::parse(Session().theJF).value_or(members::Points::whole(1));
    if (options.shopRatio <= members::Points()) options.shopRatio = members::Points::whole(1);
    options.actor = currentActor();

    QProgressDialog progress("正在导入会员……", "取消", 0, int(table_.rows.size()), this);
    progress.setWindowTitle(windowTitle());
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    members::ImportResult result;
    const bool ran = ui::runGuarded(this, [&] {
        result = members::importMembers(db_, table_.headings, table_.rows, options, [&](int done, int) {
            progress.setValue(done);
            return !progress.wasCanceled();
        });
    });
    progress.reset();
    if (!ran) return;
    if (!result.problem.isEmpty()) {
        ui::message(this, result.problem, "", ui::Icon::Warning);
        return;
    }
    if (result.cancelled) {
        ui::message(this, "数据导入已取消，没有导入任何数据。");
        return;
    }
    ui::message(this, "数据导入 保存成功！\n" + result.report.describe());
    accept();
}

}  // namespace fv

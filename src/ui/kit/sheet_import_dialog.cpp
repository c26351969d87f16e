/*
 * Builds and drives the import dialog. chooseFile hands a picked path to openFile, which reads the
 * first sheet into a local table and, only when the read succeeds, moves it into table_ and points
 * the grid's model at it. The grid reads table_ through SheetModel, which holds only a pointer, so
 * table_ is swapped only while that pointer is cleared. Each screen's importRows does its own
 * checks and then calls runImport with its work; runImport feeds the ImportProgress callback to a
 * progress dialog and accepts the dialog only after a successful import.
 */
#include "ui/kit/sheet_import_dialog.h"

#include <QAbstractTableModel>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "ui/kit/form_helpers.h"
#include "ui/kit/message.h"

namespace fv::ui {

namespace {

// The sheet's rows in the grid, read straight from the table (a sheet may have many thousands).
class SheetModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;
    // The pointer changes inside a model reset, so views drop their cached row and column counts
    // first; null shows an empty grid.
    void show(const spreadsheet::SheetTable* table) {
        beginResetModel();
        table_ = table;
        endResetModel();
    }
    // A flat table: only the invisible root has rows, and with no table there are none.
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() || !table_ ? 0 : int(table_->rows.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() || !table_ ? 0 : int(table_->headings.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !table_) return {};
        // value() yields a default, empty value for a row or column out of range, so a row shorter
        // than the headings shows blank cells.
        return table_->rows.value(index.row()).value(index.column());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (role != Qt::DisplayRole || !table_) return {};
        // Row headers count from 1: section 0 shows "1".
        if (orientation == Qt::Vertical) return section + 1;
        return table_->headings.value(section);
    }

private:
    // Points at the dialog's table_; the model never owns it.
    const spreadsheet::SheetTable* table_ = nullptr;
};

// Also the start of the group's title once a sheet is open.
const QString DataCaption = QStringLiteral("EXCEL数据");

}  // namespace

SheetImportDialog::SheetImportDialog(const QString& caption, QWidget* parent) : QDialog(parent) {
    setWindowTitle(caption);
    resize(900, 560);

    auto* layout = new QVBoxLayout(this);
    options_ = new QHBoxLayout;
    auto* note = new QLabel("打开的EXCEL文件的底部一定是Sheet1");
    note->setObjectName("lblNote");
    options_->addWidget(note, 1);
    layout->addLayout(options_);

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
    QPushButton* open = namedButton(this, "打开", "btnOpen");
    connect(open, &QPushButton::clicked, this, &SheetImportDialog::chooseFile);
    import_ = namedButton(this, "导入", "btnImport");
    import_->setEnabled(false);
    connect(import_, &QPushButton::clicked, this, &SheetImportDialog::importRows);
    QPushButton* close = namedButton(this, "退出", "exitButton");
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    for (QPushButton* b : {open, import_, close}) buttons->addWidget(b);
    layout->addLayout(buttons);
}

// The reminder label stays the last item, so inserting at count() - 1 puts each option before it:
// after two calls the row is option 1, option 2, reminder.
void SheetImportDialog::addOption(QWidget* widget) { options_->insertWidget(options_->count() - 1, widget); }

void SheetImportDialog::chooseFile() {
    const QString path = QFileDialog::getOpenFileName(this, "打开", QString(), "Excel文件(*.xls *.xlsx)");
    // A cancelled file dialog gives an empty path, and nothing changes.
    if (!path.isEmpty()) openFile(path);
}

void SheetImportDialog::openFile(const QString& path) {
    // No file may end the program: whatever the reader throws leaves the grid as it was.
    spreadsheet::SheetTable read;
    // Stays empty only when the read succeeded; reading into a local leaves table_ and the grid
    // untouched on failure.
    QString failure;
    try {
        read = spreadsheet::readFirstSheet(path);
    } catch (const spreadsheet::SheetError& e) {
        failure = e.message();
    } catch (const std::bad_alloc&) {
        failure = "内存不足，无法读取文件：" + QDir::toNativeSeparators(path);
    } catch (...) {
        failure = "无法读取文件：" + QDir::toNativeSeparators(path);
    }
    if (!failure.isEmpty()) {
        message(this, failure, "错误", Icon::Error);
        return;
    }
    // The model lets go of table_ before the move and takes it again after it, so the view never
    // reads rows while table_ is being replaced.
    auto* model = static_cast<SheetModel*>(grid_->model());
    model->show(nullptr);
    table_ = std::move(read);
    model->show(&table_);
    for (int i = 0; i < widths_.size(); ++i) grid_->setColumnWidth(i, widths_[i]);
    // For example, a sheet of 1500 rows titles the group "EXCEL数据  共有 1500 条数据".
    group_->setTitle(QStringLiteral("%1  共有 %2 条数据").arg(DataCaption).arg(table_.rows.size()));
    // A sheet with headings but no rows leaves 导入 disabled.
    import_->setEnabled(!table_.rows.isEmpty());
}

void SheetImportDialog::runImport(const QString& progressText,
                                  const std::function<ImportOutcome(const ImportProgress&)>& import) {
    // The range is the row count; the import's rowsDone moves the bar, and its total argument is
    // not used.
    QProgressDialog progress(progressText, "取消", 0, int(table_.rows.size()), this);
    progress.setWindowTitle(windowTitle());
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    ImportOutcome outcome;
    const bool ran = runGuarded(this, [&] {
        outcome = import([&](int done, int) {
            progress.setValue(done);
            // Returns false once 取消 is pressed, which asks the import to stop.
            return !progress.wasCanceled();
        });
    });
    // Hides the progress dialog before any message box appears.
    progress.reset();
    // When runGuarded did not complete the import, nothing more is shown here and the dialog stays
    // open.
    if (!ran) return;
    // A problem is reported even if the import was also cancelled.
    if (!outcome.problem.isEmpty()) {
        message(this, outcome.problem, "", Icon::Warning);
        return;
    }
    if (outcome.cancelled) {
        message(this, "数据导入已取消，没有导入任何数据。");
        return;
    }
    const QString done = "数据导入 保存成功！\n" + outcome.report;
    if (outcome.skippedRows.isEmpty()) message(this, done);
    else messageWithDetails(this, done + "（每行的原因见详细信息）", outcome.skippedRows);
    // Only this successful path closes the dialog; every other path leaves it open.
    accept();
}

}  // namespace fv::ui

/*
 * Shows a modal list of database rows and hands the chosen row back to the caller. PickerModel is
 * QueryModel with alternating row backgrounds. The constructor builds the grid, installs the
 * dialog as the grid's key filter and reads def_.list through load(). run() and title clicks
 * (sortBy) read again through load(), which also reapplies column kinds, hidden columns and widths
 * each time. Enter, Return or a double-click go to takeCurrent, which passes the row to def_.take
 * and accepts the dialog.
 */
#include "ui/kit/picker_dialog.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>

#include "ui/kit/form_helpers.h"
#include "ui/kit/query_model.h"

namespace fv::ui {

// The grid model with the alternating row colours.
class PickerModel : public QueryModel {
public:
    using QueryModel::QueryModel;

    // Only the background differs from QueryModel: rows 0 and 2 get kPickerOddRowColor and rows 1
    // and 3 get the palette's tooltip base. Every other role keeps QueryModel's formatting.
    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::BackgroundRole)
            // Record numbers count from 1: the first row has an odd one.
            return index.row() % 2 == 0 ? kPickerOddRowColor : QApplication::palette().color(QPalette::ToolTipBase);
        return QueryModel::data(index, role);
    }
};

namespace {

// These are the keys the grid keeps for moving its current row. eventFilter swallows every key not
// listed here apart from Enter, Return and Escape, so typing never edits or searches in the grid.
bool movesThroughRows(int key) {
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return true;
    default:
        return false;
    }
}

}  // namespace

PickerDialog::PickerDialog(Db& db, PickerDef def, QWidget* parent) : QDialog(parent), db_(db), def_(std::move(def)) {
    setWindowTitle(def_.caption);
    resize(900, 420);
    model_ = new PickerModel(this);
    grid_ = listGrid(model_);
    grid_->setContextMenuPolicy(Qt::NoContextMenu);
    // The grid's key presses go through eventFilter first, where Enter and Escape close the dialog
    // before the grid sees them.
    grid_->installEventFilter(this);
    connect(grid_, &QTableView::doubleClicked, this, [this] { takeCurrent(); });
    if (def_.sortByTitle) {
        grid_->horizontalHeader()->setSectionsClickable(true);
        connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, &PickerDialog::sortBy);
    }
    body_ = new QVBoxLayout(this);
    body_->addWidget(grid_);
    // The first read happens during construction, so a finder that later adds widgets to body()
    // already has rows to show.
    load(def_.list);
    grid_->setFocus();
}

void PickerDialog::run(const PagedSelect& list) {
    def_.list = list;
    // This clears the title marking: the new list shows in its own order, and the next title click
    // starts again at ascending.
    model_->setSortedColumn(-1, false);
    load(list);
}

void PickerDialog::sortBy(int column) {
    // Descending applies only to a second click on the column currently ascending. Example: column
    // 2 clicked three times gives ascending, then descending, then ascending again. A click on
    // another column always starts ascending.
    const bool descending = column == model_->sortedColumn() && !model_->sortedDescending();
    model_->setSortedColumn(column, descending);
    // This sorts def_.list, which run() keeps up to date, so a title click re-sorts the finder's
    // latest search and not the first one.
    load(sortedByColumn(def_.list, column, descending));
}

void PickerDialog::load(const PagedSelect& list) {
    runGuarded(this, [&] { model_->runList(db_, list); });
    const QSqlRecord columns = model_->record();
    QList<ColumnKind> kinds;
    // Every column starts as text, and only aliases named in amounts become money. Names that are
    // not in the result are skipped.
    for (int i = 0; i < columns.count(); ++i) kinds << ColumnKind::Text;
    // Aliases as the engine reports them; QSqlRecord matches names without regard to case.
    for (const QString& alias : def_.amounts)
        if (const int i = columns.indexOf(alias); i >= 0) kinds[i] = ColumnKind::Money;
    model_->setColumnKinds(kinds);
    for (const QString& alias : def_.hidden)
        if (const int i = columns.indexOf(alias); i >= 0) grid_->setColumnHidden(i, true);
    for (auto w = def_.widths.cbegin(); w != def_.widths.cend(); ++w)
        if (const int i = columns.indexOf(w.key()); i >= 0) grid_->setColumnWidth(i, w.value());
    // Selecting the first row lets Enter take it at once without a move first.
    if (model_->rowCount() > 0) grid_->selectRow(0);
}

void PickerDialog::takeCurrent() {
    const QModelIndex current = grid_->currentIndex();
    if (!current.isValid()) return;
    const QSqlRecord record = model_->record(current.row());
    QVariantMap row;
    // The record carries every selected column, so hidden key columns are in the map too.
    for (int i = 0; i < record.count(); ++i) row.insert(record.fieldName(i), record.value(i));
    // take is optional; without it the dialog still closes as accepted.
    if (def_.take) def_.take(row);
    accept();
}

bool PickerDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            takeCurrent();
            return true;
        }
        if (key == Qt::Key_Escape) {
            reject();
            return true;
        }
        // Returning true swallows the key, while moving keys return false so the grid handles
        // them. Other events and other objects go to QDialog.
        return !movesThroughRows(key);
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace fv::ui

/*
 * Table view over LineGridModel that decides what typing, Enter and double-clicks do. The delegate
 * gives each editable cell a frameless line edit. Every user keystroke is committed straight to
 * the model, whose rowChanged then emits totalsChanged, and the grid re-emits that signal. Enter
 * is handled in two places: the delegate's filter while an editor is open, and keyPressEvent
 * otherwise. Both end in enter(), which follows the def's Enter order or runs the lookup.
 */
#include "ui/kit/line_grid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <algorithm>

#include "ui/kit/form_helpers.h"
#include "ui/kit/message.h"
#include "ui/kit/number_field.h"

namespace fv::ui {

namespace {

// Also the fixed height of every row.
constexpr int kRowHeight = 18;

bool isEnter(const QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// The cell editor: a line field holding the column's key rule, whose every keystroke reaches the
// row at once, and whose Enter is the grid's Enter.
class LineDelegate : public QStyledItemDelegate {
public:
    explicit LineDelegate(LineGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
        // The view's column 0 holds row numbers and is never editable, so editors only open on
        // declared columns, at index minus one.
        const LineColumn& c = grid_->lineModel()->def().columns[index.column() - 1];
        auto* edit = new QLineEdit(parent);
        edit->setFrame(false);
        if (c.kind == CellKind::Quantity || c.kind == CellKind::Price) {
            makeNumberField(edit, cellRule(c.kind));
            // A minimum width of 0 lets the editor shrink to the cell.
            edit->setMinimumWidth(0);  // the column's width
        } else {
            // Text cells get the column's byte limit and no pattern; a limit of 0 means any
            // length.
            edit->setValidator(new GbkTextValidator(c.maxBytes, {}, edit));
        }
        // createEditor is const, but emitting a signal needs a non-const object.
        auto* self = const_cast<LineDelegate*>(this);
        // textEdited fires for user edits only and not when the editor is filled from the model.
        // The model therefore sees each keystroke, and the amount and totals follow.
        connect(edit, &QLineEdit::textEdited, self, [self, edit] { emit self->commitData(edit); });
        return edit;
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (!isEnter(event)) return QStyledItemDelegate::eventFilter(object, event);
        auto* editor = static_cast<QWidget*>(object);
        // The edit is committed and the editor closed with NoHint, so the view does not move the
        // cursor itself. enter() then moves along the Enter order.
        emit commitData(editor);
        emit closeEditor(editor, QAbstractItemDelegate::NoHint);
        grid_->enter();
        return true;
    }

private:
    LineGrid* grid_;
};

}  // namespace

LineGrid::LineGrid(LineGridDef def, QWidget* parent) : QTableView(parent) {
    model_ = new LineGridModel(std::move(def), this);
    setModel(model_);
    setItemDelegate(new LineDelegate(this));
    const LineGridDef& d = model_->def();
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    // The declared width, or what the last row's number needs in this font, so that no number is cut.
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    // The width of the last row's number, e.g. "100" on a 100-row grid, is the widest the number
    // column needs.
    const int lastNumber = itemDelegate()->sizeHint(option, model_->index(model_->rowCount() - 1, 0)).width();
    // One pixel is added for the grid line when it is drawn.
    setColumnWidth(0, std::max(d.numberWidth, lastNumber + (showGrid() ? 1 : 0)));
    for (int i = 0; i < d.columns.size(); ++i) setColumnWidth(i + 1, d.columns[i].width);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // AnyKeyPressed starts an edit as soon as the user types in a cell.
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::DoubleClicked);
    connect(model_, &LineGridModel::totalsChanged, this, &LineGrid::totalsChanged);
    // The cursor starts in the lookup column of the first row.
    moveTo(0, d.lookupField);
}

void LineGrid::enter() {
    const QModelIndex current = currentIndex();
    if (!current.isValid()) return;
    const LineGridDef& d = model_->def();
    const int row = current.row();
    const QString field = model_->field(current.column());
    // On a row without an item, Enter only runs the lookup, and only in the lookup column.
    if (!model_->hasItem(row)) {
        if (field == d.lookupField) lookUp(row);
        return;
    }
    const qsizetype at = d.enterOrder.indexOf(field);
    if (at < 0) return;
    // Example with the order name, count, price: Enter on count goes to price, and on price goes
    // to the next row's name. On the last row's last column Enter does nothing.
    if (at + 1 < d.enterOrder.size()) moveTo(row, d.enterOrder[at + 1]);
    else if (row + 1 < model_->rowCount()) moveTo(row + 1, d.enterOrder.first());
}

bool LineGrid::lookUp(int row) {
    const LineGridDef& d = model_->def();
    if (!d.lookup) return false;
    const std::optional<LineValues> item = d.lookup(model_->text(row, d.lookupField));
    if (!item) return false;
    model_->fillLine(row, *item);
    const qsizetype at = d.enterOrder.indexOf(d.lookupField);
    // After an item is taken, the cursor moves to the column that follows the lookup column in the
    // Enter order. It stays in the lookup column when that column is last or not in the order.
    moveTo(row, at >= 0 && at + 1 < d.enterOrder.size() ? d.enterOrder[at + 1] : d.lookupField);
    return true;
}

bool LineGrid::refusesProblem() {
    const CellProblem p = model_->firstProblem();
    if (!p) return false;
    message(this, p.message);
    const QModelIndex cell = model_->index(p.row, p.column);
    setCurrentIndex(cell);
    scrollTo(cell);
    setFocus();
    return true;
}

void LineGrid::keyPressEvent(QKeyEvent* event) {
    // While an editor is open, Enter goes to the delegate's filter instead, so it is handled once.
    if (isEnter(event) && state() != QAbstractItemView::EditingState) {
        enter();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void LineGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    const QModelIndex at = indexAt(event->position().toPoint());
    if (at.isValid() && !model_->hasItem(at.row())) {
        // The cursor is moved before the lookup, so it is in the lookup column even when the
        // lookup takes nothing.
        moveTo(at.row(), model_->def().lookupField);
        lookUp(at.row());
        event->accept();
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
}

void LineGrid::moveTo(int row, const QString& field) {
    // An unknown field gives -1 and is raised to 1, the first declared column, so the cursor never
    // lands on the row numbers.
    const QModelIndex target = model_->index(row, std::max(1, model_->column(field)));
    setCurrentIndex(target);
    scrollTo(target);
}

}  // namespace fv::ui

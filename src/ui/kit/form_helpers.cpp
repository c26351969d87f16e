/*
 * Shared form pieces: a validator that strips control characters and cuts text to a GBK byte
 * budget, builders for limited and password line edits, drop-downs, buttons, the list grid and a
 * dialog's button row, an Enter-key event filter and a two-column field layout. Each builder
 * attaches its validator as a direct child of the edit. setByteLimit finds it there to change the
 * limit and restate the tooltip, and the validator's notes go to that parent widget. limitedEdit
 * therefore creates the validator before it calls setByteLimit.
 */
#include "ui/kit/form_helpers.h"

#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QToolTip>

#include "data/text/control.h"
#include "data/text/gbk.h"

namespace fv::ui {

// The pattern is anchored, so the whole text must match and not just part of it. An empty pattern
// stays empty, and validate then skips the match.
GbkTextValidator::GbkTextValidator(int maxBytes, const QString& pattern, QObject* parent)
    : QValidator(parent),
      maxBytes_(maxBytes),
      pattern_(pattern.isEmpty() ? QString() : QRegularExpression::anchoredPattern(pattern)) {}

namespace {

// The text without control characters: a run of line breaks and tabs between other characters
// becomes one blank, at either end it goes.
QString withoutControls(const QString& text) {
    // Example: "a", two line-break characters, "b" gives "a b". A leading or trailing run adds
    // nothing, because the blank is only written before a kept character and only when something
    // precedes it.
    QString out;
    out.reserve(text.size());
    bool broken = false;
    for (QChar c : text) {
        // The flag is set before the control check, so a break character is dropped but still
        // marks the run. The flag is cleared only once a kept character is appended, so other
        // control characters inside a run do not end it.
        if (text::isLineBreakOrTab(c)) broken = true;
        if (text::isControl(c)) continue;
        if (broken && !out.isEmpty()) out += u' ';
        broken = false;
        out += c;
    }
    return out;
}

// Shows a short note at the field the validator belongs to.
void noteAt(const QObject* validator, const QString& note) {
    // Nothing is shown when the validator's parent is not a widget. Every builder in this file
    // parents the validator to its edit.
    if (auto* field = qobject_cast<QWidget*>(validator->parent())) showNote(field, note);
}

}  // namespace

void showNote(QWidget* field, const QString& note) {
    // The tooltip sits at the field's bottom-left corner, converted to screen coordinates.
    QToolTip::showText(field->mapToGlobal(QPoint(0, field->height())), note, field);
}

QValidator::State GbkTextValidator::validate(QString& input, int& pos) const {
    // Splitting at the cursor lets the cut fall on the typed or pasted part, while the text after
    // the cursor is kept first.
    QString before = input.left(pos);  // what was typed or pasted ends at the cursor
    QString after = input.mid(pos);
    if (text::hasControlCharacter(input)) {
        before = withoutControls(before);
        after = withoutControls(after);
        noteAt(this, QStringLiteral("控制字符（换行、制表符等）不能录入，已去掉。"));
    }
    if (maxBytes_ > 0 && text::gbkLength(before) + text::gbkLength(after) > maxBytes_) {
        // Example: a limit of 10 with 4 bytes after the cursor and 9 before cuts the part before
        // to 6 bytes. If the part after alone is 12 bytes, the part before becomes empty and the
        // part after is cut to 10.
        before = text::gbkLeft(before, std::max<qsizetype>(0, maxBytes_ - text::gbkLength(after)));
        // The part after gets whatever the part before actually kept. This can be less than its
        // share when a character boundary stopped the cut early.
        after = text::gbkLeft(after, maxBytes_ - text::gbkLength(before));
        noteAt(this, limitText() + QStringLiteral("，多出的部分已截去。"));
    }
    input = before + after;
    // The cursor lands at the end of the kept typed part.
    pos = int(before.size());
    // The pattern is tested after cleaning and cutting. A text with a disallowed character is
    // Invalid as a whole, and the line edit then refuses the change and keeps its previous text.
    if (!pattern_.pattern().isEmpty() && !pattern_.match(input).hasMatch()) return Invalid;
    return Acceptable;
}

QString GbkTextValidator::limitText() const {
    // No limit gives an empty text, so setByteLimit clears the tooltip.
    if (maxBytes_ <= 0) return {};
    // The patterns allow ASCII only, where a byte is a character.
    return pattern_.pattern().isEmpty() ? byteLimitText(maxBytes_) : QStringLiteral("最多 %1 个字符").arg(maxBytes_);
}

QString byteLimitText(int maxBytes) {
    // Integer division counts a Chinese character as 2 GBK bytes: 11 bytes state 5 characters.
    return QStringLiteral("最多 %1 个字节（%2 个汉字）").arg(maxBytes).arg(maxBytes / 2);
}

QLineEdit* limitedEdit(QWidget* parent, const QString& objectName, int maxBytes, const QString& pattern) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(objectName);
    edit->setValidator(new GbkTextValidator(maxBytes, pattern, edit));
    setByteLimit(edit, maxBytes);
    return edit;
}

QLineEdit* passwordEdit(QWidget* parent, const QString& objectName) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(objectName);
    // The length limit is in characters. The validator is given 0 bytes, which means it cuts
    // nothing and only strips control characters.
    edit->setMaxLength(10);
    edit->setEchoMode(QLineEdit::Password);
    edit->setValidator(new GbkTextValidator(0, {}, edit));  // no control characters
    return edit;
}

void setByteLimit(QLineEdit* edit, int maxBytes) {
    // Only a direct child of the edit is found. An edit without one gets its length limit and an
    // empty tooltip.
    auto* v = edit->findChild<GbkTextValidator*>(QString(), Qt::FindDirectChildrenOnly);
    if (v) v->setMaxBytes(maxBytes);
    // A character is at least one byte, so the byte limit also bounds the characters; the
    // validator cuts a longer paste to the bytes.
    edit->setMaxLength(maxBytes > 0 ? maxBytes : 32767);
    edit->setToolTip(v ? v->limitText() : QString());
}

void presetChoice(QComboBox* box, const QString& value) {
    // findText matches the exact text. Example: a box offering A and B given C appends C at index
    // 2 and chooses it.
    int index = box->findText(value);
    if (index < 0) {
        box->addItem(value);
        index = box->count() - 1;
    }
    box->setCurrentIndex(index);
}

void showChoice(QComboBox* box, const QString& value) {
    // Index -1 shows an empty box, so no empty entry is added to the list.
    if (value.isEmpty()) box->setCurrentIndex(-1);
    else presetChoice(box, value);
}

QComboBox* choiceBox(QWidget* parent, const QString& objectName, const QStringList& choices, const QString& preset) {
    auto* box = new QComboBox(parent);
    box->setObjectName(objectName);
    box->addItems(choices);
    showChoice(box, preset);
    return box;
}

bool isLookupTrigger(QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick) return true;
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

QPushButton* namedButton(QWidget* parent, const QString& caption, const char* objectName) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(objectName);
    return b;
}

void tellCodeSaved(QWidget* parent, const QString& caption, const QString& shown, const QString& saved) {
    // Both sides are compared to the trimmed shown code. A shown code that differs from the saved
    // one only by surrounding blanks says nothing.
    if (saved != shown.trimmed()) message(parent, caption + " " + shown.trimmed() + " 已被占用，已保存为 " + saved + "！");
}

QTableView* listGrid(QAbstractItemModel* model) {
    auto* grid = new QTableView;
    grid->setObjectName("grid");
    grid->setModel(model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the list for the next control, as it leaves the line grids; the arrows move
    // inside it.
    grid->setTabKeyNavigation(false);
    // The pop-up is built on each right click so that it shows the tooltips of its actions (why
    // an item is not available yet).
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(grid, &QWidget::customContextMenuRequested, grid, [grid](const QPoint& pos) {
        // A grid with no actions shows no menu at all.
        if (grid->actions().isEmpty()) return;
        QMenu menu(grid);
        menu.setToolTipsVisible(true);
        menu.addActions(grid->actions());
        // The request gives its position in viewport coordinates, so the viewport maps it to the
        // screen. exec blocks until the menu closes, and the menu on the stack is destroyed
        // afterwards.
        menu.exec(grid->viewport()->mapToGlobal(pos));
    });
    grid->verticalHeader()->setDefaultSectionSize(22);
    return grid;
}

namespace {

// The event filter behind enterMovesAlong, owned by the first field.
class EnterMoves : public QObject {
public:
    // The first field is the parent, so this filter is deleted with that field. enterMovesAlong
    // ensures the list is not empty before building it.
    EnterMoves(const QList<QWidget*>& fields, std::function<void()> onLast)
        : QObject(fields.first()), fields_(fields), onLast_(std::move(onLast)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
        // One filter serves all fields, and the position of the watched widget in the list decides
        // what Enter does next. A widget not in the list keeps its usual handling.
        const qsizetype at = fields_.indexOf(qobject_cast<QWidget*>(watched));
        if (at < 0) return false;
        if (at == fields_.size() - 1)
            onLast_();
        else
            fields_[at + 1]->setFocus();
        // The key is consumed, so neither the field nor the dialog's default button receives it.
        return true;
    }

private:
    QList<QWidget*> fields_;
    std::function<void()> onLast_;
};

}  // namespace

void enterMovesAlong(const QList<QWidget*>& fields, std::function<void()> onLast) {
    if (fields.isEmpty()) return;
    auto* filter = new EnterMoves(fields, std::move(onLast));
    for (QWidget* w : fields) w->installEventFilter(filter);
}

QHBoxLayout* dialogButtons(QDialog* dialog, const QString& okText, const QString& okName, std::function<void()> onOk,
                           const QString& closeText, const QString& closeName) {
    auto* ok = new QPushButton(okText, dialog);
    ok->setObjectName(okName);
    ok->setDefault(true);
    auto* close = new QPushButton(closeText, dialog);
    close->setObjectName(closeName);
    // The dialog is the connection's context, so onOk stops being called once the dialog is
    // destroyed.
    QObject::connect(ok, &QPushButton::clicked, dialog, std::move(onOk));
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::reject);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(close);
    return row;
}

void FieldGrid::add(const QString& label, QWidget* field, bool wide) {
    // A wide field never shares a row: a half-filled row is closed first.
    if (wide && column_ != 0) {
        ++row_;
        column_ = 0;
    }
    grid_->addWidget(new QLabel(label, field->parentWidget()), row_, column_ * 2);
    // Each form column takes two grid columns, label then field. A wide field starts at grid
    // column 1 and spans columns 1 to 3. Example: a, then wide b, then c puts a in row 0, b across
    // row 1 and c in row 2.
    grid_->addWidget(field, row_, column_ * 2 + 1, 1, wide ? 3 : 1);
    if (wide || column_ == 1) {
        ++row_;
        column_ = 0;
    } else {
        column_ = 1;
    }
}

}  // namespace fv::ui

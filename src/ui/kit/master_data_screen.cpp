/*
 * Shows one table's records as a row of buttons, a form of edit fields and a grid that reads rows
 * a page at a time, and runs adding, modifying, deleting and state changes on them. The
 * constructor gathers the columns (the key first, then grid and field columns), builds the widgets
 * and calls relist, which builds a PagedSelect from listedCondition and listedOrder and appends
 * pages as the grid scrolls. Each change of the grid's current row copies the row's exact values
 * into the fields through showRecord while browsing. addRecord and modifyRecord switch to an
 * editing mode and snapshot the fields. saveRecord runs passesChecks, writes through def_.save or
 * its own insert or update in a transaction, and relists to the saved id.
 */
#include "ui/kit/master_data_screen.h"

#include <QAction>
#include <QColor>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "session/session.h"
#include "data/schema/schema.h"
#include "data/money.h"
#include "data/services.h"
#include "data/text/pinyin.h"
#include "data/transaction.h"
#include "ui/kit/form_helpers.h"
#include "ui/kit/message.h"
#include "ui/kit/number_field.h"
#include "ui/kit/typing_watch.h"

namespace fv::ui {

namespace {

// Throws logic_error for a table the schema does not describe, so a wrong table name stops the
// screen at construction.
const schema::Table& describedTable(const QString& table) {
    const schema::Table* t = schema::findTable(table.toStdString());
    if (!t) throw std::logic_error("no such table: " + table.toStdString());
    return *t;
}

// Gives the declared width only for text columns, and 0 for a column the schema does not list or
// that is not text.
int columnWidth(const QString& table, const QString& column) {
    const schema::Column* c = describedTable(table).column(column.toStdString());
    return c && c->type == schema::Type::Text ? c->width : 0;
}

// A column the schema does not list counts as text, so it is shown and stored as its plain string.
schema::Type columnType(const QString& table, const QString& column) {
    const schema::Column* c = describedTable(table).column(column.toStdString());
    return c ? c->type : schema::Type::Text;
}

// Number types are right-aligned in the grid and get the "不是有效的数字" message in invalidText.
bool isNumber(schema::Type type) {
    return type == schema::Type::Money || type == schema::Type::Int || type == schema::Type::Real;
}

// A cell's value as the fields take it: an amount exact, however the grid shows it.
constexpr int ValueRole = Qt::UserRole + 2;

// The field's name in messages: its label without the colon and the spacing ("享受折扣").
QString captionOf(const QString& label) {
    // Example: "享受 折扣：" loses the full-width colon, then simplified gives "享受 折扣", and removing
    // the space gives "享受折扣".
    QString caption = label;
    caption.remove(u'：').remove(u':');
    return caption.simplified().remove(u' ');
}

// Shows the DbError's own message in a box titled "错误" with the error icon.
void showError(QWidget* parent, const DbError& e) { message(parent, e.message(), "错误", Icon::Error); }

// Rows read a page at a time: the grid asks for the next page when it is scrolled to the end.
class PagedItems : public QStandardItemModel {
public:
    using QStandardItemModel::QStandardItemModel;
    // Set by the constructor: more asks whether the pager has rows left, and fetch appends one
    // page.
    std::function<bool()> more;
    std::function<void()> fetch;

    // Only the top level pages; with no `more` set, or once it returns false, the grid asks for
    // nothing.
    bool canFetchMore(const QModelIndex& parent) const override { return !parent.isValid() && more && more(); }
    void fetchMore(const QModelIndex& parent) override {
        if (canFetchMore(parent)) fetch();
    }
};

// Rows per page of the list.
constexpr int PageRows = 256;

}  // namespace

void closeScreen(QWidget* screen) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(screen->parentWidget())) sub->close();
    else screen->window()->close();
}

// Any right other than "否" allows modifying; a definition open to everyone skips the session
// check.
bool MasterDataScreen::mayModify() const { return def_.openToEveryone || Session().RightM != "否"; }

bool MasterDataScreen::mayDelete() const { return def_.openToEveryone || Session().RightD != "否"; }

MasterDataScreen::MasterDataScreen(Db& db, MasterDataDef def, QWidget* parent)
    : QWidget(parent), db_(db), def_(std::move(def)) {
    const schema::Table& t = describedTable(def_.table);
    // Without removeAll, deleteAllRecords ends in a plain DELETE of the table that would pass by
    // def_.remove, so such a definition is refused here.
    if (def_.remove && !def_.deleteAll.isEmpty() && !def_.removeAll)
        throw std::logic_error("rows that are voided one by one cannot be deleted all at once");
    // These decide whether saveRecord writes thePY and theState and whether the 启用/停用 popup
    // entries exist.
    hasPinyin_ = t.column("thePY") != nullptr;
    hasState_ = t.column("theState") != nullptr;
    // Every column the grid shows or a field edits, after the key.
    columns_ = QStringList{def_.keyColumn};
    // The key stays at index 0, where currentId and relist's row search read it; a column named
    // twice is kept once, so columns_.indexOf finds one place. Example: key "ID", grid {"Name",
    // "ID"}, fields {"Name", "Memo"} give {"ID", "Name", "Memo"}.
    for (const GridColumn& g : def_.grid)
        if (!columns_.contains(g.column)) columns_ << g.column;
    for (const MasterField& f : def_.fields)
        if (!columns_.contains(f.column)) columns_ << f.column;
    setWindowTitle(def_.caption);
    setObjectName(def_.table + "Screen");

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    buildButtons(top);
    layout->addLayout(top);

    QWidget* fields = buildFields();
    // With a tab title the fields sit on a tab of their own; otherwise the group box goes straight
    // into the layout.
    if (!def_.tabTitle.isEmpty()) {
        tabs_ = new QTabWidget;
        tabs_->setObjectName("tabs");
        tabs_->addTab(fields, def_.tabTitle);
        layout->addWidget(tabs_);
    } else {
        layout->addWidget(fields);
    }

    auto* items = new PagedItems(this);
    // pager_ is replaced by each relist and dropped by appendPage on a read error, which ends the
    // paging.
    items->more = [this] { return pager_ && !pager_->atEnd(); };
    items->fetch = [this] { appendPage(); };
    model_ = items;
    grid_ = listGrid(model_);
    layout->addWidget(grid_, 1);
    grid_->setToolTip(def_.gridHint);
    // Each change of the current row fills the fields; showRecord ignores it while a record is
    // being edited.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { showRecord(current.row()); });
    // A header click sorts through a new database query in sortByTitle, not by sorting the loaded
    // rows.
    connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, &MasterDataScreen::sortByTitle);

    if (hasState_ && def_.statePopup) {
        addPopupAction("启用 &S", "actEnable", [this] { setState("启用"); });
        addPopupAction("停用 &E", "actDisable", [this] { setState("停用"); });
    }
    // deleteAll_ is remembered so updateCommands can tie it to the delete right as well as to a
    // current row.
    if (!def_.deleteAll.isEmpty())
        deleteAll_ = addPopupAction("全部删除 &D", "actDeleteAll", [this] { deleteAllRecords(); });

    // The combos get their entries before the first record is shown, so showRecord finds the
    // record's values among them; setMode then enables the widgets for browsing.
    fillChoices();
    relist();
    setMode(Mode::Browsing);
}

void MasterDataScreen::buildButtons(QBoxLayout* top) {
    // Creates, names, connects and adds one button to the top row; it takes only member slots.
    auto button = [&](const QString& text, const char* name, void (MasterDataScreen::*slot)()) {
        auto* b = new QPushButton(text);
        b->setObjectName(name);
        connect(b, &QPushButton::clicked, this, slot);
        top->addWidget(b);
        return b;
    };
    new_ = button("新增（&N）", "btnNew", &MasterDataScreen::addRecord);
    edit_ = button("修改（&E）", "btnEdit", &MasterDataScreen::modifyRecord);
    save_ = button("保存（&S）", "btnSave", &MasterDataScreen::saveRecord);
    cancel_ = button("取消（&C）", "btnCancel", &MasterDataScreen::cancelEdit);
    delete_ = button("删除（&D）", "btnDelete", &MasterDataScreen::deleteRecord);
    // Exit is built by hand because its handler is a lambda, which the helper above does not take.
    exit_ = new QPushButton("退出（&X）");
    exit_->setObjectName("btnExit");
    connect(exit_, &QPushButton::clicked, this, [this] { closeScreen(this); });
    top->addWidget(exit_);
    // Kept so addButton can insert extra buttons just before Exit.
    buttonRow_ = top;
    top->addSpacing(16);

    // Each move gives a target row that moveTo clamps or ignores: "<" on row 0 gives -1 and does
    // nothing, ">" on the last row stays there, and with no current row (-1) ">" goes to row 0.
    const struct {
        const char* text;
        const char* name;
        std::function<int(int, int)> target;  // (current row, row count) -> row
    } moves[] = {
        {"|<", "navFirst", [](int, int) { return 0; }},
        {"<", "navPrior", [](int r, int) { return r - 1; }},
        {">", "navNext", [](int r, int) { return r + 1; }},
        {">|", "navLast", [](int, int n) { return n - 1; }},
    };
    for (const auto& m : moves) {
        auto* b = new QPushButton(QString::fromUtf8(m.text));
        b->setObjectName(m.name);
        b->setFixedWidth(36);
        // Copied into the lambda because the moves array lives only while this function runs.
        auto target = m.target;
        // The row count is that of the rows read so far, so ">|" goes to the last loaded row.
        connect(b, &QPushButton::clicked, this, [this, target] { moveTo(target(currentRow(), model_->rowCount())); });
        navigator_.append(b);
        top->addWidget(b);
    }
    top->addStretch(1);
}

QLabel* MasterDataScreen::fieldLabel(const MasterField& field) const {
    auto* label = new QLabel(field.label);
    label->setObjectName("label" + field.column);
    // Required means some check on this column carries an empty message, the same checks
    // passesChecks tests first.
    const bool required = std::any_of(def_.checks.cbegin(), def_.checks.cend(), [&](const FieldCheck& c) {
        return c.column == field.column && !c.emptyMessage.isEmpty();
    });
    // A field that may not stay empty says so with a red star after its caption.
    if (required)
        label->setText("<span style=\"white-space:pre\">" + field.label.toHtmlEscaped() +
                       "</span><span style=\"color:red\">*</span>");
    return label;
}

QWidget* MasterDataScreen::buildFields() {
    auto* box = new QGroupBox(def_.groupTitle);
    box->setObjectName("fields");
    auto* row = new QHBoxLayout(box);
    fieldsRow_ = row;
    QList<QFormLayout*> forms;
    // At least one form is built even when fieldColumns is zero or negative.
    for (int i = 0; i < std::max(1, def_.fieldColumns); ++i) {
        forms << new QFormLayout;
        row->addLayout(forms.last(), 1);
    }
    // Fields per form rounded up: 7 fields in 3 forms give (7 + 2) / 3 = 3, so 3, 3 and 1; 4
    // fields in 3 forms give 2, 2 and an empty third form.
    const int perForm = std::max<int>(1, (def_.fields.size() + forms.size() - 1) / forms.size());
    for (int i = 0; i < def_.fields.size(); ++i) {
        const MasterField& f = def_.fields[i];
        QWidget* editor;
        if (f.choices) {
            auto* combo = new QComboBox;
            combos_.insert(f.column, combo);
            const QString column = f.column;
            // A chosen entry fills other fields through def_.chosen only while editing, and not
            // while fillFields or addRecord set the combo themselves (proposing_).
            connect(combo, &QComboBox::currentTextChanged, this, [this, column](const QString& text) {
                if (def_.chosen && mode_ != Mode::Browsing && !proposing_) fillFields(def_.chosen(db_, column, text));
            });
            editor = combo;
        } else {
            QLineEdit* line;
            // Fields with a number rule, given or implied by a money column, get a number editor;
            // the rest are held to a byte length and pattern.
            if (const std::optional<NumberRule> rule = numberRule(f)) {
                line = numberEdit(box, {}, *rule);
            } else {
                // Never longer than its column, counted in GBK bytes as the column's width is.
                const int maxBytes = f.maxBytes > 0 ? f.maxBytes : columnWidth(def_.table, f.column);
                line = limitedEdit(box, {}, maxBytes, f.pattern);
            }
            lines_.insert(f.column, line);
            editor = line;
        }
        editor->setObjectName("ed" + f.column);
        // min keeps the form index in range for the last fields when the division leaves a
        // remainder.
        forms[std::min<int>(i / perForm, forms.size() - 1)]->addRow(fieldLabel(f), editor);
    }
    // Hints go at the bottom of the last form, in their own color.
    for (const QString& hint : def_.hints) {
        auto* label = new QLabel(hint);
        label->setStyleSheet("color: #b03060;");
        forms.last()->addRow(label);
    }
    return box;
}

void MasterDataScreen::fillFields(const FieldValues& values) {
    // proposing_ stops the combos' change handler from calling def_.chosen again for values set
    // here; a key naming no field is skipped, and a combo text not offered gives index -1, an
    // empty choice.
    proposing_ = true;
    for (auto it = values.begin(); it != values.end(); ++it) {
        if (QLineEdit* line = lines_.value(it.key())) line->setText(it.value());
        if (QComboBox* combo = combos_.value(it.key())) combo->setCurrentIndex(combo->findText(it.value()));
    }
    proposing_ = false;
}

QAction* MasterDataScreen::addPopupAction(const QString& text, const QString& objectName,
                                          std::function<void()> handler, PopupWhen when) {
    // The action belongs to the grid and is enabled at once by updateCommands according to its
    // PopupWhen.
    auto* action = new QAction(text, grid_);
    action->setObjectName(objectName);
    connect(action, &QAction::triggered, this, std::move(handler));
    grid_->addAction(action);
    popups_.append({action, when});
    updateCommands();
    return action;
}

QPushButton* MasterDataScreen::addButton(const QString& text, const QString& objectName,
                                         std::function<void()> handler) {
    auto* b = new QPushButton(text);
    b->setObjectName(objectName);
    connect(b, &QPushButton::clicked, this, std::move(handler));
    buttonRow_->insertWidget(buttonRow_->indexOf(exit_), b);
    extraButtons_.append(b);
    // Enabled only while browsing, as setMode will keep it.
    b->setEnabled(mode_ == Mode::Browsing);
    return b;
}

void MasterDataScreen::addBesideFields(QWidget* widget) {
    fieldsRow_->addWidget(widget);
    besideFields_.append(widget);
    // Widgets beside the fields follow the fields: enabled only while editing.
    widget->setEnabled(mode_ != Mode::Browsing);
}

void MasterDataScreen::onDoubleClick(std::function<void()> handler) {
    connect(grid_, &QTableView::doubleClicked, this, [this, handler = std::move(handler)] {
        // The handler runs only while browsing and on a row with a key.
        if (mode_ == Mode::Browsing && currentId() != 0) handler();
    });
}

void MasterDataScreen::keyPressEvent(QKeyEvent* event) {
    // Escape drops the record being edited; while browsing the key goes on to QWidget.
    if (event->key() == Qt::Key_Escape && mode_ != Mode::Browsing) {
        cancelEdit();
        return;
    }
    QWidget::keyPressEvent(event);
}

void MasterDataScreen::closeEvent(QCloseEvent* event) {
    // Closing while editing asks only when the fields differ from the snapshot taken on entering
    // the edit; a "no" keeps the screen open.
    if (mode_ != Mode::Browsing && fieldValues() != editStart_ && !askDropTyping(this)) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}


SqlFragment MasterDataScreen::listedCondition() const {
    // "1 = 1" lets every later condition start with AND; the own-store scope, the definition's
    // where and filter_ are added in that order, each with its bound values.
    SqlFragment conditions{"1 = 1", {}};
    if (def_.scope == Scope::OwnStore) conditions += {" AND MDName = ?", {Session().StoreName}};
    if (!def_.where.isEmpty()) conditions += {" AND (" + def_.where.sql + ")", def_.where.values};
    conditions += filter_;
    return conditions;
}

QList<OrderTerm> MasterDataScreen::listedOrder() const {
    // A clicked title sorts by that one column; otherwise the definition's order applies.
    if (sortColumn_ >= 0 && sortColumn_ < columns_.size()) return {{columns_[sortColumn_], sortDescending_}};
    return orderTerms(def_.orderBy);
}

void MasterDataScreen::appendPage() {
    // Values arrive in columns_ order, so types is built in the same order to match each value
    // with its column.
    if (!pager_ || pager_->atEnd()) return;
    const QStringList& cols = columns_;
    QList<schema::Type> types;
    for (const QString& c : cols) types << columnType(def_.table, c);
    QVector<QVector<QVariant>> page;
    try {
        page = pager_->next(db_, PageRows);
    } catch (const DbError& e) {
        // Dropping the pager makes more() false, so the grid stops asking for pages.
        pager_.reset();  // the list ends where it is
        showError(this, e);
        return;
    }
    for (const QVector<QVariant>& values : page) {
        QList<QStandardItem*> row;
        for (int i = 0; i < cols.size(); ++i) {
            const QVariant& v = values[i];
            const bool money = types[i] == schema::Type::Money;
            const QString value = money ? Money::fromVariant(v).toString() : v.toString();
            // Amounts show with two decimals, like every list; the fields get them exact.
            auto* item = new QStandardItem(money ? Money::fromVariant(v).toString2() : value);
            // ValueRole keeps the exact text (Money::toString for amounts), which showRecord and
            // currentValue read instead of the display text.
            item->setData(value, ValueRole);
            if (isNumber(types[i])) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            row << item;
        }
        model_->appendRow(row);
    }
}

void MasterDataScreen::relist(qint64 showId) {
    const QStringList& cols = columns_;
    // As many rows as were read before, so that a record scrolled to stays within reach.
    const int before = model_->rowCount();
    model_->clear();
    model_->setColumnCount(cols.size());
    pager_.emplace(db_.engine(), PagedSelect{cols.join(", "), def_.table, listedCondition(), listedOrder(),
                                             def_.keyColumn});
    appendPage();
    const auto shownRow = [&] {
        // Compares the key in column 0 with the id; an id of 0 means no record is sought.
        for (int r = 0; r < model_->rowCount() && showId; ++r)
            if (model_->item(r, 0)->text().toLongLong() == showId) return r;
        return -1;
    };
    while (showId && shownRow() < 0 && pager_ && !pager_->atEnd() && model_->rowCount() < before) appendPage();
    for (int i = 0; i < cols.size(); ++i) {
        const GridColumn* g = nullptr;
        for (const GridColumn& c : def_.grid)
            if (c.column == cols[i]) g = &c;
        model_->setHeaderData(i, Qt::Horizontal, g ? g->alias : cols[i]);
        // Columns the grid list does not name, such as those only the fields edit, are read but
        // hidden.
        grid_->setColumnHidden(i, !g || g->hidden);
        if (g && g->width > 0) grid_->setColumnWidth(i, g->width);
    }
    markSortedTitle();

    const int shown = shownRow();
    // Falls back to the first row, or to none when the list is empty; then moveTo does nothing and
    // showRecord(-1) empties the fields.
    const int row = shown >= 0 ? shown : model_->rowCount() > 0 ? 0 : -1;
    moveTo(row);
    if (row < 0) showRecord(-1);
    updateCommands();
}

void MasterDataScreen::fillChoices() {
    for (const MasterField& f : def_.fields) {
        if (!f.choices) continue;
        // Called again by addRecord, so entries added since the screen opened are offered; a
        // failed read leaves the combo empty.
        QComboBox* combo = combos_.value(f.column);
        combo->clear();
        try {
            combo->addItems(f.choices(db_));
        } catch (const DbError& e) {
            showError(this, e);
        }
    }
}

void MasterDataScreen::sortByTitle(int column) {
    if (mode_ != Mode::Browsing) return;
    // Clicking the sorted title again flips the direction; another title starts ascending. relist
    // keeps the current record in view.
    sortDescending_ = column == sortColumn_ && !sortDescending_;
    sortColumn_ = column;
    relist(currentId());
}

// The sorted title is bold, red when ascending and blue when descending; the others lose both
// roles.
void MasterDataScreen::markSortedTitle() {
    if (sortColumn_ < 0 || sortColumn_ >= model_->columnCount()) return;
    QFont bold = grid_->horizontalHeader()->font();
    bold.setBold(true);
    for (int i = 0; i < model_->columnCount(); ++i) {
        const bool sorted = i == sortColumn_;
        model_->setHeaderData(i, Qt::Horizontal, sorted ? QVariant(bold) : QVariant(), Qt::FontRole);
        model_->setHeaderData(i, Qt::Horizontal,
                              sorted ? QVariant(QColor(sortDescending_ ? Qt::blue : Qt::red)) : QVariant(),
                              Qt::ForegroundRole);
    }
}

int MasterDataScreen::currentRow() const { return grid_->currentIndex().isValid() ? grid_->currentIndex().row() : -1; }

void MasterDataScreen::moveTo(int row) {
    if (model_->rowCount() == 0 || row < 0) return;
    row = std::clamp(row, 0, model_->rowCount() - 1);
    // Column 1 is used when the key column is hidden, so the current cell is a visible one.
    grid_->setCurrentIndex(model_->index(row, grid_->isColumnHidden(0) ? 1 : 0));
    // Called directly because the selection model signals only when the row changes, and moving to
    // the current row would leave the fields as they are.
    showRecord(row);
}

qint64 MasterDataScreen::currentId() const {
    const int row = currentRow();
    // 0 stands for no current row; the key is read from column 0.
    return row < 0 ? 0 : model_->item(row, 0)->text().toLongLong();
}

QList<qint64> MasterDataScreen::listedIds() const {
    // Every listed row, also those the grid has not read yet.
    const SqlFragment where = listedCondition();
    QStringList order;
    for (const OrderTerm& t : listedOrder()) order << t.expr + (t.descending ? " DESC" : "");
    order << def_.keyColumn;
    QSqlQuery q = db_.exec("SELECT " + def_.keyColumn + " FROM " + def_.table + " WHERE " + where.sql + " ORDER BY " +
                               order.join(", "),
                           where.values);
    QList<qint64> ids;
    while (q.next()) ids << q.value(0).toLongLong();
    return ids;
}

QString MasterDataScreen::currentValue(const QString& column) const {
    const int row = currentRow();
    const int col = columns_.indexOf(column);
    // Returns the exact stored text, not the two-decimal display, and empty when there is no row
    // or no such column.
    return row < 0 || col < 0 ? QString() : model_->item(row, col)->data(ValueRole).toString();
}

void MasterDataScreen::showRecord(int row) {
    // While editing, a row change must not overwrite what has been typed.
    if (mode_ != Mode::Browsing) return;
    const QStringList& cols = columns_;
    for (const MasterField& f : def_.fields) {
        const int col = cols.indexOf(f.column);
        // Row -1 empties every field.
        const QString value = row < 0 ? QString() : model_->item(row, col)->data(ValueRole).toString();
        if (QLineEdit* line = lines_.value(f.column)) line->setText(value);
        if (QComboBox* combo = combos_.value(f.column)) {
            // A value no longer offered (a disabled or renamed entry) is still shown.
            if (combo->findText(value) < 0 && !value.isEmpty()) combo->addItem(value);
            combo->setCurrentIndex(combo->findText(value));
        }
    }
    // Lets added buttons and widgets follow the shown record.
    emit recordShown();
}

void MasterDataScreen::setMode(Mode mode) {
    mode_ = mode;
    const bool browsing = mode == Mode::Browsing;
    // Disabled rather than read-only, so that locked fields look locked.
    for (QLineEdit* line : lines_) line->setEnabled(!browsing);
    for (QComboBox* combo : combos_) combo->setEnabled(!browsing);
    for (QWidget* w : besideFields_) w->setEnabled(!browsing);
    // The grid is disabled while editing, so the current row cannot change under the open record.
    grid_->setEnabled(browsing);
    for (QPushButton* b : navigator_) b->setEnabled(browsing);
    for (QPushButton* b : extraButtons_) b->setEnabled(browsing);
    new_->setEnabled(browsing);
    exit_->setEnabled(browsing);
    save_->setEnabled(!browsing);
    cancel_->setEnabled(!browsing);
    updateCommands();
}

void MasterDataScreen::updateCommands() {
    const bool browsing = mode_ == Mode::Browsing;
    // Edit and delete need browsing, a row with a key and the matching right; OnRow popups need
    // the row, and the delete-all entry the delete right too; Later entries stay disabled here.
    const bool onRow = browsing && currentId() != 0;
    edit_->setEnabled(onRow && mayModify());
    delete_->setEnabled(onRow && mayDelete());
    for (const auto& [action, when] : popups_) {
        switch (when) {
        case PopupWhen::OnRow: action->setEnabled(onRow && (action != deleteAll_ || mayDelete())); break;
        case PopupWhen::Browsing: action->setEnabled(browsing); break;
        case PopupWhen::Later: action->setEnabled(false); break;
        }
    }
}

bool MasterDataScreen::refused(const QString& refusal) {
    // An empty refusal allows the action; otherwise it is shown and true returned.
    if (refusal.isEmpty()) return false;
    message(this, refusal);
    return true;
}

QString MasterDataScreen::fieldText(const QString& column) const {
    // The field's validator holds any text, typed or set, to the column's width.
    if (QLineEdit* line = lines_.value(column)) return line->text().trimmed();
    if (QComboBox* combo = combos_.value(column)) return combo->currentText();
    return {};
}

FieldValues MasterDataScreen::fieldValues() const {
    FieldValues values;
    for (const MasterField& f : def_.fields) values.insert(f.column, fieldText(f.column));
    return values;
}

void MasterDataScreen::addRecord() {
    // The choices are read again and the fields emptied under proposing_, so def_.chosen does not
    // fire for the clearing.
    fillChoices();
    setMode(Mode::Adding);
    proposing_ = true;
    for (QLineEdit* line : lines_) line->clear();
    for (QComboBox* combo : combos_) combo->setCurrentIndex(-1);
    proposing_ = false;
    // runGuarded wraps the proposal, so a failing proposal leaves the fields empty.
    if (def_.proposed) runGuarded(this, [&] { fillFields(def_.proposed(db_)); });
    emit recordShown();
    // The snapshot is taken after the proposals, so closing without typing anything asks nothing.
    editStart_ = fieldValues();
    if (QLineEdit* name = lines_.value(def_.nameColumn)) name->setFocus();
}

void MasterDataScreen::modifyRecord() {
    if (!mayModify() || currentId() == 0) return;
    if (!def_.modifyWarning.isEmpty()) message(this, def_.modifyWarning);
    // Kept for saveRecord, which passes old and new name to def_.renamed.
    nameBeforeModify_ = currentValue(def_.nameColumn);
    setMode(Mode::Modifying);
    editStart_ = fieldValues();
    if (QLineEdit* name = lines_.value(def_.nameColumn)) name->setFocus();
}

void MasterDataScreen::cancelEdit() {
    setMode(Mode::Browsing);
    // Showing the current row again discards what was typed.
    showRecord(currentRow());
}

void MasterDataScreen::focusField(const QString& column) {
    if (QLineEdit* line = lines_.value(column)) line->setFocus();
    if (QComboBox* combo = combos_.value(column)) combo->setFocus();
}

std::optional<NumberRule> MasterDataScreen::numberRule(const MasterField& field) const {
    if (field.number) return field.number;
    // A money column without its own rule takes amounts with up to four decimals and no sign.
    if (columnType(def_.table, field.column) == schema::Type::Money)
        return NumberRule{NumberKind::Amount, {.decimals = 4, .negative = false}};
    return std::nullopt;
}

QString MasterDataScreen::invalidText(const MasterField& field) const {
    const QString text = fieldText(field.column);
    // An empty field passes here; emptiness is left to the empty-message checks.
    if (text.isEmpty()) return {};
    if (const std::optional<NumberRule> rule = numberRule(field)) return numberProblem(*rule, text, captionOf(field.label));
    const schema::Type type = columnType(def_.table, field.column);
    bool ok = true;
    if (type == schema::Type::Int) text.toLongLong(&ok);
    if (type == schema::Type::Real) text.toDouble(&ok);
    if (ok && !field.pattern.isEmpty())
        ok = QRegularExpression(QRegularExpression::anchoredPattern(field.pattern)).match(text).hasMatch();
    if (ok) return {};
    return captionOf(field.label) + (isNumber(type) ? " 不是有效的数字！" : " 含有不能录入的字符！");
}

bool MasterDataScreen::passesChecks() {
    auto refuse = [&](const QString& why, const QString& column) {
        message(this, why);
        focusField(column);
        return false;
    };
    // Checks run in three passes: missing values, then field validity, then each check's own rule;
    // the first failure shows its message, focuses its field and stops.
    for (const FieldCheck& c : def_.checks)
        if (fieldText(c.column).isEmpty()) return refuse(c.emptyMessage, c.column);
    // A screen that saves through a service leaves the values to the service's checks.
    for (const MasterField& f : def_.fields)
        if (QString why = def_.save ? QString() : invalidText(f); !why.isEmpty()) return refuse(why, f.column);
    for (const FieldCheck& c : def_.checks)
        if (QString why = c.invalid ? c.invalid(fieldText(c.column)) : QString(); !why.isEmpty())
            return refuse(why, c.column);
    return true;
}

QVariant MasterDataScreen::storedValue(const QString& column, const QString& text) const {
    switch (columnType(def_.table, column)) {
    // Text that does not parse as money is stored as a zero Money; an Int text that does not parse
    // becomes 0.
    case schema::Type::Money: return Money::parse(text).value_or(Money()).toVariant();
    case schema::Type::Int: return text.toLongLong();
    case schema::Type::Real: return text.toDouble();
    default: return text;
    }
}

bool MasterDataScreen::nameTaken(const QString& name, qint64 exceptId) {
    // The record itself is excluded by its key; adding passes 0. A valid scalar means some other
    // row holds the name.
    QString sql = "SELECT 1 FROM " + def_.table + " WHERE " + def_.nameColumn + " = ? AND " + def_.keyColumn + " <> ?";
    QVariantList values{name, exceptId};
    if (def_.duplicateScope == Scope::OwnStore) {
        sql += " AND MDName = ?";
        values << Session().StoreName;
    }
    return db_.scalar(sql, values).isValid();
}

void MasterDataScreen::saveRecord() {
    if (mode_ == Mode::Browsing || !passesChecks()) return;
    const QString name = fieldText(def_.nameColumn);
    const bool adding = mode_ == Mode::Adding;
    const qint64 id = adding ? 0 : currentId();
    try {
        if (def_.save) {
            const SaveResult saved = def_.save(db_, id, fieldValues());
            // A reread result shows the refusal, drops the edit and reloads the record from the
            // database.
            if (saved.reread) {
                refused(saved.refusal);
                setMode(Mode::Browsing);
                relist(id);
                return;
            }
            if (refused(saved.refusal)) {
                focusField(saved.focus);
                return;  // the record stays open for correction
            }
            setMode(Mode::Browsing);
            // saved.id is the record the service stored, so the list opens on it.
            relist(saved.id);
            return;
        }
        if (!def_.duplicate.isEmpty() && nameTaken(name, id)) {
            message(this, def_.duplicate);
            return;  // the record stays open for correction
        }
        Fields fields;
        for (const MasterField& f : def_.fields) fields.append({f.column, storedValue(f.column, fieldText(f.column))});
        if (hasPinyin_)
            fields.append({"thePY", text::GetPY(name, text::kPinyinDefault, columnWidth(def_.table, "thePY"))});

        if (adding) {
            if (hasState_) fields.append({QStringLiteral("theState"), QStringLiteral("启用")});
            if (def_.scope == Scope::OwnStore) fields.append({QStringLiteral("MDName"), Session().StoreName});
            fields += def_.newRowValues;
            // completeNewRow may add values or refuse the new row, which then stays open.
            if (def_.completeNewRow && refused(def_.completeNewRow(fields))) return;
        }
        const qint64 savedId = inTransaction(db_, [&]() -> qint64 {
            if (adding) return insertRow(db_, def_.table, fields, true);
            // def_.renamed runs inside the transaction, so its changes are kept or rolled back
            // with the update.
            if (def_.renamed && name != nameBeforeModify_) def_.renamed(db_, nameBeforeModify_, name);
            QStringList sets;
            QVariantList values;
            for (const auto& [column, value] : fields) {
                sets << column + " = ?";
                values << value;
            }
            values << id;
            // Every field column is written, changed or not.
            db_.exec("UPDATE " + def_.table + " SET " + sets.join(", ") + " WHERE " + def_.keyColumn + " = ?", values);
            return id;
        });
        setMode(Mode::Browsing);
        relist(savedId);
    } catch (const DbError& e) {
        // After a database error the mode is unchanged, so an open record stays open.
        showError(this, e);
    }
}

void MasterDataScreen::deleteRecord() {
    const qint64 id = currentId();
    if (!mayDelete() || id == 0) return;
    const QString name = currentValue(def_.nameColumn);
    auto refusal = [&] { return def_.refuseDelete ? def_.refuseDelete(db_, id, name) : QString(); };
    try {
        // The last-row rule counts every row of the table, not only the listed ones.
        if (!def_.lastRowMessage.isEmpty() && db_.rowCount("SELECT " + def_.keyColumn + " FROM " + def_.table) == 1) {
            message(this, def_.lastRowMessage);
            return;
        }
        // The refusal is tested before asking and again in the transaction below.
        if (refused(refusal()) || !ask(this, "确认要删除吗？该删除将不可恢复！", "删除")) return;
        // Another client may have changed things while the question was open.
        const QString late = inTransaction(db_, [&] {
            const QString why = refusal();
            if (!why.isEmpty()) return why;
            if (def_.remove) return def_.remove(db_, id);
            if (def_.deleting) def_.deleting(db_, name);
            db_.exec("DELETE FROM " + def_.table + " WHERE " + def_.keyColumn + " = ?", {id});
            return QString();
        });
        refused(late);
        // A deleted id is no longer found, so the list falls to its first row; a late refusal
        // leaves the record where it was.
        relist(id);
    } catch (const DbError& e) {
        showError(this, e);
    }
}

void MasterDataScreen::setState(const QString& state) {
    const qint64 id = currentId();
    if (id == 0) return;
    try {
        const QString refusal = inTransaction(db_, [&] {
            // The refusal and the state change run in one transaction; myState runs only when
            // nothing refuses.
            const QString why = def_.refuseState ? def_.refuseState(db_, id, state) : QString();
            if (why.isEmpty()) myState(db_, def_.table, state, id);
            return why;
        });
        if (!refused(refusal)) relist(id);
    } catch (const DbError& e) {
        showError(this, e);
    }
}

void MasterDataScreen::deleteAllRecords() {
    if (!mayDelete() || !ask(this, def_.deleteAll, "删除")) return;
    try {
        // Every row is checked before anything is deleted: a refused row keeps them all.
        const QString refusal = inTransaction(db_, [&] {
            // removeAll gets the ids of the listed rows only, in list order.
            if (def_.removeAll) return def_.removeAll(db_, listedIds());
            QList<QPair<qint64, QString>> rows;
            if (def_.refuseDelete || def_.deleting) {
                // Without removeAll every row of the table is read, ordered by key, to pass each
                // one to refuseDelete and deleting.
                QSqlQuery q = db_.exec("SELECT " + def_.keyColumn + ", " + def_.nameColumn + " FROM " + def_.table +
                                       " ORDER BY " + def_.keyColumn);
                while (q.next()) rows.append({q.value(0).toLongLong(), q.value(1).toString()});
            }
            if (def_.refuseDelete)
                for (const auto& [id, name] : rows)
                    if (QString why = def_.refuseDelete(db_, id, name); !why.isEmpty()) return why;
            if (def_.deleting)
                for (const auto& row : rows) def_.deleting(db_, row.second);
            db_.exec("DELETE FROM " + def_.table);
            return QString();
        });
        // relist without an id opens on the first row of whatever remains.
        if (!refused(refusal)) relist();
    } catch (const DbError& e) {
        showError(this, e);
    }
}

}  // namespace fv::ui

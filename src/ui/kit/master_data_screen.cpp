#include "ui/kit/master_data_screen.h"

#include <QAction>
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
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "session/session.h"
#include "data/schema/schema.h"
#include "data/services.h"
#include "data/text/pinyin.h"
#include "data/transaction.h"
#include "ui/kit/form_helpers.h"
#include "ui/kit/message.h"

namespace fv::ui {

namespace {

const schema::Table& describedTable(const QString& table) {
    const schema::Table* t = schema::findTable(table.toStdString());
    if (!t) throw std::logic_error("no such table: " + table.toStdString());
    return *t;
}

int columnWidth(const QString& table, const QString& column) {
    const schema::Column* c = describedTable(table).column(column.toStdString());
    return c && c->type == schema::Type::Text ? c->width : 0;
}

bool mayModify() { return Session().RightM != "否"; }
bool mayDelete() { return Session().RightD != "否"; }

void showError(QWidget* parent, const DbError& e) { message(parent, e.message(), "错误", Icon::Error); }

}  // namespace

void closeScreen(QWidget* screen) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(screen->parentWidget())) sub->close();
    else screen->window()->close();
}

MasterDataScreen::MasterDataScreen(Db& db, MasterDataDef def, QWidget* parent)
    : QWidget(parent), db_(db), def_(std::move(def)) {
    const schema::Table& t = describedTable(def_.table);
    hasPinyin_ = t.column("thePY") != nullptr;
    hasState_ = t.column("theState") != nullptr;
    // Every column the grid shows or a field edits, after the key.
    columns_ = QStringList{"ID"};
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
    if (!def_.tabTitle.isEmpty()) {
        tabs_ = new QTabWidget;
        tabs_->setObjectName("tabs");
        tabs_->addTab(fields, def_.tabTitle);
        layout->addWidget(tabs_);
    } else {
        layout->addWidget(fields);
    }

    model_ = new QStandardItemModel(this);
    grid_ = listGrid(model_);
    layout->addWidget(grid_, 1);
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { showRecord(current.row()); });

    if (hasState_) {
        addPopupAction("启用 &S", "actEnable", [this] { setState("启用"); });
        addPopupAction("停用 &E", "actDisable", [this] { setState("停用"); });
    }
    if (!def_.deleteAll.isEmpty())
        deleteAll_ = addPopupAction("全部删除 &D", "actDeleteAll", [this] { deleteAllRecords(); });

    fillChoices();
    relist();
    setMode(Mode::Browsing);
}

void MasterDataScreen::buildButtons(QBoxLayout* top) {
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
    exit_ = new QPushButton("退出（&X）");
    exit_->setObjectName("btnExit");
    connect(exit_, &QPushButton::clicked, this, [this] { closeScreen(this); });
    top->addWidget(exit_);
    top->addSpacing(16);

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
        auto target = m.target;
        connect(b, &QPushButton::clicked, this, [this, target] { moveTo(target(currentRow(), model_->rowCount())); });
        navigator_.append(b);
        top->addWidget(b);
    }
    top->addStretch(1);
}

QWidget* MasterDataScreen::buildFields() {
    auto* box = new QGroupBox(def_.groupTitle);
    box->setObjectName("fields");
    auto* form = new QFormLayout(box);
    for (const MasterField& f : def_.fields) {
        QWidget* editor;
        if (f.choices) {
            auto* combo = new QComboBox;
            combos_.insert(f.column, combo);
            editor = combo;
        } else {
            // Never longer than its column, counted in GBK bytes as the column's width is.
            QLineEdit* line = limitedEdit(box, {}, columnWidth(def_.table, f.column));
            lines_.insert(f.column, line);
            editor = line;
        }
        editor->setObjectName("ed" + f.column);
        form->addRow(f.label, editor);
    }
    for (const QString& hint : def_.hints) {
        auto* label = new QLabel(hint);
        label->setStyleSheet("color: #b03060;");
        form->addRow(label);
    }
    return box;
}

QAction* MasterDataScreen::addPopupAction(const QString& text, const QString& objectName,
                                          std::function<void()> handler) {
    auto* action = new QAction(text, grid_);
    action->setObjectName(objectName);
    connect(action, &QAction::triggered, this, std::move(handler));
    grid_->addAction(action);
    popups_.append(action);
    updateCommands();
    return action;
}

void MasterDataScreen::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && mode_ != Mode::Browsing) {
        cancelEdit();
        return;
    }
    QWidget::keyPressEvent(event);
}


void MasterDataScreen::relist(qint64 showId) {
    const QStringList& cols = columns_;
    QString sql = "SELECT " + cols.join(", ") + " FROM " + def_.table;
    QVariantList values;
    if (def_.scope == Scope::OwnStore) {
        sql += " WHERE MDName = ?";
        values << Session().StoreName;
    }
    sql += " ORDER BY " + def_.orderBy;

    model_->clear();
    model_->setColumnCount(cols.size());
    try {
        QSqlQuery q = db_.exec(sql, values);
        while (q.next()) {
            QList<QStandardItem*> row;
            for (int i = 0; i < cols.size(); ++i) row << new QStandardItem(q.value(i).toString());
            model_->appendRow(row);
        }
    } catch (const DbError& e) {
        showError(this, e);
    }
    for (int i = 0; i < cols.size(); ++i) {
        const GridColumn* g = nullptr;
        for (const GridColumn& c : def_.grid)
            if (c.column == cols[i]) g = &c;
        model_->setHeaderData(i, Qt::Horizontal, g ? g->alias : cols[i]);
        grid_->setColumnHidden(i, !g || g->hidden);
        if (g && g->width > 0) grid_->setColumnWidth(i, g->width);
    }

    int row = model_->rowCount() > 0 ? 0 : -1;
    for (int r = 0; r < model_->rowCount() && showId; ++r)
        if (model_->item(r, 0)->text().toLongLong() == showId) row = r;
    moveTo(row);
    if (row < 0) showRecord(-1);
    updateCommands();
}

void MasterDataScreen::fillChoices() {
    for (const MasterField& f : def_.fields) {
        if (!f.choices) continue;
        QComboBox* combo = combos_.value(f.column);
        combo->clear();
        try {
            combo->addItems(f.choices(db_));
        } catch (const DbError& e) {
            showError(this, e);
        }
    }
}

int MasterDataScreen::currentRow() const { return grid_->currentIndex().isValid() ? grid_->currentIndex().row() : -1; }

void MasterDataScreen::moveTo(int row) {
    if (model_->rowCount() == 0 || row < 0) return;
    row = std::clamp(row, 0, model_->rowCount() - 1);
    grid_->setCurrentIndex(model_->index(row, grid_->isColumnHidden(0) ? 1 : 0));
    showRecord(row);
}

qint64 MasterDataScreen::currentId() const {
    const int row = currentRow();
    return row < 0 ? 0 : model_->item(row, 0)->text().toLongLong();
}

QString MasterDataScreen::currentValue(const QString& column) const {
    const int row = currentRow();
    const int col = columns_.indexOf(column);
    return row < 0 || col < 0 ? QString() : model_->item(row, col)->text();
}

void MasterDataScreen::showRecord(int row) {
    if (mode_ != Mode::Browsing) return;
    const QStringList& cols = columns_;
    for (const MasterField& f : def_.fields) {
        const int col = cols.indexOf(f.column);
        const QString value = row < 0 ? QString() : model_->item(row, col)->text();
        if (QLineEdit* line = lines_.value(f.column)) line->setText(value);
        if (QComboBox* combo = combos_.value(f.column)) {
            // A value no longer offered (a disabled or renamed entry) is still shown.
            if (combo->findText(value) < 0 && !value.isEmpty()) combo->addItem(value);
            combo->setCurrentIndex(combo->findText(value));
        }
    }
}

void MasterDataScreen::setMode(Mode mode) {
    mode_ = mode;
    const bool browsing = mode == Mode::Browsing;
    // Disabled rather than read-only, so that locked fields look locked.
    for (QLineEdit* line : lines_) line->setEnabled(!browsing);
    for (QComboBox* combo : combos_) combo->setEnabled(!browsing);
    grid_->setEnabled(browsing);
    for (QPushButton* b : navigator_) b->setEnabled(browsing);
    new_->setEnabled(browsing);
    exit_->setEnabled(browsing);
    save_->setEnabled(!browsing);
    cancel_->setEnabled(!browsing);
    updateCommands();
}

void MasterDataScreen::updateCommands() {
    const bool onRow = mode_ == Mode::Browsing && currentId() != 0;
    edit_->setEnabled(onRow && mayModify());
    delete_->setEnabled(onRow && mayDelete());
    for (QAction* action : popups_) action->setEnabled(onRow && (action != deleteAll_ || mayDelete()));
}

bool MasterDataScreen::refused(const QString& refusal) {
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

void MasterDataScreen::addRecord() {
    fillChoices();
    setMode(Mode::Adding);
    for (QLineEdit* line : lines_) line->clear();
    for (QComboBox* combo : combos_) combo->setCurrentIndex(-1);
    if (QLineEdit* name = lines_.value(def_.nameColumn)) name->setFocus();
}

void MasterDataScreen::modifyRecord() {
    if (!mayModify() || currentId() == 0) return;
    if (!def_.modifyWarning.isEmpty()) message(this, def_.modifyWarning);
    nameBeforeModify_ = currentValue(def_.nameColumn);
    setMode(Mode::Modifying);
    if (QLineEdit* name = lines_.value(def_.nameColumn)) name->setFocus();
}

void MasterDataScreen::cancelEdit() {
    setMode(Mode::Browsing);
    showRecord(currentRow());
}

bool MasterDataScreen::passesChecks() {
    for (const FieldCheck& c : def_.checks) {
        if (!fieldText(c.column).isEmpty()) continue;
        message(this, c.emptyMessage);
        if (QLineEdit* line = lines_.value(c.column)) line->setFocus();
        if (QComboBox* combo = combos_.value(c.column)) combo->setFocus();
        return false;
    }
    return true;
}

bool MasterDataScreen::nameTaken(const QString& name, qint64 exceptId) {
    QString sql = "SELECT 1 FROM " + def_.table + " WHERE " + def_.nameColumn + " = ? AND ID <> ?";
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
        if (!def_.duplicate.isEmpty() && nameTaken(name, id)) {
            message(this, def_.duplicate);
            return;  // the record stays open for correction
        }
        Fields fields;
        for (const MasterField& f : def_.fields) fields.append({f.column, fieldText(f.column)});
        if (hasPinyin_)
            fields.append({"thePY", text::GetPY(name, text::kPinyinDefault, columnWidth(def_.table, "thePY"))});

        if (adding) {
            if (hasState_) fields.append({QStringLiteral("theState"), QStringLiteral("启用")});
            if (def_.scope == Scope::OwnStore) fields.append({QStringLiteral("MDName"), Session().StoreName});
            fields += def_.newRowValues;
        }
        const qint64 savedId = inTransaction(db_, [&]() -> qint64 {
            if (adding) return insertRow(db_, def_.table, fields, true);
            if (def_.renamed && name != nameBeforeModify_) def_.renamed(db_, nameBeforeModify_, name);
            QStringList sets;
            QVariantList values;
            for (const auto& [column, value] : fields) {
                sets << column + " = ?";
                values << value;
            }
            values << id;
            db_.exec("UPDATE " + def_.table + " SET " + sets.join(", ") + " WHERE ID = ?", values);
            return id;
        });
        setMode(Mode::Browsing);
        relist(savedId);
    } catch (const DbError& e) {
        showError(this, e);
    }
}

void MasterDataScreen::deleteRecord() {
    const qint64 id = currentId();
    if (!mayDelete() || id == 0) return;
    const QString name = currentValue(def_.nameColumn);
    auto refusal = [&] { return def_.refuseDelete ? def_.refuseDelete(db_, id, name) : QString(); };
    try {
        if (!def_.lastRowMessage.isEmpty() && db_.rowCount("SELECT ID FROM " + def_.table) == 1) {
            message(this, def_.lastRowMessage);
            return;
        }
        if (refused(refusal()) || !ask(this, "确认要删除吗？该删除将不可恢复！", "删除")) return;
        // Another client may have changed things while the question was open.
        const QString late = inTransaction(db_, [&] {
            const QString why = refusal();
            if (why.isEmpty()) {
                if (def_.deleting) def_.deleting(db_, name);
                db_.exec("DELETE FROM " + def_.table + " WHERE ID = ?", {id});
            }
            return why;
        });
        refused(late);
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
            QList<QPair<qint64, QString>> rows;
            if (def_.refuseDelete || def_.deleting) {
                QSqlQuery q = db_.exec("SELECT ID, " + def_.nameColumn + " FROM " + def_.table + " ORDER BY ID");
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
        if (!refused(refusal)) relist();
    } catch (const DbError& e) {
        showError(this, e);
    }
}

}  // namespace fv::ui

/*
 * Implements DocumentManageScreen. The QueryScreen grid lists the documents, and a second grid,
 * fed by its own QueryModel, lists the lines of the current document. Each change of the current
 * document row runs the lines statement again with the document key bound. It then applies the
 * declared column widths and visibility, makes the first line current and enables each line action
 * by whether there are lines and whether its right is held. refreshAfterAction lists again, puts
 * the acted-on document back as current when it is still there, and recounts the reminders.
 */
#include "ui/kit/document_manage_screen.h"

#include <QAction>
#include <QTableView>

#include "ui/kit/form_helpers.h"
#include "ui/kit/query_model.h"
#include "ui/kit/reminder_recount.h"

namespace fv::ui {

namespace {

// A linear search by alias; -1 when no column has it, which callers treat as no value.
int columnOf(const ListQuery& query, const QString& alias) {
    for (int i = 0; i < query.columns.size(); ++i)
        if (query.columns[i].alias == alias) return i;
    return -1;
}

// Makes `row` current in the grid, on its first shown column.
void makeCurrent(QTableView* grid, int row) {
    // With no columns, or with every column hidden, nothing becomes current.
    for (int c = 0; c < grid->model()->columnCount(); ++c) {
        if (grid->isColumnHidden(c)) continue;
        grid->setCurrentIndex(grid->model()->index(row, c));
        return;
    }
}

}  // namespace

DocumentManageScreen::DocumentManageScreen(Db& db, DocumentManageDef def, QWidget* parent)
    : QueryScreen(db, def.list, parent), def_(std::move(def)) {
    if (!def_.listHint.isEmpty()) grid()->setToolTip(def_.listHint);
    lineModel_ = new QueryModel(this, columnKinds(def_.lines));
    lines_ = listGrid(lineModel_);
    lines_->setObjectName("lineGrid");
    addBelowGrid(lines_);
    connect(this, &QueryScreen::currentRowChanged, this, [this] {
        // A listing that leaves no current row while rows exist makes row 0 current. That emits
        // currentRowChanged again, and the nested call shows the lines, so returning here keeps
        // them from being listed twice.
        if (!grid()->currentIndex().isValid() && grid()->model()->rowCount() > 0) {
            makeCurrent(grid(), 0);  // which changes the current row again, and shows its lines
            return;
        }
        showLines();
    });
}

QAction* DocumentManageScreen::addLinePopupAction(const QString& text, const QString& objectName, Right right,
                                                  std::function<void()> handler) {
    auto* action = new QAction(text, lines_);
    action->setObjectName(objectName);
    action->setEnabled(false);  // until lines are listed
    connect(action, &QAction::triggered, this, [this, right, handler = std::move(handler)] {
        // Checked again when triggered, so a shortcut or a stale enabled state never runs the
        // handler without a line or the right.
        if (!holds(right) || lineModel_->rowCount() == 0 || !lines_->currentIndex().isValid()) return;
        handler();
    });
    lines_->addAction(action);
    lineActions_.append({action, right});
    return action;
}

void DocumentManageScreen::setDoubleClickAction(QAction* action) {
    // Going through the action lets its enabled state decide; a double-click on a disabled action
    // does nothing.
    connect(grid(), &QTableView::doubleClicked, action, [action] {
        if (action->isEnabled()) action->trigger();
    });
}

QVariant DocumentManageScreen::selectedLineValue(const QString& alias) const {
    const QModelIndex current = lines_->currentIndex();
    const int column = columnOf(def_.lines, alias);
    // Returns an invalid QVariant with no current line or when the alias is not among the line
    // columns.
    if (!current.isValid() || column < 0) return {};
    return lineModel_->value(current.row(), column);
}

void DocumentManageScreen::showLines() {
    const QVariant key = currentDocument();
    // With no current document, " AND 1 = 0" still runs, which empties the line grid and so
    // disables the line actions.
    const SqlFragment filter = key.isValid() ? SqlFragment{" AND " + def_.linesKey + " = ?", {key}}
                                             : SqlFragment{" AND 1 = 0", {}};
    // A failed read returns here, leaving the columns and the action states as they were.
    if (!runGuarded(this, [&] { lineModel_->runList(db(), pagedSelect(def_.lines, filter)); })) return;
    for (int i = 0; i < def_.lines.columns.size(); ++i) {
        const QueryColumn& c = def_.lines.columns[i];
        lines_->setColumnHidden(i, c.hidden);
        if (c.width > 0) lines_->setColumnWidth(i, c.width);
    }
    if (lineModel_->rowCount() > 0) makeCurrent(lines_, 0);
    enableLineActions();
}

void DocumentManageScreen::enableLineActions() {
    // E.g. three lines but the right not held: the action stays disabled; no lines: every line
    // action is disabled.
    const bool rows = lineModel_->rowCount() > 0;
    for (const LineAction& a : lineActions_) a.action->setEnabled(rows && holds(a.right));
}

void DocumentManageScreen::refreshAfterAction() {
    // The key is taken before refresh, which replaces the rows and the current index.
    const QVariant key = currentDocument();
    refresh();
    // The acted-on document stays current when it is still listed among the rows fetched.
    const int column = columnOf(def_.list.query, def_.documentKey);
    auto* model = static_cast<QueryModel*>(grid()->model());
    // No match, because the document is gone or filtered out, leaves the current row as refresh
    // left it.
    if (key.isValid() && column >= 0)
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->value(row, column) == key) {
                makeCurrent(grid(), row);
                break;
            }
    recountReminders();
}

void DocumentManageScreen::showEvent(QShowEvent* event) {
    QueryScreen::showEvent(event);
    // Only the first show lists; showing the screen again does not run the query again.
    if (opened_) return;
    opened_ = true;
    if (def_.listOnOpen) runQuery();
}

}  // namespace fv::ui

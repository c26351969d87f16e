/*
 * Builds a query screen: a grid of filter rows and a column of buttons above a QueryModel grid and
 * a totals line. runQuery builds the WHERE fragment from the screen's scope, each placed filter
 * and the chosen sort. list() then starts the totals in the background through totalsRun_ and
 * reads the grid's first page by keys. The totals callback, or a fallback on the window's own
 * connection, fills the totals line. Title clicks re-sort through refresh, Excel exports every
 * listed row page by page, and popup actions work only with rows and the right.
 */
#include "ui/kit/query_screen.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "session/session.h"
#include "data/money.h"
#include "export/row_source.h"
#include "ui/kit/master_data_screen.h"
#include "ui/kit/form_helpers.h"
#include "ui/kit/message.h"
#include "ui/kit/query_model.h"
#include "ui/kit/spreadsheet_export.h"

namespace fv::ui {

namespace {

// Shown on the totals line while the totals are being computed.
const QString TotalsPending = QStringLiteral("统计中…");
// The widest amount an amount column has room for from the start: ten digits, sign and cents.
const QString WidestUsualAmount = QStringLiteral("-1234567890.00");
// The characters an amount is written with.
const QString AmountCharacters = QStringLiteral("0123456789.-");

// A value as the totals line shows it: amounts in the general format ("100.3"), exact whatever
// the size of the sum. A sum over no rows reads as zero: "0.00" for amounts, "0" for others.
QString totalText(const QVariant& v, ColumnKind kind) {
    if (v.isNull()) return kind == ColumnKind::Money ? MoneySum().toString2() : QStringLiteral("0");
    return kind == ColumnKind::Money ? MoneySum::fromVariant(v).toString() : v.toString();
}

}  // namespace

// Only modify and delete are restricted, each by the session's flag reading "否". Every other right
// is held.
bool holds(Right right) {
    switch (right) {
    case Right::Modify: return Session().RightM != "否";
    case Right::Delete: return Session().RightD != "否";
    default: return true;
    }
}

SqlFragment userStoresScope(const QString& column) {
    const QStringList stores = Session().userStoreList();
    // With no stores the condition matches nothing, so a user without stores sees no rows at all.
    if (stores.isEmpty()) return {" AND 1 = 0", {}};
    // There is one placeholder per store. For stores A and B and column s.Store this gives " AND
    // s.Store IN (?, ?)" with the values A and B.
    SqlFragment f{" AND " + column + " IN (" + QStringList(stores.size(), "?").join(", ") + ")", {}};
    for (const QString& s : stores) f.values << s;
    return f;
}

QueryScreen::QueryScreen(Db& db, QueryScreenDef def, QWidget* parent)
    : QWidget(parent), db_(db), def_(std::move(def)), totalsRun_(db) {
    setWindowTitle(def_.caption);
    auto* layout = new QVBoxLayout(this);

    top_ = new QHBoxLayout;
    filterGrid_ = new QGridLayout;
    top_->addLayout(filterGrid_, 1);
    buttons_ = new QVBoxLayout;
    auto button = [&](const QString& text, const char* name) {
        auto* b = new QPushButton(text);
        b->setObjectName(name);
        buttons_->addWidget(b);
        return b;
    };
    query_ = button("查询", "btnQuery");
    excel_ = button("Excel", "btnExcel");
    exit_ = button("退出", "btnExit");
    // Excel is shown only when the screen names an export title, and it stays disabled until a
    // listing succeeds.
    excel_->setVisible(!def_.exportTitle.isEmpty());
    buttons_->addStretch(1);
    // Without filters the button column would take the whole width: the space goes here instead,
    // and the buttons keep their own width where the other screens have them.
    top_->addStretch(0);
    top_->addLayout(buttons_);
    layout->addLayout(top_);

    model_ = new QueryModel(this, columnKinds(def_.query));
    grid_ = listGrid(model_);
    if (def_.sortable) connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, &QueryScreen::sortBy);
    // Each batch fetched while scrolling widens the amount columns for its own rows only.
    connect(model_, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { fitAmounts(first, last); });
    layout->addWidget(grid_, 1);

    totalsLine_ = new QLabel;
    totalsLine_->setObjectName("totals");
    layout->addWidget(totalsLine_);
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &QueryScreen::currentRowChanged);

    excel_->setEnabled(false);
    connect(query_, &QPushButton::clicked, this, &QueryScreen::runQuery);
    connect(excel_, &QPushButton::clicked, this, &QueryScreen::exportRows);
    connect(exit_, &QPushButton::clicked, this, [this] { closeScreen(this); });
}

void QueryScreen::placeFilter(FilterRow* row) {
    placeInGrid(row);
    filters_.append(row);
}

void QueryScreen::placeInGrid(QWidget* widget) {
    widget->setParent(this);
    // Cells fill row by row, three to a row: the fifth widget placed (n = 4) goes to row 1, column
    // 1.
    const int n = gridCells_++;
    filterGrid_->addWidget(widget, n / 3, n % 3);  // three filter rows side by side
    // One or two rows keep their own width: the columns still empty take the rest.
    for (int column = 0; column < 3; ++column) filterGrid_->setColumnStretch(column, column < gridCells_ ? 0 : 1);
}

void QueryScreen::addSortRow() {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    sortTick_ = new QCheckBox("排        序");
    sortTick_->setObjectName("chkSort");
    sortList_ = new QComboBox;
    sortList_->setObjectName("edSort");
    for (const SortChoice& c : def_.sortChoices) sortList_->addItem(c.caption);
    // The list starts with no choice. runQuery ignores the tick until a choice is made, and making
    // a choice ticks the box.
    sortList_->setCurrentIndex(-1);
    layout->addWidget(sortTick_);
    layout->addWidget(sortList_, 1);
    connect(sortList_, &QComboBox::currentIndexChanged, sortTick_, [this] { sortTick_->setChecked(true); });
    placeInGrid(row);
}

QPushButton* QueryScreen::addButton(const QString& text, const QString& objectName) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(objectName);
    // Added buttons go in before Exit, so Exit stays the last button in the column.
    buttons_->insertWidget(buttons_->indexOf(exit_), b);
    return b;
}

// Side widgets sit between the filter grid's stretch and the button column.
void QueryScreen::addSideWidget(QWidget* widget) { top_->insertWidget(top_->indexOf(buttons_), widget); }

void QueryScreen::addBelowGrid(QWidget* widget) { layout()->addWidget(widget); }

QAction* QueryScreen::addUnavailablePopupAction(const QString& text, const QString& objectName,
                                                const QString& toolTip) {
    auto* action = new QAction(text, grid_);
    action->setObjectName(objectName);
    action->setToolTip(toolTip);
    action->setEnabled(false);
    grid_->addAction(action);
    return action;
}

QAction* QueryScreen::addPopupAction(const QString& text, const QString& objectName, Right right,
                                     std::function<void()> handler) {
    auto* action = new QAction(text, grid_);
    action->setObjectName(objectName);
    action->setEnabled(false);  // until rows are listed
    connect(action, &QAction::triggered, this, [this, right, handler = std::move(handler)] {
        // These checks run again when the action fires, because the right may have changed and a
        // shortcut can fire with no rows or no current row.
        if (!holds(right) || model_->rowCount() == 0 || !grid_->currentIndex().isValid()) return;
        handler();
    });
    grid_->addAction(action);
    popupActions_.append({action, right});
    return action;
}

void QueryScreen::enablePopupActions() {
    const bool rows = model_->rowCount() > 0;
    // This is called after each listing: actions stay disabled when the result is empty or the
    // user lacks the right.
    for (const PopupAction& p : popupActions_) p.action->setEnabled(rows && holds(p.right));
}

SqlFragment QueryScreen::buildFilter() {
    SqlFragment filter;
    for (const FilterRow* row : filters_) filter += row->fragment();
    return filter;
}

void QueryScreen::runQuery() {
    // The screen's fixed scope comes first, followed by each filter row's fragment in the order
    // the rows were placed.
    filter_ = def_.scope;
    filter_ += buildFilter();
    order_ = {};
    // A sort choice counts only when it is ticked and chosen. Otherwise order_ stays empty and the
    // query keeps its own ORDER BY.
    if (sortTick_ && sortTick_->isChecked() && sortList_->currentIndex() >= 0)
        order_ = def_.sortChoices.value(sortList_->currentIndex()).orderBy;
    // queried_ is set before listing, so a later refresh lists again even if this listing fails.
    queried_ = true;
    // queried() is emitted only when the listing succeeded.
    if (list()) emit queried();
}

ListQuery QueryScreen::orderedQuery() const {
    ListQuery q = def_.query;
    if (!order_.isEmpty()) q.orderBy = order_;
    return q;
}

void QueryScreen::refresh() {
    if (queried_) list();
}

void QueryScreen::sortBy(int column) {
    // A new column starts ascending and the same column toggles: column 3 clicked twice gives
    // ascending, then descending.
    sortDescending_ = column == sortColumn_ ? !sortDescending_ : false;
    sortColumn_ = column;
    model_->setSortedColumn(column, sortDescending_);
    // Before the first query, refresh does nothing, so only the title marking changes.
    refresh();
}

bool QueryScreen::list() {
    totalsReady_ = false;
    // The totals start first: they take longest, and run beside the grid's own statement.
    totalsRun_.start(totalsStatement(def_.query, filter_), [this](const std::optional<QVariantList>& row) {
        if (row) {
            showTotals(*row);
            return;
        }
        // No second connection (or it failed): the window's own connection, which reports any
        // error as every statement does.
        try {
            computeTotalsHere();
        } catch (const DbError& e) {
            totalsLine_->clear();
            message(this, e.message(), "错误", Icon::Error);
        }
    });
    try {
        model_->runList(db_, listedPages());
    } catch (const DbError& e) {
        // The background totals are cancelled so that they do not fill the line for a listing that
        // failed.
        totalsRun_.cancel();
        totalsLine_->clear();
        message(this, e.message(), "错误", Icon::Error);
        return false;
    }
    for (int i = 0; i < def_.query.columns.size(); ++i) {
        const QueryColumn& c = def_.query.columns[i];
        grid_->setColumnHidden(i, c.hidden);
        // Amount columns are at least as wide as a ten-digit amount, so usual values never need
        // widening.
        const int width = c.kind == ColumnKind::Money ? std::max(c.width, cellWidth(WidestUsualAmount)) : c.width;
        if (width > 0) grid_->setColumnWidth(i, width);
    }
    // With no rows, lastRow is -1 and nothing is measured.
    fitAmounts(0, model_->rowCount() - 1);
    excel_->setEnabled(holdsExportRight());  // without the export right it would do nothing
    enablePopupActions();
    totalsLine_->setText(TotalsPending);
    emit currentRowChanged();  // the run left no current row
    return true;
}

int QueryScreen::cellPadding() const {
    // The margins the item delegate puts on either side of the text, and the grid line.
    const int margin = grid_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid_) + 1;
    return 2 * margin + 1;
}

int QueryScreen::cellWidth(const QString& text) const {
    return grid_->fontMetrics().horizontalAdvance(text) + cellPadding();
}

void QueryScreen::fitAmounts(int firstRow, int lastRow) {
    // Laying out every amount of a long list costs more than reading it: an amount whose
    // characters, each as wide as the widest of an amount's characters (and one more for the
    // kerning), fit the column cannot need more room, and is not measured.
    const QFontMetrics metrics = grid_->fontMetrics();
    int widestCharacter = 0;
    for (const QChar c : AmountCharacters) widestCharacter = std::max(widestCharacter, metrics.horizontalAdvance(c));
    const int padding = cellPadding();
    const auto surelyFits = [&](const QString& text, int width) {
        // Example: "1234.50" with an 8-pixel widest character and padding of 7 needs (7 + 1) × 8 +
        // 7 = 71 pixels, so it is not measured in a 100-pixel column. Text with any other
        // character is always measured.
        if ((text.size() + 1) * widestCharacter + padding > width) return false;
        return std::all_of(text.begin(), text.end(), [](QChar c) { return AmountCharacters.contains(c); });
    };
    for (int i = 0; i < def_.query.columns.size(); ++i) {
        if (def_.query.columns[i].kind != ColumnKind::Money || grid_->isColumnHidden(i)) continue;
        int widest = grid_->columnWidth(i);
        for (int row = firstRow; row <= lastRow; ++row) {
            const QString text = model_->index(row, i).data().toString();
            // Columns only widen here; a narrower measurement keeps the current width.
            if (!surelyFits(text, widest)) widest = std::max(widest, metrics.horizontalAdvance(text) + padding);
        }
        grid_->setColumnWidth(i, widest);
    }
}

void QueryScreen::showTotals(const QVariantList& row) {
    // The row holds the count first, then one value per declared total. An empty row reads as a
    // count of 0 and zero totals.
    count_ = row.value(0).toLongLong();
    totals_.clear();
    for (int i = 0; i < def_.query.totals.size(); ++i) totals_ << totalText(row.value(i + 1), def_.query.totals[i].kind);
    totalsReady_ = true;
    totalsLine_->setText(totalsText());
}

void QueryScreen::computeTotalsHere() {
    const SqlFragment totals = totalsStatement(def_.query, filter_);
    QSqlQuery t = db_.exec(totals.sql, totals.values);
    QVariantList row;
    if (t.next())
        for (int i = 0; i <= def_.query.totals.size(); ++i) row << t.value(i);
    showTotals(row);
}

void QueryScreen::closeEvent(QCloseEvent* event) {
    // The background totals are stopped when the screen closes.
    totalsRun_.cancel();
    QWidget::closeEvent(event);
}

QString QueryScreen::totalsText() const {
    if (queried_ && !totalsReady_) return TotalsPending;
    // The parts are joined by four spaces: the count label with the count, then each total's label
    // with its text.
    QStringList parts{def_.query.countLabel + QString::number(count_)};
    for (int i = 0; i < def_.query.totals.size(); ++i) parts << def_.query.totals[i].label + totals_.value(i);
    return parts.join("    ");
}

QVariant QueryScreen::selectedValue(const QString& alias) const {
    const QModelIndex current = grid_->currentIndex();
    // No current row, or an alias that is not among the query's columns, gives an invalid
    // QVariant.
    if (!current.isValid()) return {};
    for (int i = 0; i < def_.query.columns.size(); ++i)
        if (def_.query.columns[i].alias == alias) return model_->value(current.row(), i);
    return {};
}

SqlFragment QueryScreen::listedCondition() const {
    // The query's own condition is bracketed so that the filter's " AND ..." applies to all of it,
    // even when it contains OR. An empty condition becomes 1 = 1 so the filter still has something
    // to follow.
    const QString where = def_.query.where.isEmpty() ? QStringLiteral("1 = 1") : def_.query.where;
    return {"(" + where + ")" + filter_.sql, filter_.values};
}

PagedSelect QueryScreen::listedPages() const {
    return pagedSelect(orderedQuery(), filter_, sortColumn_, sortDescending_);
}

SqlFragment QueryScreen::listedStatement() const { return orderedSelect(listedPages()); }

QList<qint64> QueryScreen::listedIds(const QString& column) const {
    const SqlFragment where = listedCondition();
    // Every matching id is read at once, with no paging or ORDER BY, using the same condition the
    // grid lists.
    QSqlQuery q = db_.exec("SELECT " + column + " FROM " + def_.query.from + " WHERE " + where.sql, where.values);
    QList<qint64> ids;
    while (q.next()) ids << q.value(0).toLongLong();
    return ids;
}

void QueryScreen::exportRows() {
    if (!queried_) return;
    if (!totalsReady_) {
        // The sheet's totals row cannot wait for the background run: it takes longer anyway.
        totalsRun_.cancel();
        try {
            computeTotalsHere();
        } catch (const DbError& e) {
            message(this, e.message(), "错误", Icon::Error);
            return;
        }
    }
    spreadsheet::ExportRequest request;
    request.title = def_.exportTitle;
    request.layout = def_.exportLayout;
    QList<spreadsheet::QueryField> fields;
    QStringList totalsRow;
    // exportWidths[0] is the width of the row-number column, and the listed columns follow from
    // index 1.
    if (!def_.exportWidths.isEmpty()) request.numberWidth = def_.exportWidths.first();
    QList<int> exported;
    if (def_.exportOrder.isEmpty()) {
        // Without an export order, all columns go out in query order. With one, only the columns
        // it names go out, in its order.
        for (int i = 0; i < def_.query.columns.size(); ++i) exported << i;
    } else {
        for (const QString& alias : def_.exportOrder)
            for (int i = 0; i < def_.query.columns.size(); ++i)
                if (def_.query.columns[i].alias == alias) exported << i;
    }
    for (const int i : exported) {
        const QueryColumn& c = def_.query.columns[i];
        if (c.hidden || def_.unexported.contains(c.alias)) continue;
        // The declared width, or the grid's pixels in spreadsheet character widths.
        const double width = def_.exportWidths.value(request.columns.size() + 1,
                                                     (c.width > 0 ? c.width : grid_->columnWidth(i)) / 7.0);
        request.columns.append({c.alias, width,
                                c.kind == ColumnKind::Text ? spreadsheet::CellKind::Text : spreadsheet::CellKind::Number});
        // Money columns get the money field, and every other column gets a plain field for the
        // same column index.
        if (c.kind == ColumnKind::Money) fields.append(spreadsheet::moneyField(i));
        else fields.append(spreadsheet::QueryField{i, {}});
        QString total;
        for (int t = 0; t < def_.query.totals.size(); ++t)
            if (def_.query.totals[t].column == c.alias) total = totals_.value(t);
        totalsRow << total;
    }
    if (!def_.query.totals.isEmpty()) request.totals = totalsRow;

    try {
        // The rows are read again page by page with the listed filter and sort, together with the
        // count taken from the totals.
        spreadsheet::PagedRowSource rows(db_, listedPages(), fields, count_);
        exportSheet(this, request, rows);
    } catch (const DbError& e) {
        message(this, e.message(), "错误", Icon::Error);
    }
}

}  // namespace fv::ui

// The query screen family: filter rows over a result grid with a totals line, "查询", "Excel",
// "退出" and a pop-up menu of row actions. A concrete screen declares its ListQuery (columns with
// their aliases, fixed condition, order, totals), adds its filter rows and pop-up actions.
//
// - "查询" builds the filter from the ticked rows and keeps it: later refreshes (after a pop-up
//   action) re-run the same filter.
// - The grid fetches rows as they are scrolled to, so a long result opens at once.
// - The totals line (row count and sums) never holds the grid up: its statement runs on a second
//   connection off the window's thread and shows "统计中…" until it is back. A new "查询" or
//   closing the screen drops a run still going.
// - Amounts show two decimals, right-aligned, in columns wide enough for ten-digit amounts; a
//   column widens for a longer amount rather than cut it short.
// - "Excel" exports the same statement's rows (not the widgets); it stays disabled without the
//   export right.
// - Pop-up actions may need the modify or delete right; without it, or without listed rows, they
//   are disabled and do nothing. Actions whose screen is not built yet stay disabled and say so
//   in their tooltip.
// - A screen may restrict every statement to a scope (the user's stores), offer a choice of
//   orders ("排        序"), add buttons and widgets beside the filters or under the grid, follow
//   the grid's current row, and build the filter itself.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

#include "data/background_query.h"
#include "data/db.h"
#include "data/list_query.h"
#include "export/export_request.h"
#include "ui/kit/filter_rows.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QTableView;
class QVBoxLayout;

namespace fv::ui {

class QueryModel;

// An order the "排        序" row offers: its caption and the ORDER BY text (fixed, from code).
struct SortChoice {
    QString caption;
    QString orderBy;
};

struct QueryScreenDef {
    QString caption;
    ListQuery query;
    QString exportTitle;  // "资金流动记录信息报表"; empty: no "Excel" button
    spreadsheet::Layout exportLayout = spreadsheet::Layout::Formatted;
    bool sortable = false;  // a click on a column caption sorts by that column (the caption bold red,
                            // a second click descending, bold blue)
    SqlFragment scope;      // " AND ..." with bound values, under every statement of the screen
    QList<SortChoice> sortChoices;  // set: a ticked "排        序" row orders by the chosen one
    QStringList unexported;         // aliases of grid columns the "Excel" sheet leaves out
    QStringList exportOrder;        // set: the sheet's columns, by alias, in this order
    // The sheet's column widths in characters: "序号" first, then each exported column. Empty:
    // each column as wide as in the grid.
    QList<double> exportWidths;
};

// The scope of rows of the stores the user may see (Session().UserStores) on a store column.
SqlFragment userStoresScope(const QString& column);

enum class Right { None, Modify, Delete };
// The user holds the right (Session().RightM, RightD).
bool holds(Right right);

class QueryScreen : public QWidget {
    Q_OBJECT
public:
    QueryScreen(Db& db, QueryScreenDef def, QWidget* parent = nullptr);

    // Adds a filter row under the previous ones; the screen owns it.
    template <class Row>
    Row* addFilter(Row* row) {
        placeFilter(row);
        return row;
    }
    // Adds a pop-up action over the listed rows, run only with rows listed and the right held.
    QAction* addPopupAction(const QString& text, const QString& objectName, Right right,
                            std::function<void()> handler);
    // Adds a pop-up action that stays disabled: the screen it opens is not built yet (toolTip
    // says so).
    QAction* addUnavailablePopupAction(const QString& text, const QString& objectName, const QString& toolTip);
    // Adds a button under "查询" and "Excel" (above "退出").
    QPushButton* addButton(const QString& text, const QString& objectName);
    // Places a widget between the filters and the buttons.
    void addSideWidget(QWidget* widget);
    // Places a widget under the grid and its totals line.
    void addBelowGrid(QWidget* widget);
    // Places the "排        序" row (tick "chkSort", list "edSort") after the filters added so far.
    void addSortRow();

    // The totals of the last query are in (they follow the grid, see above).
    bool totalsReady() const { return totalsReady_; }
    // Rows of the last query (all of them, not only those fetched into the grid), once the
    // totals are in.
    qint64 rowCount() const { return count_; }
    // The totals line as shown.
    QString totalsText() const;
    // A column (by alias) of the selected row; invalid without a selection.
    QVariant selectedValue(const QString& alias) const;
    // The WHERE condition of the listed rows: the fixed condition, the scope and the filter of
    // the last "查询", with its bound values.
    SqlFragment listedCondition() const;
    // The listed rows in the order they are shown (a title click's included), read by keys: what
    // the grid and the export read, a page at a time.
    PagedSelect listedPages() const;
    // The same rows as one statement, in the same order.
    SqlFragment listedStatement() const;
    // A column (a key, by its expression: "ID") of every listed row, in no particular order
    // (throws DbError).
    QList<qint64> listedIds(const QString& column) const;

signals:
    // "查询" has listed the rows of a new filter.
    void queried();
    // The grid's current row changed, or the list was run again (then there is none).
    void currentRowChanged();

public slots:
    // "查询": builds and keeps the filter, then lists.
    void runQuery();
    // Lists again with the kept filter.
    void refresh();
    // "Excel".
    void exportRows();

protected:
    Db& db() { return db_; }
    QTableView* grid() const { return grid_; }
    void closeEvent(QCloseEvent* event) override;
    // The filter of a "查询" (the scope comes on top): by default the ticked rows' conditions.
    virtual SqlFragment buildFilter();

private:
    struct PopupAction {
        QAction* action;
        Right right;
    };

    void placeFilter(FilterRow* row);
    void placeInGrid(QWidget* widget);
    // The declared query in the order of the last "查询".
    ListQuery orderedQuery() const;
    // Lists with the kept filter; false (the error shown) when the statement failed.
    bool list();
    void sortBy(int column);
    void enablePopupActions();
    // Shows a row of the totals statement: the count, then each total.
    void showTotals(const QVariantList& row);
    // Runs the totals statement on the window's own connection (throws DbError).
    void computeTotalsHere();
    // Widens the amount columns, where needed, for the amounts of these rows.
    void fitAmounts(int firstRow, int lastRow);
    // Grid pixels a cell needs besides its text, and to show this text whole.
    int cellPadding() const;
    int cellWidth(const QString& text) const;

    Db& db_;
    QueryScreenDef def_;
    QList<FilterRow*> filters_;
    int gridCells_ = 0;
    QCheckBox* sortTick_ = nullptr;
    QComboBox* sortList_ = nullptr;
    SqlFragment filter_;  // the filter of the last "查询"
    QString order_;       // the order chosen for the last "查询"; empty: the declared one
    bool queried_ = false;
    int sortColumn_ = -1;
    bool sortDescending_ = false;
    qint64 count_ = 0;
    QStringList totals_;  // values of the last totals query, in declared order
    bool totalsReady_ = false;
    BackgroundQuery totalsRun_;
    QList<PopupAction> popupActions_;

    QHBoxLayout* top_;
    QVBoxLayout* buttons_;
    QGridLayout* filterGrid_;
    QTableView* grid_;
    QueryModel* model_;
    QLabel* totalsLine_;
    QPushButton *query_, *excel_, *exit_;
};

}  // namespace fv::ui

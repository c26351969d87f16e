// The picker family: every "查找" dialog (members, orderers, recipients, addresses, items,
// partners) is a modal dialog over a result set. A concrete picker is a PickerDef: the caption,
// the list (a PagedSelect), which columns are hidden keys, column widths and amount columns, and
// what "taking" a row does in the caller.
//
// - The grid is read-only and reads the list a page at a time by keys as it scrolls, so a long
//   result opens at once and nothing stays open between pages.
// - Rows with an odd record number (the first, third, ...) are light green, the others in the
//   tooltip background colour, so that long rows are easy to follow.
// - Enter or a double-click takes the current row: `take` gets the row's values by alias (hidden
//   columns included), then the dialog closes as accepted. Escape closes it without taking.
//   Moving keys move through the rows; every other key is ignored.
// - With sortByTitle, a click on a column title sorts the result by that column, ascending with
//   the title bold red; a second click on it sorts descending with the title bold blue (rows of
//   equal values in the order of the list's key).
// - A finder with its own search (radio buttons, a search box) puts them above the grid (body())
//   and runs its new list with run().
#pragma once

#include <QColor>
#include <QDialog>
#include <QHash>
#include <QStringList>
#include <QVariantMap>
#include <functional>

#include "data/db.h"
#include "data/keyset_pager.h"

class QTableView;
class QVBoxLayout;

namespace fv::ui {

class PickerModel;

struct PickerDef {
    QString caption;
    PagedSelect list;
    QStringList hidden;          // aliases of key columns that are not shown
    QHash<QString, int> widths;  // pixels by alias; others keep the default
    QStringList amounts;         // aliases of amount columns (shown with two decimals)
    std::function<void(const QVariantMap& row)> take;
    bool sortByTitle = false;
};

// The colour of rows with an odd record number.
inline const QColor kPickerOddRowColor(191, 255, 223);

class PickerDialog : public QDialog {
    Q_OBJECT
public:
    // Reads the list; a database error is shown and leaves the grid empty.
    PickerDialog(Db& db, PickerDef def, QWidget* parent);

    QTableView* grid() const { return grid_; }
    // Takes the current row (nothing without one).
    void takeCurrent();
    // Reads another list (same kind of columns) into the grid, unsorted; a database error is
    // shown and leaves the grid empty.
    void run(const PagedSelect& list);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The dialog's column of widgets; the grid is its last item.
    QVBoxLayout* body() const { return body_; }

private:
    void sortBy(int column);
    void load(const PagedSelect& list);

    Db& db_;
    PickerDef def_;
    QVBoxLayout* body_;
    PickerModel* model_;
    QTableView* grid_;
};

}  // namespace fv::ui

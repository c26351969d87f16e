// The line grid: the entry grid of the document screens (order entry, the stock documents, the
// bill of materials of an arrangement). A screen declares its grid and gets the typing rules,
// the item lookup, the line amounts and the totals from here. For example a bill of materials:
//
//     LineGridDef def{
//         .columns = {{"name", "花材名称", 200}, {"unit", "单位", 40, CellKind::Fixed},
//                     {"count", "数量", 60, CellKind::Quantity}, {"price", "单价", 80, CellKind::Price},
//                     {"amount", "金额", 100, CellKind::Amount}, {"remark", "备注", 130, CellKind::Text, 50}},
//         .hidden = {"HCID"}, .lookupField = "name", .itemField = "HCID",
//         .enterOrder = {"name", "count", "price"},
//         .lookup = [this](const QString& typed) { return findMaterial(typed); }};
//     auto* grid = new LineGrid(def, this);
//     connect(grid, &LineGrid::totalsChanged, this, [=] { showTotals(grid->lineModel()->totals()); });
//
// - Column 0 numbers the rows 1, 2, ...; the declared columns follow it.
// - Enter, or a double-click, on a row without an item runs the lookup with the text typed in the
//   lookup column. The lookup shows its own messages and finders and returns the chosen item's
//   values; they fill the row (hidden values included) and the cursor moves on in the Enter order.
//   A lookup that leaves out the items already on the grid reads them from lineModel()->lines().
// - On a row holding an item, Enter moves along the Enter order, from its last column to the
//   first of the next row. Elsewhere Enter does nothing.
// - Typing per column (CellKind): quantity and price cells are number fields (number_field.h) that
//   keep the text as typed; amounts and fixed columns take no typing; on a row without an item
//   only the lookup column takes typing. refusesProblem, called by a screen before it saves the
//   lines, names the first cell that is no number of its kind or whose amount passes the bound.
// - Every keystroke is taken at once: the line amount (quantity × price, exact) and the totals
//   follow it. Emptying the lookup column of a row removes its item (the row is cleared); another
//   text there only renames the line.
// - Screens read and write lines as plain values (LineGridModel::lines / setLines).
#pragma once

#include <QTableView>

#include "ui/kit/line_grid_model.h"

namespace fv::ui {

class LineGrid : public QTableView {
    Q_OBJECT
public:
    LineGrid(LineGridDef def, QWidget* parent = nullptr);

    LineGridModel* lineModel() const { return model_; }

    // What Enter does at the current cell (also when an editor has the key).
    void enter();
    // Runs the lookup for the row (with the text of its lookup column); true when it took an item.
    bool lookUp(int row);
    // When a line cannot be saved (LineGridModel::firstProblem), shows the message, moves to the
    // cell and returns true.
    bool refusesProblem();

signals:
    void totalsChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void moveTo(int row, const QString& field);

    LineGridModel* model_;
};

}  // namespace fv::ui

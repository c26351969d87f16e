// The goods grid of the order screens: 序号, 名称, 单位, 数量, 单价, 金额, 备注 over 99 rows, Enter
// moving 名称 → 数量 → 单价 → the next row's 名称, and each row keeping the item's hidden values
// (kind, catalogue id, cost, category, warehouse, code, florist, and the stored line's ID in the
// order view). The screen supplies the lookup.
#pragma once

#include "orders/order.h"
#include "ui/catalogue/order_item_lookup.h"
#include "ui/kit/line_grid_model.h"

namespace fv {

// The grid's declaration without its lookup.
ui::LineGridDef orderLineGridDef();

// A chosen item as a grid row takes it (quantity 1, the item's price).
ui::LineValues orderLineValues(const ItemPick& pick);
// An order's line as a grid row (a stored line keeps its UO_Bill ID in the hidden "lineId").
ui::LineValues orderLineValues(const orders::OrderLine& line);
// A grid row as an order line.
orders::OrderLine orderLine(const ui::LineValues& values);
// The ids on the grid of one kind (ArrangementLine or MaterialLine), to leave out of a lookup.
QList<qint64> itemsOnGrid(const QList<ui::LineValues>& lines, const QString& kind);

}  // namespace fv

// The material lookup of every material line grid (the bill of materials; purchase, sale,
// rental, transfer, loss and overflow): the text typed in the name cell finds live, enabled
// materials by initials, name or code, leaving out those already on the grid.
// - None: the bill grids show "花材不存在，请重新选择或录入花材！"; the transfer, loss and overflow
//   grids "花材不存在，请重新录入花材名称！"; the other document grids open the quick add "新增 花材"
//   and take the material saved there.
// - One: taken at once.
// - Several: the finder TfrmFindHC, whose chosen row is taken.
// What a taken material fills depends on the caller (its price column and whether it keeps the
// cost), see materialLine().
#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "data/db.h"
#include "data/money.h"
#include "data/sql_fragment.h"
#include "stock/item_search.h"
#include "ui/kit/line_grid_model.h"

class QWidget;

namespace fv {

enum class MaterialLookupMode { Purchase, Sale, Rental, LossOverflowTransfer, Bill, BillQuickAdd };

struct MaterialLookupRequest {
    MaterialLookupMode mode;
    QString typed;               // text typed in the name cell
    QList<qint64> excluded;      // material IDs already on the grid
    SqlFragment stockCondition;  // stock::positiveStockCondition(...) or empty
};

// The price a caller takes: the sale price for sale and rental, else the purchase price.
stock::ShownPrice shownPrice(MaterialLookupMode mode);

// The line values of a taken material for the caller's grid: "name", "unit", "count" 1, "price"
// (the purchase price, or the sale price for sale and rental), "HCID", and "cost" (the purchase
// price) for sale and rental.
ui::LineValues materialLine(MaterialLookupMode mode, qint64 id, const QString& name, const QString& unit,
                            Money purchase, Money sale);
// The same from a row of stock::materialSearch (values by its aliases).
ui::LineValues materialLine(MaterialLookupMode mode, const QVariantMap& searchRow);

// The grid of material lines (花材名称, 单位, 数量, 单价, 金额, 备注; the material in the hidden
// "HCID"), as the arrangement bill and the stock documents show it; the caller adds its lookup,
// and the hidden "cost" for sale and rental.
ui::LineGridDef materialLinesGrid();

// Runs the lookup (none, one, several as above); the chosen material's line values, or nothing.
std::optional<ui::LineValues> lookUpMaterial(Db& db, QWidget* parent, const MaterialLookupRequest& r);

}  // namespace fv

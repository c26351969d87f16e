// The arrangement lookup of the arrangement documents' line grids: the text typed in the name
// cell finds live, enabled arrangements by initials, name or code, leaving out those already on
// the grid. None: "花艺不存在，请重新录入！"; one: taken at once; several: the finder TfrmFindHY,
// whose chosen row is taken.
#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "data/db.h"
#include "data/sql_fragment.h"
#include "stock/item_search.h"
#include "ui/kit/line_grid_model.h"

class QWidget;

namespace fv {

struct ArrangementLookupRequest {
    QString typed;               // text typed in the name cell
    QList<qint64> excluded;      // arrangement IDs already on the grid
    SqlFragment stockCondition;  // stock::positiveStockCondition(...) or empty
    stock::ShownPrice price = stock::ShownPrice::Cost;  // what the line's 单价 takes
};

// The grid of arrangement lines (花艺名称, 单位, 数量, 单价, 金额, 备注; the arrangement in the
// hidden "SPID", its code in the hidden "code"); the caller adds its lookup.
ui::LineGridDef arrangementLinesGrid();

// Runs the lookup (none, one, several as above); the chosen arrangement's line values, or nothing.
std::optional<ui::LineValues> lookUpArrangement(Db& db, QWidget* parent, const ArrangementLookupRequest& r);

}  // namespace fv

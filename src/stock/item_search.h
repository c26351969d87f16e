// The item searches of the entry grids and finders: live, enabled materials (BHC) or
// arrangements (BSP) whose initials, name or code hold the typed text, leaving out the items the
// caller's grid already holds, with the caller's stock condition, ordered by category and name
// (then ID). Each search is a list read by keys (data/keyset_pager.h) with the columns its finder
// shows, under their captions, and the hidden values a picked line needs.
#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

#include "data/db.h"
#include "data/keyset_pager.h"
#include "data/sql_fragment.h"
#include "stock/stock_ledger.h"

namespace fv::stock {

struct ItemSearch {
    QString typed;
    QList<qint64> excluded;      // IDs already on the caller's grid
    SqlFragment stockCondition;  // positiveStockCondition(...), or empty
};

// Which price a finder shows as 单价: the purchase (cost) price theJJ, or the sale price
// (theFJ of a material, theMoney of an arrangement).
enum class ShownPrice { Cost, Sale };

// The material finder's list: 花材编号, 花材分类, 花材名称, 单位, 单价, 备注 and the hidden
// ID, theJJ, theFJ.
PagedSelect materialSearch(const ItemSearch& s, ShownPrice price);

// The arrangement finder's list: 花艺编号, 花艺分类, 花艺名称, 单位, 单价, 备注 and the hidden
// ID, theJJ.
PagedSelect arrangementSearch(const ItemSearch& s, ShownPrice price);

// The order's item finder over one kind: 编号, 分类, 名称, 单位, 单价 (the sale price), 备注 and the
// hidden theJJ, ID, theHYS (an arrangement's florist; a material's theCD).
PagedSelect orderItemSearch(StockKind kind, const ItemSearch& s);
// The same columns for one item by ID, whatever its state (an item just added by a quick add).
PagedSelect orderItemRow(StockKind kind, qint64 id);

// How many rows a search finds, counted up to two (0, 1 or 2 for "several"), with the first row's
// values by alias when there is exactly one.
struct SearchMatches {
    int found = 0;
    QVariantMap only;
};
SearchMatches searchMatches(Db& db, const PagedSelect& search);

}  // namespace fv::stock

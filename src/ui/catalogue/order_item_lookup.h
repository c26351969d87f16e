// The item lookup of the order grids: the text typed in a line's name cell finds live, enabled
// arrangements, then materials, by initials, name or code, leaving out the items already on the
// order and, when the positive-stock rule applies, items without stock in the order's warehouse.
// Order entry takes a single arrangement, else a single material, at once, and otherwise opens
// the finder "商品查找" (TfrmFindSP) with the typed text; the order view opens the finder directly.
// Either way the caller gets the chosen item as an ItemPick and fills its line from it (quantity 1,
// price and amount the item's price).
#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>
#include <optional>

#include "data/db.h"
#include "data/money.h"
#include "stock/item_search.h"

class QWidget;

namespace fv {

struct ItemFinderRequest {
    QString typed;                      // text of the line's name cell
    QList<qint64> excludedArrangements;  // arrangement IDs already on the order
    QList<qint64> excludedMaterials;     // material IDs already on the order
    QString warehouse;                  // the order's warehouse
    // Only items with a positive count in the warehouse (when the shop keeps stock and does not
    // allow it to go negative): order entry sets it when 减少库存 is ticked.
    bool stockRule = false;
    stock::StockKind kind = stock::StockKind::Arrangement;  // the finder's kind on opening
};

// The order view's finder: the typed text, the store's default warehouse, no exclusions and no
// stock rule.
ItemFinderRequest orderViewRequest(const QString& typed);

// A chosen item, as an order line takes it.
struct ItemPick {
    QString kind;  // "花艺" or "花材"
    qint64 id = 0;
    QString code, category, name, unit, remark;
    Money price;  // the sale price
    Money cost;   // the purchase (cost) price theJJ
    QString warehouse;
    QString florist;  // an arrangement's theHYS, a material's theCD
};

// An item from a row of stock::orderItemSearch / orderItemRow (values by its aliases).
ItemPick itemPick(stock::StockKind kind, const QVariantMap& row, const QString& warehouse);

// The search of one kind as the request asks for it (the request's exclusions, the stock rule).
stock::ItemSearch itemSearch(const ItemFinderRequest& r, stock::StockKind kind);

// Order entry: one arrangement, else one material, is taken at once; otherwise the finder opens.
// Nothing when the finder is closed without a choice or a database error was shown. The caller
// has checked that a warehouse is chosen when the stock rule applies.
std::optional<ItemPick> lookUpOrderItem(Db& db, QWidget* parent, const ItemFinderRequest& r);

// Opens the finder at once (the order view); the chosen item or nothing.
std::optional<ItemPick> findOrderItem(Db& db, QWidget* parent, const ItemFinderRequest& r);

}  // namespace fv

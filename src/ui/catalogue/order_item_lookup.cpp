/*
 * Maps a finder request to per-kind searches and picks the order item. lookUpOrderItem searches
 * arrangements first and returns on exactly one match, and only then searches materials. Any other
 * outcome opens TfrmFindSP, whose picked() is the result. Result rows are turned into an ItemPick
 * by the search's column aliases.
 */
#include "ui/catalogue/order_item_lookup.h"

#include "session/session.h"
#include "stock/stock_lookup.h"
#include "ui/catalogue/find_item.h"
#include "ui/kit/form_helpers.h"

namespace fv {

ItemFinderRequest orderViewRequest(const QString& typed) {
    return {.typed = typed, .warehouse = Session().theCK};
}

ItemPick itemPick(stock::StockKind kind, const QVariantMap& row, const QString& warehouse) {
    // The row must carry the search's aliases; the cost is always read from theJJ and the florist
    // from theHYS.
    return {.kind = kind == stock::StockKind::Material ? QStringLiteral("花材") : QStringLiteral("花艺"),
            .id = row.value("ID").toLongLong(),
            .code = row.value("编号").toString(),
            .category = row.value("分类").toString(),
            .name = row.value("名称").toString(),
            .unit = row.value("单位").toString(),
            .remark = row.value("备注").toString(),
            .price = Money::fromVariant(row.value("单价")),
            .cost = Money::fromVariant(row.value("theJJ")),
            .warehouse = warehouse,
            .florist = row.value("theHYS").toString()};
}

stock::ItemSearch itemSearch(const ItemFinderRequest& r, stock::StockKind kind) {
    const bool material = kind == stock::StockKind::Material;
    const SessionData& s = Session();
    return {.typed = r.typed,
            .excluded = material ? r.excludedMaterials : r.excludedArrangements,
            .stockCondition = r.stockRule ? stock::positiveStockCondition(kind, r.warehouse, s.DKC, s.FKC) : SqlFragment{}};
}

std::optional<ItemPick> lookUpOrderItem(Db& db, QWidget* parent, const ItemFinderRequest& r) {
    using stock::StockKind;
    auto search = [&](StockKind kind, stock::SearchMatches& found) {
        const PagedSelect statement = stock::orderItemSearch(kind, itemSearch(r, kind));
        // runGuarded shows a database error and returns false, which ends the lookup with nothing.
        return ui::runGuarded(parent, [&] { found = stock::searchMatches(db, statement); });
    };
    stock::SearchMatches arrangements, materials;
    if (!search(StockKind::Arrangement, arrangements)) return std::nullopt;
    // E.g. two arrangements and one material match: the single material is taken.
    if (arrangements.found == 1) return itemPick(StockKind::Arrangement, arrangements.only, r.warehouse);
    if (!search(StockKind::Material, materials)) return std::nullopt;
    if (materials.found == 1) return itemPick(StockKind::Material, materials.only, r.warehouse);
    // The finder opens where the matches are: on the materials when only they match.
    ItemFinderRequest opening = r;
    // When both kinds match, or neither does, the finder opens on the request's own kind.
    if (arrangements.found == 0 && materials.found > 0) opening.kind = StockKind::Material;
    return findOrderItem(db, parent, opening);
}

std::optional<ItemPick> findOrderItem(Db& db, QWidget* parent, const ItemFinderRequest& r) {
    TfrmFindSP finder(db, r, parent);
    // The exec result is not used; picked() alone tells whether an item was chosen.
    finder.exec();
    return finder.picked();
}

}  // namespace fv

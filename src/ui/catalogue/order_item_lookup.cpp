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
    return {.typed = r.typed,
            .excluded = material ? r.excludedMaterials : r.excludedArrangements,
            .stockCondition = r.stockRule ? stock::positiveStockCondition(kind, r.warehouse, Session().DKC, Session().FKC)
                                          : SqlFragment{}};
}

std::optional<ItemPick> lookUpOrderItem(Db& db, QWidget* parent, const ItemFinderRequest& r) {
    int arrangements = 0;
    for (const stock::StockKind kind : {stock::StockKind::Arrangement, stock::StockKind::Material}) {
        stock::SearchMatches found;
        if (!ui::runGuarded(parent, [&] {
                found = stock::searchMatches(db, stock::orderItemSearch(kind, itemSearch(r, kind)));
            }))
            return std::nullopt;
        if (found.found == 1) return itemPick(kind, found.only, r.warehouse);
        if (kind == stock::StockKind::Arrangement) arrangements = found.found;
        // The finder opens where the matches are: on the materials when only they match.
        else if (arrangements == 0 && found.found > 0) {
            ItemFinderRequest materials = r;
            materials.kind = kind;
            return findOrderItem(db, parent, materials);
        }
    }
    return findOrderItem(db, parent, r);
}

std::optional<ItemPick> findOrderItem(Db& db, QWidget* parent, const ItemFinderRequest& r) {
    TfrmFindSP finder(db, r, parent);
    finder.exec();
    return finder.picked();
}

}  // namespace fv

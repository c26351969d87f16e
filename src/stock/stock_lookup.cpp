#include "stock/stock_lookup.h"

namespace fv::stock {

SqlFragment positiveStockCondition(StockKind kind, const QString& warehouse, const QString& dkc, const QString& fkc) {
    if (dkc != u"True" || fkc == u"True") return {};
    // A test per row the rest of the search keeps, rather than a list of every stocked item first,
    // so that a search reading the catalogue in its order stops after its first screenful.
    const QString sql =
        kind == StockKind::Material
            ? QStringLiteral(" AND EXISTS (SELECT 1 FROM HCKC WHERE HCKC.HCID = BHC.ID AND HCKC.HName = ? "
                             "AND HCKC.HCCount > 0)")
            : QStringLiteral(" AND EXISTS (SELECT 1 FROM SPKC WHERE SPKC.SPID = BSP.ID AND SPKC.WName = ? "
                             "AND SPKC.SPCount > 0)");
    return {sql, {warehouse}};
}

}  // namespace fv::stock

#include "stock/stock_lookup.h"

namespace fv::stock {

SqlFragment positiveStockCondition(StockKind kind, const QString& warehouse, const QString& dkc, const QString& fkc) {
    if (dkc != u"True" || fkc == u"True") return {};
    const QString sql = kind == StockKind::Material
                            ? QStringLiteral(" AND (ID IN (SELECT HCID FROM HCKC WHERE (HCCount > 0) AND (HName = ?)))")
                            : QStringLiteral(" AND (ID IN (SELECT SPID FROM SPKC WHERE (SPCount > 0) AND (WName = ?)))");
    return {sql, {warehouse}};
}

}  // namespace fv::stock

#include "orders/material_consumption.h"

#include <QSqlQuery>

namespace fv::orders {

QList<ConsumedMaterial> consumedMaterials(Db& db, const SqlFragment& where) {
    // Summed per material id first, then named: a material is looked up once, not once per row.
    QSqlQuery q = db.exec("SELECT BHC.theName, BHC.theUnit, t.n FROM (SELECT UO_HC.HCID AS id, SUM(UO_HC.theCount) AS n "
                          "FROM " + ConsumptionOrders + " WHERE " + where.sql +
                              " GROUP BY UO_HC.HCID) t INNER JOIN BHC ON BHC.ID = t.id ORDER BY t.n DESC, BHC.ID",
                          where.values);
    QList<ConsumedMaterial> rows;
    while (q.next()) rows.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toLongLong()});
    return rows;
}

}  // namespace fv::orders

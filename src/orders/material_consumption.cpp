#include "orders/material_consumption.h"

#include <QSqlQuery>

namespace fv::orders {

QList<ConsumedMaterial> consumedMaterials(Db& db, const SqlFragment& where) {
    QSqlQuery q = db.exec("SELECT BHC.theName, BHC.theUnit, SUM(UO_HC.theCount) FROM " + ConsumptionRows + " WHERE " +
                              where.sql +
                              " GROUP BY BHC.ID, BHC.theName, BHC.theUnit ORDER BY SUM(UO_HC.theCount) DESC, BHC.ID",
                          where.values);
    QList<ConsumedMaterial> rows;
    while (q.next()) rows.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toLongLong()});
    return rows;
}

}  // namespace fv::orders

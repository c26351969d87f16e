// The materials orders consumed (UO_HC, rebuilt from an order's lines on every save), summed per
// material: 订单花材统计's left list. Grouped by the material's id, so that two materials of one
// name (two grades, or stems and bunches) are never summed together; each row shows the name and
// the unit. Most consumed first.
#pragma once

#include <QList>
#include <QString>

#include "data/db.h"
#include "data/sql_fragment.h"

namespace fv::orders {

// The consumption rows with their order, and with their material too: what the statistics and
// the list of single rows read.
inline const QString ConsumptionOrders = QStringLiteral("UO_HC INNER JOIN UOrder ON UO_HC.theNum = UOrder.theNum");
inline const QString ConsumptionRows = ConsumptionOrders + QStringLiteral(" INNER JOIN BHC ON UO_HC.HCID = BHC.ID");

struct ConsumedMaterial {
    QString name, unit;
    qint64 count = 0;
};

// The materials consumed by the rows of ConsumptionOrders meeting `where` (a condition on
// UO_HC and UOrder with its values, the live orders' included), most first (throws DbError).
QList<ConsumedMaterial> consumedMaterials(Db& db, const SqlFragment& where);

}  // namespace fv::orders

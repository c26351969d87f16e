// Batch change of sale prices ("批量涨价") over the rows of a list: materials (BHC.theFJ) or
// arrangements (BSP.theMoney), by an amount in yuan or by a percentage; a negative value lowers
// the prices. Every new price is exact: the stored price plus the change, rounded half up to the
// fen once. A price that would fall below 0 is left as it is and counted.
#pragma once

#include <QList>
#include <QString>

#include "data/db.h"

namespace fv::stock {

enum class PricedCatalogue { Materials, Arrangements };
enum class PriceChangeBy { Amount, Percent };

struct PriceChangeResult {
    QString problem;    // the value was refused: nothing changed
    int changed = 0;    // prices written
    int belowZero = 0;  // prices left alone because they would fall below 0
    int beyondBound = 0;  // prices left alone because they would pass the amount bound

    // "已调整 12 条价格" and ", 2 条调整后低于 0，未调整" when some were left alone.
    QString describe() const;
};

// Changes the sale price of each listed row by `value` as typed ("5", "-1.5", "10" percent), in
// one transaction. An empty value or one that is 0 gives "批量涨价 不能为空！", one that is no
// number another message; both change nothing.
PriceChangeResult changeSalePrices(Db& db, PricedCatalogue catalogue, const QList<qint64>& ids, PriceChangeBy by,
                                   const QString& value);

}  // namespace fv::stock

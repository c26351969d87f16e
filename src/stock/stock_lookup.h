// The condition that item look-ups feeding an outgoing movement (sale, loss, transfer source,
// order lines that take stock at once) append to their catalogue query when the shop keeps
// stock but does not allow it to go negative: only items with a positive count in the chosen
// warehouse can then be picked. The quantity typed on a line is not compared with the count.
#pragma once

#include <QString>

#include "data/sql_fragment.h"
#include "stock/stock_ledger.h"

namespace fv::stock {

// " AND EXISTS (SELECT 1 FROM HCKC WHERE HCKC.HCID = BHC.ID AND HCKC.HName = ? AND HCKC.HCCount > 0)"
// (SPKC, SPID, WName and SPCount against BSP for arrangements; the catalogue table is named, not
// aliased, in the query) with the warehouse bound, when stock keeping is on
// (dkc "True") and negative stock is not allowed (fkc not "True"); otherwise an empty fragment.
// dkc and fkc are the shop switches as the session holds them ("True" / "False").
SqlFragment positiveStockCondition(StockKind kind, const QString& warehouse, const QString& dkc, const QString& fkc);

}  // namespace fv::stock

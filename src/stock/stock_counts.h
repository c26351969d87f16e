// Changes the stock queries make to the ledger rows themselves, outside the documents: a count
// set by hand, a row deleted, the listed rows deleted. Each runs in one transaction with the stock
// movement journal (stock_journal.h): the row's change (the new count minus the count the row held
// when it was changed; minus that count for a deleted row), the user and the time, so that the
// ledger's counts stay explained.
//
// A count set by hand and a single deleted row are what the user decided on the count shown: the
// change is made only when the row still holds that count. When a document moved it meanwhile,
// nothing is written and the answer carries the count now, for the user to decide again.
#pragma once

#include "data/actor.h"
#include "data/db.h"
#include "data/sql_fragment.h"
#include "stock/stock_ledger.h"

namespace fv::stock {

enum class CountOutcome {
    Done,     // changed (or already so)
    Changed,  // the row holds another count than the one shown: nothing written
    Gone,     // the row is no longer there: nothing written
};

struct CountAnswer {
    CountOutcome outcome = CountOutcome::Done;
    qint64 count = 0;  // Changed: the count the row holds now
};

// Sets the count of the ledger row (its ID) to `count` (within MaxStockCount either side of zero:
// the dialog takes digits only, but saves a negative count it was opened with unchanged) when it
// still holds `shown`.
CountAnswer setStockCount(Db& db, StockKind kind, qint64 rowId, qint64 shown, qint64 count, const Actor& actor);

// Deletes the ledger row when it still holds `shown`.
CountAnswer deleteStockRow(Db& db, StockKind kind, qint64 rowId, qint64 shown, const Actor& actor);

// Deletes the ledger rows whose IDs `rowIds` selects (a SELECT of one column, with its bound
// values: the rows a list shows, its criteria evaluated by the delete itself), each with its
// journal row. Returns how many rows were deleted.
int deleteStockRows(Db& db, StockKind kind, const SqlFragment& rowIds, const Actor& actor);

}  // namespace fv::stock

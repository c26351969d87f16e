// Stores and warehouses other rows belong to by name. Deleting one of them would leave users,
// staff and stock pointing at nothing (and the status bar still showing a store that is gone),
// so a delete is refused with a message naming what still uses the row.
//
// Each check returns that message, or an empty text when nothing uses the row. Call it inside
// the transaction that deletes the row.
#pragma once

#include <QString>

#include "data/db.h"

namespace fv::settings {

// Users, warehouses and staff of the store.
QString refuseStoreDelete(Db& db, const QString& store);
// Material and arrangement stock rows of the warehouse, and stores that take it as their default.
QString refuseWarehouseDelete(Db& db, const QString& warehouse);

}  // namespace fv::settings

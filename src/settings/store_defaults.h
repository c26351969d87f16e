// The default entries a store's new orders and documents start with (BStore row of the store):
// order taker, florist, delivery person, handler, area, order type, purpose, recipient object,
// payment method, warehouse and rental state.
#pragma once

#include <QString>
#include <array>
#include <optional>

#include "data/db.h"

namespace fv::settings {

struct StoreDefaults {
    QString theJDR, theHYJS, thePSR, theJSR, theQY, theDDLX, theYT, theDX, theSK, theCK, theBZ;
};

// The eleven BStore columns with their fields, in screen order.
struct StoreDefaultColumn {
    const char* column;
    QString StoreDefaults::*field;
};
const std::array<StoreDefaultColumn, 11>& storeDefaultColumns();

// The defaults of the store named; none when no store has that name.
std::optional<StoreDefaults> readStoreDefaults(Db& db, const QString& storeName);

// Writes all eleven defaults of the store in one transaction (empty text for "nothing chosen").
// Throws DbError when a text is longer than its column or when no store has that name.
void saveStoreDefaults(Db& db, const QString& storeName, const StoreDefaults& defaults);

}  // namespace fv::settings

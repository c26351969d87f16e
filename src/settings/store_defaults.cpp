/*
 * Reads and writes the eleven default entries of a BStore row by store name. One array pairs
 * column names with member pointers, keeping the SELECT list, the read loop and the UPDATE
 * assignments in the same order.
 */
#include "settings/store_defaults.h"

#include <QSqlQuery>

#include "data/transaction.h"
#include "settings/column_fit.h"

namespace fv::settings {

// Adding a column needs a new entry here and a field in StoreDefaults; the size 11 is part of the
// array type.
const std::array<StoreDefaultColumn, 11>& storeDefaultColumns() {
    static const std::array<StoreDefaultColumn, 11> columns = {{
        {"theJDR", &StoreDefaults::theJDR},
        {"theHYJS", &StoreDefaults::theHYJS},
        {"thePSR", &StoreDefaults::thePSR},
        {"theJSR", &StoreDefaults::theJSR},
        {"theQY", &StoreDefaults::theQY},
        {"theDDLX", &StoreDefaults::theDDLX},
        {"theYT", &StoreDefaults::theYT},
        {"theDX", &StoreDefaults::theDX},
        {"theSK", &StoreDefaults::theSK},
        {"theCK", &StoreDefaults::theCK},
        {"theBZ", &StoreDefaults::theBZ},
    }};
    return columns;
}

std::optional<StoreDefaults> readStoreDefaults(Db& db, const QString& storeName) {
    QStringList names;
    for (const StoreDefaultColumn& c : storeDefaultColumns()) names << c.column;
    // Only the first matching row is read; further rows with the same name are ignored.
    QSqlQuery q = db.exec("SELECT " + names.join(", ") + " FROM BStore WHERE theName = ?", {storeName});
    // No store of that name yields nullopt rather than empty defaults.
    if (!q.next()) return std::nullopt;
    StoreDefaults d;
    int i = 0;
    for (const StoreDefaultColumn& c : storeDefaultColumns()) d.*c.field = q.value(i++).toString();
    return d;
}

void saveStoreDefaults(Db& db, const QString& storeName, const StoreDefaults& defaults) {
    QStringList assignments;
    QVariantList values;
    for (const StoreDefaultColumn& c : storeDefaultColumns()) {
        // All lengths are checked before the transaction, so nothing is written if one fails.
        requireFits("BStore", c.column, defaults.*c.field);
        assignments << QString(c.column) + " = ?";
        values << defaults.*c.field;
    }
    values << storeName;
    inTransaction(db, [&] {
        // The test is < 1 rather than != 1: every row with the name is updated, and only a count
        // of zero is refused.
        if (db.run("UPDATE BStore SET " + assignments.join(", ") + " WHERE theName = ?", values) < 1)
            throw DbError("门店 " + storeName + " 不存在，默认项未保存。");
    });
}

}  // namespace fv::settings

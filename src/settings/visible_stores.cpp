/*
 * Lists the stores with a tick for each MDLevel row the user has, and rewrites those rows in one
 * transaction. The operator's own store is left out of both.
 */
#include "settings/visible_stores.h"

#include "data/rows.h"
#include "data/transaction.h"
#include "settings/column_fit.h"

namespace fv::settings {

QList<StoreChoice> visibleStoreChoices(Db& db, const QString& user, const QString& operatorStore) {
    const QStringList granted = db.column("SELECT MDName FROM MDLevel WHERE UName = ?", {user});
    QList<StoreChoice> choices;
    for (const QString& store : db.column("SELECT theName FROM BStore ORDER BY ID")) {
        if (store == operatorStore) continue;
        choices.append({store, granted.contains(store)});
    }
    return choices;
}

void saveVisibleStores(Db& db, const QString& user, const QString& operatorStore, const QStringList& ticked) {
    inTransaction(db, [&] {
        // Deletes every row except the one for the operator's store, which the screen never shows
        // and so cannot untick.
        db.exec("DELETE FROM MDLevel WHERE UName = ? AND MDName <> ?", {user, operatorStore});
        QStringList written;
        for (const QString& store : ticked) {
            // Skips the operator's store and repeated ticks, so ["A","A"] writes one row.
            if (store == operatorStore || written.contains(store)) continue;
            // Checked per row inside the transaction, so an overlong name throws after the delete
            // has run within it.
            requireFits("MDLevel", "UName", user);
            requireFits("MDLevel", "MDName", store);
            insertRow(db, "MDLevel", {{"UName", user}, {"MDName", store}});
            written << store;
        }
    });
}

}  // namespace fv::settings

// The further stores whose data a user may view (MDLevel), besides his own store. An operator
// grants them from the user screen; they take effect at the user's next log-in.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "data/db.h"

namespace fv::settings {

struct StoreChoice {
    QString name;
    bool ticked = false;  // the user has an MDLevel row for this store
};

// Every store in table order except the operator's own, ticked where the user may view it.
QList<StoreChoice> visibleStoreChoices(Db& db, const QString& user, const QString& operatorStore);

// Replaces the user's visible stores by the ticked ones, in one transaction. The operator's own
// store is not offered to him, so a row the user has for it is kept as it is.
void saveVisibleStores(Db& db, const QString& user, const QString& operatorStore, const QStringList& ticked);

}  // namespace fv::settings

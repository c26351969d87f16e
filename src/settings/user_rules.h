// The rules that keep the shop manageable: nobody deletes or disables himself, and the last
// enabled user who may open 用户管理 keeps that grant, his state and his row. Without them one
// click could leave a database nobody can manage users in any more.
//
// Each check returns the message refusing the change, or an empty text when it may go ahead.
// Call it inside the transaction that makes the change, so that it judges the rows the change
// will be written over.
#pragma once

#include <QString>
#include <QStringList>

#include "data/db.h"

namespace fv::settings {

// The menu code of 用户管理, the grant that opens the user screen.
QString userManagementCode();

QString refuseUserDelete(Db& db, qint64 userId, const QString& loggedInUser);
QString refuseUserDisable(Db& db, qint64 userId, const QString& loggedInUser);
// Replacing the user's grants with these menu codes.
QString refuseUserGrants(Db& db, qint64 userId, const QStringList& menuCodes);

}  // namespace fv::settings

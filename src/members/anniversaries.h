// Anniversaries of a member (BC_JN): several per person, "mm-dd" days with what the day is.
// Rows are deleted physically.
#pragma once

#include <QString>

#include "data/db.h"
#include "members/member_records.h"

namespace fv::members {

// Checks the day and memo as typed and normalises the day; on success `day` holds "mm-dd".
Problem checkAnniversary(QString& day, const QString& memo);
// Adds one; `orderNumber` is the order that created it ('' from the member screens). The day is
// already normalised. Returns the new ID.
qint64 addAnniversary(Db& db, qint64 cid, const QString& day, const QString& memo, const QString& orderNumber = {});
// The same row from a save that needs not its key: it goes with the transaction's next round trip.
void addAnniversaryLater(Db& db, qint64 cid, const QString& day, const QString& memo, const QString& orderNumber);
void updateAnniversary(Db& db, qint64 id, const QString& day, const QString& memo);
void deleteAnniversary(Db& db, qint64 id);

}  // namespace fv::members

// A member's consumption: what an order adds to the member's totals and takes back when it is
// changed or voided, and the automatic type upgrade. Totals move by relative updates inside the
// caller's transaction, never by writing back a value read earlier, and are held to their bounds
// there: a move that would take 消费金额 past the amount bound or the points past PointsLimit
// fails the transaction (DbError ConsumptionOutOfRange).
#pragma once

#include <QString>

#include "data/db.h"
#include "data/money.h"
#include "members/points.h"

namespace fv::members {

inline const QString ConsumptionOutOfRange = QStringLiteral("会员 消费金额 或 积分 超出范围");

// One consumption: UseDate := workDate, theCount + 1, theMoney + amount, theJF + points.
void HY_Up(Db& db, qint64 cid, Money amount, Points points, const QString& workDate);
// Undoes one: UseDate := workDate (not restored), theCount − 1, theMoney − amount, theJF − points.
void HY_Down(Db& db, qint64 cid, Money amount, Points points, const QString& workDate);
// Upgrades a member to the enabled type with the highest threshold (theM > 0) that its
// consumption reaches; never lowers it, never touches orderers and recipients. A change of type or
// terms moves the member's version (an open member edit would write the old ones back). Returns
// whether the member's type changed.
bool CustomUp(Db& db, qint64 cid);
// The same upgrade within a save that needs not its outcome: it goes with the transaction's next
// round trip.
void upgradeLater(Db& db, qint64 cid);

}  // namespace fv::members

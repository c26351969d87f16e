#include "members/consumption.h"

#include "data/bounded_update.h"

namespace fv::members {

namespace {

// One consumption more (count +1) or less (count −1): the amount and the points move with it, each
// held to its bound inside the statement.
void moveConsumption(Db& db, qint64 cid, int count, Money amount, Points points, const QString& workDate) {
    SqlFragment update{"UPDATE BCustom SET UseDate = ?, theCount = theCount + ?, theMoney = theMoney + ?, theJF = " +
                           addPointsExpr(db, "theJF") + " WHERE CID = ?",
                       {workDate, count, amount.toVariant(), points.toVariant(), cid}};
    update += staysWithin("theMoney", amount.toVariant(), MaxAmount.toVariant());
    update += pointsStayWithin("theJF", points);
    writeBounded(db, update, {"SELECT 1 FROM BCustom WHERE CID = ?", {cid}}, ConsumptionOutOfRange);
}

}  // namespace

void HY_Up(Db& db, qint64 cid, Money amount, Points points, const QString& workDate) {
    moveConsumption(db, cid, 1, amount, points, workDate);
}

void HY_Down(Db& db, qint64 cid, Money amount, Points points, const QString& workDate) {
    moveConsumption(db, cid, -1, -amount, -points, workDate);
}

namespace {

// The upgrade as one statement, so that a save can send it with its other writes: the enabled
// type with the highest threshold (theM > 0) the member's consumption reaches (ties: the newest),
// unless the member is already on an enabled type of a higher threshold (given by hand) or already
// on these very terms (its version moves only with a real change, so that an order does not
// refuse a member edit opened meanwhile).
const QString Upgrade = QStringLiteral(
    "WITH best AS (SELECT theName, theZK, theJF, theM FROM theCType WHERE theState = '启用' AND theM > 0 AND "
    "theM <= (SELECT theMoney FROM BCustom WHERE CID = ? AND theType = '会员') ORDER BY theM DESC, ID DESC LIMIT 1) "
    "UPDATE BCustom SET CType = (SELECT theName FROM best), theZK = (SELECT theZK FROM best), "
    "theJFType = (SELECT theJF FROM best), theVer = theVer + 1 "
    "WHERE CID = ? AND theType = '会员' AND EXISTS (SELECT 1 FROM best) "
    "AND NOT EXISTS (SELECT 1 FROM theCType c, best WHERE c.theName = BCustom.CType AND c.theState = '启用' "
    "AND c.theM > best.theM) "
    "AND NOT EXISTS (SELECT 1 FROM best WHERE best.theName = COALESCE(BCustom.CType, '') "
    "AND COALESCE(best.theZK, 0) = COALESCE(BCustom.theZK, 0) AND COALESCE(best.theJF, 0) = COALESCE(BCustom.theJFType, 0))");

}  // namespace

bool CustomUp(Db& db, qint64 cid) {
    const QVariant before = db.scalar("SELECT CType FROM BCustom WHERE CID = ?", {cid});
    if (db.run(Upgrade, {cid, cid}) == 0) return false;
    return db.scalar("SELECT CType FROM BCustom WHERE CID = ?", {cid}).toString() != before.toString();
}

void upgradeLater(Db& db, qint64 cid) { db.write(Upgrade, {cid, cid}); }

}  // namespace fv::members

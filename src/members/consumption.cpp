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

bool CustomUp(Db& db, qint64 cid) {
    QSqlQuery member =
        db.exec("SELECT theMoney, CType, theZK, theJFType FROM BCustom WHERE CID = ? AND theType = '会员'", {cid});
    if (!member.next()) return false;
    const QVariant spent = member.value(0);
    const QString current = member.value(1).toString();
    const Points currentZk = Points::fromVariant(member.value(2)), currentJf = Points::fromVariant(member.value(3));
    member.finish();

    // The enabled type with the highest threshold the consumption reaches (ties: the newest).
    QSqlQuery best = db.exec(
        "SELECT theName, theZK, theJF, theM FROM theCType WHERE theState = '启用' AND theM > 0 AND theM <= ? "
        "ORDER BY theM DESC, ID DESC",
        {spent});
    if (!best.next()) return false;
    const QString name = best.value(0).toString();
    const QVariant zk = best.value(1), jf = best.value(2);
    const Money threshold = Money::fromVariant(best.value(3));
    best.finish();

    // A member already on an enabled type of a higher threshold (given by hand) keeps it.
    const QVariant currentThreshold =
        db.scalar("SELECT theM FROM theCType WHERE theName = ? AND theState = '启用'", {current});
    if (currentThreshold.isValid() && Money::fromVariant(currentThreshold) > threshold) return false;

    // A member already on these terms is left alone: its version moves only with a real change, so
    // that an order does not refuse a member edit opened meanwhile.
    if (name == current && Points::fromVariant(zk) == currentZk && Points::fromVariant(jf) == currentJf) return false;
    db.run("UPDATE BCustom SET CType = ?, theZK = ?, theJFType = ?, theVer = theVer + 1 WHERE CID = ?",
           {name, zk, jf, cid});
    return name != current;
}

}  // namespace fv::members

/*
 * Checks and sets member card passwords stored in BCustom.thePass, where an empty value means the
 * shop default hashed in BDept.CPass. A check reads the member's stored hash, lets the try counter
 * refuse with a wait, falls back to the default, then compares in code and clears the counter
 * after a right password.
 */
#include "members/card_password.h"

#include "data/password_tries.h"
#include "data/passwords.h"

namespace fv::members {

PasswordCheck checkCardPassword(Db& db, qint64 cid, const QString& typed) {
    QSqlQuery q = db.exec("SELECT thePass FROM BCustom WHERE CID = ?", {cid});
    if (!q.next()) return {PasswordVerdict::Wrong, 0};
    QString stored = q.value(0).toString();
    // Releases the result before the tries statements run on the same database.
    q.finish();

    const QString key = QString::number(cid);
    // The try is taken before comparing, so a member made to wait gets no verdict; an unknown
    // member has already returned Wrong without touching the counter.
    if (const int wait = tries::take(db, tries::Kind::MemberCard, key); wait > 0) return {PasswordVerdict::Wait, wait};
    if (stored.isEmpty()) stored = db.scalar("SELECT CPass FROM BDept WHERE ID = 1").toString();
    if (typed.isEmpty() || !passwords::verifyPassword(typed, stored)) return {PasswordVerdict::Wrong, 0};
    tries::clear(db, tries::Kind::MemberCard, key);
    return {PasswordVerdict::Right, 0};
}

void setCardPassword(Db& db, qint64 cid, const QString& password) {
    db.run("UPDATE BCustom SET thePass = ? WHERE CID = ?",
           {password.isEmpty() ? QString() : passwords::hashPassword(password), cid});
}

bool maySetWithoutOldPassword(const QString& rightD) { return rightD != QStringLiteral("否"); }

bool setCardPasswordWithoutOld(Db& db, qint64 cid, const QString& password, const QString& rightD,
                               const Actor& actor) {
    if (!maySetWithoutOldPassword(rightD)) return false;
    const QString card = db.scalar("SELECT CNum FROM BCustom WHERE CID = ?", {cid}).toString();
    setCardPassword(db, cid, password);
    logLine(QStringLiteral("用户 %1（%2，营业日期 %3）未录入原密码，重设了会员卡 %4 的密码")
                .arg(actor.userName, actor.storeName, actor.workDate, card));
    return true;
}

void setDefaultCardPassword(Db& db, const QString& password) {
    db.run("UPDATE BDept SET CPass = ? WHERE ID = 1", {passwords::hashPassword(password)});
}

}  // namespace fv::members

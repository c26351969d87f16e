#include "members/card_password.h"

#include "data/password_tries.h"
#include "data/passwords.h"

namespace fv::members {

PasswordCheck checkCardPassword(Db& db, qint64 cid, const QString& typed) {
    QSqlQuery q = db.exec("SELECT thePass FROM BCustom WHERE CID = ?", {cid});
    if (!q.next()) return {PasswordVerdict::Wrong, 0};
    QString stored = q.value(0).toString();
    q.finish();

    const QString key = QString::number(cid);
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

void setDefaultCardPassword(Db& db, const QString& password) {
    db.run("UPDATE BDept SET CPass = ? WHERE ID = 1", {passwords::hashPassword(password)});
}

}  // namespace fv::members

#include "session/login.h"

#include <QSqlQuery>
#include <algorithm>

#include "data/transaction.h"

namespace fv::login {

namespace {

const QString Enabled = QStringLiteral("启用");

}  // namespace

QStringList userNames(Db& db) {
    QStringList names = db.column("SELECT UName FROM SUser WHERE theState = ?", {Enabled});
    // Sorted here so that both engines give the same order whatever their collation.
    std::sort(names.begin(), names.end());
    return names;
}

Result check(Db& db, const QString& userName, const QString& typedPassword, int iterations) {
    if (userName.trimmed().isEmpty()) return Result::NoUserChosen;
    QSqlQuery q = db.exec("SELECT UPass FROM SUser WHERE UName = ? AND theState = ?", {userName, Enabled});
    QStringList stored;
    while (q.next()) stored << q.value(0).toString();
    if (stored.size() != 1) return Result::WrongPassword;
    const QString& pass = stored.front();
    if (pass.isEmpty()) return typedPassword.isEmpty() ? Result::MustSetPassword : Result::WrongPassword;
    if (!verifyPassword(typedPassword, pass)) return Result::WrongPassword;
    if (passwords::needsRehash(pass, iterations)) setPassword(db, userName, typedPassword, iterations);
    return Result::Ok;
}

void setPassword(Db& db, const QString& userName, const QString& newPassword, int iterations) {
    const QString hash = hashPassword(newPassword, iterations);
    inTransaction(db, [&] {
        if (db.run("UPDATE SUser SET UPass = ? WHERE UName = ?", {hash, userName}) == 0)
            throw DbError(QStringLiteral("用户 %1 不存在。").arg(userName));
    });
}

QStringList grantedCodes(Db& db, const QString& userName) {
    return db.column(
        "SELECT DISTINCT l.Menu FROM theLevel l JOIN SUser u ON l.User_Name = u.UName "
        "WHERE u.UName = ? ORDER BY l.Menu",
        {userName});
}

}  // namespace fv::login

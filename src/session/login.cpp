/*
 * Checks a log-in against the enabled user's row, counts wrong tries through the tries module, and
 * stores password hashes. check() reads the database gate once. While the gate is closed it only
 * reads: it asks for the wait instead of taking a try, and it neither clears tries nor renews the
 * hash.
 */
#include "session/login.h"

#include <QSqlQuery>
#include <algorithm>

#include "data/password_tries.h"
#include "data/transaction.h"
#include "session/check_gate.h"

namespace fv::login {

namespace {

const QString Enabled = QStringLiteral("启用");
const QString Yes = QStringLiteral("是");

}  // namespace

QStringList userNames(Db& db) {
    QStringList names = db.column("SELECT UName FROM SUser WHERE theState = ?", {Enabled});
    // Sorted here so that both engines give the same order whatever their collation.
    std::sort(names.begin(), names.end());
    return names;
}

Outcome check(Db& db, const QString& userName, const QString& typedPassword, int iterations) {
    if (userName.trimmed().isEmpty()) return {Result::NoUserChosen};
    QSqlQuery q =
        db.exec("SELECT UPass, theFirst FROM SUser WHERE UName = ? AND theState = ?", {userName, Enabled});
    QStringList stored;
    bool initial = false;
    while (q.next()) {
        stored << q.value(0).toString();
        initial = q.value(1).toString() == Yes;
    }
    // Ends this read before the next statements run on db.
    q.finish();
    // Only users who may log in have tries to count.
    if (stored.size() != 1) return {Result::WrongPassword};

    // Read once, so the whole check sees a single state of the gate. A name with no matching row
    // or with several has already returned WrongPassword, and no try was taken.
    const bool writes = session::databaseChecked();
    const tries::Kind kind = tries::Kind::UserLogIn;
    // With the gate open, take() is called and may count this try; with the gate closed, only a
    // wait that is already counted is read.
    const int wait = writes ? tries::take(db, kind, userName) : tries::secondsToWait(db, kind, userName);
    if (wait > 0) return {Result::MustWait, wait};

    const QString& pass = stored.front();
    // An empty stored value accepts only an empty typed password.
    const bool right = pass.isEmpty() ? typedPassword.isEmpty() : verifyPassword(typedPassword, pass);
    if (!right) return {Result::WrongPassword};
    // A user who must set or change a password gets through only with the gate open, so that
    // user's tries are cleared only then.
    if (pass.isEmpty() || initial) {
        if (!writes) return {Result::CheckPending};
        tries::clear(db, kind, userName);
        return {pass.isEmpty() ? Result::MustSetPassword : Result::MustChangePassword};
    }
    if (writes) {
        tries::clear(db, kind, userName);
        // The new hash is made from the typed password, which is only at hand during the log-in.
        if (passwords::needsRehash(pass, iterations)) setPassword(db, userName, typedPassword, iterations);
    }
    return {Result::Ok};
}

void setPassword(Db& db, const QString& userName, const QString& newPassword, int iterations) {
    const QString hash = hashPassword(newPassword, iterations);
    inTransaction(db, [&] {
        // Zero rows updated means no user has that name, and the error is thrown from inside the
        // transaction.
        if (db.run("UPDATE SUser SET UPass = ?, theFirst = ? WHERE UName = ?", {hash, QStringLiteral("否"), userName}) == 0)
            throw DbError(QStringLiteral("用户 %1 不存在。").arg(userName));
    });
}

// Writes nothing and only returns the column values for a new row; theFirst '是' makes check()
// answer MustChangePassword at the first right log-in.
Fields initialPassword(const QString& password, int iterations) {
    return {{QStringLiteral("UPass"), hashPassword(password, iterations)}, {QStringLiteral("theFirst"), Yes}};
}

// The join means a user with no SUser row gets no codes; DISTINCT drops grants that repeat.
QStringList grantedCodes(Db& db, const QString& userName) {
    return db.column(
        "SELECT DISTINCT l.Menu FROM theLevel l JOIN SUser u ON l.User_Name = u.UName "
        "WHERE u.UName = ? ORDER BY l.Menu",
        {userName});
}

}  // namespace fv::login

// Log-in checks and user passwords.
//
// Passwords are stored as salted PBKDF2 hashes (see data/passwords.h), never as the password
// itself. An empty UPass means the user has no password yet and must choose one before the main
// window opens. The iteration counts below are lowered only by tests.
#pragma once

#include <QString>
#include <QStringList>

#include "data/db.h"
#include "data/passwords.h"

namespace fv::login {

using passwords::hashPassword;
using passwords::verifyPassword;

// Names of the users who may log in (theState "启用"), in name order.
QStringList userNames(Db& db);

enum class Result {
    NoUserChosen,   // "用户名 不能为空！请选择 用户名！"
    WrongPassword,  // "密码错误，请重新录入密码！"
    MustSetPassword,  // correct (empty) password, but a password must be chosen first
    Ok,
};
// A successful check replaces a stored value that is clear text or has fewer than `iterations`
// iterations with a new hash.
Result check(Db& db, const QString& userName, const QString& typedPassword,
             int iterations = passwords::Iterations);

// Stores a new password (hashed) for a user, in one transaction.
void setPassword(Db& db, const QString& userName, const QString& newPassword,
                 int iterations = passwords::Iterations);

// The menu codes the user's grants reveal ("000", "700", …), in code order.
QStringList grantedCodes(Db& db, const QString& userName);

}  // namespace fv::login

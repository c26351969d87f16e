// Log-in checks and user passwords.
//
// Passwords are stored as salted PBKDF2-HMAC-SHA256 hashes ("pbkdf2-sha256$iterations$salt$hash",
// base64), never as the password itself. An empty UPass means the user has no password yet and
// must choose one before the main window opens.
#pragma once

#include <QString>
#include <QStringList>

#include "data/db.h"

namespace fv::login {

QString hashPassword(const QString& password);
bool verifyPassword(const QString& password, const QString& stored);

// Names of the users who may log in (theState "启用"), in name order.
QStringList userNames(Db& db);

enum class Result {
    NoUserChosen,   // "用户名 不能为空！请选择 用户名！"
    WrongPassword,  // "密码错误，请重新录入密码！"
    MustSetPassword,  // correct (empty) password, but a password must be chosen first
    Ok,
};
Result check(Db& db, const QString& userName, const QString& typedPassword);

// Stores a new password (hashed) for a user, in one transaction.
void setPassword(Db& db, const QString& userName, const QString& newPassword);

// The menu codes the user's grants reveal ("000", "700", …), in code order.
QStringList grantedCodes(Db& db, const QString& userName);

}  // namespace fv::login

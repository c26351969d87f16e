// Log-in checks and user passwords.
//
// Passwords are stored as salted PBKDF2 hashes (see data/passwords.h), never as the password
// itself. An empty UPass means the user has no password yet (the administrator of a new
// database) and must choose one before the main window opens. A user made in the user screen
// gets an initial password from its creator, marked by theFirst = '是', and must replace it at
// the first log-in. Wrong passwords are counted per user in the database (data/password_tries.h),
// and nothing is written before the database has passed this run's check (session/check_gate.h).
// The iteration counts below are lowered only by tests.
#pragma once

#include <QString>
#include <QStringList>

#include "data/db.h"
#include "data/passwords.h"
#include "data/rows.h"

namespace fv::login {

using passwords::hashPassword;
using passwords::verifyPassword;

// Names of the users who may log in (theState "启用"), in name order.
QStringList userNames(Db& db);

enum class Result {
    NoUserChosen,        // "用户名 不能为空！请选择 用户名！"
    WrongPassword,       // "密码错误，请重新录入密码！"
    MustWait,            // too many wrong tries: no try is taken for waitSeconds
    MustSetPassword,     // correct (empty) password, but a password must be chosen first
    MustChangePassword,  // correct initial password: the user must choose his own first
    CheckPending,        // a password must be chosen, but the database check has not passed yet
    Ok,
};

struct Outcome {
    Result result = Result::WrongPassword;
    int waitSeconds = 0;  // with MustWait
};

// Checks a log-in. A right password clears the user's wrong tries; a successful check replaces a
// stored value that is clear text or has fewer than `iterations` iterations with a new hash.
Outcome check(Db& db, const QString& userName, const QString& typedPassword,
              int iterations = passwords::Iterations);

// Stores a new password (hashed) for a user, in one transaction; it is the user's own from then on.
void setPassword(Db& db, const QString& userName, const QString& newPassword,
                 int iterations = passwords::Iterations);

// The columns of a new user row that hold an initial password: its hash, marked to be changed at
// the first log-in.
Fields initialPassword(const QString& password, int iterations = passwords::Iterations);

// The menu codes the user's grants reveal ("000", "700", …), in code order.
QStringList grantedCodes(Db& db, const QString& userName);

}  // namespace fv::login

// Member card passwords. They are never stored in the clear: a member still on the shop's
// default password has an empty thePass, and the default itself is the shop setting
// BDept.CPass, stored hashed; a member's own password is a salted hash. The check compares in
// code. Six characters are easy to guess, so after five wrong tries in a row for one member
// the next try must wait 30 seconds.
#pragma once

#include <QString>
#include <chrono>
#include <functional>

#include "data/db.h"

namespace fv::members {

enum class PasswordVerdict { Right, Wrong, Wait };

struct PasswordCheck {
    PasswordVerdict verdict = PasswordVerdict::Wrong;
    int waitSeconds = 0;  // with Wait: seconds until the next try is taken
};

inline constexpr int CardPasswordLength = 6;
inline constexpr int MaxPasswordFailures = 5;
inline constexpr int PasswordWaitSeconds = 30;

// Checks a typed password of the member; counts failures (in this program) per member.
PasswordCheck checkCardPassword(Db& db, qint64 cid, const QString& typed);
// Sets the member's own password (hashed); an empty text puts the member back on the default.
void setCardPassword(Db& db, qint64 cid, const QString& password);
// Sets the shop's default card password (hashed).
void setDefaultCardPassword(Db& db, const QString& password);

// Tests replace the clock the wait is measured on.
using PasswordClock = std::function<std::chrono::steady_clock::time_point()>;
void setPasswordClockForTests(PasswordClock clock);

}  // namespace fv::members

// Member card passwords. They are never stored in the clear: a member still on the shop's
// default password has an empty thePass, and the default itself is the shop setting
// BDept.CPass, stored hashed; a member's own password is a salted hash. The check compares in
// code. Six characters are easy to guess, so wrong tries are counted per member in the database
// (data/password_tries.h): after five in a row, every workstation makes the next try wait.
#pragma once

#include <QString>

#include "data/actor.h"
#include "data/db.h"

namespace fv::members {

enum class PasswordVerdict { Right, Wrong, Wait };

struct PasswordCheck {
    PasswordVerdict verdict = PasswordVerdict::Wrong;
    int waitSeconds = 0;  // with Wait: seconds until the next try is taken
};

inline constexpr int CardPasswordLength = 6;

// Checks a typed password of the member; counts a wrong one, clears the count on a right one.
PasswordCheck checkCardPassword(Db& db, qint64 cid, const QString& typed);
// Sets the member's own password (hashed); an empty text puts the member back on the default.
void setCardPassword(Db& db, qint64 cid, const QString& password);
// A user with the delete (void) right (rightD other than "否") may give a member a new password
// without the old one, for a member who forgot it.
bool maySetWithoutOldPassword(const QString& rightD);
// Sets the member's new password without the old one when maySetWithoutOldPassword(rightD);
// otherwise writes nothing and returns false. The home folder's log records who set it, for
// which card and when; never the password.
bool setCardPasswordWithoutOld(Db& db, qint64 cid, const QString& password, const QString& rightD,
                               const Actor& actor);
// Sets the shop's default card password (hashed).
void setDefaultCardPassword(Db& db, const QString& password);

}  // namespace fv::members

// Wrong password tries, counted in the database (SAttempt) so that every process and workstation
// sees one count per user log-in and per member card: after five wrong tries in a row, each
// further try within 30 seconds of the last one is refused with the seconds left, the right
// password included. A right password clears the count; a wrong try after the wait waits again.
//
// A try is counted before the password is compared (take), in one statement that also checks
// the wait, so workstations trying at the same moment cannot slip past the limit together; the
// caller clears the count when the password was right.
//
// Times are the database's clock (Db::clockUtc): the server's on PostgreSQL, where the
// workstations' own clocks may differ, the machine's on SQLite. A last try stamped later than now
// (a clock set back) does not hold anyone out.
#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

#include "data/db.h"

namespace fv::tries {

inline constexpr int MaxWrongTries = 5;
inline constexpr int WaitSeconds = 30;

enum class Kind {
    UserLogIn,   // keyed by the user name
    MemberCard,  // keyed by the member's CID
};

// Counts a try about to be made. Returns 0 when it may go ahead, otherwise the seconds to wait
// (nothing is counted then).
[[nodiscard]] int take(Db& db, Kind kind, const QString& key);
// The seconds a try would have to wait now, counting nothing (0: it may go ahead).
int secondsToWait(Db& db, Kind kind, const QString& key);
// The password was right: the count starts again.
void clear(Db& db, Kind kind, const QString& key);

// What a refused try tells the user.
QString waitMessage(int seconds);

// Tests replace the clock; an empty function goes back to the database's.
void setClockForTests(std::function<QDateTime()> clock);

}  // namespace fv::tries

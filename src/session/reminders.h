// The eight reminder counters of the main window (mySum), counted for the session's store and
// work date, in the order: undelivered, not picked up, receivable, birthdays, anniversaries,
// vase recovery, negative material stock, negative arrangement stock.
#pragma once

#include <array>

#include "session/session.h"

namespace fv {

enum class Reminder { Undelivered, NotPickedUp, Receivable, Birthdays, Anniversaries, Vases, MaterialStock,
                      ArrangementStock };

struct ReminderCounts {
    std::array<int, 8> count{};  // indexed by Reminder
    int total = 0;               // the counters that ask for the sound
    bool soundWanted() const { return total > 0; }
    int operator[](Reminder r) const { return count[static_cast<int>(r)]; }
};

ReminderCounts mySum(Db& db, const SessionData& session);

}  // namespace fv

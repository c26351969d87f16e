/*
 * Counts the main window's reminders for one store, with one COUNT statement per counter plus the
 * member module's counts of birthdays and anniversaries. Each store statement binds '否' to leave
 * out deleted rows, whether of orders or of catalogue items.
 */
#include "session/reminders.h"

#include "members/reminder_lists.h"

namespace fv {

namespace {

const QString Live = QStringLiteral("否");

// A null or empty answer becomes 0 through toInt.
int count(Db& db, const QString& sql, const QVariantList& values) { return db.scalar(sql, values).toInt(); }

// The counters look seven days ahead, as the reminder lists do when they open.
constexpr int DaysAhead = 7;

}  // namespace

ReminderCounts mySum(Db& db, const SessionData& s) {
    ReminderCounts r;
    const QString& store = s.StoreName;
    const QDate workDate = s.workDate();
    auto set = [&](Reminder which, int n) { r.count[static_cast<int>(which)] = n; };

    // One statement serves two counters, bound once with '未送' and once with '未取'.
    const QString byState = "SELECT COUNT(*) FROM UOrder WHERE MDName = ? AND theState = ? AND theDel = ?";
    set(Reminder::Undelivered, count(db, byState, {store, QStringLiteral("未送"), Live}));
    set(Reminder::NotPickedUp, count(db, byState, {store, QStringLiteral("未取"), Live}));
    set(Reminder::Receivable,
        count(db, "SELECT COUNT(*) FROM UOrder WHERE MDName = ? AND theDel = ? AND MYE > ?", {store, Live, 0}));

    set(Reminder::Birthdays, members::countBirthdays(db, workDate, s.LunarToday, DaysAhead));
    set(Reminder::Anniversaries, members::countAnniversaries(db, workDate, DaysAhead));

    set(Reminder::Vases,
        count(db, "SELECT COUNT(*) FROM UOrder WHERE MDName = ? AND theHQ = ? AND theDel = ?",
              {store, QStringLiteral("是"), Live}));
    set(Reminder::MaterialStock,
        count(db,
              "SELECT COUNT(*) FROM HCKC k JOIN BHC h ON h.ID = k.HCID JOIN BWare w ON w.theName = k.HName "
              "WHERE k.ID > ? AND h.theDel = ? AND k.HCCount < ? AND w.MDName = ?",
              {0, Live, 0, store}));
    set(Reminder::ArrangementStock,
        count(db,
              "SELECT COUNT(*) FROM SPKC k JOIN BSP p ON p.ID = k.SPID JOIN BWare w ON w.theName = k.WName "
              "WHERE p.theDel = ? AND w.MDName = ? AND k.SPCount < ?",
              {Live, store, 0}));

    // Only the first five counters add up to total and so to the sound; the vase and stock
    // counters are shown but do not ring.
    for (Reminder which : {Reminder::Undelivered, Reminder::NotPickedUp, Reminder::Receivable, Reminder::Birthdays,
                           Reminder::Anniversaries})
        r.total += r[which];
    return r;
}

}  // namespace fv

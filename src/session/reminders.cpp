#include "session/reminders.h"

namespace fv {

namespace {

const QString Live = QStringLiteral("否");

int count(Db& db, const QString& sql, const QVariantList& values) { return db.scalar(sql, values).toInt(); }

// "?, ?, …" with one mark per value.
QString marks(int n) {
    QStringList m;
    for (int i = 0; i < n; ++i) m << QStringLiteral("?");
    return m.join(QStringLiteral(", "));
}

// The month-days "mm-dd" of a day and the six days after it.
QVariantList weekFrom(const QDate& first) {
    QVariantList days;
    for (int i = 0; i < 7; ++i) days << first.addDays(i).toString(QStringLiteral("MM-dd"));
    return days;
}

// The lunar month-day of the work date read as a day of the work date's year; invalid when
// there is no lunar month-day.
QDate lunarAsDay(const SessionData& s, const QDate& workDate) {
    if (s.LunarToday.isEmpty() || !workDate.isValid()) return {};
    return QDate::fromString(QString::number(workDate.year()) + u'-' + s.LunarToday, QStringLiteral("yyyy-MM-dd"));
}

}  // namespace

ReminderCounts mySum(Db& db, const SessionData& s) {
    ReminderCounts r;
    const QString& store = s.StoreName;
    const QDate workDate = s.workDate();
    auto set = [&](Reminder which, int n) { r.count[static_cast<int>(which)] = n; };

    const QString byState = "SELECT COUNT(*) FROM UOrder WHERE MDName = ? AND theState = ? AND theDel = ?";
    set(Reminder::Undelivered, count(db, byState, {store, QStringLiteral("未送"), Live}));
    set(Reminder::NotPickedUp, count(db, byState, {store, QStringLiteral("未取"), Live}));
    set(Reminder::Receivable,
        count(db, "SELECT COUNT(*) FROM UOrder WHERE MDName = ? AND theDel = ? AND MYE > ?", {store, Live, 0}));

    const QVariantList days = workDate.isValid() ? weekFrom(workDate) : QVariantList{};
    const QDate lunarDay = lunarAsDay(s, workDate);
    const QVariantList lunarDays = lunarDay.isValid() ? weekFrom(lunarDay) : QVariantList{};

    if (!days.isEmpty()) {
        QString sql = "SELECT COUNT(*) FROM BCustom WHERE theDel = ? AND (CBir IN (" + marks(7) + ")";
        QVariantList values{Live};
        values += days;
        if (!lunarDays.isEmpty()) {
            sql += " OR NLBir IN (" + marks(7) + ")";
            values += lunarDays;
        }
        sql += ")";
        set(Reminder::Birthdays, count(db, sql, values));

        QVariantList jn{Live};
        jn += days;
        set(Reminder::Anniversaries,
            count(db,
                  "SELECT COUNT(*) FROM BC_JN j JOIN BCustom c ON c.CID = j.CID "
                  "WHERE c.theDel = ? AND j.JNBir IN (" + marks(7) + ")",
                  jn));
    }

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

    for (Reminder which : {Reminder::Undelivered, Reminder::NotPickedUp, Reminder::Receivable, Reminder::Birthdays,
                           Reminder::Anniversaries})
        r.total += r[which];
    return r;
}

}  // namespace fv

/*
 * Builds the WHERE fragments for the reminder lists and their counters. solarDays and lunarDays
 * turn the work date and today's lunar month-day into N "MM-dd" texts. inList turns each set of
 * days into an IN clause with one bound mark per day. The birthday, anniversary and no-purchase
 * conditions combine those clauses with a live-row or member-kind term. The two count functions
 * run the same fragments that the lists use.
 */
#include "members/reminder_lists.h"

#include "members/member_records.h"

namespace fv::members {

namespace {

const QString Live = QStringLiteral("否");

// "?, ?, …" with one mark per value, and the values.
SqlFragment inList(const QString& column, const QStringList& days) {
    // For example, days ["12-31", "01-01"] give "CBir IN (?, ?)" with both days bound in order.
    SqlFragment f{column + " IN (" + QStringList(days.size(), QStringLiteral("?")).join(", ") + ")", {}};
    for (const QString& d : days) f.values << d;
    return f;
}

QString monthDay(int month, int day) {
    return QStringLiteral("%1-%2").arg(month, 2, 10, QChar(u'0')).arg(day, 2, 10, QChar(u'0'));
}

}  // namespace

QStringList solarDays(const QDate& first, int n) {
    QStringList days;
    // An invalid date, or n of zero or below, gives no days. The conditions then become "1 = 0".
    if (!first.isValid()) return days;
    for (int i = 0; i < n; ++i) days << first.addDays(i).toString(QStringLiteral("MM-dd"));
    return days;
}

QStringList lunarDays(const QString& lunarToday, int year, int n) {
    QStringList days;
    const QStringList parts = lunarToday.split(u'-');
    bool monthRead = false, dayRead = false;
    int month = parts.value(0).toInt(&monthRead), day = parts.value(1).toInt(&dayRead);
    // Days up to 30 are accepted in any month, because the lunar day may exceed the solar month.
    if (parts.size() != 2 || !monthRead || !dayRead || month < 1 || month > 12 || day < 1 || day > 30) return days;
    for (int i = 0; i < n; ++i) {
        days << monthDay(month, day);
        // The days are counted against solar month lengths of `year`. Starting from "02-30" in a
        // non-leap year gives 02-30, then day 31 exceeds 28, so the next day is 03-01. Month 12
        // wraps to month 1 without changing the year.
        if (++day > QDate(year, month, 1).daysInMonth()) {
            day = 1;
            month = month % 12 + 1;
        }
    }
    return days;
}

SqlFragment birthdayCondition(const QDate& workDate, const QString& lunarToday, int n, DayTerms terms) {
    const QStringList solar = solarDays(workDate, n);
    const QStringList lunar = lunarDays(lunarToday, workDate.year(), n);
    // An empty solar list means the work date was invalid, so the condition matches nothing.
    if (solar.isEmpty()) return {"1 = 0", {}};
    const auto day = [terms](const QString& column) {
        // Appending '' keeps the text but stops the column's index from serving the comparison.
        return terms == DayTerms::Indexed ? column : "(" + column + " || '')";
    };
    // Live is bound before the day values, matching the order of the marks.
    SqlFragment f{"theDel = ? AND (", {Live}};
    f += inList(day("CBir"), solar);
    // An unreadable lunar day drops the NLBir branch entirely rather than producing an empty IN
    // list.
    if (!lunar.isEmpty()) {
        f.sql += " OR ";
        f += inList(day("NLBir"), lunar);
    }
    f.sql += ")";
    return f;
}

QString anniversariesFrom() { return QStringLiteral("BC_JN j JOIN BCustom c ON c.CID = j.CID"); }

SqlFragment anniversaryCondition(const QDate& workDate, int n) {
    const QStringList solar = solarDays(workDate, n);
    if (solar.isEmpty()) return {"1 = 0", {}};
    SqlFragment f{"c.theDel = ? AND ", {Live}};
    f += inList("j.JNBir", solar);
    return f;
}

SqlFragment noConsumptionCondition(const QDate& workDate, int n, const QStringList& stores) {
    if (!workDate.isValid() || stores.isEmpty()) return {"1 = 0", {}};
    // The cutoff is the work date minus n, written as "yyyy-MM-dd" and compared with UseDate as
    // text. theDel is not filtered here.
    SqlFragment f{"theType = ? AND UseDate <= ? AND ",
                  {MemberKind, workDate.addDays(-n).toString(QStringLiteral("yyyy-MM-dd"))}};
    f += inList("MDName", stores);
    return f;
}

int countBirthdays(Db& db, const QDate& workDate, const QString& lunarToday, int n) {
    const SqlFragment f = birthdayCondition(workDate, lunarToday, n);
    return db.scalar("SELECT COUNT(*) FROM BCustom WHERE " + f.sql, f.values).toInt();
}

int countAnniversaries(Db& db, const QDate& workDate, int n) {
    const SqlFragment f = anniversaryCondition(workDate, n);
    return db.scalar("SELECT COUNT(*) FROM " + anniversariesFrom() + " WHERE " + f.sql, f.values).toInt();
}

}  // namespace fv::members

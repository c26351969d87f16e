// Who the member reminders list: persons whose birthday (solar or lunar) falls within the next
// N days, anniversaries within the next N days, and members who have not bought for N days.
// The main window's birthday and anniversary counters count the same conditions, so a counter
// always equals the length of the list it opens.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include "data/db.h"
#include "data/sql_fragment.h"

namespace fv::members {

// The N days from `first` as "mm-dd" (N >= 1; crosses the year end: 12-31, 01-01, …).
QStringList solarDays(const QDate& first, int n);
// The N month-days from the lunar month-day "mm-dd" of today, counted by the solar months of
// `year`: a day past the end of its solar month continues with the 1st of the next month. The
// first day is today's own lunar day even where the solar month has no such day (02-30, or
// 02-29 outside a leap year), so the list never fails and lunar birthdays on that day still
// match. An empty or unreadable month-day gives no days.
QStringList lunarDays(const QString& lunarToday, int year, int n);

// How a condition's day terms are read. A count reads them along the indexes of the days. A list
// read a page at a time in its own order (the person's kind, then the key) reads the persons along
// that order and passes over those of other days, so its day terms are expressions that no index
// of the days serves ("CBir || ''"): SQLite, which keeps no statistics of a shop's database, would
// otherwise gather every person of the days and sort them all before showing the first page.
enum class DayTerms { Indexed, InListOrder };

// Live persons of BCustom (members, orderers, recipients) whose CBir is one of the N days from
// the work date or whose NLBir is one of the N lunar days: a condition over BCustom's own columns.
SqlFragment birthdayCondition(const QDate& workDate, const QString& lunarToday, int n,
                              DayTerms terms = DayTerms::Indexed);
// Anniversaries (BC_JN, as "j") of live persons (BCustom, as "c") on one of the N days from the
// work date: a condition over anniversariesFrom().
SqlFragment anniversaryCondition(const QDate& workDate, int n);
// The join the anniversary condition is written over.
QString anniversariesFrom();
// Members, voided or not, of one of `stores` whose last purchase (UseDate) is at least N days
// before the work date; members who never bought carry the oldest date and always qualify.
SqlFragment noConsumptionCondition(const QDate& workDate, int n, const QStringList& stores);

// The rows each list holds.
int countBirthdays(Db& db, const QDate& workDate, const QString& lunarToday, int n);
int countAnniversaries(Db& db, const QDate& workDate, int n);

}  // namespace fv::members

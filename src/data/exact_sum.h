// SUM on SQLite without its overflow: SQLite's own SUM stops with "integer overflow" once a sum of
// integers passes 64 bits, so a list's totals or the integrity check would fail on a database
// holding huge amounts. Each SQLite connection of this program gets a SUM of its own instead: the
// same result as SQLite's wherever SQLite's has one (NULL over no values, an integer over
// integers, a REAL once any value is not an integer), and past 64 bits the exact sum as decimal
// text, as PostgreSQL gives a NUMERIC sum. MoneySum (data/money.h) reads either.
#pragma once

#include <QSqlDatabase>

namespace fv {

// Replaces SUM on the open SQLite connection (aggregate and window function alike). Does nothing
// on another driver.
void installExactSum(const QSqlDatabase& db);

}  // namespace fv

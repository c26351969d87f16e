// The sums of the reports: exact 128-bit integers (ten-thousandths of a yuan, or pieces), which
// no number of rows can overflow, read from the database and shown like the program's amounts.
#pragma once

#include <QString>
#include <QVariant>

namespace fv::reports {

using Sum = __int128;

// A database sum (an integer, or PostgreSQL's exact decimal text); null is zero. Throws DbError
// on anything else.
Sum readSum(const QVariant& value);
// An amount in the general format ("12.5", "100").
QString amountText(Sum tenThousandths);
// An amount with two decimals ("12.50").
QString amountText2(Sum tenThousandths);
// A whole number ("32").
QString wholeText(Sum n);

}  // namespace fv::reports

/*
 * Bridges the 128-bit sums and MoneySum through decimal text: digits() writes any Sum as digits,
 * which MoneySum reads in order to format amounts.
 */
#include "reports/report_sums.h"

#include "data/money.h"

namespace fv::reports {

namespace {

QString digits(Sum n) {
    const bool negative = n < 0;
    // The negation is done in unsigned 128 bits so that the most negative value still converts;
    // the do loop writes "0" for zero.
    unsigned __int128 a = negative ? -static_cast<unsigned __int128>(n) : static_cast<unsigned __int128>(n);
    QString s;
    do {
        s.prepend(QChar('0' + int(a % 10)));
        a /= 10;
    } while (a > 0);
    return negative ? "-" + s : s;
}

MoneySum asMoneySum(Sum raw) { return MoneySum::fromVariant(digits(raw)); }

}  // namespace

Sum readSum(const QVariant& value) { return MoneySum::fromVariant(value).raw(); }

QString amountText(Sum raw) { return asMoneySum(raw).toString(); }

QString amountText2(Sum raw) { return asMoneySum(raw).toString2(); }

QString wholeText(Sum n) { return digits(n); }

}  // namespace fv::reports

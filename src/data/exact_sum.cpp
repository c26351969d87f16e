/*
 * Replaces SQL sum on a SQLite connection with a window function that sums exactly. step and
 * inverse add or subtract one value in a per-group Accumulator kept in SQLite's aggregate context.
 * result serves both as the final callback and as the window value callback, so a frame can read
 * its running sum. Integers are summed in 128 bits and all other values in a double.
 */
#include "data/exact_sum.h"

#include <QSqlDriver>
#include <limits>
#include <sqlite3.h>
#include <string>

namespace fv {

namespace {

struct Accumulator {
    __int128 whole = 0;   // the sum of the integer values
    double real = 0;      // the sum of the other values
    bool approximate = false;  // some value was not an integer: the result is REAL, as SQLite's
    sqlite3_int64 count = 0;   // values that were not NULL
};

Accumulator* accumulatorOf(sqlite3_context* context) {
    return static_cast<Accumulator*>(sqlite3_aggregate_context(context, sizeof(Accumulator)));
}

// sign is +1 from step and -1 from inverse, which takes out a row leaving the window frame. count
// moves the same way, so a frame emptied again gives NULL. NULL values change nothing.
void add(sqlite3_context* context, sqlite3_value* value, int sign) {
    Accumulator* a = accumulatorOf(context);
    if (!a) {
        sqlite3_result_error_nomem(context);
        return;
    }
    // Numeric affinity is applied here, so a text value such as '12' is added as an integer.
    const int type = sqlite3_value_numeric_type(value);
    if (type == SQLITE_NULL) return;
    a->count += sign;
    if (type == SQLITE_INTEGER) {
        a->whole += __int128(sqlite3_value_int64(value)) * sign;
    } else {
        a->approximate = true;
        a->real += sqlite3_value_double(value) * sign;
    }
}

void step(sqlite3_context* context, int, sqlite3_value** values) { add(context, values[0], 1); }
void inverse(sqlite3_context* context, int, sqlite3_value** values) { add(context, values[0], -1); }

std::string decimalText(__int128 n) {
    const bool negative = n < 0;
    // The negation is done on the unsigned type so that the most negative value also gets its
    // digits.
    unsigned __int128 m = negative ? -static_cast<unsigned __int128>(n) : static_cast<unsigned __int128>(n);
    std::string digits;
    do {
        digits.insert(digits.begin(), char('0' + int(m % 10)));
        m /= 10;
    } while (m > 0);
    return negative ? "-" + digits : digits;
}

void result(sqlite3_context* context) {
    // Size 0 asks SQLite not to allocate, so a group that never stepped gets a null pointer and
    // the sum is NULL.
    const Accumulator* a = static_cast<Accumulator*>(sqlite3_aggregate_context(context, 0));
    if (!a || a->count == 0) {
        sqlite3_result_null(context);
        return;
    }
    if (a->approximate) {
        // Once any value was not an integer, the exact integer part is converted to double and
        // added to the real part.
        sqlite3_result_double(context, a->real + double(a->whole));
        return;
    }
    if (a->whole >= std::numeric_limits<sqlite3_int64>::min() && a->whole <= std::numeric_limits<sqlite3_int64>::max()) {
        sqlite3_result_int64(context, sqlite3_int64(a->whole));
        return;
    }
    // Only past 64 bits. For example, two rows of 9223372036854775807 sum to 18446744073709551614,
    // which is returned as that digit text.
    const std::string text = decimalText(a->whole);
    // SQLITE_TRANSIENT makes SQLite copy the text, since the std::string dies when this function
    // returns.
    sqlite3_result_text(context, text.c_str(), int(text.size()), SQLITE_TRANSIENT);
}

}  // namespace

void installExactSum(const QSqlDatabase& db) {
    if (db.driverName() != QLatin1String("QSQLITE")) return;
    const QVariant v = db.driver()->handle();
    // The driver's handle must really be a sqlite3* before it is dereferenced; anything else
    // leaves the built-in sum in place.
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0) return;
    sqlite3* handle = *static_cast<sqlite3* const*>(v.data());
    if (!handle) return;
    sqlite3_create_window_function(handle, "sum", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, step, result,
                                   result, inverse, nullptr);
}

}  // namespace fv

/*
 * Builds guarded relative updates and runs them; the `exists` check runs only when the update
 * changed no row, to tell a refused move from a missing row.
 */
#include "data/bounded_update.h"

namespace fv {

SqlFragment staysWithin(const QString& expr, const QVariant& delta, const QVariant& bound, bool inclusive) {
    // The leading AND appends the condition to a WHERE that already exists. For expr "x", delta 5
    // and bound 100 it gives " AND ABS(x + ?) <= ?" with the values {5, 100}.
    return {" AND ABS(" + expr + " + ?) " + (inclusive ? "<=" : "<") + " ?", {delta, bound}};
}

int runBounded(Db& db, const SqlFragment& update, const SqlFragment& exists, const QString& refusal) {
    const int changed = db.run(update.sql, update.values);
    if (changed == 0 && db.scalar(exists.sql, exists.values).isValid()) throw DbError(refusal);
    return changed;
}

void writeBounded(Db& db, const SqlFragment& update, const SqlFragment& exists, const QString& refusal) {
    // The check runs in Db::write's callback, when the batched update's answer arrives.
    db.write(update.sql, update.values, [&db, exists, refusal](int changed) {
        if (changed == 0 && db.scalar(exists.sql, exists.values).isValid()) throw DbError(refusal);
    });
}

}  // namespace fv

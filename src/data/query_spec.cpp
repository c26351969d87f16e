/*
 * Builds the SQL for a query description: a listing with its columns, filter and sort, and a
 * totals row made of the row count plus each total expression. Both statements use the same FROM
 * and WHERE, so the totals match the listed rows. The filter's bound values pass through
 * unchanged.
 */
#include "data/query_spec.h"

namespace fv {

namespace {

QString whereClause(const QuerySpec& spec, const SqlFragment& filter) {
    // An empty condition becomes 1 = 1, so the filter's text can be appended after it as it
    // stands.
    QString where = spec.where.isEmpty() ? QStringLiteral("1 = 1") : spec.where;
    return " WHERE " + where + filter.sql;
}

}  // namespace

SqlFragment selectStatement(const QuerySpec& spec, const SqlFragment& filter, int sortColumn, bool descending) {
    QStringList cols;
    for (const QueryColumn& c : spec.columns) cols << c.expr + " AS \"" + c.alias + "\"";
    QString sql = "SELECT " + cols.join(", ") + " FROM " + spec.from + whereClause(spec, filter);
    // A sort column outside the column list (for example -1) falls back to spec.orderBy. Sorting
    // uses the column's expression, not its alias.
    if (sortColumn >= 0 && sortColumn < spec.columns.size())
        sql += " ORDER BY " + spec.columns[sortColumn].expr + (descending ? " DESC" : "");
    else if (!spec.orderBy.isEmpty())
        sql += " ORDER BY " + spec.orderBy;
    return {sql, filter.values};
}

SqlFragment totalsStatement(const QuerySpec& spec, const SqlFragment& filter) {
    QStringList exprs{"COUNT(*)"};
    for (const QueryTotal& t : spec.totals) exprs << t.expr;
    return {"SELECT " + exprs.join(", ") + " FROM " + spec.from + whereClause(spec, filter), filter.values};
}

}  // namespace fv

/*
 * Turns a ListQuery and a filter fragment into three statements over the same FROM and WHERE: a
 * plain ordered SELECT, a PagedSelect for KeysetPager, and a SELECT of COUNT(*) and totals.
 */
#include "data/list_query.h"

namespace fv {

namespace {

// The filter's text is appended as it is, so it must begin with its own connector such as " AND ".
QString whereClause(const ListQuery& query, const SqlFragment& filter) {
    QString where = query.where.isEmpty() ? QStringLiteral("1 = 1") : query.where;
    return " WHERE " + where + filter.sql;
}

QString selectList(const ListQuery& query) {
    QStringList cols;
    for (const QueryColumn& c : query.columns) cols << c.expr + " AS \"" + c.alias + "\"";
    return cols.join(", ");
}

}  // namespace

SqlFragment selectStatement(const ListQuery& query, const SqlFragment& filter, int sortColumn, bool descending) {
    QString sql = "SELECT " + selectList(query) + " FROM " + query.from + whereClause(query, filter);
    // An index outside the columns falls back to the declared orderBy, and no key is added here.
    if (sortColumn >= 0 && sortColumn < query.columns.size())
        sql += " ORDER BY " + query.columns[sortColumn].expr + (descending ? " DESC" : "");
    else if (!query.orderBy.isEmpty())
        sql += " ORDER BY " + query.orderBy;
    return {sql, filter.values};
}

PagedSelect pagedSelect(const ListQuery& query, const SqlFragment& filter, int sortColumn, bool descending) {
    const QString where = query.where.isEmpty() ? QStringLiteral("1 = 1") : query.where;
    // The condition is parenthesised so that an OR in the fixed text cannot absorb the filter.
    // KeysetPager appends the key after a clicked column.
    PagedSelect select{selectList(query), query.from, {"(" + where + ")" + filter.sql, filter.values}, {}, query.key};
    if (sortColumn >= 0 && sortColumn < query.columns.size())
        select.order = {{query.columns[sortColumn].expr, descending}};
    else
        select.order = orderTerms(query.orderBy);
    return select;
}

SqlFragment totalsStatement(const ListQuery& query, const SqlFragment& filter) {
    QStringList exprs{"COUNT(*)"};
    QVariantList values;
    for (const QueryTotal& t : query.totals) {
        exprs << t.expr;
        values += t.values;
    }
    // The totals' values come first because their placeholders sit in the select list, before the
    // WHERE.
    return {"SELECT " + exprs.join(", ") + " FROM " + query.from + whereClause(query, filter), values + filter.values};
}

}  // namespace fv

#include "data/keyset_pager.h"

#include <QSqlQuery>

namespace fv {

namespace {

bool sameExpr(const QString& a, const QString& b) { return a.simplified().compare(b.simplified(), Qt::CaseInsensitive) == 0; }

QString direction(const OrderTerm& t) { return t.descending ? QStringLiteral(" DESC") : QString(); }

}  // namespace

QList<OrderTerm> orderTerms(const QString& orderBy) {
    QList<OrderTerm> terms;
    int depth = 0;
    QString part;
    const auto flush = [&] {
        QString expr = part.simplified();
        part.clear();
        if (expr.isEmpty()) return;
        bool descending = false;
        if (expr.endsWith(" DESC", Qt::CaseInsensitive)) {
            descending = true;
            expr.chop(5);
        } else if (expr.endsWith(" ASC", Qt::CaseInsensitive)) {
            expr.chop(4);
        }
        terms.append({expr.trimmed(), descending});
    };
    for (const QChar c : orderBy) {
        if (c == '(') ++depth;
        if (c == ')') --depth;
        if (c == ',' && depth == 0) flush();
        else part += c;
    }
    flush();
    return terms;
}

KeysetPager::KeysetPager(Engine engine, PagedSelect select) : engine_(engine), select_(std::move(select)) {
    // The order ends at the unique key: terms after it never decide anything.
    QList<OrderTerm>& order = select_.order;
    for (int i = 0; i < order.size(); ++i)
        if (sameExpr(order[i].expr, select_.key)) {
            order.resize(i + 1);
            return;
        }
    order.append({select_.key, !order.isEmpty() && order.last().descending});
}

bool KeysetPager::nullsLast(const OrderTerm& term) const { return (engine_ == Engine::PostgreSQL) != term.descending; }

// The rows after the last one read in terms i.., written out term by term: a NULL key is
// compared as the engine orders it.
SqlFragment KeysetPager::chainFrom(int i) const {
    const OrderTerm& t = select_.order[i];
    const QVariant& v = last_->at(i);
    const bool isLast = i == select_.order.size() - 1;
    SqlFragment strict, same;
    if (v.isNull()) {
        if (!nullsLast(t)) strict = {t.expr + " IS NOT NULL", {}};
        same = {t.expr + " IS NULL", {}};
    } else {
        const QString op = t.descending ? " < ?" : " > ?";
        strict = nullsLast(t) ? SqlFragment{"(" + t.expr + op + " OR " + t.expr + " IS NULL)", {v}}
                              : SqlFragment{t.expr + op, {v}};
        same = {t.expr + " = ?", {v}};
    }
    if (isLast) return strict.isEmpty() ? SqlFragment{"1 = 0", {}} : strict;
    SqlFragment rest = same;
    rest += SqlFragment{" AND ", {}};
    rest += chainFrom(i + 1);
    if (strict.isEmpty()) return {"(" + rest.sql + ")", rest.values};
    SqlFragment out{"(", {}};
    out += strict;
    out += SqlFragment{" OR (", {}};
    out += rest;
    out += SqlFragment{"))", {}};
    return out;
}

SqlFragment KeysetPager::afterCondition() const {
    if (!last_) return {};
    const QList<OrderTerm>& order = select_.order;
    bool oneWay = true, noNull = true;
    for (int i = 0; i < order.size(); ++i) {
        oneWay &= order[i].descending == order[0].descending;
        noNull &= !last_->at(i).isNull();
    }
    // One direction, and no NULL ahead but those of the first key (read apart, see next()): the
    // row value is exact, and an index over the order serves it as a range. The key, which ends
    // the order, is never NULL, so a sort key and the key always qualify.
    if (oneWay && noNull && (!nullsLast(order[0]) || order.size() <= 2)) {
        QStringList exprs, marks;
        for (const OrderTerm& t : order) {
            exprs << t.expr;
            marks << "?";
        }
        const QString op = order[0].descending ? " < " : " > ";
        if (order.size() == 1) return {" AND " + exprs[0] + op + "?", *last_};
        return {" AND (" + exprs.join(", ") + ")" + op + "(" + marks.join(", ") + ")", *last_};
    }
    // A bound on the first key, which an index serves, beside the exact comparison.
    const OrderTerm& first = order[0];
    const QVariant& v = last_->at(0);
    SqlFragment out;
    if (!v.isNull()) out = {" AND " + first.expr + (first.descending ? " <= ?" : " >= ?"), {v}};
    else if (nullsLast(first)) out = {" AND " + first.expr + " IS NULL", {}};
    out += SqlFragment{" AND ", {}};
    out += chainFrom(0);
    return out;
}

SqlFragment KeysetPager::statement(const SqlFragment& after, int rows) const {
    QStringList keys, order;
    for (const OrderTerm& t : select_.order) {
        keys << t.expr;
        order << t.expr + direction(t);
    }
    const QString where = select_.where.isEmpty() ? QStringLiteral("1 = 1") : select_.where.sql;
    SqlFragment out{"SELECT " + select_.columns + ", " + keys.join(", ") + " FROM " + select_.from + " WHERE (" +
                        where + ")",
                    select_.where.values};
    out += after;
    out += SqlFragment{" ORDER BY " + order.join(", ") + " LIMIT ?", {rows}};
    return out;
}

SqlFragment KeysetPager::nextStatement(int rows) const { return statement(afterCondition(), rows); }

SqlFragment KeysetPager::nullTailStatement(int rows) const {
    return statement({" AND " + select_.order[0].expr + " IS NULL", {}}, rows);
}

int KeysetPager::read(Db& db, const SqlFragment& statement, QVector<QVector<QVariant>>& into) {
    QSqlQuery q = db.exec(statement.sql, statement.values);
    const int keys = int(select_.order.size());
    const int columns = q.record().count() - keys;
    if (columns_.isEmpty()) {
        columns_ = q.record();
        for (int i = 0; i < keys; ++i) columns_.remove(columns);
    }
    int read = 0;
    while (q.next()) {
        QVector<QVariant> row(columns);
        for (int i = 0; i < columns; ++i) row[i] = q.value(i);
        into.append(std::move(row));
        ++read;
        QVariantList last;
        for (int i = 0; i < keys; ++i) last << q.value(columns + i);
        last_ = std::move(last);
    }
    return read;
}

QVector<QVector<QVariant>> KeysetPager::next(Db& db, int rows) {
    QVector<QVector<QVariant>> out;
    if (atEnd_ || rows <= 0) return out;
    // After a non-NULL first key that the engine sorts NULLs after, the bound leaves the NULL
    // keys for a statement of their own once the others are read.
    const bool nullTail = last_ && !last_->at(0).isNull() && nullsLast(select_.order[0]);
    read(db, nextStatement(rows), out);
    if (out.size() < rows && nullTail) read(db, nullTailStatement(rows - int(out.size())), out);
    atEnd_ = out.size() < rows;
    return out;
}

}  // namespace fv

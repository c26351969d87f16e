// Reading a long ordered list a page at a time, by keys: each page is its own short statement
// that starts after the last row read (`WHERE (sort key, ID) > (last seen) ORDER BY … LIMIT n`),
// finished before the next. Nothing stays open between pages: no cursor, no transaction, no
// SQLite statement (which would keep the write-ahead log from restarting), and no OFFSET (which
// makes the server read every earlier row again for each page).
//
// - The order ends with the row's unique key, so "after the last row" is exact: every row that
//   existed when the first page was read comes once, also when rows are inserted or deleted
//   between pages (a row inserted before the position read so far is not shown).
// - A NULL in a sort key sorts as the engine sorts it (smallest on SQLite, largest on
//   PostgreSQL), so the pages follow the very ORDER BY the whole statement would.
// - The condition after the last row is a row-value comparison where it is exact (one
//   direction, and no NULL still ahead but in the first sort key, whose NULLs are read by a
//   statement of their own); otherwise a bound on the first sort key that an index serves, with
//   the exact comparison beside it.
#pragma once

#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QVariantList>
#include <QVector>
#include <optional>

#include "data/db.h"
#include "data/sql_fragment.h"

namespace fv {

struct OrderTerm {
    QString expr;  // a column or expression from code
    bool descending = false;
};

// The terms of an ORDER BY text written in code ("theDate DESC, ID DESC").
QList<OrderTerm> orderTerms(const QString& orderBy);

// An ordered SELECT split so that it can be read by keys.
struct PagedSelect {
    QString columns;     // the select list ("ID AS \"编号\", …")
    QString from;        // a table or join
    SqlFragment where;   // the whole condition, with its values
    QList<OrderTerm> order;  // the display order
    QString key = "ID";      // the rows' unique key; appended to the order unless it ends it
};

class KeysetPager {
public:
    KeysetPager(Engine engine, PagedSelect select);

    // Reads the next rows, up to `rows` of them (fewer only at the end of the list); throws
    // DbError. Each row holds the select list's columns only.
    QVector<QVector<QVariant>> next(Db& db, int rows);
    bool atEnd() const { return atEnd_; }
    // The select list's column names (known after the first read).
    const QSqlRecord& columns() const { return columns_; }

    // The statement of the next page, for up to `rows` rows (also what a plan check looks at).
    SqlFragment nextStatement(int rows) const;

private:
    // The statement of the rows whose first sort key is NULL after a non-NULL one (PostgreSQL's
    // ascending order, SQLite's descending one), which the bound on that key leaves out.
    SqlFragment nullTailStatement(int rows) const;
    SqlFragment statement(const SqlFragment& after, int rows) const;
    // Whether the engine puts a NULL of this term after every value.
    bool nullsLast(const OrderTerm& term) const;
    SqlFragment afterCondition() const;
    SqlFragment chainFrom(int term) const;
    int read(Db& db, const SqlFragment& statement, QVector<QVector<QVariant>>& into);

    Engine engine_;
    PagedSelect select_;
    std::optional<QVariantList> last_;  // the order keys of the last row read
    QSqlRecord columns_;
    bool atEnd_ = false;
};

}  // namespace fv

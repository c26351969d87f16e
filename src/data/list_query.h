// What a list screen selects: the columns with their Chinese aliases, the table or join, the
// fixed condition, the order and the totals. The screen's filter rows add an SqlFragment; the
// select and totals statements are built here so that every list, its export and its benchmark
// run the same SQL.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "data/keyset_pager.h"
#include "data/sql_fragment.h"

namespace fv {

enum class ColumnKind { Text, Money, Number };

struct QueryColumn {
    QString expr;     // a column or expression from the declaration, never from input
    QString alias;    // the grid caption; also the spreadsheet heading
    int width = 0;    // pixels in the grid; 0 keeps the default
    bool hidden = false;
    ColumnKind kind = ColumnKind::Text;
};

struct QueryTotal {
    QString label;  // "收入合计："
    QString expr;   // "SUM(InMoney)"
    ColumnKind kind = ColumnKind::Money;
    QString column;  // the alias of the grid column it totals, for the export's "合计" row
    QVariantList values;  // bound to the expression's "?" placeholders, in order
};

struct ListQuery {
    QString from;                 // "UAList"
    QList<QueryColumn> columns;
    QString where;                // fixed condition, "ID > 0"
    QString orderBy;              // "ID DESC"
    QString key = "ID";           // the rows' unique key, which ends the order of the pages
    QString countLabel = "记录：";  // the row count before the totals
    QList<QueryTotal> totals;
};

// SELECT of the columns (aliases quoted) under the fixed condition and the filter, in order.
// A sort column index >= 0 orders by that column instead (descending when asked).
SqlFragment selectStatement(const ListQuery& query, const SqlFragment& filter, int sortColumn = -1,
                            bool descending = false);
// The same rows and order, to be read a page at a time (keyset_pager.h). A clicked column orders
// by its value, then the key in the same direction.
PagedSelect pagedSelect(const ListQuery& query, const SqlFragment& filter, int sortColumn = -1,
                        bool descending = false);
// SELECT COUNT(*) followed by every total, over the same rows (the totals' own bound values
// before the filter's).
SqlFragment totalsStatement(const ListQuery& query, const SqlFragment& filter);

}  // namespace fv

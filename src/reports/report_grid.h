// A grid of a report as the queries produce it: labelled rows of amounts, with their sums. The
// report window shows it as it is; the exports write it.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "data/money.h"

namespace fv::reports {

struct ReportGrid {
    QString caption;      // the group caption above the grid
    QStringList columns;  // headings: the label column first, then one per amount
    QStringList labels;   // one per row
    QList<QList<Money>> values;  // one list per row, one amount per amount column

    int rowCount() const { return int(labels.size()); }
    // The sum of each amount column (zeros for an empty grid).
    QList<Money> sums() const;
};

// Dates as the reports take them: "yyyy-MM-dd", both ends included.
struct DateRange {
    QString from, to;
};

}  // namespace fv::reports

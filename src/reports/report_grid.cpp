#include "reports/report_grid.h"

namespace fv::reports {

// One sum per amount column, one fewer than the headings; a short row adds only the entries it
// has, and extra entries are ignored.
QList<Money> ReportGrid::sums() const {
    QList<Money> s(columns.size() - 1);
    for (const QList<Money>& row : values)
        for (int i = 0; i < row.size() && i < s.size(); ++i) s[i] += row[i];
    return s;
}

}  // namespace fv::reports

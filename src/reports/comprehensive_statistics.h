// Comprehensive statistics: the live orders, material purchases or expenses of a date range,
// grouped by one dimension, with the count and sum of the measured amount per group and over all.
// The tables and dimensions are fixed lists; one grouped statement reads a run, and the sort and
// the totals are made from its answer.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "data/db.h"
#include "reports/report_sums.h"

namespace fv::reports {

// The tables (统计的表) in the list's order: "订单", "进货", "支出".
QStringList statisticsTables();
// The dimensions (统计的项) of a table in the list's order; empty for an unknown table.
QStringList statisticsDimensions(const QString& table);

// How the groups are sorted (the captions of the first sort list, in order).
enum class StatisticsSort { None, Item, Count, Amount };
// "统计的项", "数量", "金额".
QStringList statisticsSortCaptions();

struct StatisticsCriteria {
    QString table, dimension;
    QString from, to;  // "yyyy-mm-dd", inclusive
    StatisticsSort sort = StatisticsSort::None;
    bool descending = false;
};

struct StatisticsGroup {
    QString item;                  // the dimension's value; "" for rows without one
    qint64 count = 0;              // rows with an amount
    std::optional<Sum> amount;     // empty when no row of the group has an amount
};

struct Statistics {
    std::vector<StatisticsGroup> groups;  // sorted as asked; without a sort, by item
    qint64 count = 0;
    std::optional<Sum> amount;  // empty over no amounts at all
};

// The statement of a table and dimension (unknown ones give ""), for tests and benchmarks.
QString statisticsSql(const QString& table, const QString& dimension);
// Runs the statistics; the table and dimension must come from the lists above (throws
// std::invalid_argument otherwise). Throws DbError.
Statistics runStatistics(Db& db, const StatisticsCriteria& criteria);

}  // namespace fv::reports

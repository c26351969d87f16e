/*
 * Builds and runs the grouped statement of comprehensive statistics from a fixed list of tables.
 * Each Table gives its date field, deletion flag, measured column and FROM source, and each
 * Dimension gives the column to group on and may replace the measure or the source. statisticsSql
 * looks up the caption pair and gives an empty string when either is unknown, which runStatistics
 * turns into std::invalid_argument. runStatistics binds '否' and the two dates, totals the groups
 * as it reads them, then sorts them with before.
 */
#include "reports/comprehensive_statistics.h"

#include <algorithm>
#include <utility>
#include <stdexcept>

namespace fv::reports {

namespace {

struct Dimension {
    const char* caption;
    const char* column;
    // Each falls back to the table's value independently, so a dimension can measure a joined
    // detail table's column, as 花型 and 收款方式 do.
    const char* measure = nullptr;  // another measure and source than the table's
    const char* source = nullptr;
};

// A table with its date field, live flag (compared with '否'), measured amount and source.
struct Table {
    const char* caption;
    const char* dateField;
    const char* liveFlag;
    const char* measure;
    const char* source;
    std::vector<Dimension> dimensions;
};

const std::vector<Table>& tables() {
    static const std::vector<Table> all = {
        {"订单", "UOrder.myDate", "UOrder.theDel", "UOrder.MHJ", "UOrder",
         {{"门店名称", "UOrder.MDName"},
          {"客户类型", "UOrder.DDType"},
          {"订花用途", "UOrder.YYt"},
          {"加送物品", "UOrder.YWP"},
          {"收花人性别", "UOrder.SSex"},
          {"送花区域", "UOrder.SArea"},
          // The lines' own pattern and amount.
          {"花型", "UO_Bill.theHX", "UO_Bill.theMoney", "UO_Bill INNER JOIN UOrder ON UO_Bill.theNum=UOrder.theNum"},
          // Each receipt with its own amount: an order paid two ways counts once in each way.
          {"收款方式", "UO_SK.theType", "UO_SK.theMoney", "UOrder INNER JOIN UO_SK ON UOrder.theNum=UO_SK.theNum"},
          {"接单人", "UOrder.UName"},
          {"花艺技师", "UOrder.AName"},
          {"递送人", "UOrder.PSName"},
          {"订单类型", "UOrder.BType"}}},
        {"进货", "HC_In.myDate", "HC_In.theDel", "HC_In.theMoney", "HC_In INNER JOIN Units ON HC_In.CID=Units.ID",
         {{"供货商", "Units.UName"}, {"付款方式", "HC_In.ACName"}, {"经手人", "HC_In.UName"}}},
        // Voided expenses keep their rows: only live ones count.
        {"支出", "UOut.myDate", "UOut.theDel", "UOut.theSum", "UOut",
         {{"支出类别", "UOut.OutType"}, {"帐户", "UOut.ACName"}, {"经手人", "UOut.UName"}}},
    };
    return all;
}

const Table* findTable(const QString& caption) {
    for (const Table& t : tables())
        if (QString::fromUtf8(t.caption) == caption) return &t;
    return nullptr;
}

const Dimension* findDimension(const Table& t, const QString& caption) {
    for (const Dimension& d : t.dimensions)
        if (QString::fromUtf8(d.caption) == caption) return &d;
    return nullptr;
}

// Orders two groups by the chosen key in the chosen direction; ties, and no key, by item ascending.
// A group without any amount sorts below every amount.
bool before(const StatisticsGroup& a, const StatisticsGroup& b, StatisticsSort sort, bool descending) {
    // Equal keys give no answer so the caller falls back to item order; counts 5 and 5, for
    // example, order the two groups by item.
    const auto ordered = [descending](const auto& x, const auto& y) -> std::optional<bool> {
        if (x == y) return std::nullopt;
        return descending ? y < x : x < y;
    };
    std::optional<bool> byKey;
    switch (sort) {
    case StatisticsSort::Item: byKey = ordered(a.item, b.item); break;
    case StatisticsSort::Count: byKey = ordered(a.count, b.count); break;
    case StatisticsSort::Amount: {
        const auto key = [](const StatisticsGroup& g) {
            // A group without an amount becomes (false, 0), which compares below any (true, x),
            // even a negative x; descending reverses that.
            return std::pair<bool, __int128>(g.amount.has_value(), g.amount.value_or(0));
        };
        byKey = ordered(key(a), key(b));
        break;
    }
    case StatisticsSort::None: break;
    }
    // The item tie-break is ascending whatever the chosen direction.
    return byKey.value_or(a.item < b.item);
}

}  // namespace

QStringList statisticsTables() {
    QStringList out;
    for (const Table& t : tables()) out << QString::fromUtf8(t.caption);
    return out;
}

QStringList statisticsDimensions(const QString& table) {
    QStringList out;
    if (const Table* t = findTable(table))
        for (const Dimension& d : t->dimensions) out << QString::fromUtf8(d.caption);
    return out;
}

QStringList statisticsSortCaptions() { return {"统计的项", "数量", "金额"}; }

QString statisticsSql(const QString& table, const QString& dimension) {
    const Table* t = findTable(table);
    const Dimension* d = t ? findDimension(*t, dimension) : nullptr;
    if (!d) return {};
    const QString measure = QString::fromUtf8(d->measure ? d->measure : t->measure);
    const QString source = QString::fromUtf8(d->source ? d->source : t->source);
    // COALESCE folds NULL dimension values into the "" group, and the same expression is repeated
    // after GROUP BY so the grouping matches the selected item.
    const QString group = "COALESCE(" + QString::fromUtf8(d->column) + ",'')";
    // COUNT(measure) skips rows whose measure is NULL, so a group's count is its rows with an
    // amount, not all its rows.
    return "SELECT " + group + ",COUNT(" + measure + "),SUM(" + measure + ") FROM " + source + " WHERE " +
           QString::fromUtf8(t->liveFlag) + "=? AND " + QString::fromUtf8(t->dateField) + " BETWEEN ? AND ? GROUP BY " +
           group;
}

Statistics runStatistics(Db& db, const StatisticsCriteria& c) {
    const QString sql = statisticsSql(c.table, c.dimension);
    if (sql.isEmpty()) throw std::invalid_argument("unknown statistics table or dimension");
    Statistics s;
    // The bound values follow the statement's placeholders: the live flag, then from and to, both
    // inclusive under BETWEEN.
    QSqlQuery q = db.exec(sql, {QStringLiteral("否"), c.from, c.to});
    while (q.next()) {
        StatisticsGroup g;
        g.item = q.value(0).toString();
        g.count = q.value(1).toLongLong();
        // SUM over no non-NULL amounts is NULL, so such a group keeps an empty amount rather than
        // zero.
        if (!q.value(2).isNull()) g.amount = readSum(q.value(2));
        s.count += g.count;
        if (g.amount) {
            // The overall amount starts at the first group that has one, so it stays empty when no
            // group has an amount.
            if (!s.amount) s.amount = 0;
            *s.amount += *g.amount;
        }
        s.groups.push_back(std::move(g));
    }
    std::sort(s.groups.begin(), s.groups.end(), [&c](const StatisticsGroup& a, const StatisticsGroup& b) {
        return before(a, b, c.sort, c.descending);
    });
    return s;
}

}  // namespace fv::reports

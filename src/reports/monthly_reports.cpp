/*
 * Builds the fixed table of monthly statistics from a short list of document kinds, each with the
 * dimensions it can be split by, and runs one item of it. families() holds what each kind shares.
 * expand() turns every dimension into one MonthlyReport, using the kind's measure and source
 * unless the dimension names its own. monthlyReports() builds that list once and keeps it, and the
 * group list and the lookup walk it or families() in the same menu order. runMonthlyReport sends
 * the statement of monthlyReportSql, then pivots its rows into sorted months and categories with
 * their totals.
 */
#include "reports/monthly_reports.h"

#include <QHash>
#include <algorithm>
#include <map>

#include "data/money.h"

namespace fv::reports {

namespace {

// A dimension of a kind of document: the item's caption and the grouping column. An item that
// reads another source (the orders' receipts) names its own measure and source.
struct Dimension {
    const char* item;
    const char* column;
    // Null means the family's measure and source apply; only the receipts item sets both, and
    // expand() takes whichever is non-null.
    const char* measure = nullptr;
    const char* source = nullptr;
};

// A kind of document with what every one of its items shares.
struct Family {
    const char* group;
    const char* unit;  // the title's ending: what the figures are
    // A text column whose first seven characters are the month, cut out by substr in
    // monthlyReportSql.
    const char* dateField;
    // The statement compares it with the bound '否', so only live rows are summed.
    const char* liveFlag;
    const char* measure;
    const char* source;
    // Decides whether CrossTab shows and exports a figure as money or as a whole number.
    MeasureKind kind;
    std::vector<Dimension> dimensions;
};

// Partner documents read the partner's name; their rows without a partner are not counted.
#define WITH_UNITS(header) header " INNER JOIN Units ON " header ".CID=Units.ID"
// Documents whose amounts are in their lines, with the lines' catalogue item.
#define WITH_LINES(header, catalogue, itemKey)                                                       \
    header " INNER JOIN " header "_List ON " header ".theNum=" header "_List.theNum INNER JOIN " catalogue \
           " ON " header "_List." itemKey "=" catalogue ".ID"

// A function-local static built on first call and shared by expand() and monthlyReportGroups();
// the order of the list is the menu order.
const std::vector<Family>& families() {
    static const std::vector<Family> all = {
        {"订单月报表", "（金额）", "UOrder.theDate", "UOrder.theDel", "UOrder.MHJ", "UOrder", MeasureKind::Amount,
         {{"按门店统计", "UOrder.MDName"},
          {"按客户类型统计", "UOrder.DDType"},
          {"按送花区域统计", "UOrder.SArea"},
          {"按订花用途统计", "UOrder.YYt"},
          {"按订花对象统计", "UOrder.YWP"},
          {"按收花人性别统计", "UOrder.SSex"},
          // One row per receipt, each with its own amount.
          {"按收款方式统计", "UO_SK.theType", "UO_SK.theMoney",
           "UOrder INNER JOIN UO_SK ON UOrder.theNum=UO_SK.theNum"},
          {"按接单人统计", "UOrder.UName"},
          {"按花艺师统计", "UOrder.AName"},
          {"按递送人统计", "UOrder.PSName"},
          {"按订单类型统计", "UOrder.BType"}}},
        {"花材进货月报表", "（金额）", "HC_In.theDate", "HC_In.theDel", "HC_In.theMoney", WITH_UNITS("HC_In"),
         MeasureKind::Amount,
         {{"按仓库统计", "HC_In.HName"},
          {"按供货商统计", "Units.UName"},
          {"按付款方式统计", "HC_In.ACName"},
          {"按经手人统计", "HC_In.UName"}}},
        {"花材销售月报表", "（金额）", "HC_XS.theDate", "HC_XS.theDel", "HC_XS.theMoney", WITH_UNITS("HC_XS"),
         MeasureKind::Amount,
         {{"按仓库统计", "HC_XS.HName"},
          {"按客户名称统计", "Units.UName"},
          {"按收款方式统计", "HC_XS.ACName"},
          {"按经手人统计", "HC_XS.UName"}}},
        {"花材摆租月报表", "（租金）", "HC_BZ.BZDate", "HC_BZ.theDel", "HC_BZ.theZJ", WITH_UNITS("HC_BZ"),
         MeasureKind::Amount,
         {{"按仓库统计", "HC_BZ.WName"},
          {"按客户名称统计", "Units.UName"},
          {"按收款方式统计", "HC_BZ.ACName"},
          {"按经手人统计", "HC_BZ.theJSR"}}},
        {"花材调拨月报表", "（数量）", "HC_DB.theDate", "HC_DB.theDel", "HC_DB_List.HCCount",
         WITH_LINES("HC_DB", "BHC", "HCID"), MeasureKind::Quantity,
         {{"按调拨仓库统计", "HC_DB.OName"}, {"按入库仓库统计", "HC_DB.HName"}, {"按花材分类统计", "BHC.theType"}}},
        {"花材报损月报表", "（金额）", "HC_BS.theDate", "HC_BS.theDel", "HC_BS_List.HCCount*HC_BS_List.HCPrice",
         WITH_LINES("HC_BS", "BHC", "HCID"), MeasureKind::Amount,
         {{"按仓库统计", "HC_BS.HName"}, {"按花材分类统计", "BHC.theType"}, {"按花材名称统计", "BHC.theName"}}},
        {"花材报溢月报表", "（金额）", "HC_BY.theDate", "HC_BY.theDel", "HC_BY_List.HCCount*HC_BY_List.HCPrice",
         WITH_LINES("HC_BY", "BHC", "HCID"), MeasureKind::Amount,
         {{"按仓库统计", "HC_BY.HName"}, {"按花材分类统计", "BHC.theType"}, {"按花材名称统计", "BHC.theName"}}},
        {"花艺制作月报表", "（金额）", "SP_ZZ.theDate", "SP_ZZ.theDel", "SP_ZZ_List.SPCount*SP_ZZ_List.SPPrice",
         WITH_LINES("SP_ZZ", "BSP", "SPID"), MeasureKind::Amount,
         {{"按花材仓库统计", "SP_ZZ.HCName"},
          {"按花艺仓库统计", "SP_ZZ.HYName"},
          {"按花艺分类统计", "BSP.theType"},
          {"按花艺名称统计", "BSP.theName"},
          {"按花艺技师统计", "SP_ZZ.theHYJS"}}},
        {"花艺进货月报表", "（金额）", "SP_JH.theDate", "SP_JH.theDel", "SP_JH.theMoney", WITH_UNITS("SP_JH"),
         MeasureKind::Amount,
         {{"按仓库统计", "SP_JH.WName"},
          {"按供货商统计", "Units.UName"},
          {"按付款方式统计", "SP_JH.ACName"},
          {"按经手人统计", "SP_JH.theJSR"}}},
        {"花艺销售月报表", "（金额）", "SP_XS.theDate", "SP_XS.theDel", "SP_XS.theMoney", WITH_UNITS("SP_XS"),
         MeasureKind::Amount,
         {{"按仓库统计", "SP_XS.WName"},
          {"按客户名称统计", "Units.UName"},
          {"按收款方式统计", "SP_XS.ACName"},
          {"按经手人统计", "SP_XS.theJSR"}}},
        {"花艺调拨月报表", "（金额）", "SP_DB.theDate", "SP_DB.theDel", "SP_DB_List.SPCount*SP_DB_List.SPPrice",
         WITH_LINES("SP_DB", "BSP", "SPID"), MeasureKind::Amount,
         {{"按调拨仓库统计", "SP_DB.DBName"},
          {"按入库仓库统计", "SP_DB.WName"},
          {"按花艺分类统计", "BSP.theType"},
          {"按花艺名称统计", "BSP.theName"}}},
        {"花艺报损月报表", "（金额）", "SP_BS.theDate", "SP_BS.theDel", "SP_BS_List.SPCount*SP_BS_List.SPPrice",
         WITH_LINES("SP_BS", "BSP", "SPID"), MeasureKind::Amount,
         {{"按仓库统计", "SP_BS.WName"}, {"按花艺分类统计", "BSP.theType"}, {"按花艺名称统计", "BSP.theName"}}},
        {"花艺报溢月报表", "（金额）", "SP_BY.theDate", "SP_BY.theDel", "SP_BY_List.SPCount*SP_BY_List.SPPrice",
         WITH_LINES("SP_BY", "BSP", "SPID"), MeasureKind::Amount,
         {{"按仓库统计", "SP_BY.WName"}, {"按花艺分类统计", "BSP.theType"}, {"按花艺名称统计", "BSP.theName"}}},
        {"支出月报表", "（金额）", "UOut.theDate", "UOut.theDel", "UOut.theSum", "UOut", MeasureKind::Amount,
         {{"按支出类别统计", "UOut.OutType"}, {"按付款方式统计", "UOut.ACName"}, {"按经手人统计", "UOut.UName"}}},
    };
    return all;
}

#undef WITH_UNITS
#undef WITH_LINES

// Gives one MonthlyReport per dimension, family by family, so the result keeps menu order. The
// title joins the group, "-", the item without its last two characters, and the unit: "订单月报表" +
// "-" + "按门店" + "（金额）".
std::vector<MonthlyReport> expand() {
    std::vector<MonthlyReport> out;
    for (const Family& f : families())
        for (const Dimension& d : f.dimensions) {
            const QString item = QString::fromUtf8(d.item);
            QString by = item;
            by.chop(2);  // "按门店统计" → "按门店"
            // For the receipts item, the sum is UO_SK.theMoney over the join of orders and
            // receipts, so an order with two receipts adds two rows, each with its own amount.
            out.push_back({QString::fromUtf8(f.group), item,
                           QString::fromUtf8(f.group) + "-" + by + QString::fromUtf8(f.unit),
                           QString::fromUtf8(f.dateField), QString::fromUtf8(f.liveFlag),
                           QString::fromUtf8(d.measure ? d.measure : f.measure), QString::fromUtf8(d.column),
                           QString::fromUtf8(d.source ? d.source : f.source), f.kind});
        }
    return out;
}

}  // namespace

// Built once on first call; findMonthlyReport returns pointers into this static vector, which stay
// valid for the rest of the run.
const std::vector<MonthlyReport>& monthlyReports() {
    static const std::vector<MonthlyReport> all = expand();
    return all;
}

// Reads families() rather than the expanded items, so each group appears once even though expand()
// repeats it for every item.
QStringList monthlyReportGroups() {
    QStringList groups;
    for (const Family& f : families()) groups << QString::fromUtf8(f.group);
    return groups;
}

// A linear search over all items; the first match of both group and item is returned, and null
// when nothing matches.
const MonthlyReport* findMonthlyReport(const QString& group, const QString& item) {
    for (const MonthlyReport& r : monthlyReports())
        if (r.group == group && r.item == item) return &r;
    return nullptr;
}

// Amounts use the general money format of report_sums; quantities are printed as plain integers.
QString CrossTab::text(Sum figure) const {
    return kind == MeasureKind::Amount ? amountText(figure) : wholeText(figure);
}

// Amounts are held in ten-thousandths and divided by Money::Scale into yuan; quantities are
// returned as they are.
double CrossTab::number(Sum figure) const {
    const double raw = static_cast<double>(figure);
    return kind == MeasureKind::Amount ? raw / Money::Scale : raw;
}

// The month is the first seven characters of the date text ("2024-03-15" gives "2024-03").
// COALESCE turns a null dimension into '', so null and empty values share one category. Only the
// live flag is bound as a parameter; every other part is fixed text from the table.
QString monthlyReportSql(const MonthlyReport& r) {
    const QString month = "substr(" + r.dateField + ",1,7)";
    const QString category = "COALESCE(" + r.dimension + ",'')";
    return "SELECT " + month + "," + category + ",SUM(" + r.measure + ") FROM " + r.source + " WHERE " +
           r.liveFlag + "=? GROUP BY " + month + "," + category;
}

CrossTab runMonthlyReport(Db& db, const MonthlyReport& report) {
    // One row of the grouped answer: a month, a category and the sum for that pair.
    struct Cell {
        QString month, category;
        Sum sum;
    };
    // The whole answer is read first, because the pivot needs every month and category before it
    // can size the table.
    std::vector<Cell> answer;
    QSqlQuery q = db.exec(monthlyReportSql(report), {QStringLiteral("否")});
    while (q.next()) answer.push_back({q.value(0).toString(), q.value(1).toString(), readSum(q.value(2))});

    CrossTab t;
    t.kind = report.kind;
    // std::map keeps its keys sorted by QString comparison, which gives ascending months and puts
    // the '' category first. The int values are filled in afterwards with each key's index.
    std::map<QString, int> months, categories;
    for (const Cell& c : answer) {
        // emplace leaves an existing key alone, so every month and category is kept once however
        // many rows name it.
        months.emplace(c.month, 0);
        categories.emplace(c.category, 0);
    }
    // The indexes are handed out in map order, so each map value is the position of its key in
    // t.months.
    for (auto& [name, at] : months) {
        at = int(t.months.size());
        t.months << name;
    }
    // The same for categories: a key's index is its position in t.categories.
    for (auto& [name, at] : categories) {
        at = int(t.categories.size());
        t.categories << name;
    }
    // Cells start at zero, so a month and category pair with no row shows 0.
    t.cells.assign(t.months.size(), std::vector<Sum>(t.categories.size(), 0));
    t.monthTotals.assign(t.months.size(), 0);
    t.categoryTotals.assign(t.categories.size(), 0);
    // The second pass adds each row's sum to its cell and to the month total, the category total
    // and the grand total.
    for (const Cell& c : answer) {
        const int m = months.at(c.month), k = categories.at(c.category);
        t.cells[m][k] += c.sum;
        t.monthTotals[m] += c.sum;
        t.categoryTotals[k] += c.sum;
        t.grandTotal += c.sum;
    }
    return t;
}

}  // namespace fv::reports

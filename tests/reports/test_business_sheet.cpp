// The business report's workbook, read back by an independent reader.
#include <QTemporaryDir>

#include "export/workbook_writer.h"
#include "export/xlsx_check.h"
#include "reports/business_report.h"
#include "reports/business_sheet.h"
#include "reports/report_fixture.h"
#include "support/test_db.h"

namespace fv::reports {
namespace {

class BusinessSheetTest : public fv::test::DbTest {};

// The cells of one row from `first` to `last` column (0-based), as the reader renders them.
QStringList cells(const QList<QStringList>& rows, int row, int first, int last) {
    QStringList out;
    for (int c = first; c <= last; ++c) out << (c < rows[row].size() ? rows[row][c] : "-");
    return out;
}

TEST_F(BusinessSheetTest, CarriesTheWindowsSectionsAndTotals) {
    fv::test::makeReportShop(freshDatabase());
    const BusinessReport r = businessReport(*db, {{"2026-03-01", "2026-05-31"}, {}, {}});
    QTemporaryDir dir;
    const QString path = dir.filePath("report.xlsx");
    ASSERT_EQ(spreadsheet::writeDocument(path, businessSheet(r, "花之语")).status, spreadsheet::ExportResult::Status::Written);
    const QList<QStringList> rows = fv::test::sheetRows(fv::test::readSheet(path));
    ASSERT_GT(rows.size(), 30);
    EXPECT_EQ(rows[0][0], "s:花之语营业报表");
    // Left block: 订单 first, with its numbered rows and the sums the export adds up itself.
    EXPECT_EQ(cells(rows, 2, 0, 4), QStringList({"s:订单", "-", "-", "-", "-"}));
    EXPECT_EQ(cells(rows, 3, 0, 4), QStringList({"s:序号", "s:客户类型", "s:合计金额", "s:实收金额", "s:应收金额"}));
    EXPECT_EQ(cells(rows, 4, 0, 4), QStringList({"n:1", "s:会员", "n:265.2", "n:265.2", "n:0"}));
    EXPECT_EQ(cells(rows, 5, 0, 4), QStringList({"n:2", "s:散客", "n:442", "n:210", "n:232"}));
    EXPECT_EQ(cells(rows, 6, 0, 4), QStringList({"-", "s:合计", "n:707.2", "n:475.2", "n:232"}));
    // Right block: 花材进货 first.
    EXPECT_EQ(cells(rows, 2, 6, 10), QStringList({"s:花材进货", "-", "-", "-", "-"}));
    EXPECT_EQ(cells(rows, 4, 6, 10), QStringList({"n:1", "s:花卉批发", "n:180", "n:160", "n:20"}));
    // The totals, equal to the window's (overflow and returns included), then the balances.
    int totals = 0;
    for (int i = 0; i < rows.size(); ++i)
        if (!rows[i].isEmpty() && rows[i][0] == "s:收入合计") totals = i;
    ASSERT_GT(totals, 0);
    EXPECT_EQ(cells(rows, totals + 2, 0, 2), QStringList({"n:1593.2", "n:1341.2", "n:252"}));
    EXPECT_EQ(cells(rows, totals, 6, 6), QStringList({"s:支出合计"}));
    EXPECT_EQ(cells(rows, totals + 2, 6, 8), QStringList({"n:853.5", "n:833.5", "n:20"}));
    EXPECT_EQ(cells(rows, totals + 4, 6, 6), QStringList({"s:结余"}));
    EXPECT_EQ(cells(rows, totals + 6, 6, 7), QStringList({"n:739.7", "n:507.7"}));
    QStringList captions;
    for (const QStringList& row : rows)
        for (int c : {0, 6})
            if (c < row.size()) captions << row[c];
    for (const char* section : {"s:花材销售", "s:会员储值", "s:收款", "s:花材报溢", "s:花材报损", "s:支出", "s:付款", "s:订单退货"})
        EXPECT_TRUE(captions.contains(section)) << section;
}

}  // namespace
}  // namespace fv::reports

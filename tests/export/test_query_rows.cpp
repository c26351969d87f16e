// A screen's result set exported straight from its query, on SQLite and PostgreSQL: the chosen
// fields in the chosen order (the hidden key left out), money from BIGINT ten-thousandths.
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "export/workbook_writer.h"
#include "export/xlsx_check.h"
#include "support/test_db.h"

namespace fv::spreadsheet {
namespace {

class QueryRowsTest : public test::DbTest {};

TEST_F(QueryRowsTest, ExportsSelectedFieldsWithMoneyAsNumbers) {
    db->exec("CREATE TABLE ledger (ID INTEGER, theDate VARCHAR(10), InMoney BIGINT, Remark VARCHAR(50))");
    const QVariantList rows[] = {
        {1, "2024-03-07", qlonglong(1005000), "订单 收款录入"},
        {2, "2024-03-08", QVariant(QMetaType::fromType<qlonglong>()), "无金额"},
        {3, "2024-03-09", qlonglong(-1), "冲销"},
    };
    for (const QVariantList& r : rows)
        db->exec("INSERT INTO ledger (ID, theDate, InMoney, Remark) VALUES (?, ?, ?, ?)", r);

    ExportRequest request;
    request.title = "资金流动记录信息报表";
    request.columns = {{"营业日期", 12, CellKind::Text}, {"摘要", 20, CellKind::Text}, {"收入金额", 10, CellKind::Number}};
    request.layout = Layout::Plain;
    QueryRowSource source(db->exec("SELECT ID, theDate, InMoney, Remark FROM ledger ORDER BY ID DESC"),
                          {{1, {}}, {3, {}}, moneyField(2)});

    QTemporaryDir dir;
    const QString path = dir.filePath("ledger.xlsx");
    const ExportResult result = writeWorkbook(path, request, source);
    ASSERT_TRUE(result.written()) << result.error.toStdString();
    EXPECT_EQ(result.rows, 3);
    const QList<QStringList> expected = {
        {"s:序号", "s:营业日期", "s:摘要", "s:收入金额"},
        {"n:1", "s:2024-03-09", "s:冲销", "n:-0.0001"},
        {"n:2", "s:2024-03-08", "s:无金额", "-"},
        {"n:3", "s:2024-03-07", "s:订单 收款录入", "n:100.5"},
    };
    EXPECT_EQ(test::sheetRows(test::readSheet(path)), expected);
}

TEST_F(QueryRowsTest, AllFieldsInOrderWhenNoneAreChosen) {
    db->exec("CREATE TABLE codes (theCode VARCHAR(10), thePhone VARCHAR(20))");
    db->exec("INSERT INTO codes (theCode, thePhone) VALUES (?, ?)", {"0012345678", "13800138000"});
    QueryRowSource source(db->exec("SELECT theCode, thePhone FROM codes"));
    QStringList row;
    ASSERT_TRUE(source.next(row));
    EXPECT_EQ(row, (QStringList{"0012345678", "13800138000"}));
    EXPECT_FALSE(source.next(row));
}

}  // namespace
}  // namespace fv::spreadsheet

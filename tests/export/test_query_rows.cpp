// A screen's result set exported straight from its query or its list read by keys, on SQLite and
// PostgreSQL: the chosen fields in the chosen order (the hidden key left out), money from BIGINT
// ten-thousandths, every row once in the list's order across its pages.
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "data/transaction.h"
#include "export/workbook_writer.h"
#include "export/xlsx_check.h"
#include "support/test_db.h"

namespace fv::spreadsheet {
namespace {

// There is no fixture setup; each test creates its own table.
class QueryRowsTest : public test::DbTest {};

TEST_F(QueryRowsTest, ExportsSelectedFieldsWithMoneyAsNumbers) {
    db->exec("CREATE TABLE ledger (ID INTEGER, theDate VARCHAR(10), InMoney BIGINT, Remark VARCHAR(50))");
    // The amounts are stored raw: 1005000 exports as 100.5, −1 as −0.0001, and the null amount is
    // expected as "-".
    const QVariantList rows[] = {
        {1, "2024-03-07", qlonglong(1005000), "订单 收款录入"},
        {2, "2024-03-08", QVariant(QMetaType::fromType<qlonglong>()), "无金额"},
        {3, "2024-03-09", qlonglong(-1), "冲销"},
    };
    for (const QVariantList& r : rows)
        db->exec("INSERT INTO ledger (ID, theDate, InMoney, Remark) VALUES (?, ?, ?, ?)", r);

    ExportRequest request;
    request.title = "资金流动记录信息报表";
    // Only three columns are declared, yet the sheet is expected to lead with a numbered 序号
    // column.
    request.columns = {{"营业日期", 12, CellKind::Text}, {"摘要", 20, CellKind::Text}, {"收入金额", 10, CellKind::Number}};
    request.layout = Layout::Plain;
    // The fields pick query columns 1, 3 and 2 (the last as money), leaving out ID at index 0. The
    // descending order puts ID 3 first.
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
    // With no fields given, every column comes out in query order as text, and leading zeros are
    // kept.
    QueryRowSource source(db->exec("SELECT theCode, thePhone FROM codes"));
    QStringList row;
    ASSERT_TRUE(source.next(row));
    EXPECT_EQ(row, (QStringList{"0012345678", "13800138000"}));
    EXPECT_FALSE(source.next(row));
}

TEST_F(QueryRowsTest, AListIsReadPageByPageInItsOrder) {
    // The count is two full pages plus 3, so the last page is partial.
    constexpr int Rows = 2 * PagedRowSource::PageRows + 3;
    db->exec("CREATE TABLE ledger (ID INTEGER PRIMARY KEY, theDate VARCHAR(10), InMoney BIGINT)");
    {
        Transaction t(*db);
        for (int id = 1; id <= Rows; ++id)
            db->exec("INSERT INTO ledger (ID, theDate, InMoney) VALUES (?, ?, ?)",
                     {id, QString("2024-03-%1").arg(id % 3 + 1, 2, 10, QChar('0')), qlonglong(id) * 100});
        t.commit();
    }
    // The count is passed in as the expected total, and expectedRows() must report it.
    PagedRowSource source(*db, {"ID, theDate, InMoney", "ledger", {"ID > ?", {0}}, orderTerms("theDate DESC")},
                          {{1, {}}, moneyField(2)}, Rows);
    EXPECT_EQ(source.expectedRows(), Rows);
    QList<QStringList> read;
    QStringList row;
    while (source.next(row)) read << row;
    ASSERT_EQ(read.size(), Rows);
    // Newest date first, then the highest ID: ID 4001 (2024-03-03) leads, ID 3 (2024-03-01) ends.
    EXPECT_EQ(read.first(), (QStringList{"2024-03-03", "40.01"}));
    EXPECT_EQ(read.last(), (QStringList{"2024-03-01", "0.03"}));
    QSet<QString> amounts;  // one per ID
    for (int i = 0; i < Rows; ++i) {
        // Dates must never rise, including across page boundaries.
        if (i > 0) ASSERT_GE(read[i - 1][0], read[i][0]) << "row " << i;
        amounts << read[i][1];
    }
    // Each ID has its own amount, so a repeated or skipped row across pages shrinks the set.
    EXPECT_EQ(amounts.size(), Rows) << "a row came twice";
    EXPECT_FALSE(source.next(row));
}

}  // namespace
}  // namespace fv::spreadsheet

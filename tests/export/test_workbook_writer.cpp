// The .xlsx writer, checked through an independent reader: both layouts with and without rows
// and totals, the formatted layout's styling, which texts become numbers, and that a failed,
// cancelled or broken export leaves no file behind.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "data/db.h"
#include "export/workbook_writer.h"
#include "export/xlsx_check.h"
#include "support/test_db.h"

namespace fv::spreadsheet {
namespace {

using test::cellAt;
using test::readSheet;
using test::sheetRows;

// A money-ledger-like list: a date, a summary, an amount and a card number.
ExportRequest ledgerRequest(Layout layout, bool withTotals) {
    // Builds the four-column request that most tests here write. Only the amount column is
    // CellKind::Number, so only its texts can become number cells, and the 19-digit card number
    // stays text.
    ExportRequest r;
    r.shopName = "花语小店";
    r.title = "资金流动记录信息报表";
    r.columns = {{"营业日期", 12, CellKind::Text},
                 {"摘要", 20, CellKind::Text},
                 {"收入金额", 10, CellKind::Number},
                 {"卡号", 16, CellKind::Text}};
    r.layout = layout;
    // The totals hold one text per column, empty except under the amount. "1334.50" is 100.50 +
    // 1,234.00 and reads back as n:1334.5 in the totals row.
    if (withTotals) r.totals = QStringList{"", "", "1334.50", ""};
    return r;
}

// The second row's amount carries a thousands separator and the third's is empty, so they read
// back as n:1234 and "-". "007" sits in a text column and keeps its leading zeros.
const QList<QStringList> kLedgerRows = {
    {"2024-03-07", "订单 收款录入", "100.50", "6222020200112233445"},
    {"2024-03-08", "", "1,234.00", "13800138000"},
    {"2024-03-09", "备注", "", "007"},
};

class WorkbookWriterTest : public ::testing::Test {
protected:
    // Each call writes a new sheetN.xlsx in the fixture's temporary directory, so cases never read
    // another case's file. result.rows must equal the data rows given; title, heading and totals
    // rows are not counted.
    QString write(const ExportRequest& request, const QList<QStringList>& rows) {
        const QString path = dir.filePath(QString("sheet%1.xlsx").arg(++count));
        ListRowSource source(rows);
        const ExportResult result = writeWorkbook(path, request, source);
        EXPECT_TRUE(result.written()) << result.error.toStdString();
        EXPECT_EQ(result.rows, rows.size());
        return path;
    }
    QTemporaryDir dir;
    int count = 0;
};

TEST_F(WorkbookWriterTest, LayoutsPlaceTitleHeadingsRowsAndTotals) {
    // The sheet has a 序号 column in front of the request's four columns, so every sheet is five
    // wide. In the data rows, column A numbers the rows n:1 to n:3.
    const QStringList headings = {"s:序号", "s:营业日期", "s:摘要", "s:收入金额", "s:卡号"};
    // The title joins shopName and title in A1. "-" marks the cells merged into it.
    const QStringList title = {"s:花语小店资金流动记录信息报表", "-", "-", "-", "-"};
    const QStringList totals = {"s:合计", "-", "-", "n:1334.5", "-"};
    const QList<QStringList> data = {
        {"n:1", "s:2024-03-07", "s:订单 收款录入", "n:100.5", "s:6222020200112233445"},
        {"n:2", "s:2024-03-08", "-", "n:1234", "s:13800138000"},
        {"n:3", "s:2024-03-09", "s:备注", "-", "s:007"},
    };
    struct Case {
        const char* name;
        Layout layout;
        bool totals;
        bool rows;
        QList<QStringList> expected;
    };
    // The formatted layout puts the title row above the headings. When totals are requested, it
    // adds a totals row after the data even when there are no data rows. The plain cases request
    // no totals and get only headings and data.
    const Case cases[] = {
        {"formatted with totals", Layout::Formatted, true, true, QList<QStringList>{title, headings} + data + QList<QStringList>{totals}},
        {"formatted", Layout::Formatted, false, true, QList<QStringList>{title, headings} + data},
        {"formatted empty with totals", Layout::Formatted, true, false, {title, headings, totals}},
        {"formatted empty", Layout::Formatted, false, false, {title, headings}},
        {"plain", Layout::Plain, false, true, QList<QStringList>{headings} + data},
        {"plain empty", Layout::Plain, false, false, {headings}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QJsonObject sheet = readSheet(write(ledgerRequest(c.layout, c.totals), c.rows ? kLedgerRows : QList<QStringList>{}));
        EXPECT_EQ(sheetRows(sheet), c.expected);
        EXPECT_EQ(sheet.value("sheets").toInt(), 1);
    }
}

TEST_F(WorkbookWriterTest, FormattedLayoutStylesTitleHeadingsBordersAndPage) {
    const QJsonObject sheet = readSheet(write(ledgerRequest(Layout::Formatted, true), kLedgerRows));
    // Title, headings, three data rows and totals make 6 rows. The 序号 column plus four requested
    // columns make 5.
    ASSERT_EQ(sheet.value("max_row").toInt(), 6);
    ASSERT_EQ(sheet.value("max_column").toInt(), 5);
    EXPECT_EQ(sheet.value("merged").toArray(), QJsonArray{"A1:E1"});
    EXPECT_EQ(sheet.value("title").toString(), "花语小店资金流动记录信息报表");

    const QJsonObject title = cellAt(sheet, 1, 1);
    EXPECT_EQ(title.value("font").toString(), "宋体");
    EXPECT_EQ(title.value("size").toDouble(), 16);
    EXPECT_TRUE(title.value("bold").toBool());
    EXPECT_EQ(title.value("h").toString(), "center");
    EXPECT_EQ(title.value("vc").toString(), "center");
    // The title cell has no border, unlike the grid that starts at row 2.
    EXPECT_TRUE(title.value("border").isNull());

    for (int column = 1; column <= 5; ++column) {
        const QJsonObject heading = cellAt(sheet, 2, column);
        EXPECT_TRUE(heading.value("bold").toBool()) << column;
        EXPECT_EQ(heading.value("h").toString(), "center") << column;
        EXPECT_EQ(heading.value("vc").toString(), "center") << column;
    }
    // Thin borders and 9-point text on every cell from A2 to the totals row, blanks included.
    for (int row = 2; row <= 6; ++row) {
        for (int column = 1; column <= 5; ++column) {
            const QJsonObject cell = cellAt(sheet, row, column);
            EXPECT_EQ(cell.value("border").toString(), "thin") << row << "," << column;
            EXPECT_EQ(cell.value("size").toDouble(), 9) << row << "," << column;
            if (row > 2) EXPECT_FALSE(cell.value("bold").toBool()) << row << "," << column;
        }
    }
    // Numbers keep the decimals and separators the grid showed.
    EXPECT_EQ(cellAt(sheet, 3, 4).value("fmt").toString(), "0.00");
    EXPECT_EQ(cellAt(sheet, 4, 4).value("fmt").toString(), "#,##0.00");
    EXPECT_EQ(cellAt(sheet, 6, 4).value("fmt").toString(), "0.00");

    // Stored widths carry the spreadsheet's padding of 5 pixels over 7-pixel characters.
    const QJsonObject widths = sheet.value("widths").toObject();
    // The 序号 column gets width 4; the others take the request's widths. With the 5/7 padding, a
    // width of 12 is stored as about 12.714.
    const std::pair<const char*, double> expectedWidths[] = {{"A", 4}, {"B", 12}, {"C", 20}, {"D", 10}, {"E", 16}};
    for (const auto& [column, width] : expectedWidths)
        EXPECT_NEAR(widths.value(column).toDouble(), width + 5.0 / 7, 0.01) << column;

    EXPECT_EQ(sheet.value("orientation").toString(), "landscape");
    EXPECT_EQ(sheet.value("footer_center").toString(),
              QString("Florvane %1 共&N页，第&P页").arg(kFooterWebAddress));
}

TEST_F(WorkbookWriterTest, PlainLayoutHasNoFormatting) {
    // Headings plus three data rows make 4 rows. No widths, merges, landscape page or footer are
    // set.
    const QJsonObject sheet = readSheet(write(ledgerRequest(Layout::Plain, false), kLedgerRows));
    ASSERT_EQ(sheet.value("max_row").toInt(), 4);
    EXPECT_TRUE(sheet.value("merged").toArray().isEmpty());
    EXPECT_TRUE(sheet.value("widths").toObject().isEmpty());
    EXPECT_NE(sheet.value("orientation").toString(), "landscape");
    EXPECT_TRUE(sheet.value("footer_center").isNull());
    for (int row = 1; row <= 4; ++row) {
        for (int column = 1; column <= 5; ++column) {
            const QJsonObject cell = cellAt(sheet, row, column);
            EXPECT_TRUE(cell.value("border").isNull()) << row << "," << column;
            EXPECT_FALSE(cell.value("bold").toBool()) << row << "," << column;
        }
    }
}

TEST_F(WorkbookWriterTest, NumberColumnsTakeOnlyPlainDecimalsAsNumbers) {
    struct Case {
        const char* text;
        const char* cell;
        const char* format;  // nullptr: not a number cell
    };
    // A number's format copies the decimals and separators as typed: "1,234,567.5" has commas and
    // one decimal, so it gets #,##0.0. Surrounding blanks are trimmed. Exponents, hex-like forms,
    // a trailing point, misplaced commas and doubled signs stay text. 15 digits still become a
    // number, but 16 would not survive a double exactly. An empty text gives an empty cell.
    const Case cases[] = {
        {"12.50", "n:12.5", "0.00"},
        {"-3", "n:-3", "0"},
        {" 42 ", "n:42", "0"},
        {"1,234,567.5", "n:1234567.5", "#,##0.0"},
        {"0.0001", "n:0.0001", "0.0000"},
        {"123456789012345", "n:123456789012345", "0"},
        {"1234567890123456", "s:1234567890123456", nullptr},  // 16 digits: a number would lose one
        {"abc", "s:abc", nullptr},
        {"1,23", "s:1,23", nullptr},
        {"12.", "s:12.", nullptr},
        {"1e5", "s:1e5", nullptr},
        {"--1", "s:--1", nullptr},
        {"", "-", nullptr},
    };
    ExportRequest request;
    request.title = "数字";
    request.columns = {{"金额", 10, CellKind::Number}};
    QList<QStringList> rows;
    for (const Case& c : cases) rows << QStringList{c.text};
    const QJsonObject sheet = readSheet(write(request, rows));
    const QList<QStringList> cells = sheetRows(sheet);
    // The data starts at sheet row 3, after two leading rows. Index 1 is column B, because column
    // A holds the row number.
    ASSERT_EQ(cells.size(), 2 + std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const int row = 3 + int(i);
        EXPECT_EQ(cells[row - 1][1], QString(cases[i].cell)) << cases[i].text;
        if (cases[i].format) EXPECT_EQ(cellAt(sheet, row, 2).value("fmt").toString(), cases[i].format) << cases[i].text;
    }
}

// A plain file stands where the folder should be, so the path cannot be created. The writer must
// fail, leave nothing behind, and never call next() on the source, which NeverRead checks.
TEST_F(WorkbookWriterTest, UnwritableFolderFailsBeforeReadingRows) {
    QFile notAFolder(dir.filePath("plain-file"));
    ASSERT_TRUE(notAFolder.open(QIODevice::WriteOnly));
    notAFolder.close();
    const QString path = dir.filePath("plain-file/sheet.xlsx");

    struct NeverRead : RowSource {
        bool next(QStringList&) override {
            ADD_FAILURE() << "rows read for a file that cannot be written";
            return false;
        }
    } source;
    const ExportResult result = writeWorkbook(path, ledgerRequest(Layout::Formatted, true), source);
    EXPECT_EQ(result.status, ExportResult::Status::Failed);
    EXPECT_FALSE(result.error.isEmpty());
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(WorkbookWriterTest, CancelAndRowSourceErrorsLeaveNoFile) {
    QList<QStringList> rows;
    for (int i = 0; i < 2000; ++i) rows << QStringList{"2024-03-07", "x", QString::number(i), ""};

    // Cancelled from the progress callback after 1000 of 2000 rows.
    const QString cancelledPath = dir.filePath("cancelled.xlsx");
    ListRowSource source(rows);
    // Each progress call is recorded as (done, total). The callback returns false once done
    // reaches 1000, which cancels the export.
    QList<std::pair<qint64, std::optional<qint64>>> calls;
    const ExportResult cancelled =
        writeWorkbook(cancelledPath, ledgerRequest(Layout::Formatted, true), source,
                      [&](qint64 done, std::optional<qint64> total) {
                          calls.append({done, total});
                          return done < 1000;
                      });
    EXPECT_TRUE(cancelled.cancelled());
    EXPECT_EQ(cancelled.rows, 1000);
    // Progress arrives at 500 and at 1000 with the known total of 2000. The call at 1000 returns
    // false, so the export stops there, reports 1000 rows and removes the file.
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls[0], std::make_pair(qint64(500), std::optional<qint64>(2000)));
    EXPECT_FALSE(QFile::exists(cancelledPath));

    // The source fails half-way (a database error): the error passes through, the file goes.
    const QString brokenPath = dir.filePath("broken.xlsx");
    // Failing hands out three rows and throws DbError on the fourth call. writeWorkbook lets the
    // exception pass instead of returning a Failed status, and the partial file is still removed.
    struct Failing : RowSource {
        int n = 0;
        bool next(QStringList& row) override {
            if (++n > 3) throw DbError("数据库操作失败：connection lost");
            row = {"2024-03-07", "x", "1", ""};
            return true;
        }
    } failing;
    EXPECT_THROW(writeWorkbook(brokenPath, ledgerRequest(Layout::Formatted, true), failing), DbError);
    EXPECT_FALSE(QFile::exists(brokenPath));

    // The last call, after the last row, reports the full count.
    ListRowSource all(rows + QList<QStringList>{{"2024-03-08", "y", "1", ""}});
    qint64 lastDone = 0;
    const QString fullPath = dir.filePath("full.xlsx");
    EXPECT_TRUE(writeWorkbook(fullPath, ledgerRequest(Layout::Plain, false), all, [&](qint64 done, auto) {
                    lastDone = done;
                    return true;
                }).written());
    EXPECT_EQ(lastDone, 2001);
    EXPECT_TRUE(QFile::exists(fullPath));
}

}  // namespace
}  // namespace fv::spreadsheet

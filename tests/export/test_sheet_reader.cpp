// The spreadsheet readers: the same first sheet as an .xls (a committed fixture, made by
// tools/gen_sheet_fixture.py) and as .xlsx files written here (shared strings, and inline
// strings as the constant-memory writer stores them) read back to the same texts; numbers read
// back as typed; files that are no spreadsheet, or pass a bound, are refused with a message;
// hostile sheets written part by part never size anything by a row or column number.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <xlsxwriter.h>
#include <zip.h>

#include "export/sheet_reader.h"
#include "export/xml_pull.h"
#include "support/test_db.h"
#include "source_dir.h"

namespace fv::spreadsheet {
namespace {

const QString kFixture = QString(FLORVANE_SOURCE_DIR) + "/tests/export/fixtures/first_sheet.xls";

// The fixture's first sheet, written to an .xlsx; a second sheet "Sheet1" must not be read.
QString writeXlsx(const QString& path, bool constantMemory) {
    lxw_workbook_options options{};
    options.constant_memory = constantMemory ? LXW_TRUE : LXW_FALSE;
    lxw_workbook* book = workbook_new_opt(QFile::encodeName(path).constData(), &options);
    lxw_worksheet* sheet = workbook_add_worksheet(book, "会员");
    lxw_format* date = workbook_add_format(book);
    format_set_num_format(date, "yyyy-mm-dd");
    const char* headings[] = {"卡号", "姓名", "金额", nullptr, "生日", "备注"};
    for (int c = 0; c < 6; ++c)
        if (headings[c]) worksheet_write_string(sheet, 0, lxw_col_t(c), headings[c], nullptr);
    worksheet_write_number(sheet, 1, 0, 1234567890123.0, nullptr);
    worksheet_write_string(sheet, 1, 1, "张三", nullptr);
    worksheet_write_number(sheet, 1, 2, 12.5, nullptr);
    lxw_datetime birthday = {2024, 6, 5, 0, 0, 0};
    worksheet_write_datetime(sheet, 1, 4, &birthday, date);
    worksheet_write_string(sheet, 1, 5, "0012", nullptr);
    worksheet_write_number(sheet, 2, 0, 13800138000.0, nullptr);
    worksheet_write_number(sheet, 2, 2, -3, nullptr);
    worksheet_write_string(sheet, 2, 5, "花语&<小店>·\"长\"备注", nullptr);
    worksheet_write_string(sheet, 4, 0, "HY2401", nullptr);
    worksheet_write_string(sheet, 4, 1, "李四", nullptr);
    worksheet_write_number(sheet, 4, 2, 0.1, nullptr);
    worksheet_write_boolean(sheet, 4, 3, 1, nullptr);
    worksheet_write_number(sheet, 4, 5, 100, nullptr);
    worksheet_write_string(workbook_add_worksheet(book, "Sheet1"), 0, 0, "不应读到", nullptr);
    EXPECT_EQ(workbook_close(book), LXW_NO_ERROR);
    return path;
}

TEST(SheetReader, ReadsTheFirstSheetOfBothFormatsAlike) {
    QTemporaryDir dir;
    struct Case {
        QString path, trueText;
    };
    const Case cases[] = {
        {kFixture, "1"},  // the .xls reader sees a boolean as a number
        {writeXlsx(dir.filePath("shared.xlsx"), false), "TRUE"},
        {writeXlsx(dir.filePath("inline.xlsx"), true), "TRUE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const SheetTable table = readFirstSheet(c.path);
        EXPECT_EQ(table.headings, (QStringList{"卡号", "姓名", "金额", "", "生日", "备注"}));
        const QList<QStringList> rows = {
            {"1234567890123", "张三", "12.5", "", "2024-06-05", "0012"},
            {"13800138000", "", "-3", "", "", "花语&<小店>·\"长\"备注"},
            // the empty row between is dropped
            {"HY2401", "李四", "0.1", c.trueText, "", "100"},
        };
        EXPECT_EQ(table.rows, rows);
    }
}

TEST(SheetReader, NumbersReadBackAsTyped) {
    QTemporaryDir dir;
    const QString path = dir.filePath("numbers.xlsx");
    const struct {
        double value;
        QString text;
    } cases[] = {
        {123456789012.0, "123456789012"},
        {999999999999999.0, "999999999999999"},
        {1e15, "1000000000000000"},
        {0.1 + 0.2, "0.3"},  // shown to 15 significant digits
        {1e-7, "0.0000001"},
        {-0.0, "0"},
        {95.5, "95.5"},
        {-1234.25, "-1234.25"},
    };
    lxw_workbook* book = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    worksheet_write_string(sheet, 0, 0, "数", nullptr);
    lxw_row_t row = 1;
    for (const auto& c : cases) worksheet_write_number(sheet, row++, 0, c.value, nullptr);
    ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);

    const SheetTable table = readFirstSheet(path);
    ASSERT_EQ(table.rows.size(), qsizetype(std::size(cases)));
    for (qsizetype i = 0; i < table.rows.size(); ++i) EXPECT_EQ(table.rows[i], QStringList{cases[i].text});
}

TEST(SheetReader, RefusesWhatIsNoSpreadsheet) {
    QTemporaryDir dir;
    auto file = [&](const QString& name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    // The fixture claiming more rows than the format has (its DIMENSIONS record: rows from, rows to).
    auto tallXls = [&](const QString& name, quint32 rows) {
        QFile fixture(kFixture);
        EXPECT_TRUE(fixture.open(QIODevice::ReadOnly));
        QByteArray bytes = fixture.readAll();
        const qsizetype record = bytes.indexOf(QByteArray("\x00\x02\x0e\x00", 4));
        EXPECT_GT(record, 0);
        for (int i = 0; i < 4; ++i) bytes[record + 8 + i] = char(rows >> (8 * i));
        return file(name, bytes);
    };
    const struct {
        QString path, message;
    } cases[] = {
        {dir.filePath("missing.xls"), "文件不存在："},
        {tallXls("rows70000.xls", 70000), "不是有效的EXCEL文件："},
        {tallXls("rows2147483647.xls", 2147483647), "不是有效的EXCEL文件："},
        {file("text.xlsx", "卡号,姓名\n1,张三\n"), "不是有效的EXCEL文件："},
        {file("empty.xls", ""), "不是有效的EXCEL文件："},
        // the signatures alone, with nothing behind them
        {file("zip.xlsx", QByteArray("PK\x03\x04", 4) + QByteArray(60, '\0')), "不是有效的EXCEL文件："},
        {file("cfb.xls", QByteArray::fromHex("d0cf11e0a1b11ae1") + QByteArray(600, '\0')), "不是有效的EXCEL文件："},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        try {
            readFirstSheet(c.path);
            ADD_FAILURE() << "no error";
        } catch (const SheetError& e) {
            EXPECT_TRUE(e.message().startsWith(c.message)) << e.message().toStdString();
        }
    }
}

// An .xlsx written part by part, for the sheets no spreadsheet program writes: the sheet's
// <sheetData> is `head`, then `chunk` repeated `times`, then `tail`.
struct HostileSheet {
    QByteArray head, chunk, tail;
    int times = 0;
    QByteArray sharedStrings;  // the <sst> items; none when empty
};

QString writeHostile(const QString& path, const HostileSheet& sheet) {
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    EXPECT_NE(zip, nullptr);
    auto part = [&](const char* name, const QList<std::pair<QByteArray, int>>& pieces) {
        zip_fileinfo info{};
        EXPECT_EQ(zipOpenNewFileInZip64(zip, name, &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 1, 1), ZIP_OK);
        for (const auto& [bytes, times] : pieces)
            for (int i = 0; i < times; ++i) zipWriteInFileInZip(zip, bytes.constData(), unsigned(bytes.size()));
        zipCloseFileInZip(zip);
    };
    const QByteArray relType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    const QByteArray main = R"(xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main")";
    part("_rels/.rels", {{R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
                          R"(<Relationship Id="rId1" Type=")" + relType + R"(officeDocument" Target="xl/workbook.xml"/>)"
                          "</Relationships>", 1}});
    part("xl/workbook.xml", {{"<workbook " + main + R"( xmlns:r=")" + relType.chopped(1) + R"("><sheets>)"
                              R"(<sheet name="Sheet1" sheetId="1" r:id="rId1"/></sheets></workbook>)", 1}});
    part("xl/_rels/workbook.xml.rels",
         {{R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
           R"(<Relationship Id="rId1" Type=")" + relType + R"(worksheet" Target="worksheets/sheet1.xml"/>)"
           R"(<Relationship Id="rId2" Type=")" + relType + R"(sharedStrings" Target="sharedStrings.xml"/>)"
           "</Relationships>", 1}});
    part("xl/sharedStrings.xml", {{"<sst " + main + ">" + sheet.sharedStrings + "</sst>", 1}});
    part("xl/worksheets/sheet1.xml", {{"<worksheet " + main + "><sheetData>" + sheet.head, 1},
                                      {sheet.chunk, sheet.times},
                                      {sheet.tail + "</sheetData></worksheet>", 1}});
    EXPECT_EQ(zipClose(zip, nullptr), ZIP_OK);
    return path;
}

QByteArray text(const char* ref, const QByteArray& value) {
    return QByteArray(R"(<c r=")") + ref + R"(" t="inlineStr"><is><t>)" + value + "</t></is></c>";
}

// Row and column numbers only place a cell: a row numbered 2147483647, a cell in column XFD and
// formatting that reaches to the sheet's last row and column take no room. Cells past the last
// heading are ignored, and so are rows with text only there and formulas without a value there.
TEST(SheetReader, FarRowsColumnsAndFormattingTakeNoRoom) {
    QTemporaryDir dir;
    QByteArray formatted;  // formatted empty cells from column C to XFD, as a spreadsheet program writes them
    for (const char* ref : {"C%1", "AA%1", "ZZ%1", "XFC%1", "XFD%1"}) formatted += R"(<c r=")" + QByteArray(ref) + R"(" s="1"/>)";
    auto row = [&](int r, const QByteArray& cells) {
        return "<row r=\"" + QByteArray::number(r) + "\">" + cells + QByteArray(formatted).replace("%1", QByteArray::number(r)) + "</row>";
    };
    HostileSheet sheet;
    sheet.head = row(1, text("A1", "卡号") + text("B1", "姓名")) + row(2, text("A2", "HY1") + text("D2", "备注在标题外")) +
                 row(3, text("E3", "只有标题外的字") + R"(<c r="F3"><f>A2*2</f></c>)") +
                 row(4, R"(<c r="A4" t="s"><v>0</v></c>)" + text("B4", "李四"));
    sheet.chunk = R"(<row s="1" customFormat="1"><c s="1"/><c s="1"/></row>)";  // formatted empty rows without numbers
    sheet.times = 2000;
    sheet.tail = row(1048576, "") + row(2147483647, text("A2147483647", "王五") + text("XFD2147483647", "x"));
    sheet.sharedStrings = "<si><t>HY2</t></si>";

    const SheetTable table = readFirstSheet(writeHostile(dir.filePath("far.xlsx"), sheet));
    EXPECT_EQ(table.headings, (QStringList{"卡号", "姓名"}));
    EXPECT_EQ(table.rows, (QList<QStringList>{{"HY1", ""}, {"HY2", "李四"}, {"王五", ""}}));
}

// A file past a bound is refused with a message that names the bound, and the cell where there
// is one.
TEST(SheetReader, RefusesSheetsPastTheBounds) {
    QTemporaryDir dir;
    const QByteArray longText(40000, 'x');
    HostileSheet longInline{.head = "<row>" + text("A1", "卡号") + "</row><row>" + text("A2", longText) + "</row>"};
    HostileSheet longShared{.head = R"(<row><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>0</v></c></row>)"
                                    R"(<row><c r="A2" t="s"><v>0</v></c><c r="B2" t="s"><v>1</v></c></row>)",
                            .sharedStrings = "<si><t>卡号</t></si><si><t>" + longText + "</t></si>"};
    HostileSheet uncomputed{.head = "<row>" + text("A1", "卡号") + text("B1", "折扣") + "</row>" +
                                    R"(<row><c r="A2"><v>1</v></c><c r="B2"><f>A2*2</f></c></row>)"};
    // One heading in the last column: 306 rows of one cell each make 5,013,504 cells of the table.
    HostileSheet wide{.head = "<row>" + text("A1", "卡号") + text("XFD1", "末列") + "</row>",
                      .chunk = R"(<row><c t="inlineStr"><is><t>1</t></is></c></row>)", .times = 306};
    // 201 MB of blanks that pack to a few hundred kilobytes.
    HostileSheet bomb{.head = "<row>" + text("A1", "卡号") + "</row>", .chunk = QByteArray(1024 * 1024, ' '), .times = 201};
    const struct {
        const char* name;
        const HostileSheet& sheet;
        QString message;
    } cases[] = {
        {"long_inline.xlsx", longInline, "EXCEL文件中单元格 A2 的内容超过 32767 个字符，不能导入："},
        {"long_shared.xlsx", longShared, "EXCEL文件中单元格 B2 的内容超过 32767 个字符，不能导入："},
        {"uncomputed.xlsx", uncomputed, "EXCEL文件中单元格 B2 的公式没有计算结果，请用 EXCEL 打开并保存后再导入："},
        {"wide.xlsx", wide, "EXCEL文件的数据太多（超过 5000000 个单元格），不能导入："},
        {"bomb.xlsx", bomb, "EXCEL文件解压后超过 200 MB，不能导入："},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = writeHostile(dir.filePath(c.name), c.sheet);
        try {
            readFirstSheet(path);
            ADD_FAILURE() << "no error";
        } catch (const SheetError& e) {
            EXPECT_EQ(e.message(), c.message + QDir::toNativeSeparators(path));
        }
    }
}

// The fast reader of the bulky .xlsx parts, on what machine-written XML holds: each document as
// its tokens ("<c r=A1>" with the attributes r and t, texts, "</c>"), "!" for a refusal.
TEST(XmlPull, ReadsElementsAttributesAndTexts) {
    auto tokens = [](const QByteArray& xml) {
        detail::XmlPull x(xml);
        QString out;
        for (;;) {
            switch (x.next()) {
            case detail::XmlPull::Token::Start:
                out += "<" + x.name().toByteArray();
                for (const char* a : {"r", "t"})
                    if (const QString v = x.attribute(a); !v.isEmpty()) out += QString(" %1=%2").arg(a, v);
                out += ">";
                break;
            case detail::XmlPull::Token::End:
                out += "</" + x.name().toByteArray() + ">";
                break;
            case detail::XmlPull::Token::Text:
                out += x.text();
                break;
            case detail::XmlPull::Token::Done:
                return out;
            case detail::XmlPull::Token::Error:
                return out + "!";
            }
        }
    };
    const struct {
        QByteArray xml;
        QString tokens;
    } cases[] = {
        {R"(<?xml version="1.0"?><x:c r="A1" t='s'><x:v>12</x:v></x:c>)", "<c r=A1 t=s><v>12</v></c>"},
        {R"(<row r="3"/><row r = "4" />)", "<row r=3></row><row r=4></row>"},
        {"<t>a&amp;b&lt;&#x41;&#66;&quot;&apos;&gt;</t>", "<t>a&b<AB\"'></t>"},
        {"<t><![CDATA[<&amp;>]]><!-- <t>no</t> --></t>", "<t><&amp;></t>"},
        {R"(<c r="A&amp;1" t="x>y"/>)", "<c r=A&1 t=x>y></c>"},
        {R"(<c xmlns:r="urn:r" r="B2"/>)", "<c r=B2></c>"},
        {"<t>a\r\nb\rc</t>", "<t>a\nb\nc</t>"},
        {"<t>花语</t>", "<t>花语</t>"},
        {R"(<!DOCTYPE c [<!ENTITY e "boom">]><c/>)", "!"},
        {R"(<c r="A1")", "!"},
        {"<c><!-- open", "<c>!"},
    };
    for (const auto& c : cases) EXPECT_EQ(tokens(c.xml), c.tokens) << c.xml.toStdString();
}

}  // namespace
}  // namespace fv::spreadsheet

// The order's two spreadsheet documents, written and read back through an independent reader:
// the sign-off sheet's cells, merges, fonts, borders, row heights, page and picture (and none
// without a thumbnail), the goods list with each arrangement's bill under every arrangement line
// at one arrangement's quantities, and no sheet for a number that names no live order.
#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

#include "export/workbook_writer.h"
#include "export/xlsx_check.h"
#include "order_fixture.h"
#include "orders/order_sheets.h"
#include "pictures/pictures.h"

namespace fv::orders::test {
namespace {

using fv::test::cellAt;
using fv::test::readSheet;
using fv::test::sheetRows;

// Returns a sorted copy, so two lists of merge ranges compare equal whatever order the reader or
// the expectation gives them in.
QStringList sorted(QStringList list) {
    std::sort(list.begin(), list.end());
    return list;
}

// Collects the sheet's merged ranges as text such as A1:E1 from the reader's "merged" array,
// sorted to match sorted() of the expected ranges.
QStringList merges(const QJsonObject& sheet) {
    QStringList ranges;
    for (const QJsonValue& r : sheet.value("merged").toArray()) ranges << r.toString();
    return sorted(ranges);
}

// Posts the member order into the fixture database and writes each built sheet to its own file in
// a temporary folder, which also serves as the home folder that holds the thumbnails.
class OrderSheetsTest : public OrderTest {
protected:
    void SetUp() override {
        OrderTest::SetUp();
        home = files.path() + "/";
        // Shop details for department 1: the name heads both sheets' titles, the address and phone
        // fill the sign-off sheet's service line, the QQ and mobile have their own lines, and the
        // web address goes into the page footer.
        db->run("UPDATE BDept SET DName = '花语小店', DAdd = '花园路 8 号', DPhone = '010-12345678', DQQ = '12345', "
                "DMob = '13800000000', DWeb = 'www.huayu.cn' WHERE ID = 1");
        // A remark on the rose's SPList entry: the goods list shows it on every bill row of red
        // roses, while the sign-off sheet's own rose line shows none.
        db->run("UPDATE SPList SET Remark = '去刺' WHERE HCID = ?", {rose});
    }

    // The member order with 3 bouquets (a note on the line) and 5 roses; a second bouquet line
    // when asked.
    QString postOrder(bool secondBouquetLine = false) {
        Order o = memberOrder();
        o.lines[0].count = 3;
        o.lines[0].remark = "加贺卡";
        // The comma expression appends a copy of the first line, then sets the copy's count to 1
        // and clears its remark, so the goods list has two bouquet lines to repeat the bill under.
        if (secondBouquetLine) o.lines.push_back(o.lines[0]), o.lines.back().count = 1, o.lines.back().remark = "";
        o.allowance = "0", o.received = "0", o.receipts = {};
        const PostResult r = post(*db, o, context());
        EXPECT_TRUE(r.saved()) << r.problem.message.toStdString();
        // The number the post assigned, by which the sheet builders look the order up.
        return r.number;
    }

    // When the builder gave no document this records a failure and returns an empty object, so the
    // caller's checks fail instead of reading an empty optional; otherwise it writes the document
    // and reads it back as JSON.
    QJsonObject written(const std::optional<spreadsheet::SheetDocument>& sheet) {
        EXPECT_TRUE(sheet.has_value());
        if (!sheet) return {};
        // The counter gives each document its own file (sheet1.xlsx, sheet2.xlsx and so on), so a
        // later write in the same test never replaces an earlier one.
        const QString path = files.filePath(QString("sheet%1.xlsx").arg(++count_));
        const spreadsheet::ExportResult result = spreadsheet::writeDocument(path, *sheet);
        EXPECT_TRUE(result.written()) << result.error.toStdString();
        return readSheet(path);
    }

    // Saves a 200 by 200 red JPEG under the order's thumbnail name, creating the image folder
    // first because the temporary home starts empty.
    void writeThumbnail(const QString& number) {
        QDir().mkpath(pictures::imageFolder(home));
        QImage image(200, 200, QImage::Format_RGB32);
        image.fill(Qt::red);
        ASSERT_TRUE(image.save(pictures::thumbnailPath(home, pictures::kOrderPrefix, number), "JPEG"));
    }

    // home is the folder's path with a trailing slash, the form the sheet and picture functions
    // take.
    QTemporaryDir files;
    QString home;

private:
    int count_ = 0;
};

TEST_F(OrderSheetsTest, SignOffSheetLaysOutTheOrderForTheRecipient) {
    const QString number = postOrder();
    writeThumbnail(number);
    const QJsonObject sheet = written(signOffSheet(*db, number, home));

    // Cells are in the reader's notation: "s:" text, "n:" number, "-" an empty cell. A caption and
    // its value take columns A and B, and these three blanks fill C to E.
    const QStringList none = {"-", "-", "-"};
    // An empty value leaves column B empty: pair("送花要求", "") gives s:送花要求, -, -, -, -.
    auto pair = [&](const QString& caption, const QString& value) {
        return QStringList{"s:" + caption, value.isEmpty() ? "-" : "s:" + value} + none;
    };
    // Text in column A of a row whose columns A to E are merged into one.
    auto wide = [](const QString& text) { return QStringList{"s:" + text, "-", "-", "-", "-"}; };
    // Twenty-eight rows: the title, twelve caption rows (2 to 13), one row for each of the order's
    // two lines (14 and 15) and thirteen wide rows (16 to 28). The customer type and delivery time
    // are read back from the stored order.
    const QList<QStringList> expected = {
        wide("花语小店鲜花签收单"),
        pair("订单日期", "2026-02-13"),
        pair("订单编号", number),
        pair("客户类型", text("SELECT DDType FROM UOrder WHERE theNum = ?", {number})),
        pair("订花用途", "爱情"),
        pair("订花对象", "恋人"),
        pair("收花人", "  李四(女)"),
        pair("收花电话", "13900000002"),
        pair("送达时间", "  2026-02-14  " + text("SELECT YTime FROM UOrder WHERE theNum = ?", {number})),
        pair("区域", "东城"),
        pair("收花地址", "花园路 1 号"),
        pair("留言", "情人节快乐"),
        pair("送花要求", ""),
        {"s:花艺", "s:浪漫花束", "s:束", "n:3", "s:加贺卡"},
        {"s:花材", "s:红玫瑰", "s:支", "n:5", "-"},
        wide("特殊要求：花要新鲜（因季节变化，花材可能会有季节性，如有变化，我们将配相同档次，请理解）"),
        wide("留言（请配送店配上精品卡片一起送）：情人节快乐"),
        wide("收花人对收到鲜花的反馈意见：很满意(  )  满意(  )  不满意(  )"),
        wide("收花人签字：                        日期：    年   月   日"),
        wide("请留下您的意见："),
        wide("花语小店(花园路 8 号)  服务电话：010-12345678"),
        wide("服务QQ：12345"),
        wide("送花人备注："),
        wide("1、认真看清订单详清，严格按照订单要求去做；"),
        wide("2、按要求进行花艺制作，送花人应礼仪着装、礼貌待人；"),
        wide("3、保留客户签名的签收单至少6个月；"),
        wide("4、如果对订单的任何疑问或订单之行时遇到的任何问题，一定要跟我们联系；"),
        wide("5、送到后第一时间发短信通知：13800000000（订单编号+本人签收或别人带收）。"),
    };
    EXPECT_EQ(sheetRows(sheet), expected);
    EXPECT_EQ(sheet.value("title").toString(), "花语小店鲜花签收单");

    // C2:E10 merges the block beside rows 2 to 10; B11:E11 to B13:E13 widen the address, message
    // and requirement values; each wide row from 16 to 28 is merged across.
    QStringList ranges = {"A1:E1", "C2:E10", "B11:E11", "B12:E12", "B13:E13"};
    for (int row = 16; row <= 28; ++row) ranges << QString("A%1:E%1").arg(row);
    EXPECT_EQ(merges(sheet), sorted(ranges));

    // Fonts, the left alignment of every column (the title's too), the borders around rows 2 to
    // 22 and the row heights. (The reader gives the cells inside a merged range no style of
    // their own, so only cells outside merges or at a merge's top left are looked at.)
    struct Cell {
        int row, column;
        double size;
        bool bold;
        const char* border;
    };
    // Row 1 is the title; rows 23 and 24 lie below row 22, the last bordered row, so they carry no
    // border.
    for (const Cell& c : {Cell{1, 1, 24, true, nullptr}, Cell{2, 1, 12, false, "thin"}, Cell{2, 2, 9, false, "thin"},
                          Cell{3, 1, 11, false, "thin"}, Cell{10, 2, 9, false, "thin"},
                          Cell{14, 4, 9, false, "thin"}, Cell{16, 1, 9, false, "thin"},
                          Cell{19, 1, 11, true, "thin"}, Cell{22, 1, 9, false, "thin"},
                          Cell{23, 1, 11, true, nullptr}, Cell{24, 1, 9, false, nullptr}}) {
        SCOPED_TRACE(QString("row %1 column %2").arg(c.row).arg(c.column).toStdString());
        const QJsonObject cell = cellAt(sheet, c.row, c.column);
        EXPECT_EQ(cell.value("font").toString(), "宋体");
        EXPECT_EQ(cell.value("size").toDouble(), c.size);
        EXPECT_EQ(cell.value("bold").toBool(), c.bold);
        EXPECT_EQ(cell.value("h").toString(), "left");
        EXPECT_EQ(cell.value("border").toString(), QString(c.border ? c.border : ""));
    }
    EXPECT_EQ(cellAt(sheet, 1, 1).value("vc").toString(), "center");
    const QJsonObject heights = sheet.value("heights").toObject();
    // Heights are in points and checked to 0.01: row 1 is 240/7, about 34.29, and row 19, the
    // signature row, 400/7, about 57.14.
    for (const auto& [row, height] : {std::pair{"1", 240.0 / 7}, {"2", 20.0}, {"15", 20.0}, {"16", 200.0 / 7},
                                      {"19", 400.0 / 7}, {"22", 200.0 / 7}})
        EXPECT_NEAR(heights.value(row).toDouble(), height, 0.01) << "row " << row;
    // Row 23 has no height of its own and keeps the default.
    EXPECT_FALSE(heights.contains("23"));

    // &N and &P are the spreadsheet footer codes for the page count and the page number.
    EXPECT_EQ(sheet.value("footer_center").toString(), "Florvane www.huayu.cn 共&N页，第&P页");
    // The reader gives margins in inches: 360/7 points divided by 72 points per inch, about 0.714.
    EXPECT_NEAR(sheet.value("margin_bottom").toDouble(), 360.0 / 7 / 72, 1e-6);
    EXPECT_NE(sheet.value("orientation").toString(), "landscape");

    // The thumbnail, placed and sized in points (the place to the nearest pixel).
    const QJsonArray pictures = sheet.value("pictures").toArray();
    ASSERT_EQ(pictures.size(), 1);
    const QJsonObject picture = pictures[0].toObject();
    // A tolerance of 0.75 point is one pixel at 96 dots per inch. The top equals row 1's height of
    // 240/7, so the picture starts at the top of row 2.
    EXPECT_NEAR(picture.value("left").toDouble(), 1920.0 / 7, 0.75);
    EXPECT_NEAR(picture.value("top").toDouble(), 240.0 / 7, 0.75);
    EXPECT_NEAR(picture.value("width").toDouble(), 1200.0 / 7, 0.1);
    EXPECT_NEAR(picture.value("height").toDouble(), 1200.0 / 7, 0.1);

    // Without a thumbnail (or one that is no picture) and without a web address: neither.
    db->run("UPDATE BDept SET DWeb = '' WHERE ID = 1");
    // The first pass has no thumbnail file at all; the second writes text under the thumbnail
    // name. Each must give a sheet without a picture.
    for (const bool brokenThumbnail : {false, true}) {
        QFile::remove(pictures::thumbnailPath(home, pictures::kOrderPrefix, number));
        if (brokenThumbnail) {
            // The QFile closes when it leaves this block, so the text is on disk before the sheet
            // is built.
            QFile broken(pictures::thumbnailPath(home, pictures::kOrderPrefix, number));
            ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
            broken.write("not a picture");
        }
        const QJsonObject bare = written(signOffSheet(*db, number, home));
        EXPECT_TRUE(bare.value("pictures").toArray().isEmpty());
        // With DWeb empty the footer keeps a single space between the fixed name and the page
        // text.
        EXPECT_EQ(bare.value("footer_center").toString(), "Florvane 共&N页，第&P页");
    }
}

TEST_F(OrderSheetsTest, GoodsListRepeatsTheBillUnderEveryArrangementLine) {
    const QString number = postOrder(true);
    const QJsonObject sheet = written(goodsListSheet(*db, number));

    // One arrangement's bill is 3 roses, carrying the remark set in SetUp, and 1 ribbon. Both
    // bouquet lines, of 3 and of 1, get these same counts, not counts multiplied by the line's
    // quantity.
    const QStringList rose = {"s:明细", "s:红玫瑰", "s:支", "n:3", "s:去刺"};
    const QStringList ribbon = {"s:明细", "s:丝带", "s:支", "n:1", "-"};
    // The 花材 line of 5 roses gets no bill rows beneath it.
    const QList<QStringList> expected = {
        {"s:花语小店商品明细单", "-", "-", "-", "-"},
        {"s:订单日期", "s:  2026-02-13", "s:订单编号", "s:  " + number, "-"},
        {"s:  类别", "s:  名称", "s:  单位", "s:  数量", "s:  备注"},
        {"s:花艺", "s:浪漫花束", "s:束", "n:3", "s:加贺卡"},
        rose,
        ribbon,
        {"s:花材", "s:红玫瑰", "s:支", "n:5", "-"},
        {"s:花艺", "s:浪漫花束", "s:束", "n:1", "-"},
        rose,
        ribbon,
    };
    EXPECT_EQ(sheetRows(sheet), expected);
    // Besides the title, only the order number's value, D2:E2, is merged.
    EXPECT_EQ(merges(sheet), sorted({"A1:E1", "D2:E2"}));

    // The title centred (no column is aligned left here); the values of row 2 and the lines
    // small; borders from row 2 to the last.
    EXPECT_EQ(cellAt(sheet, 1, 1).value("h").toString(), "center");
    EXPECT_EQ(cellAt(sheet, 1, 1).value("size").toDouble(), 24);
    EXPECT_EQ(cellAt(sheet, 2, 1).value("size").toDouble(), 12);
    EXPECT_EQ(cellAt(sheet, 2, 4).value("size").toDouble(), 9);
    EXPECT_EQ(cellAt(sheet, 5, 4).value("size").toDouble(), 9);
    EXPECT_EQ(cellAt(sheet, 2, 1).value("border").toString(), "thin");
    EXPECT_EQ(cellAt(sheet, 10, 5).value("border").toString(), "thin");
    // Ten rows: the title, the date and number row, the column headings and seven lines (two
    // bouquets with two bill rows each, and the roses).
    EXPECT_EQ(sheet.value("max_row").toInt(), 10);
    EXPECT_TRUE(sheet.value("pictures").toArray().isEmpty());
    EXPECT_EQ(sheet.value("footer_center").toString(), "Florvane www.huayu.cn 共&N页，第&P页");
}

// The voided order is marked 是 in theDel, and 26999999999 was never posted; neither builder
// returns a document for either number.
TEST_F(OrderSheetsTest, NoSheetForANumberWithoutALiveOrder) {
    const QString voided = postOrder();
    db->run("UPDATE UOrder SET theDel = '是' WHERE theNum = ?", {voided});
    for (const QString& number : {QString("26999999999"), voided}) {
        EXPECT_FALSE(signOffSheet(*db, number, home).has_value()) << number.toStdString();
        EXPECT_FALSE(goodsListSheet(*db, number).has_value()) << number.toStdString();
    }
}

}  // namespace
}  // namespace fv::orders::test

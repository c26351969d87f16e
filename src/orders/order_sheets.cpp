/*
 * Builds two printable spreadsheet documents for one order from database rows: a sign-off sheet
 * and a goods list. Each public function reads the order header first and returns nothing when no
 * undeleted order has the number. It then reads the shop's receipt details and the order lines,
 * and places text, merges, fonts, row heights and borders on a SheetDocument cell by cell through
 * the small helpers here. Rows are zero-based, columns come from the Column enum, and ranges are
 * given as {firstRow, firstColumn, lastRow, lastColumn}. setUpTitle runs before any other layout
 * and setUpPage runs last.
 */
#include "orders/order_sheets.h"

#include <QHash>
#include <QSqlQuery>
#include <vector>

#include "pictures/pictures.h"
#include "print/receipt_rows.h"

namespace fv::orders {

namespace {

using spreadsheet::CellRange;
using spreadsheet::CellStyle;
using spreadsheet::HorizontalAlign;
using spreadsheet::SheetDocument;

// Column indices 0 to 4; the widths and headings arrays are indexed by these values, so their
// entries must stay in A to E order.
enum Column { A, B, C, D, E };

constexpr double kTitleFontSize = 24;
constexpr double kSecondRowFontSize = 12;
constexpr double kSmallFontSize = 9;
constexpr double kValueRowHeight = 20;
constexpr double kShortRowHeight = 200.0 / 7;
constexpr double kTallRowHeight = 400.0 / 7;
// The title row is as high as the picture stands from the top, so that the picture starts where
// row 2 does.
constexpr double kTitleRowHeight = 240.0 / 7;
// Where the order picture stands and how large it shows, in points.
constexpr double kPictureLeft = 1920.0 / 7, kPictureTop = 240.0 / 7, kPictureSide = 1200.0 / 7;
constexpr double kBottomMargin = 360.0 / 7;

struct OrderHead {
    // readHead fills these fields by position, in the order of its SELECT list, so a new field
    // needs the same place in the SELECT and in readHead's fields array.
    QString myDate, theNum, DDType, YYt, YWP, SName, SSex, SPhone, YDate, YTime, SArea, SAdd, YLY, YYQ;
};

struct OrderLine {
    QString theType, theName, theUnit;
    qint64 theCount = 0;
    QString Remark, SNum;
};

struct BillItem {
    QString name, unit;
    qint64 count = 0;  // what one arrangement takes
    QString remark;
};

// Only the first matching row is read; no match gives nullopt, which both sheets pass on as "no
// document".
std::optional<OrderHead> readHead(Db& db, const QString& number) {
    QSqlQuery q = db.exec(
        "SELECT myDate, theNum, DDType, YYt, YWP, SName, SSex, SPhone, YDate, YTime, SArea, SAdd, YLY, YYQ "
        "FROM UOrder WHERE theNum = ? AND theDel = '否'",
        {number});
    if (!q.next()) return std::nullopt;
    OrderHead h;
    // Pointers in SELECT column order, so q.value(column++) pairs each column index with its
    // field.
    QString* fields[] = {&h.myDate, &h.theNum, &h.DDType, &h.YYt,  &h.YWP,  &h.SName, &h.SSex,
                         &h.SPhone, &h.YDate,  &h.YTime,  &h.SArea, &h.SAdd, &h.YLY,  &h.YYQ};
    int column = 0;
    for (QString* field : fields) *field = q.value(column++).toString();
    return h;
}

// The lines in line-number order (theBH is text and would sort 1, 10, 2).
std::vector<OrderLine> readLines(Db& db, const QString& number) {
    // ID breaks ties between lines with the same myBH, so the order of the rows is stable.
    QSqlQuery q = db.exec(
        "SELECT theType, theName, theUnit, theCount, Remark, SNum FROM UO_Bill WHERE theNum = ? ORDER BY myBH, ID",
        {number});
    std::vector<OrderLine> lines;
    while (q.next())
        lines.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toLongLong(),
                         q.value(4).toString(), q.value(5).toString()});
    return lines;
}

// The materials of one arrangement code, named through BHC; the inner join drops any SPList row
// whose HCID has no BHC row.
std::vector<BillItem> readBill(Db& db, const QString& arrangementCode) {
    QSqlQuery q = db.exec(
        "SELECT h.theName, h.theUnit, l.HCCount, l.Remark FROM SPList l JOIN BHC h ON h.ID = l.HCID "
        "WHERE l.theNum = ? ORDER BY l.theBH, l.ID",
        {arrangementCode});
    std::vector<BillItem> bill;
    while (q.next())
        bill.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toLongLong(), q.value(3).toString()});
    return bill;
}

void setFontSize(SheetDocument& d, const CellRange& range, double size) {
    d.format(range, [size](CellStyle& s) { s.fontSize = size; });
}

// Row 1: the title merged over A to E; rows 1 and 2 centred; the column widths.
void setUpTitle(SheetDocument& d, const QString& title) {
    d.title = title;
    d.merge({0, A, 0, E});
    d.setText(0, A, title);
    // Rows 0 and 1 are centred; only row 0 then gets the large bold title font.
    d.format({0, A, 1, E}, [](CellStyle& s) {
        s.horizontal = HorizontalAlign::Center;
        s.verticalCenter = true;
    });
    d.format({0, A, 0, E}, [](CellStyle& s) {
        s.fontSize = kTitleFontSize;
        s.bold = true;
    });
    setFontSize(d, {1, A, 1, E}, kSecondRowFontSize);
    d.setRowHeight(0, kTitleRowHeight);
    // Indexed by Column, e.g. widths[B] = 30 gives the name column the most room.
    const double widths[] = {10, 30, 10, 10, 16};
    for (int column = A; column <= E; ++column) d.setColumnWidth(column, widths[column]);
}

// The footer names the program, the shop's web address when it has one, and the page.
void setUpPage(SheetDocument& d, const QString& web) {
    QString footer = "Florvane";
    if (!web.trimmed().isEmpty()) footer += " " + QString(web.trimmed()).replace("&", "&&");  // "&" starts a code
    // &N and &P are the footer codes for the page count and the current page, which is why a
    // literal "&" in the web address is doubled.
    d.footerCentre = footer + " 共&N页，第&P页";
    d.bottomMargin = kBottomMargin;
}

void setBorders(SheetDocument& d, int firstRow, int lastRow) {
    d.format({firstRow, A, lastRow, E}, [](CellStyle& s) { s.border = true; });
}

// A caption in A and its value in B (small, the row 20 high).
void valueRow(SheetDocument& d, int row, const QString& caption, const QString& value) {
    d.setText(row, A, caption);
    d.setText(row, B, value);
    // Only the value cell is made small; the caption in A keeps the default size.
    setFontSize(d, {row, B, row, B}, kSmallFontSize);
    d.setRowHeight(row, kValueRowHeight);
}

// A text across A to E.
void wideRow(SheetDocument& d, int row, const QString& text, std::optional<double> height,
             std::optional<double> fontSize, bool bold = false) {
    d.merge({row, A, row, E});
    d.setText(row, A, text);
    // An empty height or font size leaves the sheet's default in place.
    if (height) d.setRowHeight(row, *height);
    d.format({row, A, row, E}, [&](CellStyle& s) {
        if (fontSize) s.fontSize = *fontSize;
        if (bold) s.bold = true;
    });
}

// 类别, 名称, 单位, 数量 and 备注 in A to E, small.
void itemRow(SheetDocument& d, int row, const QString& kind, const QString& name, const QString& unit, qint64 count,
             const QString& remark) {
    d.setText(row, A, kind);
    d.setText(row, B, name);
    d.setText(row, C, unit);
    // Written as a number so the quantity stays numeric in the sheet; the conversion is exact
    // while counts stay below 2^53.
    d.setNumber(row, D, double(count));
    d.setText(row, E, remark);
    setFontSize(d, {row, A, row, E}, kSmallFontSize);
}

}  // namespace

// homeDir is used only to find the order's thumbnail.
std::optional<SheetDocument> signOffSheet(Db& db, const QString& number, const QString& homeDir) {
    const std::optional<OrderHead> o = readHead(db, number);
    if (!o) return std::nullopt;
    const print::ReceiptShop shop = print::readReceiptShop(db);
    SheetDocument d;
    setUpTitle(d, shop.shopName + "鲜花签收单");
    // Set after the centring of rows 1 and 2, so the whole sheet, the title too, is aligned left.
    d.formatColumns(A, E, [](CellStyle& s) { s.horizontal = HorizontalAlign::Left; });

    // Twelve caption and value pairs, written to rows 1 to 12 because row 0 holds the title.
    const std::pair<QString, QString> values[] = {
        {"订单日期", o->myDate},
        {"订单编号", o->theNum},
        {"客户类型", o->DDType},
        {"订花用途", o->YYt},
        {"订花对象", o->YWP},
        {"收花人", "  " + o->SName + "(" + o->SSex + ")"},
        {"收花电话", o->SPhone},
        {"送达时间", "  " + o->YDate + "  " + o->YTime},
        {"区域", o->SArea},
        {"收花地址", o->SAdd},
        {"留言", o->YLY},
        {"送花要求", o->YYQ},
    };
    int row = 1;
    // Afterwards row is 13, so the merge below covers rows 10 to 12: the address, message and
    // requirement.
    for (const auto& [caption, value] : values) valueRow(d, row++, caption, value);
    // The address, message and requirement take the width beside the picture's place too.
    for (int r = row - 3; r < row; ++r) d.merge({r, B, r, E});

    // The order lines follow directly from row 13, each 20 points high like the value rows.
    for (const OrderLine& line : readLines(db, number)) {
        itemRow(d, row, line.theType, line.theName, line.theUnit, line.theCount, line.Remark);
        d.setRowHeight(row++, kValueRowHeight);
    }

    // Reserves C to E beside the first nine value rows for the picture; nine rows of 20 points
    // give 180 points, a little more than the picture's side of about 171.
    d.merge({1, C, 9, E});
    const QString thumbnail = pictures::thumbnailPath(homeDir, pictures::kOrderPrefix, number);
    // The picture is set only when the thumbnail loads; otherwise the merged area stays empty.
    if (QImage image = pictures::loadImage(thumbnail); !image.isNull())
        d.picture = spreadsheet::DocumentPicture{image, kPictureLeft, kPictureTop, kPictureSide, kPictureSide};

    // The fixed notes, the message again, the feedback and signature lines and the shop contact
    // come after the last order line.
    wideRow(d, row++, "特殊要求：花要新鲜（因季节变化，花材可能会有季节性，如有变化，我们将配相同档次，请理解）",
            kShortRowHeight, kSmallFontSize);
    wideRow(d, row++, "留言（请配送店配上精品卡片一起送）：" + o->YLY, kShortRowHeight, kSmallFontSize);
    wideRow(d, row++, "收花人对收到鲜花的反馈意见：很满意(  )  满意(  )  不满意(  )", kShortRowHeight, kSmallFontSize);
    wideRow(d, row++, "收花人签字：                        日期：    年   月   日", kTallRowHeight, {}, true);
    wideRow(d, row++, "请留下您的意见：", kTallRowHeight, {});
    wideRow(d, row++, shop.shopName + "(" + shop.address + ")  服务电话：" + shop.phone, kShortRowHeight, kSmallFontSize);
    // row is not advanced here, so setBorders still includes this QQ row before row moves past it.
    wideRow(d, row, "服务QQ：" + shop.qq, kShortRowHeight, kSmallFontSize);
    setBorders(d, 1, row++);

    // The deliverer's notes and rules sit below the bordered block and get no borders.
    wideRow(d, row++, "送花人备注：", {}, {}, true);
    const QString rules[] = {
        "1、认真看清订单详清，严格按照订单要求去做；",
        "2、按要求进行花艺制作，送花人应礼仪着装、礼貌待人；",
        "3、保留客户签名的签收单至少6个月；",
        "4、如果对订单的任何疑问或订单之行时遇到的任何问题，一定要跟我们联系；",
        "5、送到后第一时间发短信通知：" + shop.mobile + "（订单编号+本人签收或别人带收）。",
    };
    for (const QString& rule : rules) wideRow(d, row++, rule, {}, kSmallFontSize);

    setUpPage(d, shop.web);
    return d;
}

std::optional<SheetDocument> goodsListSheet(Db& db, const QString& number) {
    const std::optional<OrderHead> o = readHead(db, number);
    if (!o) return std::nullopt;
    const print::ReceiptShop shop = print::readReceiptShop(db);
    SheetDocument d;
    setUpTitle(d, shop.shopName + "商品明细单");

    // Row 1 holds the date in A and B and the number in C, with D and E merged; row 2 holds the
    // headings and items start at row 3.
    d.setText(1, A, "订单日期");
    d.setText(1, B, "  " + o->myDate);
    d.setText(1, C, "订单编号");
    d.merge({1, D, 1, E});
    d.setText(1, D, "  " + o->theNum);
    setFontSize(d, {1, B, 1, B}, kSmallFontSize);
    setFontSize(d, {1, D, 1, E}, kSmallFontSize);
    d.setRowHeight(1, kValueRowHeight);

    const QString headings[] = {"  类别", "  名称", "  单位", "  数量", "  备注"};
    for (int column = A; column <= E; ++column) d.setText(2, column, headings[column]);

    int row = 3;
    // An arrangement code that appears on several lines is read from the database only once.
    QHash<QString, std::vector<BillItem>> bills;  // by arrangement code, read once per order
    for (const OrderLine& line : readLines(db, number)) {
        itemRow(d, row++, line.theType, line.theName, line.theUnit, line.theCount, line.Remark);
        // Only arrangement lines are followed by detail rows; every other kind of line stays a
        // single row.
        if (line.theType != "花艺") continue;
        if (!bills.contains(line.SNum)) bills.insert(line.SNum, readBill(db, line.SNum));
        for (const BillItem& item : bills.value(line.SNum))
            itemRow(d, row++, "明细", item.name, item.unit, item.count, item.remark);
    }
    // row has already moved past the last written row; with no lines this borders rows 1 and 2
    // only.
    setBorders(d, 1, row - 1);
    setUpPage(d, shop.web);
    return d;
}

}  // namespace fv::orders

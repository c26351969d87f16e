/*
 * Builds the page Documents for an order: three A4 layouts made from two stacked blocks, and one
 * layout for the 70 mm roll. Each layout appends Bands to a Document from top to bottom, so the
 * order of the push_back calls is the printed order. On A4, caption/value rows go through pairRow
 * on a grid of four 47.5 mm slots, and item tables go through tableHeading and tableRow with
 * column widths that add up to the 190 mm text width. The shop's contact rows and the print moment
 * come after each block's tables. The narrow form uses two lambdas for full-width and half-width
 * rows instead of the slot grid.
 */
#include "print/order_layouts.h"

#include "print/form_rows.h"

namespace fv::print {

namespace {

// Width of the A4 text area; four SlotWidth slots and the column widths of each A4 table all add
// up to it.
constexpr double Width = 190;      // A4 less 10 mm margins either side
constexpr double RowHeight = 5;
constexpr double LabelWidth = 14;  // each caption cell, centred
constexpr double SlotWidth = 47.5; // four caption/value pairs to a row

// Made once at namespace scope and shared by every layout in this file.
const Font Plain = pixelFont(12);
const Font Title = pixelFont(19, true);

QString grouped(Money m) { return m.toStringGrouped(); }
// A quantity in the money documents' format: 2.00, 1,280.00.
QString groupedCount(qint64 n) { return Money::yuan(n).toStringGrouped(); }

// A blank A4 page with 10 mm on each side, which leaves the 190 mm Width; each A4 layout starts
// from it.
Document a4() {
    Document doc;
    doc.page = {210, 297};
    doc.margins = {10, 10, 10, 10};
    return doc;
}

// A caption and its value starting at one of the four slots; the value reaches the end of the
// last slot it spans.
struct Pair {
    QString caption, value;
    // Index 0 to 3 of the first slot; the caption starts at slot × 47.5 mm.
    int slot = 0;
    // Number of slots the value covers; every use here keeps slot + span at most 4, so no value
    // ends past 190 mm.
    int span = 1;
};

// Each pair becomes a centred 14 mm caption cell and a value cell that starts 1 mm after the
// caption and ends at the end of its last slot. Example: slot 1, span 1 puts the caption at
// 47.5–61.5 and the value at 62.5 with width 32.5, ending at 95; slot 2, span 2 gives the value
// 110–190. The band is as tall as its tallest wrapped value and never shorter than RowHeight; the
// whole band wraps only when some value needs more than one row, and otherwise it shrinks text to
// fit.
Band pairRow(const std::vector<Pair>& pairs) {
    std::vector<Cell> cells;
    double height = RowHeight;
    for (const Pair& p : pairs) {
        const double x = p.slot * SlotWidth;
        const double valueWidth = p.span * SlotWidth - LabelWidth;
        cells.push_back({x, LabelWidth, p.caption, Qt::AlignCenter});
        cells.push_back({x + LabelWidth + 1, valueWidth - 1, p.value});
        height = std::max(height, wrappedHeight(p.value, valueWidth - 1, Plain, RowHeight));
    }
    return cellBand(cells, height, Plain, Width, height > RowHeight ? Overflow::Wrap : Overflow::Shrink);
}

// A 12 mm band with the 10 mm emblem placed from −5 to 5 mm, reaching into the left margin, and
// the title centred over the full 190 mm.
Band titleBand(const QString& title) {
    Band band{.height = 12, .items = {}};
    band.items.emplace_back(Image{.box = {-5, 0, 10, 10}, .image = formEmblem()});
    band.items.emplace_back(Text{.box = {0, 0, Width, 10}, .text = title, .font = Title, .align = Qt::AlignCenter});
    return band;
}

// An empty band that only moves later bands down; orderSignOffSheet puts 8 mm between its two
// blocks.
Band gap(double height) { return Band{.height = height, .items = {}}; }

// Row 2 of both blocks: the store, a date, the customer kind and the number.
Band headingRow(const OrderDocumentData& o, const QString& dateCaption, const QString& date) {
    // The date caption and value come from the caller, so the sign-off block can show the business
    // date while the order block shows the order date.
    return pairRow({{"门店名称：", o.field("MDName"), 0},
                    {dateCaption, date, 1},
                    {"客户类型：", o.field("DDType"), 2},
                    {"订单编号：", o.field("theNum"), 3}});
}

// The recipient, the area and address, the use, the object, the delivery date and time, the
// message and the requirement.
void addRecipientRows(Document& doc, const OrderDocumentData& o) {
    // Captions 5 to 15 come from the order's caption list and sit beside the matching fields. The
    // phone spans slots 2–3 and the address slots 1–3; the message and the requirement each take a
    // whole row, so long text in them wraps.
    doc.bands.push_back(pairRow({{o.caption(5), o.field("SName"), 0},
                                 {o.caption(6), o.field("SSex"), 1},
                                 {o.caption(7), o.field("SPhone"), 2, 2}}));
    doc.bands.push_back(pairRow({{o.caption(8), o.field("SArea"), 0}, {o.caption(9), o.field("SAdd"), 1, 3}}));
    doc.bands.push_back(pairRow({{o.caption(10), o.field("YYt"), 0},
                                 {o.caption(11), o.field("YWP"), 1},
                                 {o.caption(12), o.field("YDate"), 2},
                                 {o.caption(13), o.field("YTime"), 3}}));
    doc.bands.push_back(pairRow({{o.caption(14), o.field("YLY"), 0, 4}}));
    doc.bands.push_back(pairRow({{o.caption(15), o.field("YYQ"), 0, 4}}));
}

// The staff and state rows, then the shop's contact lines and the moment of printing.
void addClosingRows(Document& doc, const OrderDocumentData& o, const PrintMoment& moment) {
    // Captions 21 to 31 follow the same pattern. The remark spans the last two slots.
    doc.bands.push_back(pairRow({{o.caption(21), o.field("UName"), 0},
                                 {o.caption(22), o.field("AName"), 1},
                                 {o.caption(23), o.field("PSName"), 2},
                                 {o.caption(24), o.field("BType"), 3}}));
    doc.bands.push_back(pairRow({{o.caption(25), o.field("theState"), 0},
                                 {o.caption(26), o.field("WName"), 1},
                                 {o.caption(27), o.field("Remark"), 2, 2}}));
    doc.bands.push_back(pairRow({{o.caption(28), o.field("theFP"), 0},
                                 {o.caption(29), o.field("theHQ"), 1},
                                 {o.caption(30), o.field("theTZ"), 2},
                                 {o.caption(31), o.field("theJK"), 3}}));
    const ReceiptShop& s = o.shop;
    // The shop rows use fixed-width cells instead of pairs: two 95 mm halves, then four 47.5 mm
    // quarters, then 125 mm of promotion beside the 65 mm right-aligned print moment.
    doc.bands.push_back(cellBand({{0, Width / 2, "联系电话：" + s.phone}, {Width / 2, Width / 2, "联系地址：" + s.address}},
                                 RowHeight, Plain));
    doc.bands.push_back(cellBand({{0, SlotWidth, "手机号码：" + s.mobile},
                                  {SlotWidth, SlotWidth, "QQ：" + s.qq},
                                  {2 * SlotWidth, SlotWidth, "网址：" + s.web},
                                  {3 * SlotWidth, SlotWidth, "邮箱：" + s.mail}},
                                 RowHeight, Plain));
    doc.bands.push_back(cellBand({{0, 125, "促销信息：" + s.promotion},
                                  {125, Width - 125, madeAt(moment), Qt::AlignRight | Qt::AlignVCenter}},
                                 RowHeight, Plain));
}

// Table alignments: captions and codes are centred, figures right-aligned and free text
// left-aligned.
const Qt::Alignment Centred = Qt::AlignCenter;
const Qt::Alignment Right = Qt::AlignRight | Qt::AlignVCenter;
const Qt::Alignment Left = Qt::AlignLeft | Qt::AlignVCenter;

// Total quantity over all lines, 0 when the order has no lines. The table's 合计 row prints this sum
// of the lines, not a stored value.
qint64 countOf(const OrderDocumentData& o) {
    qint64 sum = 0;
    for (const OrderDocumentLine& l : o.lines) sum += l.count;
    return sum;
}

// Sum of the line amounts, starting from a default Money. The money rows below the table print the
// order's stored totals instead.
Money amountOf(const OrderDocumentData& o) {
    Money sum;
    for (const OrderDocumentLine& l : o.lines) sum += l.amount;
    return sum;
}

// The order block: title, dated heading, orderer row, recipient rows, the priced item table with
// its total row, two money rows and the closing rows. The eight columns are 10 + 25 + 45 + 10 + 20
// + 20 + 20 + 40 = 190 mm, exactly Width, so widening one column means narrowing another to keep
// the table inside the text area.
void addOrderBlock(Document& doc, const OrderDocumentData& o, const PrintMoment& moment) {
    doc.bands.push_back(titleBand(o.shop.shopName + o.caption(33)));
    doc.bands.push_back(headingRow(o, "订单日期：", o.field("myDate")));
    doc.bands.push_back(pairRow({{o.caption(1), o.field("DName"), 0},
                                 {o.caption(2), o.field("DSex"), 1},
                                 {o.caption(3), o.field("DPhone"), 2},
                                 {o.caption(4), o.field("CNum"), 3}}));
    addRecipientRows(doc, o);

    const std::vector<TableColumn> columns = {{"序号", 10, Centred}, {"商品编号", 25, Centred}, {"商品名称", 45, Left},
                                              {"单位", 10, Centred}, {"数量", 20, Right},      {"单价", 20, Right},
                                              {"金额", 20, Right},   {"备注", 40, Left}};
    doc.bands.push_back(tableHeading(columns, Plain, RowHeight));
    // One band per order line, in the order of o.lines; each row gives eight texts, one per
    // column.
    for (const OrderDocumentLine& l : o.lines)
        doc.bands.push_back(tableRow(columns,
                                     {QString::number(l.number), l.code, l.name, l.unit, groupedCount(l.count),
                                      grouped(l.price), grouped(l.amount), l.remark},
                                     Plain, RowHeight));
    doc.bands.push_back(
        tableRow(columns, {"合计", "", "", "", groupedCount(countOf(o)), "", grouped(amountOf(o)), ""}, Plain, RowHeight));

    // Stored order totals, formatted like 1,280.00. Captions 16–20 and 32 come from the order; the
    // 应收金额 caption is fixed text.
    doc.bands.push_back(pairRow({{o.caption(16), grouped(o.amount("MXh")), 0},
                                 {o.caption(17), grouped(o.amount("MSdf")), 1},
                                 {o.caption(18), grouped(o.amount("MQt")), 2},
                                 {o.caption(19), grouped(o.amount("MZR")), 3}}));
    // The amount in words spans slots 1 and 2, which leaves slot 3 for the amount owed.
    doc.bands.push_back(pairRow({{o.caption(20), grouped(o.amount("MHJ")), 0},
                                 {o.caption(32), o.field("theDX"), 1, 2},
                                 {"应收金额", grouped(o.amount("MYE")), 3}}));
    addClosingRows(doc, o, moment);
}

// The sign-off block repeats the heading, recipient rows and item table, but with no orderer row,
// prices or money rows. Its six columns are 10 + 25 + 45 + 10 + 20 + 80 = 190 mm, with the remark
// column taking the width that price and amount free up. After the closing rows it adds an 8 mm
// signature line in the rightmost 70 mm, from 120 to 190.
void addSignOffBlock(Document& doc, const OrderDocumentData& o, const PrintMoment& moment, const QString& dateCaption,
                     const QString& date) {
    doc.bands.push_back(titleBand(o.shop.shopName + o.caption(34)));
    doc.bands.push_back(headingRow(o, dateCaption, date));
    addRecipientRows(doc, o);
    const std::vector<TableColumn> columns = {{"序号", 10, Centred}, {"商品编号", 25, Centred}, {"商品名称", 45, Left},
                                              {"单位", 10, Centred}, {"数量", 20, Right},      {"备注", 80, Left}};
    doc.bands.push_back(tableHeading(columns, Plain, RowHeight));
    for (const OrderDocumentLine& l : o.lines)
        doc.bands.push_back(tableRow(
            columns, {QString::number(l.number), l.code, l.name, l.unit, groupedCount(l.count), l.remark}, Plain, RowHeight));
    doc.bands.push_back(tableRow(columns, {"合计", "", "", "", groupedCount(countOf(o)), ""}, Plain, RowHeight));
    addClosingRows(doc, o, moment);
    doc.bands.push_back(cellBand({{Width - 70, 70, "签收人：__________________"}}, 8, Plain));
}

}  // namespace

QString madeAt(const PrintMoment& moment) {
    // Uses printedAt only, never workDate; the date and time are formatted separately and joined
    // by one space.
    return "制单：" + moment.printedAt.toString("yyyy-MM-dd") + " " + moment.printedAt.toString("HH:mm:ss");
}

// Both blocks go into one Document, separated by an 8 mm gap; the sign-off block is headed with
// the order's theDate field.
Document orderSignOffSheet(const OrderDocumentData& order, const PrintMoment& moment) {
    Document doc = a4();
    addOrderBlock(doc, order, moment);
    doc.bands.push_back(gap(8));
    addSignOffBlock(doc, order, moment, "营业日期：", order.field("theDate"));
    return doc;
}

Document orderForm(const OrderDocumentData& order, const PrintMoment& moment) {
    Document doc = a4();
    addOrderBlock(doc, order, moment);
    return doc;
}

Document anonymousSignOffSheet(const OrderDocumentData& order, const PrintMoment& moment) {
    Document doc = a4();
    // Headed with myDate, the same field the order block uses, instead of theDate.
    addSignOffBlock(doc, order, moment, "订单日期：", order.field("myDate"));
    return doc;
}

// A single 70 mm column on a 70 × 300 mm page with no side margins, so all x positions run from 0
// to 70.
Document narrowOrderForm(const OrderDocumentData& o, const PrintMoment& moment) {
    constexpr double Full = 70, Half = 35;
    Document doc;
    doc.page = {70, 300};
    doc.margins = {0, 10, 0, 10};
    // A full-width row whose text cell runs from 1 to 69 mm. Its height is the larger of the
    // requested height and the wrapped text height. Above RowHeight the text wraps from the top
    // left; otherwise it shrinks to one row. Example: the address asks for 10 mm, so needed is at
    // least 10, which is more than 5, and the address always wraps top-aligned even when short.
    const auto line = [&](const QString& text, double height = RowHeight) {
        const double needed = std::max(height, wrappedHeight(text, Full - 2, Plain, RowHeight));
        const bool wraps = needed > RowHeight;
        doc.bands.push_back(cellBand({{1, Full - 2, text, wraps ? Qt::AlignLeft | Qt::AlignTop : Left}}, needed, Plain, 0,
                                     wraps ? Overflow::Wrap : Overflow::Shrink));
    };
    // Two 34 mm cells starting at 1 and 35 mm, each one RowHeight tall, with no wrapping step.
    const auto halves = [&](const QString& left, const QString& right) {
        doc.bands.push_back(cellBand({{1, Half - 1, left}, {Half, Half - 1, right}}, RowHeight, Plain));
    };
    // Two spaces that separate fields joined on one line, such as a name and sex.
    const QString twoBlanks = "  ";

    // A 26 mm band holding a 50 × 25 mm emblem at 10 mm, which centres it on the 70 mm roll (10 +
    // 50 + 10).
    Band emblem{.height = 26, .items = {}};
    emblem.items.push_back(Image{.box = {10, 0, 50, 25}, .image = formEmblem()});
    doc.bands.push_back(emblem);
    doc.bands.push_back(cellBand({{0, Full, o.shop.shopName + o.caption(33), Qt::AlignCenter}}, 9, Title));
    halves("门店：" + o.field("MDName"), "日期：" + o.field("myDate"));
    halves("客户：" + o.field("DDType"), "单号：" + o.field("theNum"));
    line("卡号：" + o.field("CNum"));
    line("订花人：" + o.field("DName") + twoBlanks + o.field("DSex"));
    line("订花电话：" + o.field("DPhone"));
    line("收花人：" + o.field("SName") + twoBlanks + o.field("SSex"));
    line("收花电话：" + o.field("SPhone"));
    line("收花地址：" + o.field("SArea") + twoBlanks + o.field("SAdd"), 2 * RowHeight);
    halves("订花用途：" + o.field("YYt"), "订花对象：" + o.field("YWP"));
    halves("送达日期：" + o.field("YDate"), "送达时间：" + o.field("YTime"));
    line("留言：" + o.field("YLY"));
    line("要求：" + o.field("YYQ"));

    // Widths 25 + 8 + 10 + 11 + 12 = 66 mm; with TableLeft at 2 that leaves 2 mm on either side.
    const std::vector<TableColumn> columns = {
        {"商品名称", 25, Left}, {"单位", 8, Centred}, {"数量", 10, Right}, {"单价", 11, Right}, {"金额", 12, Right}};
    constexpr double TableLeft = 2;  // the 66 mm table centred on the roll
    doc.bands.push_back(tableHeading(columns, Plain, RowHeight, TableLeft));
    for (const OrderDocumentLine& l : o.lines)
        doc.bands.push_back(tableRow(columns,
                                     {l.name, l.unit, QString::number(l.count), grouped(l.price), l.amount.toString()},
                                     Plain, RowHeight, TableLeft));
    // The total row formats count and amount the same way as the lines above, through
    // QString::number and Money::toString.
    doc.bands.push_back(tableRow(columns, {"合计", "", QString::number(countOf(o)), "", amountOf(o).toString()}, Plain,
                                 RowHeight, TableLeft));

    // All these money rows use the grouped format, and this form also prints MSJ, which the A4
    // money rows leave out.
    halves("商品：" + grouped(o.amount("MXh")), "速递：" + grouped(o.amount("MSdf")));
    halves("其它：" + grouped(o.amount("MQt")), "折让：" + grouped(o.amount("MZR")));
    halves("合计：" + grouped(o.amount("MHJ")), "实收：" + grouped(o.amount("MSJ")));
    line("大写：" + o.field("theDX"));
    line("应收：" + grouped(o.amount("MYE")));
    halves("接单人：" + o.field("UName"), "花艺师：" + o.field("AName"));
    halves("配送人：" + o.field("PSName"), "订单类型：" + o.field("BType"));
    halves("订单状态：" + o.field("theState"), "仓库：" + o.field("WName"));
    line("备注：" + o.field("Remark"));
    halves("开发票：" + o.field("theFP"), "花器回收：" + o.field("theHQ"));
    halves("送达通知：" + o.field("theTZ"), "送达结款：" + o.field("theJK"));
    const ReceiptShop& s = o.shop;
    line("联系地址：" + s.address);
    line("电话：" + s.phone);
    line("手机：" + s.mobile);
    line("QQ：" + s.qq);
    line("邮箱：" + s.mail);
    line("网址：" + s.web);
    // The promotion is printed without a caption, and the print moment is the last line of the
    // roll.
    line(s.promotion);
    line(madeAt(moment));
    return doc;
}

}  // namespace fv::print

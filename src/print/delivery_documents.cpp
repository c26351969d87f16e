/*
 * Builds three A4 delivery documents from order data as band flows for the shared renderer. The
 * sign-off note and the delivery note each open with titleWithNumber and the rows of
 * addDeliveryRows, add rows of their own, and end with addSignature. The delivery list repeats its
 * title, order count and column heading on every page and groups its rows under area captions. All
 * positions are millimetres inside the printable width. A row grows, and switches from shrinking
 * its text to wrapping it, when a long value needs more than one line.
 */
#include "print/delivery_documents.h"

#include "print/form_rows.h"
#include "print/order_layouts.h"

namespace fv::print {

namespace {

// 190 is 210 minus the two 10 mm side margins of a4()'s default, so it matches the printable width
// only while side stays 10.
constexpr double Width = 190;
constexpr double RowHeight = 8;  // roomy rows, to be read at a door
constexpr double CaptionWidth = 28;

// pixelFont converts screen pixels at 96 per inch to points: 14 gives 10.5 pt, 12 gives 9 pt and
// 19 gives 14.25 pt.
const Font Plain = pixelFont(14);
const Font Small = pixelFont(12);
const Font Title = pixelFont(19, true);

Document a4(double side = 10) {
    Document doc;
    doc.page = {210, 297};
    // QMarginsF takes left, top, right and bottom, so `side` sets only the left and right margins;
    // top and bottom stay 10 mm.
    doc.margins = {side, 10, side, 10};
    return doc;
}

// The title and, at the right, the order number as a barcode over its text.
Band titleWithNumber(const QString& title, const QString& number) {
    // The items reach only 17 mm (a 12 mm barcode over 5 mm of number text), so the 22 mm height
    // leaves a 5 mm gap before the first row.
    Band band{.height = 22, .items = {}};
    band.items.emplace_back(Image{.box = {0, 0, 12, 12}, .image = formEmblem()});
    // The title box spans the full width, so it is centred on the page rather than between the
    // emblem and the barcode that overlap its ends.
    band.items.emplace_back(Text{.box = {0, 0, Width, 12}, .text = title, .font = Title, .align = Qt::AlignCenter});
    band.items.emplace_back(Barcode{.box = {Width - 55, 0, 55, 12}, .data = number});
    band.items.emplace_back(Text{.box = {Width - 55, 12, 55, 5}, .text = number, .font = Small,
                              .align = Qt::AlignCenter});
    return band;
}

// A caption and its value across the page, ruled; a long value wraps onto more lines.
Band captionRow(const QString& caption, const QString& value) {
    // The value is measured in 190 − 28 − 2 = 160 mm. If the wrapped height plus 2 stays at or
    // under 8, the row keeps 8 mm and the value is shrunk onto one line. Any taller result becomes
    // the row's height and the value wraps. The value cell starts 1 mm after the caption and is
    // 161 mm wide.
    const double height = std::max(RowHeight, wrappedHeight(value, Width - CaptionWidth - 2, Plain, 6) + 2);
    return cellBand({{0, CaptionWidth, caption}, {CaptionWidth + 1, Width - CaptionWidth - 1, value}}, height, Plain,
                    Width, height > RowHeight ? Overflow::Wrap : Overflow::Shrink);
}

void addDeliveryRows(Document& doc, const OrderDocumentData& o) {
    // The sex is added in full-width parentheses only when it is given; an empty sex leaves the
    // bare name.
    const auto sexed = [](const QString& name, const QString& sex) { return sex.isEmpty() ? name : name + "（" + sex + "）"; };
    doc.bands.push_back(captionRow("订单编号：", o.field("theNum") + "    订单日期：" + o.field("myDate")));
    doc.bands.push_back(captionRow("收花人：", sexed(o.field("SName"), o.field("SSex"))));
    doc.bands.push_back(captionRow("收花电话：", o.field("SPhone")));
    // trimmed() removes the two-space joiner when either the area or the street address is empty.
    doc.bands.push_back(captionRow("收花地址：", (o.field("SArea") + "  " + o.field("SAdd")).trimmed()));
    doc.bands.push_back(captionRow("送达时间：", o.field("YDate") + "  " + o.field("YTime")));
    doc.bands.push_back(captionRow("留言：", o.field("YLY")));
    doc.bands.push_back(captionRow("送花要求：", o.field("YYQ")));
}

void addSignature(Document& doc, const OrderDocumentData& o, const PrintMoment& moment) {
    // The 10 mm and 6 mm bands carry no items and serve only as vertical spacing around the
    // signature line.
    doc.bands.push_back(Band{.height = 10, .items = {}});
    doc.bands.push_back(cellBand({{0, Width, "签收人：____________________    签收时间：______年____月____日____时"}},
                                 RowHeight, Plain));
    doc.bands.push_back(Band{.height = 6, .items = {}});
    const ReceiptShop& s = o.shop;
    doc.bands.push_back(cellBand({{0, Width, s.shopName + "  联系电话：" + s.phone + "  联系地址：" + s.address}},
                                 6, Small));
    // The print moment's text goes in its own right-aligned row under the shop's contact line.
    doc.bands.push_back(cellBand({{0, Width, madeAt(moment), Qt::AlignRight | Qt::AlignVCenter}}, 6, Small));
}

}  // namespace

Document signOffNote(const OrderDocumentData& o, const PrintMoment& moment) {
    Document doc = a4();
    doc.bands.push_back(titleWithNumber(o.shop.shopName + o.caption(34), o.field("theNum")));
    addDeliveryRows(doc, o);
    doc.bands.push_back(Band{.height = 4, .items = {}});
    // The widths add up to 14 + 70 + 16 + 20 + 70 = 190, the full printable width.
    const std::vector<TableColumn> goods = {{"序号", 14, Qt::AlignCenter},
                                            {"商品名称", 70, Qt::AlignLeft | Qt::AlignVCenter},
                                            {"单位", 16, Qt::AlignCenter},
                                            {"数量", 20, Qt::AlignRight | Qt::AlignVCenter},
                                            {"备注", 70, Qt::AlignLeft | Qt::AlignVCenter}};
    doc.bands.push_back(tableHeading(goods, Plain, RowHeight));
    // There is one band per order line, in the order of o.lines. Pagination moves any rows that no
    // longer fit onto a following page.
    for (const OrderDocumentLine& l : o.lines)
        doc.bands.push_back(tableRow(goods, {QString::number(l.number), l.name, l.unit, QString::number(l.count), l.remark},
                                     Plain, RowHeight));
    addSignature(doc, o, moment);
    return doc;
}

Document deliveryNote(const OrderDocumentData& o, const PrintMoment& moment) {
    Document doc = a4();
    doc.bands.push_back(titleWithNumber(o.shop.shopName + "送货单", o.field("theNum")));
    addDeliveryRows(doc, o);
    doc.bands.push_back(captionRow("订花人：", o.field("DName") + "  " + o.field("DPhone")));
    doc.bands.push_back(captionRow("递送人：", o.field("PSName")));
    // The amount to collect is printed with digit grouping after the settlement text, on the same
    // row.
    doc.bands.push_back(captionRow("送达结款：", o.field("theJK") + "    应收金额：" + o.amount("MYE").toStringGrouped()));
    addSignature(doc, o, moment);
    return doc;
}

Document deliveryList(const DeliveryListData& list, const PrintMoment& moment) {
    Document doc = a4();
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    // The widths add up to 190. The last column gets an empty text so that it stays blank for a
    // signature.
    const std::vector<TableColumn> columns = {{"区域", 16, left},     {"收花人", 20, left}, {"收花电话", 24, left},
                                              {"收花地址", 42, left}, {"送达时间", 28, left}, {"留言", 36, left},
                                              {"签收", 24, left}};
    // The page header is 10 + 6 + 7 = 23 mm tall and the footer 6 mm. That leaves 297 − 20 − 23 −
    // 6 = 248 mm per page for the rows.
    doc.pageHeader.push_back(cellBand({{0, Width, list.shop.shopName + list.store + "送货单", Qt::AlignCenter}}, 10, Title));
    // The count is that of the whole list, not of the page it is printed on.
    doc.pageHeader.push_back(cellBand({{0, Width / 2, "共 " + QString::number(list.rows.size()) + " 单"},
                                       {Width / 2, Width / 2, madeAt(moment), Qt::AlignRight | Qt::AlignVCenter}},
                                      6, Small));
    doc.pageHeader.push_back(tableHeading(columns, Small, 7));
    // renderPage replaces the placeholders on each page, giving text such as "第 2 页 共 3 页".
    doc.pageFooter.push_back(
        cellBand({{0, Width, "第 " + PageNumber + " 页 共 " + PageCount + " 页", Qt::AlignCenter}}, 6, Small));
    // Without this band an empty list would have no bands, and so no pages at all.
    if (list.rows.empty()) doc.bands.push_back(cellBand({{1, Width - 1, "没有未送的订单"}}, 9, Plain));
    QString area;
    // Captions follow runs of equal areas, so rows of one area only share one caption when they
    // arrive next to each other. The i == 0 test is needed because `area` starts empty: a first
    // row with an empty area would otherwise get no caption.
    for (size_t i = 0; i < list.rows.size(); ++i) {
        const DeliveryListRow& r = list.rows[i];
        // Each area starts with a caption row of its own, so that a deliverer takes an area's orders together.
        if (i == 0 || r.area != area) {
            area = r.area;
            // An empty area is printed as （未填）.
            doc.bands.push_back(cellBand({{1, Width - 1, "区域：" + (area.isEmpty() ? QString("（未填）") : area)}}, 7,
                                         pixelFont(12, true)));
        }
        const QString recipient = r.recipientSex.isEmpty() ? r.recipient : r.recipient + "（" + r.recipientSex + "）";
        const QStringList texts = {r.area, recipient, r.phone, r.address, r.date + " " + r.time, r.message, ""};
        // Rows are at least 9 mm. Only the address (column 3) and the message (column 5) are
        // measured, each in its column width minus 2. For example, an address that wraps to 13.5
        // mm makes the row 14.5 mm tall and switches it to wrapping; otherwise the row stays 9 mm
        // and shrinks its text.
        double height = 9;
        for (int c : {3, 5}) height = std::max(height, wrappedHeight(texts[c], columns[c].width - 2, Small, 4.5) + 1);
        doc.bands.push_back(tableRow(columns, texts, Small, height, 0, height > 9 ? Overflow::Wrap : Overflow::Shrink));
    }
    return doc;
}

}  // namespace fv::print

/*
 * Builds the three receipt layouts as lists of text lines and turns a list into printer bytes.
 * Each layout appends its heading, a separator, the document's fields, the date-time line and its
 * rows, measuring every width in GBK bytes through the gbk helpers so that a full row is 28 bytes.
 * The order and stored-value receipts end with the shared shop footer; the top-up receipt and the
 * arrangement ticket are framed by three blank lines. receiptBytes is the only step that encodes,
 * so the layouts stay plain strings until printing.
 */
#include "print/receipts.h"

#include "data/text/gbk.h"

namespace fv::print {

namespace {

using text::gbkLeft;
using text::gbkLength;
using text::gbkPadLeft;
using text::gbkPadRight;

// The item name's width, the width of the first part after a split label, and the bound below
// which a material name is padded.
constexpr int NameColumn = 10;
const QString ItemHeading = QStringLiteral("商品        单价 数量   金额");
const QString MaterialHeading = QStringLiteral("花材        单价 数量   金额");

QString separator() { return QString(ReceiptColumns, u'-'); }

QString amount(Money m) { return m.toStringGrouped(); }

// The first `width` bytes, one fewer when the last would be half a character, padded to `width`.
QString fixedColumn(const QString& text, int width) { return gbkPadRight(gbkLeft(text, width), width); }

// With a yyyy-MM-dd date (10 bytes) and an HH:mm:ss time (8 bytes) this is 4+10+2+8+4 = 28 bytes,
// exactly one row.
QString dateTimeLine(const ReceiptShop& shop) { return "----" + shop.workDate + "--" + shop.time + "----"; }

QString heading(const ReceiptShop& shop, const QString& kind) { return "    " + shop.shopName + shop.storeName + kind; }

// A 10-byte name column plus 7 + 3 + 8 bytes fills the 28-byte row; a wider name or value pushes
// the rest of the row to the right.
QString itemLine(const QString& nameColumn, const ReceiptItem& item) {
    return nameColumn + gbkPadLeft(amount(item.price), 7) + gbkPadLeft(QString::number(item.count), 3) +
           gbkPadLeft(amount(item.amount), 8);
}

// Label, then the first 10 bytes; the rest on lines of at most a full row, split between characters.
void addSplit(QStringList& lines, const QString& label, const QString& value) {
    // An empty value prints no line at all, not even its label.
    if (value.isEmpty()) return;
    if (gbkLength(value) <= NameColumn) {
        lines << label + value;
        return;
    }
    // first.size() counts UTF-16 units, so value.mid(first.size()) starts right after what gbkLeft
    // kept; e.g. a 12-character Chinese address (24 bytes) prints 5 characters after the label and
    // the remaining 7 (14 bytes) on one further line.
    const QString first = gbkLeft(value, NameColumn);
    lines << label + gbkPadRight(first, NameColumn);
    for (QString rest = value.mid(first.size()); !rest.isEmpty();) {
        const QString part = gbkLeft(rest, ReceiptColumns);
        lines << part;
        rest = rest.mid(part.size());
    }
}

void addShopFooter(QStringList& lines, const ReceiptShop& shop) {
    addSplit(lines, "地址：", shop.address);
    // Labels are paired with pointers into shop, which outlives the loop, so the footer's order is
    // fixed by this array and not by the struct.
    const std::pair<const char16_t*, const QString*> contacts[] = {
        {u"电话：", &shop.phone}, {u"手机：", &shop.mobile}, {u"QQ号：", &shop.qq},       {u"网站：", &shop.web},
        {u"邮件：", &shop.mail},  {u"旺旺：", &shop.wangwang}, {u"MSN：", &shop.msn}};
    for (const auto& [label, value] : contacts)
        if (!value->isEmpty()) lines << QString::fromUtf16(label) + *value;
    addSplit(lines, "促销：", shop.promotion);
}

// Each 3-character label is 6 bytes, so 6 + 8 + 6 + 8 makes a full 28-byte row when both amounts
// fit in 8 bytes.
QString totalsLine(const char16_t* leftLabel, Money left, const char16_t* rightLabel, Money right) {
    return QString::fromUtf16(leftLabel) + gbkPadLeft(amount(left), 8) + QString::fromUtf16(rightLabel) +
           gbkPadLeft(amount(right), 8);
}

// A staff name before a second label: 4 and 6 bytes are padded to 8, other lengths print as they are.
QString staffColumn(const QString& name) {
    // E.g. a two-character name (4 bytes) is padded to 8, so after the 6-byte label "花艺：" starts
    // at byte 14, the column where the right-hand totals start.
    const qsizetype bytes = gbkLength(name);
    return bytes == 4 || bytes == 6 ? gbkPadRight(name, 8) : name;
}

// A material name of 2, 4, 6 or 8 bytes is padded to 10; other lengths print as they are.
QString materialColumn(const QString& name) {
    // E.g. a three-character name (6 bytes) gets 4 spaces; an odd byte count or a name of 10 bytes
    // or more is left as it is and is not cut.
    const qsizetype bytes = gbkLength(name);
    return bytes > 0 && bytes < NameColumn && bytes % 2 == 0 ? gbkPadRight(name, NameColumn) : name;
}

void addBlankLines(QStringList& lines) { lines << QString() << QString() << QString(); }

}  // namespace

// No blank lines frame the order receipt; it ends with the shop footer.
QStringList orderReceiptLines(const ReceiptShop& shop, const OrderReceipt& o) {
    QStringList lines;
    lines << heading(shop, "订单") << separator();
    lines << "单号：" + o.number << "卡号：" + o.card << "姓名：" + o.orderer;
    lines << dateTimeLine(shop) << ItemHeading;
    // fixedColumn cuts and pads, so every item row's name takes exactly 10 bytes.
    for (const ReceiptItem& item : o.items) lines << itemLine(fixedColumn(item.name, NameColumn), item);
    lines << separator();
    lines << totalsLine(u"鲜花：", o.flowers, u"礼仪：", o.service);
    lines << totalsLine(u"其它：", o.other, u"折让：", o.allowance);
    lines << totalsLine(u"合计：", o.total, u"实收：", o.received);
    // The amount owed has no right-hand partner, so it is padded alone to 8 bytes after its label.
    lines << "应收：" + gbkPadLeft(amount(o.owed), 8);
    lines << "接单：" + staffColumn(o.taker) + "花艺：" + o.florist;
    lines << "递送：" + o.deliverer << separator();
    addShopFooter(lines, shop);
    return lines;
}

QStringList topUpReceiptLines(const ReceiptShop& shop, const TopUpReceipt& t) {
    QStringList lines;
    addBlankLines(lines);
    lines << heading(shop, "储值单") << separator();
    lines << "储值单号：" + t.number << "储值日期：" + t.date << "会员卡号：" + t.card << "会员姓名：" + t.member;
    lines << "储值金额：" + amount(t.amount) << "赠送金额：" + amount(t.bonus);
    lines << "收款方式：" + t.method << "经手人：" + t.handler << "备注：" + t.remark;
    // The balance is the value read when printing, not one stored on the top-up.
    lines << "当前余额：" + amount(t.balance) << dateTimeLine(shop);
    addShopFooter(lines, shop);
    addBlankLines(lines);
    return lines;
}

// The ticket prints no shop footer, and its material names go through materialColumn, so unlike
// order items they are never cut.
QStringList arrangementTicketLines(const ReceiptShop& shop, const ArrangementTicket& a) {
    QStringList lines;
    addBlankLines(lines);
    lines << heading(shop, "花艺") << separator();
    lines << "编号：" + a.code + "  分类：" + a.category << "名称：" + a.name + "  单位：" + a.unit;
    lines << "单价：" + amount(a.price) + "  成本：" + amount(a.cost);
    lines << dateTimeLine(shop) << MaterialHeading;
    for (const ReceiptItem& item : a.items) lines << itemLine(materialColumn(item.name), item);
    lines << separator();
    addBlankLines(lines);
    return lines;
}

// Each line, empty ones included, becomes its GBK bytes plus one LF, so three empty lines feed
// three times.
QByteArray receiptBytes(const QStringList& lines) {
    QByteArray bytes;
    for (const QString& line : lines) bytes += text::toGbk(line) + '\n';
    return bytes;
}

}  // namespace fv::print

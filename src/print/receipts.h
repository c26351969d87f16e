// The small receipts: plain text lines for a receipt printer 28 columns wide, where every width is
// counted in GBK bytes (a Chinese character takes two columns, an ASCII character one) because
// the printer breaks nothing itself. Three receipts exist: the order receipt, the stored-value
// receipt and the arrangement ticket (the bill of materials of one arrangement).
//
// The layouts are pure functions of the rows they print, so the bytes are the same on every
// machine: amounts always read 1,280.00 (two decimals, thousands separated by ","), whatever the
// system's locale.
//
// Columns: an item name is cut to 10 bytes and padded to 10; when the 10th byte would be half a
// Chinese character the cut takes 9 bytes and pads one space, so the columns stay aligned. A unit
// price is padded on the left to 7 bytes, a quantity to 3, a line amount and a total to 8; longer
// values print whole. An address or promotion longer than 10 bytes prints its first 10 bytes
// (cut the same way) after its label and the rest on lines of at most 28 bytes, split between
// characters. A character GBK lacks prints as "?".
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

#include "data/money.h"

namespace fv::print {

inline constexpr int ReceiptColumns = 28;

// What every receipt prints besides its document: the heading's shop and store names, the work
// date and the time of the date-time line, and the shop's contact lines (printed by the order and
// stored-value receipts, each only when not empty).
struct ReceiptShop {
    QString shopName, storeName;
    QString workDate;  // yyyy-MM-dd
    QString time;      // HH:mm:ss
    QString address, phone, mobile, qq, web, mail, wangwang, msn, promotion;
};

struct ReceiptItem {
    QString name;
    Money price;
    qint64 count = 0;
    Money amount;
};

struct OrderReceipt {
    QString number, card, orderer;
    QString store;  // the order's own store
    std::vector<ReceiptItem> items;  // in line-number order
    Money flowers, service, other, allowance, total, received, owed;
    QString taker, florist, deliverer;
};

struct TopUpReceipt {
    QString number, date, card, member, method, handler, remark;
    QString store;  // the store the top-up was made in
    Money amount, bonus;
    Money balance;  // the member's stored value as it stands when printed
};

struct ArrangementTicket {
    QString code, category, name, unit;
    QString store;  // the store that added the arrangement
    Money price, cost;
    std::vector<ReceiptItem> items;  // the bill of materials in line-number order, amount = count × price
};

QStringList orderReceiptLines(const ReceiptShop& shop, const OrderReceipt& order);
QStringList topUpReceiptLines(const ReceiptShop& shop, const TopUpReceipt& topUp);
QStringList arrangementTicketLines(const ReceiptShop& shop, const ArrangementTicket& ticket);

// The printer bytes of the lines: GBK, each line ended by LF, the line feed that receipt printers
// print and advance on (a CR before it would feed twice on printers set to feed on CR).
QByteArray receiptBytes(const QStringList& lines);

}  // namespace fv::print

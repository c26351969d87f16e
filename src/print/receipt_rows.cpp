/*
 * Reads from the database what each kind of receipt prints, and hands it to the line layouts. Each
 * reader returns nothing unless a row with the number exists with theDel = '否', so deleted
 * documents count as missing. readReceiptLines picks the reader by kind and passes its result,
 * together with the shop's details, to the matching layout.
 */
#include "print/receipt_rows.h"

#include <QSqlQuery>

namespace fv::print {

namespace {

// Column readers shared by every query in this file; money values go through Money::fromVariant.
Money money(const QSqlQuery& q, int column) { return Money::fromVariant(q.value(column)); }
QString text(const QSqlQuery& q, int column) { return q.value(column).toString(); }

}  // namespace

QString receiptMissing(const QString& number) { return "单号 " + number + " 不存在"; }

std::optional<OrderReceipt> readOrderReceipt(Db& db, const QString& number) {
    QSqlQuery q = db.exec(
        "SELECT CNum, DName, MDName, MXh, MSdf, MQt, MZR, MHJ, MSJ, MYE, UName, AName, PSName FROM UOrder "
        "WHERE theNum = ? AND theDel = '否'",
        {number});
    // Only the first matching order row is read.
    if (!q.next()) return std::nullopt;
    OrderReceipt o;
    o.number = number;
    o.card = text(q, 0);
    o.orderer = text(q, 1);
    o.store = text(q, 2);
    // Columns 3 to 9 fill these seven totals in order, so this list must follow the SELECT's order
    // from MXh to MYE. The column counter then continues at 10 for the three staff names.
    Money* totals[] = {&o.flowers, &o.service, &o.other, &o.allowance, &o.total, &o.received, &o.owed};
    int column = 3;
    for (Money* total : totals) *total = money(q, column++);
    o.taker = text(q, column++);
    o.florist = text(q, column++);
    o.deliverer = text(q, column++);
    // theBH is the line number as text (it would sort 1, 10, 2): myBH holds it as a number.
    QSqlQuery lines =
        db.exec("SELECT theName, thePrice, theCount, theMoney FROM UO_Bill WHERE theNum = ? ORDER BY myBH, ID", {number});
    // Each bill line keeps name, price, count and amount as stored, with the count read as a
    // 64-bit integer.
    while (lines.next())
        o.items.push_back({text(lines, 0), money(lines, 1), lines.value(2).toLongLong(), money(lines, 3)});
    return o;
}

std::optional<TopUpReceipt> readTopUpReceipt(Db& db, const QString& number) {
    QSqlQuery q = db.exec(
        "SELECT a.myDate, c.CNum, c.CName, a.AMoney, a.ZMoney, a.ZType, a.UName, a.Remark, a.MDName, c.AMoney "
        "FROM UAddMeony a JOIN BCustom c ON c.CID = a.CID WHERE a.theNum = ? AND a.theDel = '否'",
        {number});
    // The balance is the card's current AMoney from BCustom, read at printing time, not a value
    // stored with the top-up.
    if (!q.next()) return std::nullopt;
    TopUpReceipt t;
    t.number = number;
    t.date = text(q, 0);
    t.card = text(q, 1);
    t.member = text(q, 2);
    t.amount = money(q, 3);
    t.bonus = money(q, 4);
    t.method = text(q, 5);
    t.handler = text(q, 6);
    t.remark = text(q, 7);
    t.store = text(q, 8);
    t.balance = money(q, 9);
    return t;
}

std::optional<ArrangementTicket> readArrangementTicket(Db& db, const QString& code) {
    QSqlQuery q = db.exec(
        "SELECT theType, theName, theUnit, theMoney, theJJ, MDName FROM BSP WHERE theNum = ? AND theDel = '否' "
        "ORDER BY ID",
        {code});
    // When several live rows share the code, the one with the lowest ID is used.
    if (!q.next()) return std::nullopt;
    ArrangementTicket a;
    a.code = code;
    a.category = text(q, 0);
    a.name = text(q, 1);
    a.unit = text(q, 2);
    a.price = money(q, 3);
    a.cost = money(q, 4);
    a.store = text(q, 5);
    QSqlQuery bill = db.exec(
        "SELECT h.theName, l.HCPrice, l.HCCount FROM SPList l JOIN BHC h ON h.ID = l.HCID WHERE l.theNum = ? "
        "ORDER BY l.theBH, l.ID",
        {code});
    // Components are sorted by theBH, then ID; each amount is worked out as price × count instead
    // of being read from the database.
    while (bill.next()) {
        const Money price = money(bill, 1);
        const qint64 count = bill.value(2).toLongLong();
        a.items.push_back({text(bill, 0), price, count, price * count});
    }
    return a;
}

ReceiptShop readReceiptShop(Db& db) {
    ReceiptShop shop;
    // Shop details come from the BDept row with ID 1. Without that row every field keeps its
    // default, and the ten pointers below follow the SELECT's column order.
    QSqlQuery q = db.exec("SELECT DName, DAdd, DPhone, DMob, DQQ, DWeb, DMail, DWW, DMSN, DMemo FROM BDept WHERE ID = ?", {1});
    if (!q.next()) return shop;
    QString* fields[] = {&shop.shopName, &shop.address, &shop.phone, &shop.mobile, &shop.qq,
                         &shop.web,      &shop.mail,    &shop.wangwang, &shop.msn, &shop.promotion};
    int column = 0;
    for (QString* field : fields) *field = text(q, column++);
    return shop;
}

// shop is passed by value, so replacing storeName with the document's store for
// HeadingStore::Document leaves the caller's copy unchanged. A missing document returns nullopt
// before any layout runs.
std::optional<QStringList> readReceiptLines(Db& db, ReceiptKind kind, const QString& number, ReceiptShop shop,
                                            HeadingStore store) {
    const auto lines = [&](auto document, auto layout) -> std::optional<QStringList> {
        if (!document) return std::nullopt;
        if (store == HeadingStore::Document) shop.storeName = document->store;
        return layout(shop, *document);
    };
    switch (kind) {
    case ReceiptKind::Order: return lines(readOrderReceipt(db, number), orderReceiptLines);
    case ReceiptKind::TopUp: return lines(readTopUpReceipt(db, number), topUpReceiptLines);
    case ReceiptKind::Arrangement: return lines(readArrangementTicket(db, number), arrangementTicketLines);
    }
    // Reached only by a kind value outside the three cases above.
    return std::nullopt;
}

}  // namespace fv::print

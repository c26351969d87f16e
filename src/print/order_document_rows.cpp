/*
 * Reads what the order documents and the delivery list print. readOrderDocument takes one order
 * row by number, with its bill lines, the shop row from readReceiptShop and the captions from
 * readOrderCaptions. readDeliveryList checks the criteria, builds a WHERE fragment from them and
 * reads the matching orders into rows.
 */
#include "print/order_document_rows.h"

#include <QSqlQuery>

#include "data/defaults.h"
#include "data/text_search.h"
#include "print/receipt_rows.h"

namespace fv::print {

namespace {

// The order of these names is the order of the SELECT in readOrderDocument, which reads them back
// by position.
const QStringList& textColumns() {
    static const QStringList columns = {
        "theDate", "myDate", "DDType", "CNum",   "DName",  "DSex",    "DPhone", "SName", "SSex",  "SPhone", "SArea",
        "SAdd",    "YYt",    "YWP",    "YDate",  "YTime",  "YLY",     "YYQ",    "theDX", "theState", "theHQ", "theFP",
        "theTZ",   "theJK",  "WName",  "MDName", "UName",  "AName",   "PSName", "BType", "Remark"};
    return columns;
}

const QStringList& amountColumns() {
    static const QStringList columns = {"MXh", "MSdf", "MQt", "MZR", "MHJ", "MSJ", "MYE"};
    return columns;
}

}  // namespace

QStringList readOrderCaptions(Db& db) {
    QStringList names;
    // Gives F01 to F39: width 2 with fill '0' pads the single digits.
    for (int i = 1; i <= 39; ++i) names << QString("F%1").arg(i, 2, 10, QChar('0'));
    QStringList captions = orderPrintCaptions();
    QSqlQuery q = db.exec("SELECT " + names.join(", ") + " FROM SZD WHERE theType = ? ORDER BY ID", {"订单"});
    // Only the first row by ID is used; without one the defaults stand.
    if (!q.next()) return captions;
    for (int i = 0; i < names.size(); ++i)
        if (const QString stored = q.value(i).toString(); !stored.trimmed().isEmpty()) captions[i] = stored;
    return captions;
}

std::optional<OrderDocumentData> readOrderDocument(Db& db, const QString& number) {
    QSqlQuery q = db.exec("SELECT theNum, " + textColumns().join(", ") + ", " + amountColumns().join(", ") +
                              " FROM UOrder WHERE theNum = ? AND theDel = '否'",
                          {number});
    if (!q.next()) return std::nullopt;
    OrderDocumentData d;
    int column = 0;
    d.fields.insert("theNum", q.value(column++).toString());
    // Column 0 is theNum, the 31 text columns sit at 1 to 31 and the amounts start at 32, so the
    // counter must advance in the SELECT's order.
    for (const QString& name : textColumns()) d.fields.insert(name, q.value(column++).toString());
    for (const QString& name : amountColumns()) d.amounts.insert(name, Money::fromVariant(q.value(column++)));
    // theBH is the line number as text (it would sort 1, 10, 2): myBH holds it as a number.
    QSqlQuery lines = db.exec(
        "SELECT myBH, SNum, theName, theUnit, theCount, thePrice, theMoney, Remark FROM UO_Bill WHERE theNum = ? "
        "ORDER BY myBH, ID",
        {number});
    while (lines.next())
        d.lines.push_back({lines.value(0).toLongLong(), lines.value(1).toString(), lines.value(2).toString(),
                           lines.value(3).toString(), lines.value(4).toLongLong(), Money::fromVariant(lines.value(5)),
                           Money::fromVariant(lines.value(6)), lines.value(7).toString()});
    d.shop = readReceiptShop(db);
    d.captions = readOrderCaptions(db);
    return d;
}

const QStringList& deliveryListTextColumns() {
    static const QStringList columns = {"CNum", "DName", "DPhone", "SName", "SPhone", "SAdd"};
    return columns;
}

std::optional<DeliveryListData> readDeliveryList(Db& db, const DeliveryListCriteria& criteria) {
    // The column names go into the statement text itself, so a name outside the list is refused
    // before anything runs.
    for (const QString& column : criteria.contains.keys())
        if (!deliveryListTextColumns().contains(column)) throw DbError("送货单不能按 " + column + " 筛选");
    // An unknown store gives no list rather than an empty one.
    if (!db.exec("SELECT 1 FROM BStore WHERE theName = ?", {criteria.store}).next()) return std::nullopt;
    SqlFragment where{" WHERE theState = '未送' AND theDel = '否' AND MDName = ?", {criteria.store}};
    if (const auto& dates = criteria.deliveryDates)
        where += {" AND (YDate >= ? AND YDate <= ?)",
                  {dates->first.toString("yyyy-MM-dd"), dates->second.toString("yyyy-MM-dd")}};
    if (criteria.customerKind) where += {" AND (DDType = ?)", {*criteria.customerKind}};
    // The columns in a fixed order, so that the statement is the same for the same criteria.
    for (const QString& column : deliveryListTextColumns()) {
        if (!criteria.contains.contains(column)) continue;
        where.sql += " AND ";
        where += containsAny({column}, criteria.contains[column]);
    }
    QSqlQuery q = db.exec("SELECT theNum, SArea, SName, SSex, SPhone, SAdd, YDate, YTime, YLY FROM UOrder" + where.sql +
                              " ORDER BY SArea, YDate, YTime, theNum",
                          where.values);
    DeliveryListData d;
    d.store = criteria.store;
    while (q.next()) {
        DeliveryListRow row;
        // The pointers follow the SELECT's column order: theNum, SArea, SName, SSex, SPhone, SAdd,
        // YDate, YTime, YLY.
        QString* fields[] = {&row.number, &row.area,  &row.recipient, &row.recipientSex, &row.phone,
                             &row.address, &row.date, &row.time,      &row.message};
        int column = 0;
        for (QString* field : fields) *field = q.value(column++).toString();
        d.rows.push_back(row);
    }
    d.shop = readReceiptShop(db);
    return d;
}

}  // namespace fv::print

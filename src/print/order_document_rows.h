// What the order documents print, read by the order's number: only the printed columns of the
// order, its lines in line-number order, the shop row and the captions of the SZD row "订单"; and
// the undelivered orders of a delivery list, read from the list's criteria given as values.
#pragma once

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "data/db.h"
#include "data/money.h"
#include "print/receipts.h"

namespace fv::print {

struct OrderDocumentLine {
    qint64 number = 0;  // myBH
    QString code, name, unit;
    qint64 count = 0;
    Money price, amount;
    QString remark;
};

struct OrderDocumentData {
    QHash<QString, QString> fields;  // the printed text columns of UOrder by name ("DName", "YDate", …)
    QHash<QString, Money> amounts;   // MXh, MSdf, MQt, MZR, MHJ, MSJ and MYE
    std::vector<OrderDocumentLine> lines;
    ReceiptShop shop;                // the shop row's name and contact lines
    QStringList captions;            // F01 … F39 of the SZD row "订单"

    QString field(const QString& column) const { return fields.value(column); }
    Money amount(const QString& column) const { return amounts.value(column); }
    // Caption Fnn (1 … 39).
    QString caption(int n) const { return captions.value(n - 1); }
};

// The captions of the SZD row "订单"; a missing row, or a caption that is null or blank, gives
// the default caption of a new database.
QStringList readOrderCaptions(Db& db);

// The live order of the number; nothing when there is none (or it has been voided).
std::optional<OrderDocumentData> readOrderDocument(Db& db, const QString& number);

// The undelivered list's criteria, as values: the store, and each filter that was ticked.
struct DeliveryListCriteria {
    QString store;
    std::optional<std::pair<QDate, QDate>> deliveryDates;  // YDate from … to, inclusive
    std::optional<QString> customerKind;                   // DDType, exactly
    // Texts their column contains (CNum, DName, DPhone, SName, SPhone, SAdd), by column.
    QHash<QString, QString> contains;
};

// The columns a criterion may name in `contains`; any other is refused.
const QStringList& deliveryListTextColumns();

struct DeliveryListRow {
    QString number, area, recipient, recipientSex, phone, address, date, time, message;
};

struct DeliveryListData {
    QString store;
    std::vector<DeliveryListRow> rows;  // by area, then delivery date and time, then number
    ReceiptShop shop;
};

// The live orders in state 未送 of the store matching the criteria; nothing when the store does
// not exist. Throws DbError for a column outside deliveryListTextColumns().
std::optional<DeliveryListData> readDeliveryList(Db& db, const DeliveryListCriteria& criteria);

}  // namespace fv::print

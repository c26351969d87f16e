/*
 * Reads and writes the shop row BDept ID 1 through two tables of member pointers: kTexts for text
 * columns and kSwitches for yes/no columns, with the three numeric columns between them.
 * columnList, loadShopInfo and saveShopInfo all walk the same order, so query column i lands in
 * the matching field. loadShopInfo first writes the default row when ID 1 is missing.
 */
#include "settings/shop_info.h"

#include <QSqlQuery>

#include "data/defaults.h"
#include "data/transaction.h"
#include "settings/column_fit.h"

namespace fv::settings {

namespace {

constexpr int ShopRow = 1;

// The text fields with their columns, in the order the row is read and written.
struct TextField {
    const char* column;
    // A pointer to member, so one loop can read or write every text field through info.*field.
    QString ShopInfo::*field;
};
constexpr TextField kTexts[] = {
    {"DName", &ShopInfo::DName}, {"DPhone", &ShopInfo::DPhone}, {"DAdd", &ShopInfo::DAdd},
    {"DMemo", &ShopInfo::DMemo}, {"DMob", &ShopInfo::DMob},     {"DQQ", &ShopInfo::DQQ},
    {"DWeb", &ShopInfo::DWeb},   {"DMail", &ShopInfo::DMail},   {"DWW", &ShopInfo::DWW},
    {"DMSN", &ShopInfo::DMSN}};

struct Switch {
    const char* column;
    bool ShopInfo::*field;
};
constexpr Switch kSwitches[] = {
    {"DKC", &ShopInfo::DKC}, {"DSJ", &ShopInfo::DSJ}, {"FKC", &ShopInfo::FKC}, {"LDXS", &ShopInfo::LDXS}};

// The order here (texts, theZK, theJF, theDJF, switches) must match the index walk in
// loadShopInfo.
QString columnList() {
    QStringList names;
    for (const TextField& t : kTexts) names << t.column;
    names << "theZK" << "theJF" << "theDJF";
    for (const Switch& s : kSwitches) names << s.column;
    return names.join(", ");
}

// An invalid scalar means no row; any row found yields a valid value.
bool hasShopRow(Db& db) { return db.scalar("SELECT 1 FROM BDept WHERE ID = ?", {ShopRow}).isValid(); }

}  // namespace

ShopInfo loadShopInfo(Db& db) {
    if (!hasShopRow(db)) {
        inTransaction(db, [&] {
            const qint64 key = insertDefaultShopRow(db);
            // Rows deleted earlier leave the numbering past 1; the shop row is always row 1.
            if (key != ShopRow) db.exec("UPDATE BDept SET ID = ? WHERE ID = ?", {ShopRow, key});
        });
    }
    QSqlQuery q = db.exec("SELECT " + columnList() + " FROM BDept WHERE ID = ?", {ShopRow});
    ShopInfo info;
    // If the row is still missing, the struct defaults are returned: theZK 100, theJF 1.0, and
    // every switch on except LDXS.
    if (!q.next()) return info;
    int i = 0;
    for (const TextField& t : kTexts) info.*t.field = q.value(i++).toString();
    info.theZK = q.value(i++).toInt();
    info.theJF = q.value(i++).toDouble();
    info.theDJF = Money::fromVariant(q.value(i++));
    // After ten texts and three numbers, i starts here at 13; a nonzero value means on.
    for (const Switch& s : kSwitches) info.*s.field = q.value(i++).toInt() != 0;
    return info;
}

void saveShopInfo(Db& db, const ShopInfo& info) {
    QStringList assignments;
    QVariantList values;
    for (const TextField& t : kTexts) {
        // Every text is checked before the transaction starts, so one overlong field stops the
        // whole save with nothing written.
        requireFits("BDept", t.column, info.*t.field);
        assignments << QString(t.column) + " = ?";
        values << info.*t.field;
    }
    assignments << "theZK = ?" << "theJF = ?" << "theDJF = ?";
    values << info.theZK << info.theJF << info.theDJF.toVariant();
    for (const Switch& s : kSwitches) {
        assignments << QString(s.column) + " = ?";
        values << (info.*s.field ? 1 : 0);
    }
    // The row key is the last placeholder, after the 17 column values.
    values << ShopRow;

    inTransaction(db, [&] {
        // A row count other than 1 means ID 1 is gone, and the throw aborts the transaction.
        if (db.run("UPDATE BDept SET " + assignments.join(", ") + " WHERE ID = ?", values) != 1)
            throw DbError("花店信息不存在，未能保存。");
    });
}

}  // namespace fv::settings

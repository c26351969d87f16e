/*
 * Turns amounts into capital-numeral text, pads receipt text, sets row states, stores document
 * titles, and reads drop-down lists. Every list reader builds its statement with listSelect from a
 * NameList. read orders by ID, names skips that for DISTINCT columns, and readLists joins many
 * lists into one UNION ALL statement and splits the rows back by list number.
 */
#include "data/services.h"

#include "data/rows.h"
#include "data/sql_fragment.h"
#include "data/schema/ddl.h"
#include "data/transaction.h"

namespace fv {

QString NumToChar(Money amount) {
    // A negative amount is written as its positive counterpart with a sign prefix; an empty result
    // (too many digits) stays empty, unprefixed.
    if (amount.raw() < 0) {
        const QString positive = NumToChar(-amount);
        return positive.isEmpty() ? positive : "负" + positive;
    }
    // The amount in whole fen as decimal digits, e.g. 100.00 gives "10000"; more than 15 digits
    // would not fit the 15 units.
    const QString digits = QString::number(amount.toFen(Rounding::HalfEven));
    if (digits.size() > 15) return {};
    static const QString numerals = "零壹贰叁肆伍陆柒捌玖";
    static const QString units = "万仟佰拾亿仟佰拾万仟佰拾元角分";
    // Right-aligning to 15 places pairs each digit with its unit: the last digit always takes the
    // last unit, and leading blanks are skipped.
    const QString field = digits.rightJustified(15, u' ');
    QString s;
    for (int i = 0; i < 15; ++i) {
        if (field[i] == u' ') continue;
        s += numerals[field[i].unicode() - u'0'];
        s += units[i];
    }
    // Applied in order, one pass each; later entries repeat earlier ones because the first
    // replacements create new runs. For 10000 fen, 壹佰零拾零元零角零分 becomes 壹佰零元零角零分, then 壹佰元零角零分 at
    // the last entry.
    static const char* const replacements[][2] = {
        {"零元", "元"}, {"零拾", "零"}, {"零佰", "零"}, {"零仟", "零"}, {"零万", "万"}, {"零亿", "亿"}, {"亿万", "亿"},
        {"零零零", "零"}, {"零零", "零"}, {"零万", "万"}, {"零亿", "亿"}, {"亿万", "亿"}, {"零元", "元"}};
    for (const auto& r : replacements) s.replace(QString::fromUtf8(r[0]), QString::fromUtf8(r[1]));
    // With both fractional digits zero this gives the whole-amount mark and the next line drops
    // the rest, e.g. 壹佰元整; an amount of 0 is only 零分 and ends empty.
    s.replace("零角", s.contains("零分") ? "整" : "零");
    s.remove("零分");
    return s;
}

QString myIAdd(const QString& text) {
    const qsizetype n = text.size();
    return (n >= 4 && n <= 7) ? text.rightJustified(8, u' ') : text;
}

void myState(Db& db, const QString& table, const QString& state, qint64 id) {
    // Table and key names come from the schema rather than the caller's text, so only state and id
    // enter the statement, as bound values.
    const schema::Table* t = schema::findTable(table.toStdString());
    if (!t || !t->column("theState")) throw DbError("该表没有状态字段：" + table);
    if (state != "启用" && state != "停用") throw DbError("无效的状态：" + state);
    // The table's first declared column is taken as the key the id is matched against.
    const QString key = schema::toQString(t->columns.front().name);
    db.run("UPDATE " + schema::toQString(t->name) + " SET theState = ? WHERE " + key + " = ?", {state, id});
}

void mySaveDJ(Db& db, const QString& kind, const QString& title) {
    // The check and the insert run in one transaction; an existing pair leaves the table
    // unchanged.
    inTransaction(db, [&] {
        if (!db.scalar("SELECT 1 FROM SDJ WHERE theT = ? AND theName = ?", {kind, title}).isValid())
            insertRow(db, "SDJ", {{"theT", kind}, {"theName", title}});
    });
}

namespace lookup {

namespace {

// The WHERE clause is added only when the list has one; the list's values bind its placeholders in
// order.
SqlFragment listSelect(const NameList& list, const QString& columns) {
    return {"SELECT " + columns + " FROM " + list.table + (list.where.isEmpty() ? "" : " WHERE " + list.where),
            list.values};
}

// In insertion order, as the lists were always shown.
QStringList read(Db& db, const NameList& list) {
    const SqlFragment select = listSelect(list, list.column);
    return db.column(select.sql + " ORDER BY ID", select.values);
}

QStringList names(Db& db, const QString& column, const QString& table, const QString& where = {},
                  const QVariantList& values = {}) {
    const NameList list{column, table, where, values};
    // ORDER BY ID is left off for a DISTINCT column, since PostgreSQL refuses to sort a DISTINCT
    // result by an unselected column; such lists come in the database's order.
    if (!column.startsWith("DISTINCT")) return read(db, list);
    const SqlFragment select = listSelect(list, column);
    return db.column(select.sql, select.values);
}

NameList enabledList(const QString& table) { return {"theName", table, "theState = ?", {"启用"}}; }
QStringList enabled(Db& db, const QString& table) { return read(db, enabledList(table)); }

}  // namespace

QList<QStringList> readLists(Db& db, const QList<NameList>& lists) {
    SqlFragment all;
    for (qsizetype i = 0; i < lists.size(); ++i) {
        // The separator goes in before each later select, so n lists give n−1 separators and the
        // values stay aligned with the placeholders.
        if (i > 0) all.sql += " UNION ALL ";
        // The list's place among those asked is the code's own number, not a value.
        all += listSelect(lists[i],
                          QString::number(i) + " AS fv_list, ID AS fv_key, " + lists[i].column + " AS fv_name");
    }
    // One entry per list, even for a list with no rows; with no lists there is no statement to
    // run.
    QList<QStringList> out(lists.size());
    if (lists.isEmpty()) return out;
    // Sorting by list number then ID keeps each list in read's order; a row whose first column is
    // 1 goes to the second list.
    for (const QVariantList& row : db.allRows(all.sql + " ORDER BY 1, 2", all.values))
        out[row[0].toInt()].append(row[2].toString());
    return out;
}

namespace lists {
NameList BWare() { return {"theName", "BWare", {}, {}}; }
NameList BWareMD(const QString& storeName) { return {"theName", "BWare", "MDName = ?", {storeName}}; }
NameList BSex() { return {"theName", "BSex", {}, {}}; }
NameList SDDState() { return {"theName", "SDDState", {}, {}}; }
NameList STime() { return {"theName", "STime", {}, {}}; }
NameList BType() { return enabledList("BType"); }
NameList YT() { return enabledList("BYT"); }
NameList WP() { return enabledList("BWP"); }
NameList Artificer(const QString& storeName) {
    return {"AName", "BArtificer", "theState = ? AND MDName = ?", {"启用", storeName}};
}
NameList theArea() { return enabledList("theArea"); }
}  // namespace lists

QStringList DBComBWare(Db& db) { return read(db, lists::BWare()); }
QStringList DBComBWareMD(Db& db, const QString& store) { return read(db, lists::BWareMD(store)); }
QStringList DBComBWareCKMD(Db& db, const QString& store) { return DBComBWareMD(db, store); }
QStringList DBComBStore(Db& db) { return names(db, "theName", "BStore"); }
QStringList DBComBStoreCKMD(Db& db, const QStringList& userStores) {
    // No stores gives an empty list without a query, as an empty IN is not valid SQL.
    if (userStores.isEmpty()) return {};
    QStringList marks;
    QVariantList values;
    // One placeholder per store: two stores give theName IN (?, ?) with both names bound.
    for (const QString& s : userStores) {
        marks << "?";
        values << s;
    }
    return names(db, "theName", "BStore", "theName IN (" + marks.join(", ") + ")", values);
}
QStringList DBComSPType(Db& db) { return enabled(db, "SPType"); }
QStringList DBComHCType(Db& db) { return enabled(db, "HCType"); }
QStringList DBComHXType(Db& db) { return names(db, "DISTINCT theHX", "UO_Bill"); }
QStringList DBComCType(Db& db) { return enabled(db, "theCType"); }
QStringList DBComBOutType(Db& db) { return enabled(db, "BOutType"); }
QStringList DBComBOutMX(Db& db, const QString& type) {
    return names(db, "theMX", "BOutMX", "theType = ? AND theState = ?", {type, "启用"});
}
QStringList DBComBType(Db& db) { return read(db, lists::BType()); }
QStringList DBComAType(Db& db) { return enabled(db, "AType"); }
QStringList DBComBSex(Db& db) { return read(db, lists::BSex()); }
QStringList DBComSDDState(Db& db) { return read(db, lists::SDDState()); }
QStringList DBComSHCUnit(Db& db) { return names(db, "theName", "SHCUnit"); }
QStringList DBComSSPUnit(Db& db) { return names(db, "theName", "SSPUnit"); }
QStringList DBComSTime(Db& db) { return read(db, lists::STime()); }
QStringList DBComSBZ(Db& db) { return names(db, "theName", "SBZ"); }
QStringList DBComBS(Db& db) { return names(db, "theName", "BS"); }
QStringList DBComYT(Db& db) { return read(db, lists::YT()); }
QStringList DBComWP(Db& db) { return read(db, lists::WP()); }
QStringList DBComUser(Db& db) { return names(db, "UName", "SUser", "theState = ?", {"启用"}); }
QStringList DBComArtificer(Db& db, const QString& store) { return read(db, lists::Artificer(store)); }
QStringList DBComtheArea(Db& db) { return read(db, lists::theArea()); }
QStringList DBComSMS(Db& db) { return names(db, "theName", "SSMS"); }

}  // namespace lookup

}  // namespace fv

#include "data/services.h"

#include "data/rows.h"
#include "data/schema/ddl.h"
#include "data/transaction.h"

namespace fv {

QString NumToChar(Money amount) {
    if (amount.raw() < 0) {
        const QString positive = NumToChar(-amount);
        return positive.isEmpty() ? positive : "负" + positive;
    }
    const QString digits = QString::number(amount.toFen(Rounding::HalfEven));
    if (digits.size() > 15) return {};
    static const QString numerals = "零壹贰叁肆伍陆柒捌玖";
    static const QString units = "万仟佰拾亿仟佰拾万仟佰拾元角分";
    const QString field = digits.rightJustified(15, u' ');
    QString s;
    for (int i = 0; i < 15; ++i) {
        if (field[i] == u' ') continue;
        s += numerals[field[i].unicode() - u'0'];
        s += units[i];
    }
    static const char* const replacements[][2] = {
        {"零元", "元"}, {"零拾", "零"}, {"零佰", "零"}, {"零仟", "零"}, {"零万", "万"}, {"零亿", "亿"}, {"亿万", "亿"},
        {"零零零", "零"}, {"零零", "零"}, {"零万", "万"}, {"零亿", "亿"}, {"亿万", "亿"}, {"零元", "元"}};
    for (const auto& r : replacements) s.replace(QString::fromUtf8(r[0]), QString::fromUtf8(r[1]));
    s.replace("零角", s.contains("零分") ? "整" : "零");
    s.remove("零分");
    return s;
}

QString myIAdd(const QString& text) {
    const qsizetype n = text.size();
    return (n >= 4 && n <= 7) ? text.rightJustified(8, u' ') : text;
}

void myState(Db& db, const QString& table, const QString& state, qint64 id) {
    const schema::Table* t = schema::findTable(table.toStdString());
    if (!t || !t->column("theState")) throw DbError("该表没有状态字段：" + table);
    if (state != "启用" && state != "停用") throw DbError("无效的状态：" + state);
    const QString key = schema::toQString(t->columns.front().name);
    db.run("UPDATE " + schema::toQString(t->name) + " SET theState = ? WHERE " + key + " = ?", {state, id});
}

void mySaveDJ(Db& db, const QString& kind, const QString& title) {
    inTransaction(db, [&] {
        if (!db.scalar("SELECT 1 FROM SDJ WHERE theT = ? AND theName = ?", {kind, title}).isValid())
            insertRow(db, "SDJ", {{"theT", kind}, {"theName", title}});
    });
}

namespace lookup {

namespace {
QStringList names(Db& db, const QString& column, const QString& table, const QString& where = {},
                  const QVariantList& values = {}) {
    // In insertion order, as the lists were always shown.
    const QString order = column.startsWith("DISTINCT") ? "" : " ORDER BY ID";
    return db.column("SELECT " + column + " FROM " + table + (where.isEmpty() ? "" : " WHERE " + where) + order,
                     values);
}
QStringList enabled(Db& db, const QString& table) { return names(db, "theName", table, "theState = ?", {"启用"}); }
}  // namespace

QStringList DBComBWare(Db& db) { return names(db, "theName", "BWare"); }
QStringList DBComBWareMD(Db& db, const QString& store) { return names(db, "theName", "BWare", "MDName = ?", {store}); }
QStringList DBComBWareCKMD(Db& db, const QString& store) { return DBComBWareMD(db, store); }
QStringList DBComBStore(Db& db) { return names(db, "theName", "BStore"); }
QStringList DBComBStoreCKMD(Db& db, const QStringList& userStores) {
    if (userStores.isEmpty()) return {};
    QStringList marks;
    QVariantList values;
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
QStringList DBComBType(Db& db) { return enabled(db, "BType"); }
QStringList DBComAType(Db& db) { return enabled(db, "AType"); }
QStringList DBComBSex(Db& db) { return names(db, "theName", "BSex"); }
QStringList DBComSDDState(Db& db) { return names(db, "theName", "SDDState"); }
QStringList DBComSHCUnit(Db& db) { return names(db, "theName", "SHCUnit"); }
QStringList DBComSSPUnit(Db& db) { return names(db, "theName", "SSPUnit"); }
QStringList DBComSTime(Db& db) { return names(db, "theName", "STime"); }
QStringList DBComSBZ(Db& db) { return names(db, "theName", "SBZ"); }
QStringList DBComBS(Db& db) { return names(db, "theName", "BS"); }
QStringList DBComYT(Db& db) { return enabled(db, "BYT"); }
QStringList DBComWP(Db& db) { return enabled(db, "BWP"); }
QStringList DBComUser(Db& db) { return names(db, "UName", "SUser", "theState = ?", {"启用"}); }
QStringList DBComArtificer(Db& db, const QString& store) {
    return names(db, "AName", "BArtificer", "theState = ? AND MDName = ?", {"启用", store});
}
QStringList DBComtheArea(Db& db) { return enabled(db, "theArea"); }
QStringList DBComSMS(Db& db) { return names(db, "theName", "SSMS"); }

}  // namespace lookup

}  // namespace fv

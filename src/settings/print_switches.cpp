/*
 * Keeps the print switches of the single BPrint row. The fixed list of 21 switches supplies every
 * column name that goes into SQL. loadPrintSwitches creates the row when it is missing and then
 * reads it, savePrintSwitches writes all columns at once, and myPrintB reads one column. A name
 * from a caller is matched against the list before it reaches any query.
 */
#include "settings/print_switches.h"

#include <QSqlQuery>

#include "data/defaults.h"
#include "data/transaction.h"

namespace fv::settings {

namespace {

// Every read and write in this file targets only this row key.
constexpr int PrintRow = 1;

// Linear search over the 21 entries, returning nullptr for any name not in the list; callers turn
// that into DbError.
const PrintSwitch* findSwitch(const QString& name) {
    for (const PrintSwitch& s : printSwitches())
        if (s.column == name) return &s;
    return nullptr;
}

}  // namespace

const QList<PrintSwitch>& printSwitches() {
    static const QList<PrintSwitch> switches = {
        {"D_DD", "订单", "订单"},          {"D_QSD", "签收单", "订单"},       {"D_XP", "订单小票", "订单"},
        {"D_LY", "留言", "订单"},          {"D_A", "订单签收单", "订单"},
        {"HC_JH", "花材进货单", "花材"},   {"HC_XS", "花材销售单", "花材"},   {"HC_DB", "花材调拨单", "花材"},
        {"HC_BS", "花材报损单", "花材"},   {"HC_BY", "花材报溢单", "花材"},   {"HC_BZ", "花材摆租单", "花材"},
        {"SP_ZZ", "花艺制作单", "花艺"},   {"SP_JH", "花艺进货单", "花艺"},   {"SP_XS", "花艺销售单", "花艺"},
        {"SP_DB", "花艺调拨单", "花艺"},   {"SP_BS", "花艺报损单", "花艺"},   {"SP_BY", "花艺报溢单", "花艺"},
        {"C_CZ", "会员储值单", "会员"},    {"C_DH", "会员兑换单", "会员"},
        {"FKD", "付款单", "往来单位"},     {"SKD", "收款单", "往来单位"},
    };
    return switches;
}

const QStringList& printSwitchGroups() {
    static const QStringList groups = {"订单", "花材", "花艺", "会员", "往来单位"};
    return groups;
}

PrintSettings loadPrintSwitches(Db& db) {
    // An invalid scalar means there is no row with ID 1, so the default row is inserted and
    // renumbered inside one transaction.
    if (!db.scalar("SELECT 1 FROM BPrint WHERE ID = ?", {PrintRow}).isValid()) {
        inTransaction(db, [&] {
            const qint64 key = insertDefaultPrintSwitches(db);
            // If the insert returns another key, say 4, the row is moved to ID 1 so later reads
            // find it.
            if (key != PrintRow) db.exec("UPDATE BPrint SET ID = ? WHERE ID = ?", {PrintRow, key});
        });
    }
    return readPrintSwitches(db);
}

PrintSettings readPrintSwitches(Db& db) {
    QStringList columns;
    for (const PrintSwitch& s : printSwitches()) columns << s.column;
    // Column names come only from the fixed list, and value i of the result matches columns[i].
    QSqlQuery q = db.exec("SELECT " + columns.join(", ") + " FROM BPrint WHERE ID = ?", {PrintRow});
    PrintSettings settings;
    const bool found = q.next();
    // With no row, found is false and every switch reads as off.
    for (int i = 0; i < columns.size(); ++i) settings[columns[i]] = found && q.value(i).toInt() != 0;
    return settings;
}

void savePrintSwitches(Db& db, const PrintSettings& settings) {
    // All keys are checked first, so an unknown name throws before any write.
    for (auto it = settings.cbegin(); it != settings.cend(); ++it)
        if (!findSwitch(it.key())) throw DbError("未知的打印开关：" + it.key());
    QStringList assignments;
    QVariantList values;
    for (const PrintSwitch& s : printSwitches()) {
        assignments << s.column + " = ?";
        // A switch absent from settings is written as 0.
        values << (settings.value(s.column, false) ? 1 : 0);
    }
    values << PrintRow;
    inTransaction(db, [&] {
        // Exactly one row must change; 0 means row ID 1 is missing, and the throw inside the
        // transaction leaves nothing written.
        if (db.run("UPDATE BPrint SET " + assignments.join(", ") + " WHERE ID = ?", values) != 1)
            throw DbError("打印设置不存在，未能保存。");
    });
}

bool myPrintB(Db& db, const QString& name) {
    const PrintSwitch* s = findSwitch(name);
    if (!s) throw DbError("未知的打印开关：" + name);
    // Only a listed column name reaches the SQL; an invalid result (no row) reads as off.
    const QVariant v = db.scalar("SELECT " + s->column + " FROM BPrint WHERE ID = ?", {PrintRow});
    return v.isValid() && v.toInt() != 0;
}

}  // namespace fv::settings

/*
 * Maps each small-list kind to its table. Against that table it runs ID-ordered reads, trimmed and
 * duplicate-checked inserts, and deletes by key. The table name comes from the fixed list, never
 * from caller text.
 */
#include "settings/small_lists.h"

#include <QSqlQuery>

#include "data/rows.h"
#include "data/transaction.h"
#include "settings/column_fit.h"

namespace fv::settings {

const QList<SmallListInfo>& smallLists() {
    static const QList<SmallListInfo> lists = {
        {SmallList::Sex, "BSex", "性别"},
        {SmallList::MaterialUnit, "SHCUnit", "花材单位"},
        {SmallList::ArrangementUnit, "SSPUnit", "花艺单位"},
        {SmallList::TimeOfDay, "STime", "时间"},
    };
    return lists;
}

const SmallListInfo& smallListInfo(SmallList kind) {
    for (const SmallListInfo& info : smallLists())
        if (info.kind == kind) return info;
    // A kind not in the list falls back to the first entry, BSex.
    return smallLists().front();
}

QList<NameRow> listNames(Db& db, SmallList kind) {
    // The table name comes only from smallLists(), so this concatenation never carries user text.
    QSqlQuery q = db.exec("SELECT ID, theName FROM " + smallListInfo(kind).table + " ORDER BY ID");
    QList<NameRow> rows;
    while (q.next()) rows.append({q.value(0).toLongLong(), q.value(1).toString()});
    return rows;
}

AddResult addName(Db& db, SmallList kind, const QString& name) {
    const QString table = smallListInfo(kind).table;
    const QString trimmed = name.trimmed();
    // A name of only blanks counts as empty.
    if (trimmed.isEmpty()) return AddResult::Empty;
    requireFits(table, "theName", trimmed);
    return inTransaction(db, [&] {
        // The duplicate check and the insert share one transaction; the match is on the trimmed
        // text.
        if (db.scalar("SELECT 1 FROM " + table + " WHERE theName = ?", {trimmed}).isValid()) return AddResult::Exists;
        insertRow(db, table, {{"theName", trimmed}});
        return AddResult::Added;
    });
}

void deleteName(Db& db, SmallList kind, qint64 id) {
    // The affected row count is ignored, so an unknown key is not an error.
    db.run("DELETE FROM " + smallListInfo(kind).table + " WHERE ID = ?", {id});
}

}  // namespace fv::settings

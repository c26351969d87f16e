/*
 * Checks, adds, changes and deletes member anniversaries in BC_JN. checkAnniversary normalises the
 * day in place, and the add and update functions expect that normalised day.
 */
#include "members/anniversaries.h"

namespace fv::members {

Problem checkAnniversary(QString& day, const QString& memo) {
    if (day.trimmed().isEmpty()) return {"纪念日 不能为空！请重新录入！", "JNBir"};
    if (memo.trimmed().isEmpty()) return {"纪念日说明 不能为空！请重新录入！", "JNMemo"};
    // The day is overwritten only when MyRetBir accepts it, so a refused day keeps the text as
    // typed.
    const auto normalised = MyRetBir(day);
    if (!normalised) return {"纪念日 不是有效的月日！请按 06-16 的格式录入。", "JNBir"};
    day = *normalised;
    return {};
}

namespace {
// Shared so the immediate and the queued add write the same columns.
const QString InsertAnniversary = QStringLiteral("INSERT INTO BC_JN (CID, JNBir, JNMemo, ONum) VALUES (?, ?, ?, ?)");
}

qint64 addAnniversary(Db& db, qint64 cid, const QString& day, const QString& memo, const QString& orderNumber) {
    return db.insert(InsertAnniversary, {cid, day, memo, orderNumber});
}

void addAnniversaryLater(Db& db, qint64 cid, const QString& day, const QString& memo, const QString& orderNumber) {
    db.write(InsertAnniversary, {cid, day, memo, orderNumber});
}

void updateAnniversary(Db& db, qint64 id, const QString& day, const QString& memo) {
    db.run("UPDATE BC_JN SET JNBir = ?, JNMemo = ? WHERE ID = ?", {day, memo, id});
}

// A physical delete; the row is not kept.
void deleteAnniversary(Db& db, qint64 id) { db.run("DELETE FROM BC_JN WHERE ID = ?", {id}); }

}  // namespace fv::members

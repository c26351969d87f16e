/*
 * Validates and saves SPType rows. It trims the name and remark and checks emptiness and GBK byte
 * lengths before touching the database. Then, in one transaction, it refuses a duplicate name,
 * derives the pinyin initials, and inserts or updates.
 */
#include "stock/arrangement_categories.h"

#include "data/text/gbk.h"
#include "data/text/pinyin.h"
#include "data/transaction.h"

namespace fv::stock {

CategorySave saveArrangementCategory(Db& db, qint64 id, const QString& name, const QString& remark) {
    const QString n = name.trimmed(), r = remark.trimmed();
    // Each refusal returns the id unchanged, with a message and the column it concerns.
    if (n.isEmpty()) return {id, {"花艺分类 不能为空！请重新录入！", "theName"}};
    if (text::gbkLength(n) > 10) return {id, {"花艺分类 太长！最多 10 个字节（一个汉字两个字节）。", "theName"}};
    if (text::gbkLength(r) > 50) return {id, {"备注 太长！最多 50 个字节（一个汉字两个字节）。", "Remark"}};
    return inTransaction(db, [&]() -> CategorySave {
        // ID <> id lets an edit keep its own name; on an add (id 0), any other row with the name
        // refuses it.
        if (db.scalar("SELECT 1 FROM SPType WHERE theName = ? AND ID <> ?", {n, id}).isValid())
            return {id, {"花艺分类 添加重复！", "theName"}};
        // The initials are cut to 10 GBK bytes.
        const QString py = text::gbkLeft(text::pinyinInitials(n), 10);
        // id 0 inserts an enabled row and returns its new key.
        if (id == 0)
            return {db.insert("INSERT INTO SPType (theName, Remark, thePY, theState) VALUES (?, ?, ?, '启用')",
                              {n, r, py}),
                    {}};
        db.run("UPDATE SPType SET theName = ?, Remark = ?, thePY = ? WHERE ID = ?", {n, r, py, id});
        return {id, {}};
    });
}

void deleteArrangementCategory(Db& db, qint64 id) { db.run("DELETE FROM SPType WHERE ID = ?", {id}); }

// Removes every category, with no filter.
void deleteAllArrangementCategories(Db& db) { db.run("DELETE FROM SPType"); }

}  // namespace fv::stock

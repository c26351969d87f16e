/*
 * Does for the material category list (HCType) alone what saveCategory, deleteCategory and
 * deleteAllCategories do with CategoryList::Materials. It runs the same byte-length checks before
 * any query and the same duplicate check and insert-or-update in one transaction. Its two deletes
 * match theirs.
 */
#include "stock/material_categories.h"

#include "data/text/gbk.h"
#include "data/text/pinyin.h"
#include "data/transaction.h"

namespace fv::stock {

CategorySave saveMaterialCategory(Db& db, qint64 id, const QString& name, const QString& remark) {
    const QString n = name.trimmed(), r = remark.trimmed();
    if (n.isEmpty()) return {id, {"花材分类 不能为空！请重新录入！", "theName"}};
    if (text::gbkLength(n) > 10) return {id, {"花材分类 太长！最多 10 个字节（一个汉字两个字节）。", "theName"}};
    if (text::gbkLength(r) > 50) return {id, {"备注 太长！最多 50 个字节（一个汉字两个字节）。", "Remark"}};
    return inTransaction(db, [&]() -> CategorySave {
        // The duplicate check shares the transaction with the write that follows it.
        if (db.scalar("SELECT 1 FROM HCType WHERE theName = ? AND ID <> ?", {n, id}).isValid())
            return {id, {"花材分类 添加重复！", "theName"}};
        // The initials are cut to 10 GBK bytes, like the name.
        const QString py = text::gbkLeft(text::pinyinInitials(n), 10);
        if (id == 0)
            return {db.insert("INSERT INTO HCType (theName, Remark, thePY, theState) VALUES (?, ?, ?, '启用')",
                              {n, r, py}),
                    {}};
        db.run("UPDATE HCType SET theName = ?, Remark = ?, thePY = ? WHERE ID = ?", {n, r, py, id});
        return {id, {}};
    });
}

// Deletes by ID only; an unknown ID deletes nothing.
void deleteMaterialCategory(Db& db, qint64 id) { db.run("DELETE FROM HCType WHERE ID = ?", {id}); }

void deleteAllMaterialCategories(Db& db) { db.run("DELETE FROM HCType"); }

}  // namespace fv::stock

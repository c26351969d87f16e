/*
 * Maps each CategoryList to its table and message word, then saves, deletes or clears categories
 * in that table. saveCategory checks name and remark lengths in GBK bytes before any query. In one
 * transaction it then refuses a name already in the table, and inserts an enabled row for id 0 or
 * updates the given row otherwise.
 */
#include "stock/categories.h"

#include "data/text/gbk.h"
#include "data/text/pinyin.h"
#include "data/transaction.h"

namespace fv::stock {

QString categoryTable(CategoryList list) {
    return list == CategoryList::Materials ? QStringLiteral("HCType") : QStringLiteral("SPType");
}

QString categoryWord(CategoryList list) {
    return list == CategoryList::Materials ? QStringLiteral("花材分类") : QStringLiteral("花艺分类");
}

CategorySave saveCategory(Db& db, CategoryList list, qint64 id, const QString& name, const QString& remark) {
    const QString table = categoryTable(list), word = categoryWord(list);
    const QString n = name.trimmed(), r = remark.trimmed();
    if (n.isEmpty()) return {id, {word + " 不能为空！请重新录入！", "theName"}};
    // Lengths are GBK bytes, so five Chinese characters (10 bytes) pass and a sixth is refused.
    if (text::gbkLength(n) > 10) return {id, {word + " 太长！最多 10 个字节（一个汉字两个字节）。", "theName"}};
    if (text::gbkLength(r) > 50) return {id, {"备注 太长！最多 50 个字节（一个汉字两个字节）。", "Remark"}};
    return inTransaction(db, [&]() -> CategorySave {
        // ID <> id leaves out the row being renamed, so saving a category under its own name
        // passes.
        if (db.scalar("SELECT 1 FROM " + table + " WHERE theName = ? AND ID <> ?", {n, id}).isValid())
            return {id, {word + " 添加重复！", "theName"}};
        // The initials are cut to 10 GBK bytes as well.
        const QString py = text::gbkLeft(text::pinyinInitials(n), 10);
        if (id == 0)
            return {db.insert("INSERT INTO " + table + " (theName, Remark, thePY, theState) VALUES (?, ?, ?, '启用')",
                              {n, r, py}),
                    {}};
        db.run("UPDATE " + table + " SET theName = ?, Remark = ?, thePY = ? WHERE ID = ?", {n, r, py, id});
        return {id, {}};
    });
}

void deleteCategory(Db& db, CategoryList list, qint64 id) {
    // Deletes by ID only; an unknown ID deletes nothing.
    db.run("DELETE FROM " + categoryTable(list) + " WHERE ID = ?", {id});
}

void deleteAllCategories(Db& db, CategoryList list) { db.run("DELETE FROM " + categoryTable(list)); }

}  // namespace fv::stock

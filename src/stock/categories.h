// The category lists of the two catalogues: material categories (HCType, "花材分类") and
// arrangement categories (SPType, "花艺分类"). A category is a name, a remark, the pinyin initials
// of the name and a state. Materials and arrangements hold the category's name as text, so deleting
// a category leaves them as they are. The drop-downs offer the enabled ones (lookup::DBComHCType,
// lookup::DBComSPType); enabling and disabling is myState on the list's table.
#pragma once

#include <QString>

#include "data/db.h"
#include "data/problem.h"

namespace fv::stock {

enum class CategoryList { Materials, Arrangements };

// The list's table ("HCType", "SPType") and the word its messages use ("花材分类", "花艺分类").
QString categoryTable(CategoryList list);
QString categoryWord(CategoryList list);

struct CategorySave {
    qint64 id = 0;
    Problem problem;
};

// Saves a new category (id 0: enabled) or renames one, with the pinyin initials of the name, in one
// transaction. Refuses an empty name ("花材分类 不能为空！请重新录入！"), one longer than the column,
// and a name another category of the list has ("花材分类 添加重复！"), on an edit as on an add.
CategorySave saveCategory(Db& db, CategoryList list, qint64 id, const QString& name, const QString& remark);

// Deletes one category of the list, or all of them.
void deleteCategory(Db& db, CategoryList list, qint64 id);
void deleteAllCategories(Db& db, CategoryList list);

}  // namespace fv::stock

// Material categories (HCType): a name, a remark, its pinyin initials and a state. Materials hold
// the category's name as text, so deleting a category leaves them as they are. The drop-downs
// offer the enabled ones (lookup::DBComHCType); enabling and disabling is myState on "HCType".
#pragma once

#include <QString>

#include "data/db.h"
#include "stock/problem.h"

namespace fv::stock {

struct CategorySave {
    qint64 id = 0;
    Problem problem;
};

// Saves a new category (id 0: enabled) or renames one, with the pinyin initials of the name, in one
// transaction. Refuses an empty name ("花材分类 不能为空！请重新录入！"), one longer than the column,
// and a name another category has ("花材分类 添加重复！"), on an edit as on an add.
CategorySave saveMaterialCategory(Db& db, qint64 id, const QString& name, const QString& remark);

// Deletes one category, or all of them.
void deleteMaterialCategory(Db& db, qint64 id);
void deleteAllMaterialCategories(Db& db);

}  // namespace fv::stock

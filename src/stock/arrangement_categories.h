// Arrangement categories (SPType): a name, a remark, its pinyin initials and a state, kept like
// the material categories (material_categories.h) with "花艺分类" wording. Arrangements hold the
// category's name as text, so deleting a category leaves them as they are. The drop-downs offer
// the enabled ones (lookup::DBComSPType); enabling and disabling is myState on "SPType".
#pragma once

#include <QString>

#include "data/db.h"
#include "stock/material_categories.h"

namespace fv::stock {

// Saves a new category (id 0: enabled) or renames one, with the pinyin initials of the name, in one
// transaction. Refuses an empty name ("花艺分类 不能为空！请重新录入！"), one longer than the column,
// and a name another category has ("花艺分类 添加重复！"), on an edit as on an add.
CategorySave saveArrangementCategory(Db& db, qint64 id, const QString& name, const QString& remark);

// Deletes one category, or all of them.
void deleteArrangementCategory(Db& db, qint64 id);
void deleteAllArrangementCategories(Db& db);

}  // namespace fv::stock

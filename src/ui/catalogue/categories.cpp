/*
 * Builds both category screens from one MasterDataDef factory keyed by the category list. The
 * table, the word used in captions and the service calls all come from stock categories. The two
 * screens differ only in list, caption and the openToEveryone flag.
 */
#include "ui/catalogue/categories.h"

#include "stock/categories.h"

namespace fv {

namespace {

ui::MasterDataDef categoryDef(stock::CategoryList list, const QString& caption) {
    const QString word = stock::categoryWord(list);
    return {
        .caption = caption,
        .table = stock::categoryTable(list),
        .grid = {{"theName", word}, {"Remark", "备注", 200}, {"thePY", "拼音码"}, {"theState", "状态"}},
        .fields = {{"theName", word + "："}, {"Remark", "备    注："}},
        .groupTitle = word,
        .deleteAll = "确认要删除全部" + word + "吗？该删除将不可恢复！",
        .save =
            [list](Db& db, qint64 id, const ui::FieldValues& v) {
                // The service's problem message and field go straight into SaveResult, so the
                // screen can show a refusal at the field the service names.
                const stock::CategorySave saved = stock::saveCategory(db, list, id, v["theName"], v["Remark"]);
                return ui::SaveResult{saved.id, saved.problem.message, saved.problem.field};
            },
        .remove =
            [list](Db& db, qint64 id) {
                stock::deleteCategory(db, list, id);
                // Returning an empty string once the service call returns tells the screen there
                // is nothing to report.
                return QString();
            },
        .removeAll =
            [list](Db& db, const QList<qint64>&) {
                stock::deleteAllCategories(db, list);
                return QString();
            },
    };
}

// Material categories are kept by every user; arrangement categories need the rights.
ui::MasterDataDef openToEveryone(ui::MasterDataDef def) {
    def.openToEveryone = true;
    return def;
}

}  // namespace

TfrmHCType::TfrmHCType(Db& db, QWidget* parent)
    : MasterDataScreen(db, openToEveryone(categoryDef(stock::CategoryList::Materials, "花材分类管理")), parent) {
    setObjectName("TfrmHCType");
}

TfrmSptype::TfrmSptype(Db& db, QWidget* parent)
    : MasterDataScreen(db, categoryDef(stock::CategoryList::Arrangements, "花艺分类管理"), parent) {
    setObjectName("TfrmSptype");
}

}  // namespace fv

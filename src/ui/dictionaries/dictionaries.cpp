/*
 * Builds the master-data declaration shared by the five order-entry dictionaries, and gives each
 * screen its table, captions and messages. dictionaryDef turns a DictionaryTexts into a
 * MasterDataDef with a name/remark/state grid, a name/remark form, a non-empty name check, and the
 * duplicate and delete-all messages.
 */
#include "ui/dictionaries/dictionaries.h"

#include "data/schema/schema.h"

namespace fv {

// The initials column is inserted at index 2, between remark and state, only when the schema gives
// the table a thePY column. findTable's result is dereferenced directly, so the table name must be
// one the schema knows.
ui::MasterDataDef dictionaryDef(const DictionaryTexts& t) {
    QList<ui::GridColumn> grid{{"theName", t.nameCaption}, {"Remark", "备注"}, {"theState", "状态"}};
    // The initials are kept for look-ups, not shown.
    if (schema::findTable(t.table.toStdString())->column("thePY")) grid.insert(2, {"thePY", "拼音", 0, true});
    return {
        .caption = t.caption,
        .table = t.table,
        .grid = grid,
        .fields = {{"theName", t.nameCaption + "："}, {"Remark", "备        注："}},
        .groupTitle = t.nameCaption + "信息",
        .checks = {{"theName", t.emptyName}},
        .duplicate = t.duplicate,
        .deleteAll = t.deleteAll,
    };
}

// The six strings fill caption, table, nameCaption, emptyName, duplicate and deleteAll, in that
// order. Swapping two would put a message in the wrong place without any compile error.
TfrmYT::TfrmYT(Db& db, QWidget* parent)
    : MasterDataScreen(db, dictionaryDef({"订花用途管理", "BYT", "订花用途", "订花用途 不能为空！请重新录入！",
                                           "订花用途 添加重复！", "确认要删除全部订花用途吗？该删除将不可恢复！"}),
                       parent) {}

TfrmWP::TfrmWP(Db& db, QWidget* parent)
    : MasterDataScreen(db, dictionaryDef({"订花对象管理", "BWP", "订花对象", "订花对象 不能为空！请重新录入！",
                                           "订花对象 添加重复！", "确认要删除全部订花对象吗？该删除将不可恢复！"}),
                       parent) {}

TfrmBType::TfrmBType(Db& db, QWidget* parent)
    : MasterDataScreen(db, dictionaryDef({"订单类型管理", "BType", "订单类型", "订单类型 不能为空！请重新录入！",
                                           "订单类型 添加重复！", "确认要删除全部订单类型吗？该删除将不可恢复！"}),
                       parent) {}

TfrmtheArea::TfrmtheArea(Db& db, QWidget* parent)
    : MasterDataScreen(db, dictionaryDef({"区域管理", "theArea", "区域名称", "区域名称 不能为空！请重新录入！",
                                           "区域 添加重复！", "确认要删除全部区域吗？该删除将不可恢复！"}),
                       parent) {}

TfrmAType::TfrmAType(Db& db, QWidget* parent)
    : MasterDataScreen(db, dictionaryDef({"收付款方式设置", "AType", "收付款方式", "收付款方式 不能为空！请重新录入！",
                                           "收付款方式 添加重复！", "确认要删除全部收付款方式吗？该删除将不可恢复！"}),
                       parent) {}

}  // namespace fv

/*
 * Builds the two expense dictionaries as master-data screens, one for types and one for details.
 * The type screen takes a stock dictionary definition over table BOutType. The detail screen
 * spells its definition out over BOutMX: each detail is tied to a type picked from the type
 * dictionary, and its name must be unique.
 */
#include "ui/funds/expense_kinds.h"

#include "data/services.h"
#include "ui/dictionaries/dictionaries.h"

namespace fv {

TfrmBOutType::TfrmBOutType(Db& db, QWidget* parent)
    : MasterDataScreen(db, dictionaryDef({"支出类型", "BOutType", "支出类型", "支出类型 不能为空！请重新录入！",
                                           "支出类型 添加重复！", {}}),
                       parent) {}

// Sorting by theType, then theMX, groups the grid by type. A save needs both a chosen type and a
// non-empty detail name.
TfrmBOutMX::TfrmBOutMX(Db& db, QWidget* parent)
    : MasterDataScreen(db,
                       {.caption = "支出明细",
                        .table = "BOutMX",
                        .nameColumn = "theMX",
                        .orderBy = "theType, theMX",
                        .grid = {{"theType", "支出类型"}, {"theMX", "支出明细"}, {"Remark", "备注"}, {"theState", "状态"}},
                        .fields = {{"theType", "支出类型：", lookup::DBComBOutType},
                                   {"theMX", "支出明细："},
                                   {"Remark", "备        注："}},
                        .groupTitle = "支出明细信息",
                        .checks = {{"theType", "请选择 支出类型！"}, {"theMX", "支出明细 不能为空！请重新录入！"}},
                        // Unique whatever the type: an expense names its detail alone.
                        .duplicate = "支出明细 添加重复！",
                        .statePopup = false},
                       parent) {}

}  // namespace fv

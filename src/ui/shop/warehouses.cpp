/*
 * Builds the warehouse screen only by handing a configuration to MasterDataScreen: grid columns,
 * edit fields, the required-name check, which rows are listed, how widely duplicates are sought,
 * and a delete refusal passed on to settings::refuseWarehouseDelete.
 */
#include "ui/shop/warehouses.h"

#include "settings/rows_in_use.h"

namespace fv {

// Rows are listed with Scope::OwnStore, but the duplicate search uses Scope::AllRows; the delete
// hook ignores the row id and decides on the name alone.
TfrmBWare::TfrmBWare(Db& db, QWidget* parent)
    : MasterDataScreen(
          db,
          {.caption = "仓库管理",
           .table = "BWare",
           .orderBy = "ID",
           .grid = {{"MDName", "门店名称"}, {"theName", "仓库名称"}, {"thePhone", "电话"}, {"theAdd", "地址"},
                    {"Remark", "备注"}},
           .fields = {{"theName", "仓库名称："}, {"thePhone", "电        话："}, {"theAdd", "地        址："},
                      {"Remark", "备        注："}},
           .groupTitle = "仓库信息",
           .checks = {{"theName", "仓库名称 不能为空！请重新录入！"}},
           .scope = ui::Scope::OwnStore,
           .duplicate = "仓库名称 添加重复！",
           .duplicateScope = ui::Scope::AllRows,
           .modifyWarning = "如果您已经录入该仓库信息，请不要修改，修改将导致该仓库的信息丢失！",
           .refuseDelete = [](Db& db, qint64, const QString& name) { return settings::refuseWarehouseDelete(db, name); }},
          parent) {}

}  // namespace fv

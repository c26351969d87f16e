/*
 * Sets up the generic master-data screen for the BArtificer table: its grid columns, editable
 * fields and the required name. Listing and the duplicate check are both limited to the user's own
 * store, and the last remaining row cannot be deleted.
 */
#include "ui/shop/staff.h"

namespace fv {

TfrmArtificer::TfrmArtificer(Db& db, QWidget* parent)
    : MasterDataScreen(
          db,
          {.caption = "员工管理",
           .table = "BArtificer",
           .nameColumn = "AName",
           .orderBy = "ID",
           .grid = {{"MDName", "门店名称"}, {"AName", "姓名"}, {"IDCard", "身份证号"}, {"APhone", "电话号码"},
                    {"AAddress", "联系地址"}, {"Remark", "备注"}, {"theState", "状态"}, {"thePY", "拼音", 0, true}},
           .fields = {{"AName", "姓        名："}, {"IDCard", "身份证号："}, {"APhone", "电话号码："},
                      {"AAddress", "联系地址："}, {"Remark", "备        注："}},
           .groupTitle = "员工信息",
           .checks = {{"AName", "姓名 不能为空！请重新录入！"}},
           .scope = ui::Scope::OwnStore,
           .duplicate = "员工姓名 添加重复！",
           .duplicateScope = ui::Scope::OwnStore,
           .lastRowMessage = "员工只有一个了，不能删除！"},
          parent) {}

}  // namespace fv

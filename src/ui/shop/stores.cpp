/*
 * Sets up the generic master-data screen for the BStore table, with name, contact and address
 * required and a warning shown before a store is modified. A delete is refused when
 * settings::refuseStoreDelete returns a reason for the store's name; the row id is not used.
 */
#include "ui/shop/stores.h"

#include "settings/rows_in_use.h"

namespace fv {

TfrmStore::TfrmStore(Db& db, QWidget* parent)
    : MasterDataScreen(
          db,
          {.caption = "门店管理",
           .table = "BStore",
           .orderBy = "ID",
           .grid = {{"theName", "门店名称"}, {"thePhone", "联系方式"}, {"theAdd", "地址"}, {"Remark", "备注"},
                    {"thePY", "拼音", 0, true}},
           .fields = {{"theName", "门店名称："}, {"thePhone", "联系方式："}, {"theAdd", "地        址："},
                      {"Remark", "备        注："}},
           .groupTitle = "门店信息",
           .checks = {{"theName", "门店名称 不能为空！请重新录入！"},
                      {"thePhone", "联系方式 不能为空！请重新录入！"},
                      {"theAdd", "地址 不能为空！请重新录入！"}},
           .duplicate = "门店名称 添加重复！",
           .modifyWarning = "如果您已经录入该门店的信息，请不要修改，修改将导致该门店的信息丢失！",
           .refuseDelete = [](Db& db, qint64, const QString& name) { return settings::refuseStoreDelete(db, name); }},
          parent) {}

}  // namespace fv

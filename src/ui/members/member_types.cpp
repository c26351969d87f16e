#include "ui/members/member_types.h"

#include "ui/members/member_field_rules.h"

namespace fv {

// Defines 会员类别管理 wholly through the MasterDataScreen description of the theCType table: the grid
// columns, the five editable fields, the hints, the empty-value checks and the duplicate message.
// The generic screen does the listing, saving and checking. Only four fields are checked, so 备注
// may stay empty. 享受折扣 and 积分比例 borrow the number rules of the member form's theZK and theJFType
// fields.
TfrmCType::TfrmCType(Db& db, QWidget* parent)
    : MasterDataScreen(
          db,
          {.caption = "会员类别管理",
           .table = "theCType",
           .grid = {{"theName", "会员类别"}, {"theM", "最低消费", 80}, {"theZK", "享受折扣", 80},
                    {"theJF", "积分比例", 80}, {"Remark", "备注"}, {"thePY", "拼音"}, {"theState", "状态"},
                    {"ID", "编号"}},
           // Discount and ratio take what the member forms take, since choosing a type copies them there.
           .fields = {{"theName", "会员类别："},
                      {"Remark", "备        注："},
                      {"theM", "最低消费："},
                      {"theZK", "享受折扣：", {}, {}, 0, ui::memberFieldRule("theZK")->number},
                      {"theJF", "积分比例：", {}, {}, 0, ui::memberFieldRule("theJFType")->number}},
           .groupTitle = "会员类别信息",
           .hints = {"100 表示不折扣，90 表示 9 折", "1 表示消费 1 元积 1 分，0.9 表示消费 0.9 元积 1 分",
                     "消费额大于或等于 最低消费，会员卡 自动升级"},
           .checks = {{"theName", "会员类别 不能为空！请重新录入！"},
                      {"theM", "最低消费 不能为空！请重新录入！"},
                      {"theZK", "享受折扣 不能为空！请重新录入！"},
                      {"theJF", "积分比例 不能为空！请重新录入！"}},
           .duplicate = "会员类别 添加重复！"},
          parent) {}

}  // namespace fv

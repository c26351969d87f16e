/*
 * Returns the column list shared by the order lists. Each entry gives a field or expression and a
 * caption, then optionally a width, a hidden flag and a value kind. ID and CID come first with
 * width 0 and the flag set. Amounts are typed as money and points as a number. The last column is
 * the expression "MHJ - MJJ", total less purchase amount.
 */
#include "ui/orders/order_columns.h"

namespace fv::ui {

QList<QueryColumn> orderListColumns() {
    // Short local names for the two column kinds used below.
    const auto money = ColumnKind::Money;
    const auto number = ColumnKind::Number;
    // Listed first, zero-width and flagged, so the ids travel with each row without showing.
    return {{"ID", "ID", 0, true},
            {"CID", "CID", 0, true},
            {"myDate", "订单日期"},
            {"theNum", "订单编号"},
            {"DDType", "客户类型"},
            {"CNum", "会员卡号"},
            {"CType", "会员类别"},
            {"DName", "订花人", 80},
            {"DSex", "订花性别"},
            {"DPhone", "订花电话", 100},
            {"SName", "收花人", 80},
            {"SSex", "收花性别"},
            {"SPhone", "收花电话", 100},
            {"SArea", "区域"},
            {"SAdd", "收花地址", 150},
            {"YYt", "订花用途"},
            {"YWP", "订花对象"},
            {"YDate", "送达日期"},
            {"YTime", "送达时间"},
            {"YLY", "留言", 150},
            {"YYQ", "送花要求", 150},
            {"MXh", "商品金额", 60, false, money},
            {"MSdf", "礼仪速递", 60, false, money},
            {"MQt", "其它费用", 60, false, money},
            {"MZR", "折让金额", 60, false, money},
            {"MHJ", "合计金额", 60, false, money},
            {"MSJ", "实收金额", 60, false, money},
            {"MYE", "应收金额", 60, false, money},
            {"theJF", "本次积分", 60, false, number},
            {"UName", "接单人"},
            {"AName", "花艺师"},
            {"PSName", "递送人"},
            {"BType", "订单类型"},
            {"theState", "订单状态"},
            {"Remark", "备注", 200},
            {"DDState", "状态"},
            {"theFP", "开发票"},
            {"theKC", "库存"},
            {"theTZ", "送达通知"},
            {"theJK", "送达结款"},
            {"MDName", "门店名称"},
            {"WName", "仓库名称"},
            {"MJJ", "进货金额", 60, false, money},
            {"MHJ - MJJ", "利润金额", 60, false, money}};
}

}  // namespace fv::ui

/*
 * Builds pieces that several order screens share: the SQL scope of live orders in the user's
 * store, the customer filter rows, and the query for an order's lines. Each call returns a fresh
 * value and holds no state, but the store name is read from the session at the moment of the call.
 */
#include "ui/orders/order_lists.h"

#include "orders/order.h"
#include "session/session.h"
#include "ui/kit/query_screen.h"

namespace fv::ui {

// The fragment begins with " AND ", so it can only be appended to an existing condition. The store
// name is bound as a parameter rather than written into the SQL.
SqlFragment liveOrdersOfOwnStore() { return {" AND theDel = '否' AND MDName = ?", {Session().StoreName}}; }

// The returned pointers let a screen read the customer filters back when it builds its own
// criteria. The date reminder screens use them this way; screens that do not need them ignore the
// result.
CustomerFilters addCustomerFilters(QueryScreen& screen, bool autoTick) {
    const auto contains = TextFilter::Match::Contains;
    CustomerFilters added;
    added.kind = screen.addFilter(new ChoiceFilter("客户类型", "DDType", {orders::MemberOrder, orders::WalkInOrder}, autoTick));
    added.texts << screen.addFilter(new TextFilter("会员卡号", "CNum", contains, autoTick));
    added.texts << screen.addFilter(new TextFilter("订  花  人", "DName", contains, autoTick));
    added.texts << screen.addFilter(new TextFilter("订花电话", "DPhone", contains, autoTick));
    added.texts << screen.addFilter(new TextFilter("收  花  人", "SName", contains, autoTick));
    added.texts << screen.addFilter(new TextFilter("收花电话", "SPhone", contains, autoTick));
    added.texts << screen.addFilter(new TextFilter("收花地址", "SAdd", contains, autoTick));
    return added;
}

// When warehouseShown is false, theMD gets width 0 and the hidden flag. theID and ID are always
// hidden. ID is the value the line pop-up actions read to find the line. Lines with the same myBH
// keep their ID order.
ListQuery orderLines(bool warehouseShown) {
    const auto money = ColumnKind::Money;
    const auto number = ColumnKind::Number;
    return {.from = "UO_Bill",
            .columns = {{"theMD", "仓库名称", 0, !warehouseShown},
                        {"theType", "类别"},
                        {"SNum", "编号"},
                        {"theName", "名称"},
                        {"theUnit", "单位"},
                        {"theCount", "数量", 60, false, number},
                        {"thePrice", "单价", 60, false, money},
                        {"theMoney", "金额", 80, false, money},
                        {"Remark", "备注", 300},
                        {"theCK", "出库"},
                        {"CKDate", "出库日期"},
                        {"theTH", "退货"},
                        {"theID", "theID", 0, true, number},
                        {"ID", "ID", 0, true, number}},
            .orderBy = "myBH, ID"};
}

}  // namespace fv::ui

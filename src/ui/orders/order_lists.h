// What the order lists share: the live orders of the user's store, the customer filters, and the
// line list of the current order.
#pragma once

#include <QList>

#include "data/list_query.h"
#include "data/sql_fragment.h"

namespace fv::ui {

class ChoiceFilter;
class QueryScreen;
class TextFilter;

// " AND theDel = '否' AND MDName = ?": live orders of the user's store (Session().StoreName).
SqlFragment liveOrdersOfOwnStore();

// The customer filter rows of a screen, as added.
struct CustomerFilters {
    ChoiceFilter* kind = nullptr;  // DDType
    QList<TextFilter*> texts;      // CNum, DName, DPhone, SName, SPhone, SAdd
};

// 客户类型, 会员卡号, 订  花  人, 订花电话, 收  花  人, 收花电话, 收花地址: the customer kind
// exactly, the others contained in their column. With autoTick, changing an input ticks its box.
CustomerFilters addCustomerFilters(QueryScreen& screen, bool autoTick);

// The lines (UO_Bill) of an order, keyed by theNum, in line order: 仓库名称 (shown or hidden), 类别,
// 编号, 名称, 单位, 数量, 单价, 金额, 备注, 出库, 出库日期, 退货, and hidden theID and ID.
ListQuery orderLines(bool warehouseShown);

}  // namespace fv::ui

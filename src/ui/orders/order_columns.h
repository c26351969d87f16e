// The columns of the order lists (订单管理, 订单查询): one SELECT on UOrder, ID and CID hidden
// first, then the order as the shop reads it, ending with its cost and profit.
#pragma once

#include <QList>

#include "data/list_query.h"

namespace fv::ui {

QList<QueryColumn> orderListColumns();

}  // namespace fv::ui

/*
 * Sets up 花艺查询 as a read-only arrangement catalogue list with export settings and no pop-up
 * actions.
 */
#include "ui/catalogue/arrangement_query.h"

namespace fv {

namespace {

// Unlike 花艺管理, theJJ is captioned 进货单价 here and comes after 销售单价, not before it.
ListQuery query() {
    const auto money = ColumnKind::Money;
    return ui::ArrangementCatalogueList::liveArrangements({{"theNum", "花艺编号"},
                                                           {"theType", "花艺分类"},
                                                           {"theName", "花艺名称"},
                                                           {"theUnit", "单位"},
                                                           {"theMoney", "销售单价", 60, false, money},
                                                           {"theJJ", "进货单价", 60, false, money},
                                                           {"theHY", "花语", 250},
                                                           {"Remark", "备注", 250},
                                                           {"theState", "状态"},
                                                           {"ID", "ID", 0, true}});
}

}  // namespace

// The export leaves out 状态 and sets its own column widths. Both are passed with the caption and
// query to the shared catalogue list.
TfrmSP_Q::TfrmSP_Q(Db& db, QWidget* parent)
    : ArrangementCatalogueList(db, {.caption = "花艺查询",
                                    .query = query(),
                                    .exportTitle = "花艺表",
                                    .unexported = {"状态"},
                                    .exportWidths = {4, 10, 10, 20, 4, 8, 8, 20, 20}},
                               parent) {}

}  // namespace fv

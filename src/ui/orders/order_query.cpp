/*
 * Sets up 订单查询 on top of DocumentManageScreen. query() and lines() declare the list and line
 * columns. scope() limits rows to the stores the user may see and, for a targeted opening, to the
 * given card or phone values. The constructor adds the filters. The staff and warehouse filters
 * start empty and are filled by offerStoreLists, first for the session's store and again each time
 * the store filter changes. The only action opens the order view.
 */
#include "ui/orders/order_query.h"

#include <QComboBox>

#include "data/services.h"
#include "orders/order.h"
#include "session/session.h"
#include "ui/kit/form_helpers.h"
#include "ui/orders/order_columns.h"
#include "ui/orders/order_view.h"

namespace fv {

// Each total is one aggregate over the listed orders. Profit sums MHJ - MJJ row by row, so it
// equals 合计 minus 进货.
ListQuery TfrmDD_Q::query() {
    const auto money = ColumnKind::Money;
    return {.from = "UOrder",
            .columns = ui::orderListColumns(),
            .where = "theDel = '否'",
            // Newest first: by order date, then number. The order date's index then yields the
            // rows of a long date range already in order, day by day, so the first screenful
            // shows without sorting the whole range first.
            .orderBy = "myDate DESC, theNum DESC",
            .totals = {{"商品：", "SUM(MXh)", money, "商品金额"},
                       {"速递：", "SUM(MSdf)", money, "礼仪速递"},
                       {"其它：", "SUM(MQt)", money, "其它费用"},
                       {"折让：", "SUM(MZR)", money, "折让金额"},
                       {"合计：", "SUM(MHJ)", money, "合计金额"},
                       {"实收：", "SUM(MSJ)", money, "实收金额"},
                       {"应收：", "SUM(MYE)", money, "应收金额"},
                       {"进货：", "SUM(MJJ)", money, "进货金额"},
                       {"利润：", "SUM(MHJ - MJJ)", money, "利润金额"}}};
}

// These are the same columns as ui::orderLines without the warehouse and hidden ID columns. This
// screen adds no line actions, so it never needs a line ID.
ListQuery TfrmDD_Q::lines() {
    const auto money = ColumnKind::Money;
    return {.from = "UO_Bill",
            .columns = {{"theType", "类别"},
                        {"SNum", "编号"},
                        {"theName", "名称"},
                        {"theUnit", "单位"},
                        {"theCount", "数量", 60, false, ColumnKind::Number},
                        {"thePrice", "单价", 60, false, money},
                        {"theMoney", "金额", 80, false, money},
                        {"Remark", "备注", 300},
                        {"theCK", "出库"},
                        {"CKDate", "出库日期"},
                        {"theTH", "退货"}},
            .orderBy = "myBH, ID"};
}

namespace {

// The user-store scope always applies. With values, one IN condition is added on the column chosen
// by the enum. For example, by OrdererPhone with values a and b, it adds " AND DPhone IN (?, ?)"
// with a and b bound.
SqlFragment scope(const TfrmDD_Q::OrdersOf& of) {
    SqlFragment s = ui::userStoresScope("MDName");
    if (of.values.isEmpty()) return s;
    // The array is indexed by the enum, so its order must stay Card, OrdererPhone, RecipientPhone.
    static const char* const columns[] = {"CNum", "DPhone", "SPhone"};
    QStringList marks;
    QVariantList values;
    for (const QString& v : of.values) {
        marks << "?";
        values << v;
    }
    // Only the column name from the fixed array is written into the SQL. The caller's values are
    // bound as parameters.
    s += {QString(" AND %1 IN (%2)").arg(columns[of.by], marks.join(", ")), values};
    return s;
}

}  // namespace

// An opening with values lists at once. A plain opening waits for 查询.
TfrmDD_Q::TfrmDD_Q(Db& db, const OrdersOf& of, QWidget* parent)
    : DocumentManageScreen(db,
                           {.list = {.caption = "订单查询",
                                     .query = query(),
                                     .exportTitle = "订单信息报表",
                                     .sortable = true,
                                     .scope = scope(of)},
                            .listOnOpen = !of.values.isEmpty(),
                            .documentKey = "订单编号",
                            .lines = lines(),
                            .linesKey = "theNum"},
                           parent) {
    setObjectName("TfrmDD_Q");
    using ui::ChoiceFilter;
    using ui::DateRangeFilter;
    using ui::TextFilter;
    const SessionData& s = Session();
    // An invalid work date falls back to the computer's clock.
    const QDate work = s.workDate().isValid() ? s.workDate() : QDate::currentDate();
    // For a targeted opening the order-date filter starts off, so orders of any date are listed.
    addFilter(new DateRangeFilter("订单日期", "myDate", work.addMonths(-1), work))->setOn(of.values.isEmpty());
    addFilter(new ChoiceFilter("客户类型", "DDType", {orders::MemberOrder, orders::WalkInOrder}));
    addFilter(new TextFilter("会员卡号", "CNum"));
    addFilter(new TextFilter("订  花  人", "DName"));
    addFilter(new TextFilter("订花电话", "DPhone"));
    addFilter(new TextFilter("收  花  人", "SName"));
    addFilter(new TextFilter("收花电话", "SPhone"));
    addFilter(new TextFilter("收花地址", "SAdd"));
    // The store choices are only the stores the user may see.
    auto* store = addFilter(new ChoiceFilter("门店名称", "MDName", lookup::DBComBStoreCKMD(db, s.userStoreList())));
    // These four filters are kept as members because offerStoreLists refills their choices after
    // construction.
    orderTaker_ = addFilter(new ChoiceFilter("接  单  人", "UName", {}));
    florist_ = addFilter(new ChoiceFilter("花  艺  师", "AName", {}));
    deliverer_ = addFilter(new ChoiceFilter("递  送  人", "PSName", {}));
    addFilter(new ChoiceFilter("订单类型", "BType", lookup::DBComBType(db)));
    warehouse_ = addFilter(new ChoiceFilter("仓库名称", "WName", {}));
    addFilter(new DateRangeFilter("送达日期", "YDate", work.addMonths(-1), work));
    addFilter(new TextFilter("备        注", "Remark"));
    // The initial staff and warehouse lists come from the session's own store.
    offerStoreLists(s.StoreName);
    // An empty name, as while the combo is cleared, leaves the lists of the previous store in
    // place.
    connect(store->combo(), &QComboBox::currentTextChanged, this, [this](const QString& name) {
        if (!name.isEmpty()) offerStoreLists(name);
    });

    QAction* view = addPopupAction("查看订单 &V", "actView", ui::Right::None, [this] { viewOrder(); });
    setDoubleClickAction(view);
}

void TfrmDD_Q::offerStoreLists(const QString& store) {
    QStringList staff, warehouses;
    // Both lookups run in one guard. If either fails, no filter is changed, so the lists never mix
    // two stores.
    if (!ui::runGuarded(this, [&] {
            staff = lookup::DBComArtificer(db(), store);
            warehouses = lookup::DBComBWareMD(db(), store);
        }))
        return;
    // The order taker, florist and deliverer filters all offer the same staff list.
    for (ui::ChoiceFilter* f : {orderTaker_, florist_, deliverer_}) f->setChoices(staff);
    warehouse_->setChoices(warehouses);
}

// The view opens with false here, where 订单管理 passes true.
void TfrmDD_Q::viewOrder() { openOrderView(db(), selectedValue("ID").toLongLong(), false, this); }

}  // namespace fv

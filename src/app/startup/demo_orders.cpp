#include "app/startup/demo_context.h"
#include "app/startup/demo_shop.h"
#include "members/stored_value.h"
#include "orders/order_actions.h"
#include "orders/order_returns.h"
#include "orders/posting.h"

namespace fv::demo {

namespace {

orders::Order newOrder(Demo& d, const QDate& on, const QString& store, bool pickUp) {
    using namespace orders;
    const QStringList& staff = store == MainStore ? MainStaff : BranchStaff;
    const QString warehouse = store == MainStore ? MainWarehouse : BranchWarehouse;
    Order o;
    o.orderDate = d.day(on);
    if (d.chance(80)) {
        const Demo::Member& m = d.pick(d.members);
        o.memberId = m.id, o.cardNumber = m.card, o.memberType = m.type, o.discount = m.discount;
        o.pointsRatio = "1";
        o.DName = m.name, o.DSex = m.sex, o.DPhone = m.phone;
    } else {
        o.walkIn = true, o.discount = "100", o.pointsRatio = "1";
        o.DName = d.person(), o.DSex = d.chance(50) ? "女" : "男", o.DPhone = d.phone();
    }
    o.SName = d.person(), o.SSex = d.chance(60) ? "女" : "男", o.SPhone = d.phone();
    o.SArea = d.chance(70) ? "市区" : "郊区", o.SAdd = d.address();
    o.YYt = d.pick(QStringList{"生日", "爱情", "友情", "祝福", "探望"}), o.YWP = d.pick(QStringList{"恋人", "朋友", "家人", "同事"});
    o.YDate = d.day(on.addDays(d.below(3)));
    o.timeSlot = d.pick(QStringList{"上午", "下午", "晚上"});
    o.YLY = d.pick(QStringList{"生日快乐！", "愿你每天都开心。", "早日康复！", "我爱你。", "祝开业大吉！"});
    o.deliveryFee = QString::number(d.below(3) * 10);
    o.orderTaker = d.pick(staff), o.florist = d.pick(staff), o.deliverer = d.pick(staff);
    o.BType = d.pick(QStringList{"电话订单", "电话订单", "网络订单", "客户上门"});
    o.warehouse = warehouse;
    o.takeStock = true;
    o.vaseBack = d.chance(5);
    o.state = pickUp ? ToPickUp : ToDeliver;
    const Demo::Item& a = d.pick(d.arrangements);
    o.lines = {{ArrangementLine, a.id, a.name, a.unit, 1 + d.below(2), a.price, "", a.cost, a.category, warehouse, a.code, o.florist}};
    if (d.chance(30)) {
        const Demo::Item& m = d.materials[d.below(6)];
        o.lines.append({MaterialLine, m.id, m.name, m.unit, 3 + d.below(9), m.price, "", m.cost, m.category, warehouse, m.code, ""});
    }
    // Paid in full, in part or not at all; now and then from the member's card.
    const Money sum = total(o);
    const int way = d.below(10);
    const Money paid = way < 7 ? sum : way < 9 ? Money::fromRaw(sum.raw() / 2) : Money();
    QString method = d.pick(QStringList{"现金", "现金", "支付宝", "银联卡"});
    if (!o.walkIn && d.chance(20)) {
        const Money balance = Money::fromVariant(d.db.scalar("SELECT AMoney FROM BCustom WHERE CID = ?", {o.memberId}));
        if (balance >= paid) method = members::CardMethod;
    }
    if (!paid.isZero()) o.receipts = {{0, method, paid, "", ""}};
    o.received = paid.toString();
    return o;
}

}  // namespace

// Orders of every day, each store its own, followed through as the shop would: delivered or picked
// up on their day, most of what is owed collected later, one debt written off, a returned line and
// a voided order; the orders of today and the coming days wait for delivery.
void makeOrders(Demo& d) {
    QList<qint64> owing;
    for (QDate on = d.first; on <= d.today; on = on.addDays(1)) {
        for (int i = 0, n = 3 + d.below(4); i < n; ++i) {
            const QString store = i % 3 == 2 ? Branch : MainStore;
            // One in seven orders is picked up at the store, the first of today's among them.
            const orders::Order o = newOrder(d, on, store, d.chance(15) || (on == d.today && i == 0));
            const Actor taker{d.day(on), store == MainStore ? Admin : demoUsers()[1].name, store};
            const orders::PostResult posted = orders::post(d.db, o, {taker, {"100", "1"}, members::Points::whole(1), true});
            require("订单", posted.problem);
            const QDate due = QDate::fromString(o.YDate, "yyyy-MM-dd");
            if (due >= d.today) continue;
            const Actor done{o.YDate, taker.userName, store};
            if (o.state == orders::ToPickUp) require("已取", orders::pickUp(d.db, posted.orderId, done));
            else require("已送", orders::deliver(d.db, posted.orderId, {o.YDate, 10 + d.below(8), 30, o.deliverer, o.florist}, done));
            if (!orders::receiptsSum(o).isZero() && orders::receiptsSum(o) < orders::total(o)) owing.append(posted.orderId);
        }
    }
    // Most debts are collected a few days later; the newest one is written off today.
    for (int i = 0; i < owing.size(); ++i) {
        const qint64 id = owing[i];
        const QDate due = QDate::fromString(d.db.scalar("SELECT YDate FROM UOrder WHERE ID = ?", {id}).toString(), "yyyy-MM-dd");
        const QDate on = std::min(due.addDays(3), d.today);
        const Actor actor = d.actor(on);
        if (i == owing.size() - 1) {
            require("坏帐", orders::writeOff(d.db, id, "客户联系不上", d.actor(d.today)));
            continue;
        }
        if (i % 3 == 0) continue;  // still owed
        const Money owed = Money::fromVariant(d.db.scalar("SELECT MYE FROM UOrder WHERE ID = ?", {id}));
        require("收款", orders::collect(d.db, id, {owed.toString(), "现金", false, true, d.day(on), "小王", ""}, actor));
    }
    // A bouquet of yesterday's delivery returned today, and an order cancelled by its customer.
    const QDate returnDay = d.today;
    const qint64 line = d.db.scalar("SELECT MIN(b.ID) FROM UO_Bill b JOIN UOrder o ON o.theNum = b.theNum "
                                    "WHERE o.theState = '已送' AND o.WName = ? AND o.YDate < ?",
                                    {MainWarehouse, d.day(returnDay)})
                            .toLongLong();
    if (line) {
        const std::optional<orders::ReturnableLine> returnable = orders::readReturnableLine(d.db, line);
        require("退货", orders::returnLine(d.db, {line, d.day(returnDay), "1", returnable->price.toString(), "现金", "小王",
                                                  MainWarehouse, "花有损伤"},
                                          d.actor(returnDay)));
    }
    const qint64 cancelled =
        d.db.scalar("SELECT MAX(ID) FROM UOrder WHERE theState = '未送' AND theDel = '否' AND WName = ?", {MainWarehouse}).toLongLong();
    if (cancelled) require("注销订单", orders::voidOrder(d.db, cancelled, d.actor(d.today)));
}


}  // namespace fv::demo

#include "app/startup/demo_context.h"
#include "documents/documents.h"
#include "funds/expenses.h"
#include "funds/partner_money.h"
#include "funds/partners.h"

namespace fv::demo {

namespace {

documents::Document document(Demo& d, const QDate& on, qint64 partner, const QString& warehouse, const QString& remark) {
    documents::Document doc;
    doc.date = d.day(on), doc.partner = partner, doc.handler = d.pick(MainStaff), doc.warehouse = warehouse;
    doc.remark = remark;
    return doc;
}

void addLine(documents::Document& doc, const Demo::Item& item, int count, Money price) {
    doc.lines.append({item.id, count, price, price * count, ""});
}

void save(Demo& d, const documents::DocumentKind& kind, const documents::Document& doc, const Actor& actor) {
    require(kind.caption, documents::saveDocument(d.db, kind, doc, true, actor, false).problem);
}

}  // namespace

// The partner units: a flower wholesaler and a supplier of vases (purchases and payments), a hotel
// and a company (sales, rentals and receipts).
void makePartners(Demo& d) {
    const auto unit = [&](const QString& name, const QString& contact, const QString& trade) {
        const funds::AddedUnit added =
            funds::addUnit(d.db, d.actor(d.first.addDays(-1)),
                           {name, contact, d.phone(), "", "", "北京", "北京", d.address(), "", "", "", "", trade, ""});
        require(name, added.problem);
        return added.id;
    };
    d.supplier = unit("昆明花卉批发", "王经理", "鲜花批发");
    d.florist = unit("花器花艺用品", "陈经理", "花器");
    d.hotel = unit("喜来酒店", "赵经理", "酒店");
    d.company = unit("花园科技公司", "孙主任", "公司");
}


// The material documents of each week, the last week's today: a purchase for both warehouses, a
// transfer to the branch, a sale and a rental to the partners, wilted stock written off and, now and
// then, an overflow.
void makeStockDocuments(Demo& d) {
    for (QDate week = d.today; week >= d.first; week = week.addDays(-7)) {
        const Actor actor = d.actor(week);
        documents::Document purchase = document(d, week, d.supplier, MainWarehouse, "每周进货");
        for (const Demo::Item& m : d.materials) addLine(purchase, m, m.category == "花篮" ? 40 : 400, m.cost);
        const Money total = documents::documentTotal(purchase);
        purchase.paid = (d.chance(50) ? total : total - Money::yuan(200)).toString();
        purchase.method = "现金";
        save(d, documents::materialPurchase(), purchase, actor);

        documents::Document transfer = document(d, week, 0, BranchWarehouse, "分店补货");
        transfer.sourceWarehouse = MainWarehouse;
        for (const Demo::Item& m : d.materials) addLine(transfer, m, m.category == "花篮" ? 10 : 100, m.cost);
        save(d, documents::materialTransfer(), transfer, actor);

        const QDate saleDay = std::min(week.addDays(2), d.today);
        documents::Document sale = document(d, saleDay, d.pick(QList<qint64>{d.hotel, d.company}), MainWarehouse, "");
        for (int i = 0; i < 3; ++i) {
            const Demo::Item& m = d.materials[d.below(9)];
            addLine(sale, m, 20 + d.below(30), m.price);
        }
        sale.paid = d.chance(50) ? documents::documentTotal(sale).toString() : "0";
        sale.method = "现金";
        save(d, documents::materialSale(), sale, d.actor(saleDay));

        const QDate lossDay = std::min(week.addDays(4), d.today);
        documents::Document loss = document(d, lossDay, 0, MainWarehouse, "花材枯萎");
        for (int i = 0; i < 2; ++i) {
            const Demo::Item& m = d.materials[d.below(6)];
            addLine(loss, m, 5 + d.below(10), m.cost);
        }
        save(d, documents::materialLoss(), loss, d.actor(lossDay));

        if (week == d.today || d.chance(40)) {
            documents::Document overflow = document(d, lossDay, 0, MainWarehouse, "盘点多出");
            addLine(overflow, d.materials[d.below(9)], 3, d.materials[0].cost);
            save(d, documents::materialOverflow(), overflow, d.actor(lossDay));
        }

        documents::Document rental = document(d, saleDay, d.hotel, MainWarehouse, "大堂摆花");
        addLine(rental, d.materials[11], 4, Money::yuan(30));
        rental.paid = "0", rental.method = "现金";
        rental.rent = "120";
        rental.until = d.day(saleDay.addDays(30));
        rental.state = std::array{"未摆", "已摆", "回收"}[d.below(3)];
        save(d, documents::materialRental(), rental, d.actor(saleDay));
    }
}

// Partner money: the wholesaler is paid and the hotel pays every month; expenses of the month. The
// last month's are today's.
void makeMoney(Demo& d) {
    for (QDate on = d.today; on >= d.first; on = on.addDays(-30)) {
        const Actor actor = d.actor(on);
        require("付款", funds::savePartnerMoney(d.db, funds::paymentKind(),
                                                {d.supplier, "300", "现金", "小王", "货款", d.day(on)}, actor)
                            .problem);
        require("收款", funds::savePartnerMoney(d.db, funds::receiptKind(),
                                                {d.hotel, "300", "现金", "小王", "花材款", d.day(on)}, actor)
                            .problem);
        for (const auto& [type, detail, amount] : {std::tuple{"管理费用", "房租", "3000"}, std::tuple{"管理费用", "工资", "8000"},
                                                   std::tuple{"管理费用", "电费", "260"}, std::tuple{"销售费用", "广告费", "500"}})
            require("支出", funds::saveExpense(d.db, {type, detail, amount, "0", "现金", "小王", "", d.day(on)}, actor).problem);
    }
}


}  // namespace fv::demo

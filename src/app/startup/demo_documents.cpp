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

qint64 save(Demo& d, const documents::DocumentKind& kind, const documents::Document& doc, const Actor& actor) {
    const documents::SaveResult saved = documents::saveDocument(d.db, kind, doc, true, actor, false);
    require(kind.caption, saved.problem);
    return saved.id;
}

// The documents of the first week and now and then another were entered by mistake and are voided;
// never one of today's, so that the default query of each list still finds today's.
void maybeVoid(Demo& d, const documents::DocumentKind& kind, qint64 id, const QDate& on) {
    const bool mistaken = on < d.first.addDays(7) || d.chance(8);
    if (mistaken && on != d.today) require("注销" + kind.caption, documents::voidDocument(d.db, kind, id));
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

// The arrangement documents of each week, the last week's today: arrangements bought from the
// florist supplier, sent to the branch, sold to the hotel and the company, wilted ones written off
// (once putting their materials back) and, now and then, an overflow. More come in than go out, so
// the orders still find them in stock.
void makeArrangementDocuments(Demo& d) {
    bool materialsBack = false;
    for (QDate week = d.today; week >= d.first; week = week.addDays(-7)) {
        const QDate saleDay = std::min(week.addDays(2), d.today), lossDay = std::min(week.addDays(4), d.today);
        const auto some = [&](documents::Document& doc, int lines, int least, bool atPrice) {
            for (int i = 0; i < lines; ++i) {
                const Demo::Item& a = d.arrangements[d.below(int(d.arrangements.size()))];
                addLine(doc, a, least + d.below(least + 1), atPrice ? a.price : a.cost);
            }
        };

        documents::Document purchase = document(d, week, d.florist, MainWarehouse, "花艺进货");
        some(purchase, 3, 10, false);
        purchase.paid = (d.chance(50) ? documents::documentTotal(purchase) : Money::yuan(500)).toString();
        purchase.method = "现金";
        maybeVoid(d, documents::arrangementPurchase(), save(d, documents::arrangementPurchase(), purchase, d.actor(week)),
                  week);

        documents::Document transfer = document(d, week, 0, BranchWarehouse, "分店花艺补货");
        transfer.sourceWarehouse = MainWarehouse;
        some(transfer, 2, 3, false);
        maybeVoid(d, documents::arrangementTransfer(),
                  save(d, documents::arrangementTransfer(), transfer, d.actor(week)), week);

        for (const qint64 customer : {d.hotel, d.company}) {
            documents::Document sale = document(d, saleDay, customer, MainWarehouse, "");
            some(sale, 2, 2, true);
            sale.paid = d.chance(50) ? documents::documentTotal(sale).toString() : "0";
            sale.method = "现金";
            maybeVoid(d, documents::arrangementSale(), save(d, documents::arrangementSale(), sale, d.actor(saleDay)),
                      saleDay);
        }

        documents::Document loss = document(d, lossDay, 0, MainWarehouse, "花艺枯萎");
        some(loss, 1, 1, false);
        if (!materialsBack && week < d.today) {
            loss.remark = "拆下可用花材";
            loss.returnMaterials = materialsBack = true;
        }
        maybeVoid(d, documents::arrangementLoss(), save(d, documents::arrangementLoss(), loss, d.actor(lossDay)),
                  lossDay);

        if (week == d.today || d.chance(40)) {
            documents::Document overflow = document(d, lossDay, 0, MainWarehouse, "盘点多出");
            some(overflow, 1, 1, false);
            maybeVoid(d, documents::arrangementOverflow(),
                      save(d, documents::arrangementOverflow(), overflow, d.actor(lossDay)), lossDay);
        }
    }
}

// The florists' productions of each week, the last week's today: a few arrangements made from the
// main warehouse's materials into the same warehouse; the first one was entered by mistake and is
// voided.
void makeProductions(Demo& d) {
    bool voided = false;
    for (QDate week = d.today; week >= d.first; week = week.addDays(-7)) {
        for (const QDate on : {week, std::min(week.addDays(3), d.today)}) {
            documents::Document production = document(d, on, 0, MainWarehouse, "节日备货");
            production.sourceWarehouse = MainWarehouse;
            const Demo::Item& a = d.arrangements[d.below(int(d.arrangements.size()))];
            addLine(production, a, 2 + d.below(4), a.cost);
            const qint64 id = save(d, documents::arrangementProduction(), production, d.actor(on));
            if (!voided && on < d.first.addDays(7)) {
                require("注销花艺制作", documents::voidDocument(d.db, documents::arrangementProduction(), id));
                voided = true;
            }
        }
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

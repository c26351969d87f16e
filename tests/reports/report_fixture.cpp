/*
 * Builds the shop that report tests read, entirely through the program's own services: a branch
 * store and warehouse, florists, a material and arrangement catalogue with a recipe, opening stock
 * through the stock journal, two members and two partner units. It then posts, in date order over
 * three months, orders, returns, collections, material documents, expenses, top-ups and partner
 * money, with some of each voided. Every service result passes through check, so any refusal
 * throws a DbError and stops the build. makeReportShop returns the ids that tests need to look
 * rows up.
 */
#include "reports/report_fixture.h"

#include "data/money.h"
#include "documents/document_kind.h"
#include "documents/documents.h"
#include "funds/expenses.h"
#include "funds/partner_money.h"
#include "funds/partners.h"
#include "members/member_records.h"
#include "members/stored_value.h"
#include "orders/order.h"
#include "orders/order_actions.h"
#include "orders/order_returns.h"
#include "orders/posting.h"
#include "stock/stock_journal.h"

namespace fv::test {

namespace {

// Dereferences the parse result, so the text must be a valid amount such as "79.2".
Money yuanText(const char* text) { return *Money::parse(QString::fromLatin1(text)); }

// Turns a service's refusal into a DbError that names the step, so a shop is never left half built
// without notice.
void check(const Problem& p, const char* what) {
    if (p) throw DbError(QString("%1 refused: %2").arg(what, p.message));
}

// Each actor carries its work date, user and store; the dates spread the writes over three months
// and both stores for the reports to group.
const Actor Wang3{"2026-03-05", "小王", "总店"};
const Actor Li3{"2026-03-20", "小李", "分店"};
const Actor Wang4{"2026-04-10", "小王", "总店"};
const Actor Zhao4{"2026-04-18", "小赵", "分店"};
const Actor Li5{"2026-05-02", "小李", "总店"};
const Actor Wang5{"2026-05-25", "小王", "分店"};

// The price goes to theFJ in BHC and to theMoney in any other table; cost and price are whole
// yuan, e.g. rose cost 2, price 6.
qint64 catalogueRow(Db& db, const QString& table, const QString& code, const QString& name, const QString& category,
                    int cost, int price) {
    const QString priceColumn = table == "BHC" ? "theFJ" : "theMoney";
    return db.insert(QString("INSERT INTO %1 (theNum, theName, theUnit, theJJ, %2, theType, theDel, theState) "
                             "VALUES (?, ?, '支', ?, ?, ?, '否', '启用')")
                         .arg(table, priceColumn),
                     {code, name, Money::yuan(cost).toVariant(), Money::yuan(price).toVariant(), category});
}

// Adds a partner unit through the funds service, dated by the first March actor.
qint64 unit(Db& db, const QString& name) {
    const funds::AddedUnit added = funds::addUnit(
        db, Wang3, {name, "王经理", "010-1234567", "", "", "北京", "北京", "花园路 1 号", "", "", "", "", "鲜花", ""});
    check(added.problem, "unit");
    return added.id;
}

// The phone ends with the card's third character, e.g. "HY1" gives "13800000001", so the card must
// have at least three characters; discount 90 and points ratio 10.
qint64 member(Db& db, const char* card, const char* name) {
    members::MemberFields m;
    m.CNum = card, m.CName = name, m.CSex = "男", m.CPhone = QString("1380000000") + card[2], m.CType = "普通";
    m.theZK = "90", m.theJFType = "10";
    const members::SaveOutcome saved = members::saveMember(db, 0, m, Wang3, members::NewMemberDialogTexts);
    check(saved.problem, "member");
    return saved.cid;
}

// One posting context per actor, so each order is posted under that actor's date and name.
orders::PostingContext context(const Actor& actor) { return {actor, {"100", "10"}, members::Points::whole(1), false}; }

// Only what varies between the fixture's orders; order() fills every other field with the same
// values.
struct OrderShape {
    qint64 memberId;  // 0: walk-in
    QString discount;
    QList<orders::OrderLine> lines;
    QString deliveryFee;
    QList<orders::Receipt> receipts;
    QString warehouse, state, BType, area;
    bool takeStock;
};

// The order date and wish date are the actor's work date, and received is the sum of the receipts
// so the two always agree. A member order always gets card "HY1".
qint64 order(Db& db, const Actor& actor, const OrderShape& s) {
    orders::Order o;
    o.orderDate = actor.workDate;
    o.walkIn = s.memberId == 0;
    o.memberId = s.memberId;
    if (!o.walkIn) o.cardNumber = "HY1", o.memberType = "普通";
    o.discount = s.discount;
    o.pointsRatio = "10";
    o.DName = "张三", o.DSex = "男", o.DPhone = "13800000001";
    o.SName = "李四", o.SSex = "女", o.SPhone = "13900000002";
    o.SArea = s.area, o.SAdd = "花园路 1 号", o.YYt = "爱情", o.YWP = "恋人";
    o.YDate = actor.workDate, o.timeSlot = "下午";
    o.deliveryFee = s.deliveryFee;
    o.orderTaker = actor.userName, o.florist = "小李", o.deliverer = "小赵", o.BType = s.BType;
    o.warehouse = s.warehouse;
    o.state = s.state;
    o.takeStock = s.takeStock;
    o.lines = s.lines;
    o.receipts = s.receipts;
    o.received = orders::receiptsSum(o).toString();
    const orders::PostResult posted = orders::post(db, o, context(actor));
    check(posted.problem, "order");
    return posted.orderId;
}

// Date and handler come from the actor; a voided document is saved first, so both the saved and
// the voided rows exist.
void document(Db& db, const documents::DocumentKind& kind, const Actor& actor, documents::Document d,
              bool voided = false) {
    d.date = actor.workDate;
    d.handler = actor.userName;
    const documents::SaveResult saved = documents::saveDocument(db, kind, d, true, actor);
    check(saved.problem, "document");
    if (voided) check(documents::voidDocument(db, kind, saved.id), "void");
}

// A voided expense is likewise saved before it is voided.
void expense(Db& db, const Actor& actor, const char* type, const char* detail, const char* amount, const char* fee,
             bool voided = false) {
    const funds::ExpenseSaved saved =
        funds::saveExpense(db, {type, detail, amount, fee, "现金", actor.userName, "", actor.workDate}, actor);
    check(saved.problem, "expense");
    if (voided) check(funds::voidExpense(db, saved.id), "void expense");
}

// Returns the top-up id so that a caller can void it.
qint64 topUp(Db& db, const Actor& actor, qint64 cid, const char* amount, const char* bonus, const char* method) {
    const members::TopUpSaved saved = members::topUp(db, {cid, {}, amount, bonus, method, actor.userName, ""}, actor);
    check(saved.problem, "top-up");
    return saved.id;
}

// The kind chooses between a receipt from a unit and a payment to one.
void partnerMoney(Db& db, const funds::PartnerMoneyKind& kind, const Actor& actor, qint64 unitId, const char* amount) {
    check(funds::savePartnerMoney(db, kind, {unitId, amount, "现金", actor.userName, "往来", actor.workDate}, actor).problem,
          "partner money");
}

}  // namespace

ReportShop makeReportShop(Db& db) {
    ReportShop s;
    db.run("INSERT INTO BStore (theName, thePY) VALUES (?, 'FD')", {BranchStore});
    db.run("INSERT INTO BWare (theName, MDName) VALUES (?, ?)", {BranchWarehouse, BranchStore});
    for (const auto& [store, name] : {std::pair{MainStore, "小王"}, {MainStore, "小李"}, {BranchStore, "小李"},
                                      {BranchStore, "小赵"}, {BranchStore, "小王"}})
        db.run("INSERT INTO BArtificer (MDName, AName, theState) VALUES (?, ?, '启用')", {store, QString(name)});

    s.rose = catalogueRow(db, "BHC", "1001", "红玫瑰", "鲜花", 2, 6);
    s.ribbon = catalogueRow(db, "BHC", "1002", "丝带", "辅料", 1, 3);
    s.bouquet = catalogueRow(db, "BSP", "2001", "浪漫花束", "花束", 30, 88);
    // Recipe of arrangement 2001: three roses and one ribbon, ordered by theBH.
    db.run("INSERT INTO SPList (theNum, HCID, HCCount, theBH) VALUES ('2001', ?, 3, 1), ('2001', ?, 1, 2)",
           {s.rose, s.ribbon});
    using stock::StockKind;
    // Each warehouse opens with 500 roses, 200 ribbons and 100 bouquets, written through the
    // journal so that stock and journal agree.
    for (const QString& w : {MainWarehouse, BranchWarehouse}) {
        stock::moveStockWithJournal(db, StockKind::Material, s.rose, 500, w, Wang3, stock::JournalOpeningStock);
        stock::moveStockWithJournal(db, StockKind::Material, s.ribbon, 200, w, Wang3, stock::JournalOpeningStock);
        stock::moveStockWithJournal(db, StockKind::Arrangement, s.bouquet, 100, w, Wang3, stock::JournalOpeningStock);
    }
    s.member1 = member(db, "HY1", "张三");
    s.member2 = member(db, "HY2", "王五");
    s.supplier = unit(db, "花卉批发");
    s.customer = unit(db, "喜来酒店");

    using orders::ArrangementLine, orders::MaterialLine;
    const auto bouquets = [&](int n, const QString& w) {
        return orders::OrderLine{ArrangementLine, s.bouquet, "浪漫花束", "束", n, Money::yuan(88), "", Money::yuan(30),
                                 "花束", w, "2001", ""};
    };
    const auto roses = [&](int n, const QString& w) {
        return orders::OrderLine{MaterialLine, s.rose, "红玫瑰", "支", n, Money::yuan(6), "", Money::yuan(2), "鲜花",
                                 w, "1001", ""};
    };
    const auto cash = [](const char* amount, const char* method = "现金") {
        return orders::Receipt{0, method, yuanText(amount), "", ""};
    };
    const documents::DocumentLine rose2{s.rose, 1, Money::yuan(2), Money::yuan(2), ""};
    // Copies a one-unit line with a new count and sum, e.g. rose2 at 50 gives 50 × 2 = 100.
    const auto lines = [](documents::DocumentLine l, int count) {
        l.count = count;
        l.sum = l.price * count;
        return l;
    };
    const documents::DocumentLine rose6{s.rose, 1, Money::yuan(6), Money::yuan(6), ""};
    const documents::DocumentLine ribbon1{s.ribbon, 1, Money::yuan(1), Money::yuan(1), ""};

    // March.
    topUp(db, Wang3, s.member1, "500", "50", "现金");
    // Two bouquets 2 × 88 = 176 plus a fee of 10 give the 186 paid in cash; delivered, and it
    // takes stock.
    const qint64 o1 = order(db, Wang3, {s.member1, "100", {bouquets(2, MainWarehouse)}, "10", {cash("186")},
                                        MainWarehouse, orders::Delivered, "电话订单", "东城", true});
    document(db, documents::materialPurchase(), Wang3,
             {{}, s.supplier, "100", "现金", {}, MainWarehouse, "", {lines(rose2, 50), lines(ribbon1, 20)}});
    // A walk-in order worth 88 + 5 × 6 = 118 with only 50 received, left to deliver.
    order(db, Li3, {0, "100", {bouquets(1, BranchWarehouse), roses(5, BranchWarehouse)}, "0", {cash("50")},
                    BranchWarehouse, orders::ToDeliver, "门店自取", "西城", false});
    expense(db, Li3, "管理费用", "房租", "300", "1.5");
    document(db, documents::materialLoss(), Li3,
             {{}, 0, "", "", {}, BranchWarehouse, "", {lines(rose2, 5), lines(ribbon1, 2)}});

    // April.
    order(db, Wang4, {s.member1, "90", {bouquets(1, MainWarehouse)}, "0", {cash("79.2", "会员卡")}, MainWarehouse,
                      orders::ToDeliver, "电话订单", "东城", false});
    // The lowest bill ID of o1 is its bouquet line; one bouquet of it is returned with 80 refunded
    // in cash.
    const qint64 line = db.scalar("SELECT MIN(b.ID) FROM UO_Bill b JOIN UOrder o ON o.theNum = b.theNum WHERE o.ID = ?",
                                  {o1})
                            .toLongLong();
    check(orders::returnLine(db, {line, Wang4.workDate, "1", "80", "现金", "小王", MainWarehouse, ""}, Wang4), "return");
    partnerMoney(db, funds::receiptKind(), Wang4, s.customer, "120");
    // A rental set out (已摆) with a rent of 20 and an end date.
    documents::Document rental{{}, s.customer, "25", "现金", {}, MainWarehouse, "", {lines(rose6, 5)}};
    rental.state = "已摆", rental.rent = "20", rental.until = "2026-04-30";
    document(db, documents::materialRental(), Wang4, rental);
    expense(db, Wang4, "销售费用", "广告费", "50", "0", true);
    // Three bouquets, 264, with nothing received; collected in part (100) in May.
    const qint64 o4 = order(db, Zhao4, {0, "100", {bouquets(3, BranchWarehouse)}, "0", {}, BranchWarehouse,
                                        orders::ToDeliver, "网络订单", "西城", false});
    topUp(db, Zhao4, s.member2, "200", "0", "微信");
    document(db, documents::materialSale(), Zhao4,
             {{}, s.customer, "40", "现金", {}, BranchWarehouse, "", {lines(rose6, 10)}});

    // May.
    check(orders::collect(db, o4, {"100", "现金", false, false, Li5.workDate, "小李", ""}, Li5), "collection");
    // Posted and then voided, so the reports see a voided order.
    const qint64 o6 = order(db, Li5, {0, "100", {bouquets(1, MainWarehouse)}, "0", {cash("88")}, MainWarehouse,
                                      orders::ToDeliver, "电话订单", "东城", false});
    check(orders::voidOrder(db, o6, Li5), "void order");
    // The top-up is voided right after it is saved.
    check(members::voidTopUp(db, topUp(db, Li5, s.member1, "100", "0", "现金")), "void top-up");
    partnerMoney(db, funds::paymentKind(), Li5, s.supplier, "200");
    document(db, documents::materialOverflow(), Li5, {{}, 0, "", "", {}, MainWarehouse, "", {lines(rose2, 3)}});
    // Saved and voided, so the voided sale stays beside the April one.
    document(db, documents::materialSale(), Li5, {{}, s.customer, "30", "现金", {}, MainWarehouse, "", {lines(rose6, 5)}},
             true);
    // Ten roses, 60, paid in two receipts: 30 cash and 30 WeChat.
    order(db, Wang5, {0, "100", {roses(10, BranchWarehouse)}, "0", {cash("30"), cash("30", "微信")}, BranchWarehouse,
                      orders::ToDeliver, "电话订单", "北城", false});
    document(db, documents::materialPurchase(), Wang5,
             {{}, s.supplier, "60", "现金", {}, BranchWarehouse, "", {lines(rose2, 30)}});
    expense(db, Wang5, "销售费用", "广告费", "80", "0");
    return s;
}

}  // namespace fv::test

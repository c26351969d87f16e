/*
 * Builds a small test shop (two materials, one bouquet with its recipe, opening stock, a member
 * with a top-up, a supplier, a customer and two expenses) and then drives the program's real
 * saves, edits and voids against it at random. makeShop creates these rows once; readShop finds
 * their ids again by their fixed codes and names, so that another process can write to a database
 * it did not build. randomWrite draws one of 32 cases and runs the matching write. Every choice
 * comes from the one generator passed in, but how many draws a step takes also depends on what the
 * database holds: a write that needs a live row does nothing and draws less when there is none.
 */
#include "reliability/shop_writes.h"

#include "data/money.h"
#include "documents/document_states.h"
#include "documents/documents.h"
#include "funds/expenses.h"
#include "funds/partner_money.h"
#include "funds/partners.h"
#include "members/member_records.h"
#include "members/stored_value.h"
#include "orders/order_actions.h"
#include "orders/order_edit.h"
#include "orders/order_returns.h"
#include "orders/posting.h"
#include "stock/stock_journal.h"

namespace fv::test {

namespace {

Money yuan(int n) { return Money::yuan(n); }

// A value in [0, n) taken by modulo, so n must be positive; below(random, 3) gives 0, 1 or 2.
int below(std::mt19937& random, int n) { return int(random() % unsigned(n)); }

qint64 catalogueRow(Db& db, const QString& table, const QString& code, const QString& name, int cost, int price) {
    // Material rows (BHC) keep their sale price in theFJ, bouquet rows in theMoney; cost and price
    // are whole yuan.
    const QString priceColumn = table == "BHC" ? "theFJ" : "theMoney";
    return db.insert(QString("INSERT INTO %1 (theNum, theName, theUnit, theJJ, %2, theType, theDel, theState) "
                             "VALUES (?, ?, '支', ?, ?, '花', '否', '启用')")
                         .arg(table, priceColumn),
                     {code, name, yuan(cost).toVariant(), yuan(price).toVariant()});
}

// A refused unit becomes a DbError so that building the shop stops there instead of leaving a shop
// without its partner.
qint64 unit(Db& db, const QString& name) {
    const funds::AddedUnit added =
        funds::addUnit(db, ShopClerk, {name, "王经理", "010-1234567", "", "", "北京", "北京", "花园路 1 号", "", "", "",
                                       "", "鲜花", ""});
    if (added.problem) throw DbError("unit refused: " + added.problem.message);
    return added.id;
}

// The order is always for the shop's one member, with fixed people and addresses; only the fee,
// state, stock switch, lines and payment vary.
orders::Order newOrder(const Shop& shop, std::mt19937& random) {
    using namespace orders;
    Order o;
    o.orderDate = ShopClerk.workDate;
    o.memberId = shop.member;
    o.cardNumber = "HY1";
    o.memberType = "普通";
    o.discount = "90";
    o.pointsRatio = "10";
    o.DName = "张三", o.DSex = "男", o.DPhone = "13800000001";
    o.SName = "李四", o.SSex = "女", o.SPhone = "13900000002";
    o.SArea = "东城", o.SAdd = "花园路 1 号", o.YYt = "爱情", o.YWP = "恋人";
    o.YDate = ShopClerk.workDate, o.timeSlot = "下午";
    // The delivery fee is 0, 5 or 10.
    o.deliveryFee = QString::number(below(random, 3) * 5), o.allowance = "0";
    o.orderTaker = "小王", o.florist = "小李", o.deliverer = "小赵", o.BType = "电话订单";
    o.warehouse = ShopWarehouse;
    // One order in three is saved as delivered, and three in four take stock.
    o.state = below(random, 3) == 0 ? Delivered : ToDeliver;
    o.takeStock = below(random, 4) != 0;
    // One to three bouquets at 88 (cost 30) from the shop's warehouse; half the orders also get
    // one to nine roses at 6.
    o.lines = {{ArrangementLine, shop.bouquet, "浪漫花束", "束", 1 + below(random, 3), yuan(88), "", yuan(30), "花",
                ShopWarehouse, "2001", ""}};
    if (below(random, 2))
        o.lines.append({MaterialLine, shop.rose, "红玫瑰", "支", 1 + below(random, 9), yuan(6), "", yuan(2), "花",
                        ShopWarehouse, "1001", ""});
    // Paid in full, in part or not at all; in cash, by card or both.
    const Money sum = total(o);
    // Full, nothing or half, the half by integer division of the raw amount: a raw sum of 17 gives
    // 8.
    const Money paid = std::array{sum, Money(), Money::fromRaw(sum.raw() / 2)}[below(random, 3)];
    const bool card = below(random, 3) == 0;
    // An unpaid order gets no receipt row; received is still set, then to the zero amount.
    if (!paid.isZero()) o.receipts = {{0, card ? members::CardMethod : QString("现金"), paid, "", ""}};
    o.received = paid.toString();
    return o;
}

// A live order of the shop, picked at random (0: none).
qint64 liveOrder(Db& db, std::mt19937& random) {
    // Only the 20 newest live orders are candidates, so edits, voids and deliveries keep landing
    // on recent orders; 0 means there is none.
    const QStringList ids = db.column("SELECT ID FROM UOrder WHERE theDel = '否' ORDER BY ID DESC LIMIT 20");
    return ids.isEmpty() ? 0 : ids[below(random, int(ids.size()))].toLongLong();
}

// Same as liveOrder for a document table, over its 10 newest live rows; the table name is put into
// the SQL as given.
qint64 liveRow(Db& db, const QString& table, std::mt19937& random) {
    const QStringList ids = db.column(QString("SELECT ID FROM %1 WHERE theDel = '否' ORDER BY ID DESC LIMIT 10").arg(table));
    return ids.isEmpty() ? 0 : ids[below(random, int(ids.size()))].toLongLong();
}

orders::PostingContext context() { return {ShopClerk, {"100", "10"}, members::Points::whole(1), true}; }

void post(Db& db, const Shop& shop, std::mt19937& random) { orders::post(db, newOrder(shop, random), context()); }

// The order read back with other lines and a payment for its new total.
void edit(Db& db, const Shop& shop, std::mt19937& random) {
    const qint64 id = liveOrder(db, random);
    if (id == 0) return;
    std::optional<orders::Order> o = orders::readOrder(db, id);
    if (!o) return;
    const orders::Order fresh = newOrder(shop, random);
    o->lines = fresh.lines;
    o->state = fresh.state;
    const Money sum = orders::total(*o);
    const Money kept = orders::receiptsSum(*o);
    if (kept > sum) o->receipts.clear();
    const Money paid = orders::receiptsSum(*o);
    if (below(random, 2) && paid < sum) o->receipts.append({0, "现金", sum - paid, "", ""});
    o->received = orders::receiptsSum(*o).toString();
    orders::saveEdit(db, id, *o, context());
}

void returnFirstLine(Db& db, qint64 orderId) {
    // The order's first line is its bill row with the lowest ID, joined through the order number.
    const qint64 line = db.scalar("SELECT MIN(b.ID) FROM UO_Bill b JOIN UOrder o ON o.theNum = b.theNum WHERE o.ID = ?",
                                  {orderId})
                            .toLongLong();
    orders::returnLine(db, {line, ShopClerk.workDate, "1", "10", "现金", "小王", ShopWarehouse, ""}, ShopClerk);
}

void collect(Db& db, std::mt19937& random) {
    // Only live orders that still owe something (MYE > 0) can be collected; nothing happens when
    // there are none.
    const QStringList ids = db.column("SELECT ID FROM UOrder WHERE theDel = '否' AND MYE > 0 ORDER BY ID DESC LIMIT 20");
    if (ids.isEmpty()) return;
    const qint64 id = ids[below(random, int(ids.size()))].toLongLong();
    const Money owed = Money::fromVariant(db.scalar("SELECT MYE FROM UOrder WHERE ID = ?", {id}));
    const bool all = below(random, 2);
    // All that is owed, or half of it but at least one raw unit, so an order owing one raw unit is
    // still paid in full.
    const Money amount = all ? owed : Money::fromRaw(std::max<qint64>(1, owed.raw() / 2));
    orders::collect(db, id, {amount.toString(), "现金", below(random, 4) == 0, all, ShopClerk.workDate, "小王", ""},
                    ShopClerk);
}

void purchase(Db& db, const Shop& shop, std::mt19937& random) {
    // One to twenty roses at 2 and up to nine ribbons at 1; the ribbon line is added only when
    // there are some.
    const int roses = 1 + below(random, 20), ribbons = below(random, 10);
    // The amount paid is drawn from 0 to twice the roses, so it covers at most the rose line and
    // is often partial.
    documents::Document d{ShopClerk.workDate, shop.supplier, QString::number(below(random, roses * 2 + 1)), "现金",
                          "小王", ShopWarehouse, "", {{shop.rose, roses, yuan(2), yuan(2 * roses), ""}}};
    if (ribbons > 0) d.lines.append({shop.ribbon, ribbons, yuan(1), yuan(ribbons), ""});
    documents::saveDocument(db, documents::materialPurchase(), d, below(random, 5) != 0, ShopClerk);
}

// The material documents besides the purchase.
const documents::DocumentKind* const MaterialKinds[] = {&documents::materialSale(), &documents::materialTransfer(),
                                                        &documents::materialLoss(), &documents::materialOverflow()};

// A sale to the customer, a transfer between the shop's and the branch's warehouses, a loss or an
// overflow, with or without stock, sometimes where no negative stock is allowed (then refused when
// a warehouse runs short).
void materialDocument(Db& db, const Shop& shop, const documents::DocumentKind& kind, std::mt19937& random) {
    // Only a sale names the customer and a paid amount (0 up to the rose line at 6 each) with a
    // payment method; the other kinds leave them empty.
    const bool sale = &kind == &documents::materialSale();
    const int roses = 1 + below(random, 20), ribbons = below(random, 10);
    documents::Document d{ShopClerk.workDate, sale ? shop.customer : 0, sale ? QString::number(below(random, roses * 6 + 1)) : "",
                          sale ? "现金" : "", "小王", ShopWarehouse, "", {{shop.rose, roses, yuan(6), yuan(6 * roses), ""}}};
    if (ribbons > 0) d.lines.append({shop.ribbon, ribbons, yuan(3), yuan(3 * ribbons), ""});
    if (&kind == &documents::materialTransfer()) {
        // Two transfers in three go from the shop's warehouse to the branch's and the rest the
        // other way; the target is always the other warehouse, never the source.
        d.sourceWarehouse = below(random, 3) ? ShopWarehouse : ShopBranchWarehouse;
        d.warehouse = d.sourceWarehouse == ShopWarehouse ? ShopBranchWarehouse : ShopWarehouse;
    }
    documents::saveDocument(db, kind, d, below(random, 5) != 0, ShopClerk, below(random, 2) != 0);
}

// Bouquets made from the shop's or the branch's roses and ribbons, with or without stock, sometimes
// where no negative stock is allowed (then refused when the materials run short).
void production(Db& db, const Shop& shop, std::mt19937& random) {
    // One to five bouquets at cost 30, made into the shop's warehouse from materials taken in the
    // shop's warehouse two times in three, else in the branch's.
    const int bouquets = 1 + below(random, 5);
    documents::Document d{ShopClerk.workDate, 0, "", "", "小王", ShopWarehouse, "",
                          {{shop.bouquet, bouquets, yuan(30), yuan(30 * bouquets), ""}}};
    d.sourceWarehouse = below(random, 3) ? ShopWarehouse : ShopBranchWarehouse;
    documents::saveDocument(db, documents::arrangementProduction(), d, below(random, 5) != 0, ShopClerk,
                            below(random, 2) != 0);
}

void voidMaterialDocument(Db& db, std::mt19937& random) {
    // The kind is chosen first and then a live row of its table, so a kind with no live rows makes
    // this a no-op; purchases are voided by a case of their own.
    const documents::DocumentKind& kind = *MaterialKinds[below(random, 4)];
    if (const qint64 id = liveRow(db, kind.table, random)) documents::voidDocument(db, kind, id);
}

// The arrangement documents.
const documents::DocumentKind* const ArrangementKinds[] = {
    &documents::arrangementPurchase(), &documents::arrangementSale(), &documents::arrangementTransfer(),
    &documents::arrangementLoss(), &documents::arrangementOverflow()};

// Bouquets bought from the supplier, sold to the customer, moved between the two warehouses, lost
// (now and then with their materials put back) or found, with or without stock, sometimes where no
// negative stock is allowed.
void arrangementDocument(Db& db, const Shop& shop, const documents::DocumentKind& kind, std::mt19937& random) {
    // The partner is the customer for a sale, the supplier for a purchase and none for the other
    // kinds.
    const bool sale = &kind == &documents::arrangementSale(), purchase = &kind == &documents::arrangementPurchase();
    const int bouquets = 1 + below(random, 5);
    documents::Document d{ShopClerk.workDate, sale ? shop.customer : purchase ? shop.supplier : 0,
                          sale || purchase ? QString::number(below(random, bouquets * 88 + 1)) : "",
                          sale || purchase ? "现金" : "", "小王", ShopWarehouse, "",
                          {{shop.bouquet, bouquets, yuan(88), yuan(88 * bouquets), ""}}};
    if (&kind == &documents::arrangementTransfer()) {
        d.sourceWarehouse = below(random, 3) ? ShopWarehouse : ShopBranchWarehouse;
        d.warehouse = d.sourceWarehouse == ShopWarehouse ? ShopBranchWarehouse : ShopWarehouse;
    }
    // Drawn for every kind; it only changes the outcome where the document uses it, which by the
    // comment above is a loss.
    d.returnMaterials = below(random, 2) != 0;
    documents::saveDocument(db, kind, d, below(random, 5) != 0, ShopClerk, below(random, 2) != 0);
}

void voidArrangementDocument(Db& db, std::mt19937& random) {
    const documents::DocumentKind& kind = *ArrangementKinds[below(random, 5)];
    if (const qint64 id = liveRow(db, kind.table, random)) documents::voidDocument(db, kind, id);
}

// Roses rented to the customer in any state, with or without the stock switch.
void rental(Db& db, const Shop& shop, std::mt19937& random) {
    const int roses = 1 + below(random, 10);
    documents::Document d{ShopClerk.workDate, shop.customer, QString::number(below(random, roses * 6 + 1)), "现金",
                          "小王", ShopWarehouse, "", {{shop.rose, roses, yuan(6), yuan(6 * roses), ""}}};
    // Any of the three rental states, so a rental may be saved already set out or already
    // collected.
    d.state = std::array{"未摆", "已摆", "回收"}[below(random, 3)];
    d.rent = QString::number(below(random, 20));
    d.until = ShopClerk.workDate;
    documents::saveDocument(db, documents::materialRental(), d, below(random, 5) != 0, ShopClerk);
}

// 已摆 or 回收 of a live rental (nothing when it is not in the action's state).
void rentalAction(Db& db, std::mt19937& random) {
    const qint64 id = liveRow(db, "HC_BZ", random);
    if (!id) return;
    // The action is drawn from every action the rental states define, not from those that fit the
    // rental's current state.
    const auto& actions = documents::materialRental().states->actions;
    documents::applyStateAction(db, documents::materialRental(), actions[below(random, int(actions.size()))], id,
                                ShopClerk);
}

void partnerMoney(Db& db, const funds::PartnerMoneyKind& kind, qint64 unitId, std::mt19937& random) {
    // The amount is 1 to 30 whole units in cash against the given unit.
    funds::savePartnerMoney(db, kind, {unitId, QString::number(1 + below(random, 30)), "现金", "小王", "往来", ShopClerk.workDate},
                            ShopClerk);
}

}  // namespace

// The catalogue rows come first because the recipe and the stock moves need their ids. The recipe
// for bouquet 2001 lists three roses and one ribbon, and opening stock puts 500 roses, 200 ribbons
// and 300 bouquets in the shop's warehouse.
Shop makeShop(Db& db) {
    Shop s;
    s.rose = catalogueRow(db, "BHC", "1001", "红玫瑰", 2, 6);
    s.ribbon = catalogueRow(db, "BHC", "1002", "丝带", 1, 3);
    s.bouquet = catalogueRow(db, "BSP", "2001", "浪漫花束", 30, 88);
    db.run("INSERT INTO SPList (theNum, HCID, HCCount, theBH) VALUES ('2001', ?, 3, 1), ('2001', ?, 1, 2)",
           {s.rose, s.ribbon});
    using stock::StockKind;
    stock::moveStockWithJournal(db, StockKind::Material, s.rose, 500, ShopWarehouse, ShopClerk, stock::JournalOpeningStock);
    stock::moveStockWithJournal(db, StockKind::Material, s.ribbon, 200, ShopWarehouse, ShopClerk, stock::JournalOpeningStock);
    stock::moveStockWithJournal(db, StockKind::Arrangement, s.bouquet, 300, ShopWarehouse, ShopClerk,
                                stock::JournalOpeningStock);
    members::MemberFields m;
    m.CNum = "HY1", m.CName = "张三", m.CSex = "男", m.CPhone = "13800000001", m.CType = "普通";
    m.theZK = "90", m.theJFType = "10";
    // A refused member stops the setup, as a refused unit does.
    const members::SaveOutcome saved = members::saveMember(db, 0, m, ShopClerk, members::NewMemberDialogTexts);
    if (saved.problem) throw DbError("member refused: " + saved.problem.message);
    s.member = saved.cid;
    members::topUp(db, {s.member, {}, "500", "50", "现金", "小王", ""}, ShopClerk);
    s.supplier = unit(db, "花卉批发");
    s.customer = unit(db, "喜来酒店");
    // Expenses: a live one with a fee, and a voided one whose row stays.
    funds::saveExpense(db, {"管理费用", "房租", "300", "1.5", "现金", "小王", "", ShopClerk.workDate}, ShopClerk);
    // The second expense is saved and voided at once through the id its save returns, so its row
    // stays with its void mark.
    funds::voidExpense(
        db, funds::saveExpense(db, {"销售费用", "广告费", "80", "0", "现金", "小王", "", ShopClerk.workDate}, ShopClerk).id);
    return s;
}

Shop readShop(Db& db) {
    // The values follow Shop's fields in order: member, supplier, customer, rose, ribbon, bouquet;
    // they are found by the fixed codes and names that makeShop wrote.
    const auto id = [&](const QString& sql) { return db.scalar(sql).toLongLong(); };
    return {id("SELECT CID FROM BCustom WHERE CNum = 'HY1'"), id("SELECT ID FROM Units WHERE UName = '花卉批发'"),
            id("SELECT ID FROM Units WHERE UName = '喜来酒店'"), id("SELECT ID FROM BHC WHERE theNum = '1001'"),
            id("SELECT ID FROM BHC WHERE theNum = '1002'"), id("SELECT ID FROM BSP WHERE theNum = '2001'")};
}

// Weights out of 32: posts 3, edits 2, collections 2, material documents 4, and purchases,
// rentals, arrangement documents, productions and material-document voids 2 each; every other case
// has 1. The returned name is that of the case drawn, even when no live row was found and nothing
// was written; callers count the orders posted by "post".
QString randomWrite(Db& db, const Shop& shop, std::mt19937& random) {
    // Saves come more often than voids, so that the shop keeps live documents of every kind.
    switch (below(random, 32)) {
    case 0:
    case 1:
    case 2: post(db, shop, random); return "post";
    case 3:
    case 4: edit(db, shop, random); return "edit";
    case 5:
        // Nothing happens when no live order exists, yet "void" is still returned.
        if (const qint64 id = liveOrder(db, random)) orders::voidOrder(db, id, ShopClerk);
        return "void";
    case 6:
        if (const qint64 id = liveOrder(db, random)) {
            orders::deliver(db, id, {ShopClerk.workDate, 15, 30, "小赵", ""}, ShopClerk);
            // Every third delivered order (by its number, the same on either engine) has one bouquet
            // of its first line returned.
            if (db.scalar("SELECT theNum FROM UOrder WHERE ID = ?", {id}).toLongLong() % 3 == 0) returnFirstLine(db, id);
        }
        return "deliver";
    case 7:
    case 8: collect(db, random); return "collect";
    // A top-up of 10 to 209, each cash.
    case 9: members::topUp(db, {shop.member, {}, QString::number(10 + below(random, 200)), "0", "现金", "小王", ""}, ShopClerk);
        return "top-up";
    case 10:
        if (const qint64 id = liveRow(db, "UAddMeony", random)) members::voidTopUp(db, id);
        return "void top-up";
    case 11:
    case 12: purchase(db, shop, random); return "purchase";
    case 13:
        if (const qint64 id = liveRow(db, "HC_In", random)) documents::voidDocument(db, documents::materialPurchase(), id);
        return "void purchase";
    case 14: partnerMoney(db, funds::receiptKind(), shop.customer, random); return "receipt";
    case 15: partnerMoney(db, funds::paymentKind(), shop.supplier, random); return "payment";
    case 16:
    case 17:
    case 18:
    case 19: {
        const documents::DocumentKind& kind = *MaterialKinds[below(random, 4)];
        materialDocument(db, shop, kind, random);
        // These cases return the kind's caption, so the name tells which of the four kinds was
        // saved.
        return kind.caption;
    }
    case 20:
    case 21: voidMaterialDocument(db, random); return "void material document";
    case 22:
    case 23: rental(db, shop, random); return "rental";
    case 24: rentalAction(db, random); return "rental action";
    case 25:
        if (const qint64 id = liveRow(db, "HC_BZ", random)) documents::voidDocument(db, documents::materialRental(), id);
        return "void rental";
    case 26:
    case 27: {
        const documents::DocumentKind& kind = *ArrangementKinds[below(random, 5)];
        arrangementDocument(db, shop, kind, random);
        return kind.caption;
    }
    case 28: voidArrangementDocument(db, random); return "void arrangement document";
    case 29:
    case 30: production(db, shop, random); return "production";
    // Case 31 only, since below gives no value above 31.
    default:
        if (const qint64 id = liveRow(db, "SP_ZZ", random))
            documents::voidDocument(db, documents::arrangementProduction(), id);
        return "void production";
    }
}

}  // namespace fv::test

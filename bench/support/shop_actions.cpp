/*
 * Builds and reads the benchmark shop and makes the documents the saving benchmarks post.
 * `generateShop` fills a database step by step, timing each step. `readOrderShop` then samples
 * members and reads live items once, and funds those members. `shopOrder`, `materialPurchase` and
 * `topUpOf` build inputs from that data, all dated and signed by `shopClerk()`.
 */
#include "support/shop_actions.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <cstdio>
#include <functional>

#include "data/transaction.h"
#include "support/large_db.h"

namespace fv::bench {

namespace {

// The number of materials in each arrangement's bill.
constexpr int BillParts = 5;
// Target count of sampled members; `readOrderShop` takes every step-th row to get near it.
constexpr int MembersUsed = 1000;

// Only rows with theDel = '否', in ID order. Columns map to id, code (theNum) and name.
QList<ShopItem> items(Db& db, const QString& table) {
    QList<ShopItem> list;
    QSqlQuery q = db.exec("SELECT ID, theNum, theName FROM " + table + " WHERE theDel = '否' ORDER BY ID");
    while (q.next()) list.append({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString()});
    return list;
}

// A person's name and phone, new to the shop (or nearly so).
QString randomName(std::mt19937& random) {
    // A name is one surname plus two given-name parts, each drawn independently.
    const QStringList& surnames = personSurnames();
    const QStringList& given = personGivenNames();
    return surnames[random() % surnames.size()] + given[random() % given.size()] + given[random() % given.size()];
}
// "139" plus 8 zero-padded digits, e.g. 42 becomes 13900000042.
QString randomPhone(std::mt19937& random) { return "139" + QString::number(random() % 100000000).rightJustified(8, u'0'); }

}  // namespace

const Actor& shopClerk() {
    // A function-local static, so it is built on first use from ShopDay and then shared by every
    // order, purchase and top-up.
    static const Actor clerk{ShopDay.toString(Qt::ISODate), "系统管理员", "总店"};
    return clerk;
}

void generateShop(Db& db, const ShopSizes& sizes) {
    const bool sqlite = db.engine() == Engine::SQLite;
    if (sqlite) {
        db.exec("PRAGMA journal_mode = OFF");
        db.exec("PRAGMA synchronous = OFF");
        // A negative cache_size is in KiB, so about 1 GB of page cache during generation.
        db.exec("PRAGMA cache_size = -1000000");
    }
    QElapsedTimer timer;
    timer.start();
    // Runs `work` and prints its own elapsed seconds; the closing line prints the total time.
    auto step = [&](const char* what, const std::function<void()>& work) {
        const qint64 t0 = timer.elapsed();
        work();
        std::fprintf(stderr, "  %s: %.1f s\n", what, (timer.elapsed() - t0) / 1000.0);
    };
    step("orders", [&] { addShopOrders(db, sizes.orders, ShopDay); });
    step("persons", [&] { addShopPersons(db, sizes.persons, ShopDay); });
    step("materials and arrangements", [&] { addStock(db, sizes.materials); });
    step("bills of materials", [&] { addArrangementBills(db, BillParts); });
    step("order lines, receipts and consumption", [&] { addShopOrderDetails(db, sizes.materials); });
    // Runs after all rows are in, so the planner's statistics cover the full data.
    step("ANALYZE", [&] { db.exec("ANALYZE"); });
    // Turns the journal back on once the bulk load is done.
    if (sqlite) db.exec("PRAGMA journal_mode = WAL");
    std::fprintf(stderr, "generated %s on %s in %.1f s\n", qPrintable(sizes.name()), qPrintable(db.engineName()),
                 timer.elapsed() / 1000.0);
}

OrderShop readOrderShop(Db& db) {
    OrderShop shop;
    const int members = db.rowCount("SELECT CID FROM BCustom WHERE theType = '会员' AND theDel = '否'");
    QSqlQuery q = db.exec("SELECT CID, CNum, CType FROM BCustom WHERE theType = '会员' AND theDel = '否' ORDER BY CID");
    // For example, 25,000 members give step 25, so rows 0, 25, 50 … are taken (1,000 members).
    // 1,500 members give step 1, so all are taken.
    const int step = std::max(1, members / MembersUsed);
    for (int i = 0; q.next(); ++i)
        if (i % step == 0) shop.members.append({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString()});
    // Releases the result set before the same connection runs the next statements.
    q.finish();
    shop.materials = items(db, "BHC");
    shop.arrangements = items(db, "BSP");
    Transaction tx(db);
    // One transaction for all the balance updates. 100,000,000 yuan per member is more than the
    // timed runs spend.
    for (const ShopMember& m : shop.members)
        db.run("UPDATE BCustom SET AMoney = ? WHERE CID = ?", {Money::yuan(100000000).toVariant(), m.id});
    tx.commit();
    return shop;
}

orders::Order shopOrder(const OrderShop& shop, const ShopMember& member, std::mt19937& random) {
    orders::Order o;
    o.orderDate = shopClerk().workDate;
    o.memberId = member.id;
    o.cardNumber = member.card;
    o.memberType = member.type;
    o.discount = "95";
    o.pointsRatio = "1";
    o.DName = randomName(random);
    o.DSex = "女士";
    o.DPhone = randomPhone(random);
    o.SName = randomName(random);
    o.SSex = "先生";
    o.SPhone = randomPhone(random);
    o.SArea = "城区";
    o.SAdd = "幸福路8号";
    o.YYt = "生日";
    o.YWP = "朋友";
    o.YDate = shopClerk().workDate;
    o.timeSlot = "上午";
    o.YLY = "生日快乐";
    o.deliveryFee = "20";
    o.orderTaker = "小李";
    o.florist = "小王";
    o.deliverer = "小张";
    o.BType = "电话订单";
    o.state = orders::Delivered;
    o.warehouse = ShopWarehouse;
    o.takeStock = true;
    // An arrangement line is counted in 束 and a material line in 枝. The cost is the price less 1
    // yuan.
    auto line = [&](const QString& kind, const ShopItem& item, int count, Money price) {
        o.lines.append({kind, item.id, item.name, kind == orders::ArrangementLine ? "束" : "枝", count, price, "",
                        price - Money::yuan(1), kind == orders::ArrangementLine ? "花束" : "主花", ShopWarehouse,
                        item.code, "小王"});
    };
    for (int i = 0; i < 2; ++i)
        line(orders::ArrangementLine, shop.arrangements[random() % shop.arrangements.size()], 1, Money::yuan(199));
    // Counts 3, 4 and 5 at 5.50 yuan, so the material lines come to 66 yuan and the two
    // arrangements to 398. `orders::total` gives the sum the receipts must cover.
    for (int i = 0; i < 3; ++i)
        line(orders::MaterialLine, shop.materials[random() % shop.materials.size()], 3 + i, Money::fen(550));
    const Money sum = orders::total(o);
    const Money byCard = Money::yuan(100);
    o.received = sum.toString();
    // The card pays 100 yuan and cash pays `sum − 100`, so the two receipts add up to `sum`.
    o.receipts = {{0, members::CardMethod, byCard, "", ""}, {0, "现金", sum - byCard, "", ""}};
    return o;
}

orders::PostingContext postingContext() {
    orders::PostingContext ctx;
    ctx.actor = shopClerk();
    ctx.terms = {"100", "1"};
    return ctx;
}

documents::Document materialPurchase(qint64 supplier, const QString& warehouse, qint64 k, int materials, int lines) {
    documents::Document d{shopClerk().workDate, supplier, "50", "现金", "小王", warehouse, "", {}};
    for (int i = 0; i < lines; ++i)
        d.lines.append({(k * 7919 + i * 4999) % materials + 1, 5, Money::yuan(2), Money::yuan(10), ""});
    return d;
}

qint64 addSupplier(Db& db) {
    // The new Units row's key as returned by `db.insert`.
    return db.insert("INSERT INTO Units (UName, MDName, theDel, theYS, theYF) VALUES ('花卉批发', '总店', '否', 0, 0)",
                     {});
}

members::TopUpEntry topUpOf(qint64 member) { return {member, shopClerk().workDate, "500", "50", "现金", "小李", ""}; }

}  // namespace fv::bench

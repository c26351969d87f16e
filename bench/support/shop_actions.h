// The shop the saving benchmarks work on, and the saves they time: an order as the posting
// benchmarks make it, a material purchase and a top-up.
#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <random>

#include "data/actor.h"
#include "data/db.h"
#include "documents/documents.h"
#include "members/stored_value.h"
#include "orders/posting.h"

namespace fv::bench {

// The work day of the generated shops and the clerk who saves on it.
inline const QDate ShopDay(2026, 12, 13);
const Actor& shopClerk();
inline const QString ShopWarehouse = "总店仓库";

struct ShopSizes {
    int orders, persons, materials;
    QString name() const { return QString("%1_%2_%3").arg(orders).arg(persons).arg(materials); }
};

// Fills a database with the schema in place: orders (addShopOrders), persons (addShopPersons),
// materials and arrangements with stock (addStock), each arrangement with a bill of five
// materials, and the planner's statistics. An SQLite file is written without a journal and with
// a large cache (it is a new file, and a failed generation is simply made again), then given the
// program's WAL journal. Prints each step's time on stderr.
void generateShop(Db& db, const ShopSizes& sizes);

struct ShopMember {
    qint64 id;
    QString card, type;
};
struct ShopItem {
    qint64 id;
    QString code, name;
};

// What the orders are made of, read once from a shop: up to 1,000 members spread over the
// store's members, each given a balance no run can spend, and every live material and
// arrangement.
struct OrderShop {
    QList<ShopMember> members;
    QList<ShopItem> materials, arrangements;
};
OrderShop readOrderShop(Db& db);

// A member's order of 2 arrangements and 3 materials, state 已送 with the stock taken, paid by
// two receipts (会员卡 100 yuan, the rest 现金), with a new orderer and a new recipient (random
// names and phones).
orders::Order shopOrder(const OrderShop& shop, const ShopMember& member, std::mt19937& random);
orders::PostingContext postingContext();

// A material purchase of `lines` lines from `supplier` into `warehouse`, the materials drawn
// spread over the first `materials` item ids by `k`, the purchase's running number.
documents::Document materialPurchase(qint64 supplier, const QString& warehouse, qint64 k, int materials, int lines);
// Adds a supplier to purchase from and returns its key.
qint64 addSupplier(Db& db);

// A top-up of 500 yuan and 50 yuan bonus in cash for the member.
members::TopUpEntry topUpOf(qint64 member);

}  // namespace fv::bench

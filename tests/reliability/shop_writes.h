// A small shop made through the program's own writes, and a random, seeded mix of those writes
// (order post, edit, void, delivery with a line returned now and then, collection; top-up and its void; purchase and its void;
// material sale, transfer, loss and overflow and their voids; rental, its 已摆 and 回收 and its void; arrangement purchase,
// sale, transfer, loss and overflow and their voids; production of bouquets and its void; receipt and payment of partner
// units): what the integrity check's tests and the crash round
// run, so that both exercise the same saves the screens call.
#pragma once

#include <QString>
#include <random>

#include "data/actor.h"
#include "data/db.h"

namespace fv::test {

inline const Actor ShopClerk{"2026-05-20", "小张", "总店"};
inline const QString ShopWarehouse = "总店仓库";
inline const QString ShopBranchWarehouse = "分店仓库";  // a transfer's other warehouse

struct Shop {
    qint64 member = 0;    // a member with a discount and a points ratio
    qint64 supplier = 0;  // the partner unit of purchases and payments
    qint64 customer = 0;  // the partner unit of receipts
    qint64 rose = 0, ribbon = 0;  // materials
    qint64 bouquet = 0;           // an arrangement made of both
};

// Fills a database that has the schema and default rows: the catalogue rows, opening stock
// through the stock journal, the member, a top-up, the two partner units and two expenses (one
// of them voided).
Shop makeShop(Db& db);
// The shop of a database makeShop filled (after reopening it).
Shop readShop(Db& db);

// Runs one write picked by `random` through the program's service for it, each its own
// transaction. A refusal of the service (an order voided meanwhile, a card that no longer
// covers a payment) is part of the mix. Returns the write's name.
QString randomWrite(Db& db, const Shop& shop, std::mt19937& random);

}  // namespace fv::test

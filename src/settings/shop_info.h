// The shop information row (BDept, ID 1): contact data printed on receipts and exports, the
// defaults for new members and walk-in customers, and the shop-wide switches. The SMS gateway
// columns of the same row are kept by the SMS settings and left alone here.
#pragma once

#include <QString>

#include "data/db.h"
#include "data/money.h"

namespace fv::settings {

struct ShopInfo {
    QString DName, DPhone, DAdd, DMemo;
    int theZK = 100;     // default discount in percent (100 = none)
    double theJF = 1.0;  // yuan of spending per point
    QString DMob, DQQ, DWeb, DMail, DWW, DMSN;
    Money theDJF = Money::yuan(1);  // points multiplier
    bool DKC = true;    // stock keeping of materials and arrangements
    bool DSJ = true;    // members upgraded automatically by spending
    bool FKC = true;    // negative stock allowed (only meaningful with DKC)
    bool LDXS = false;  // caller-ID box in use
};

// Reads row ID 1. When the table has no such row, the default row of a new database is written
// first (in one transaction) and read back.
ShopInfo loadShopInfo(Db& db);

// Writes every field of row ID 1 in one transaction. Texts longer than their columns are refused
// (DbError) before anything is written; a missing row is reported as DbError too.
void saveShopInfo(Db& db, const ShopInfo& info);

}  // namespace fv::settings

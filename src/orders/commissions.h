// Commissions (订单提成报表) and the per-store settings they are computed with (theTC).
//
// Over the live orders of one store, optionally of an order-date range:
// - order takers (UName) and florists (AName): 订单数量 = the orders, 订单金额 = their total
//   (MHJ), 提成金额 = the total less the minimum turnover, 提成 = 提成金额 × percentage ÷ 100;
// - delivery persons (PSName): 订单数量, 提成单数 = the orders less the minimum number,
//   提成 = 提成单数 × the amount per order.
// A result below the minimum is negative: nothing clamps it at 0. Persons come in name order
// (by character codes).
//
// A store has at most one settings row: a unique index on theTC.MDName, and the save is one
// insert-or-update on it, so two workstations saving at once leave one row.
#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "data/db.h"
#include "data/money.h"

namespace fv::orders {

struct CommissionSettings {
    Money takerPercent;       // D_JD1 接单人提成比例 (%)
    Money takerMinimum;       // D_JD2 接单人最低任务 (元)
    Money floristPercent;     // D_HY1 花艺师提成比例 (%)
    Money floristMinimum;     // D_HY2 花艺师最低任务 (元)
    Money deliveryPerOrder;   // D_DS1 递送人每单提成 (元)
    Money deliveryMinimum;    // D_DS2 递送人最低任务 (单)

    // The values a store without a row starts from: 4, 0, 6, 0, 5, 0.
    static CommissionSettings defaults();
    bool operator==(const CommissionSettings&) const = default;
};

// The store's settings row, if it has one (throws DbError).
std::optional<CommissionSettings> storedCommissionSettings(Db& db, const QString& store);
// Inserts or updates the store's one row, in a transaction of its own (throws DbError).
void saveCommissionSettings(Db& db, const QString& store, const CommissionSettings& settings);

// An order taker's or florist's line.
struct TurnoverCommission {
    QString name;
    qint64 orders = 0;
    Money turnover;    // 订单金额
    Money base;        // 提成金额
    Money commission;  // 提成
};

// A delivery person's line.
struct DeliveryCommission {
    QString name;
    qint64 orders = 0;
    Money counted;     // 提成单数 (orders less the minimum; the minimum may have decimals)
    Money commission;  // 提成
};

struct CommissionReport {
    QList<TurnoverCommission> takers, florists;
    QList<DeliveryCommission> deliverers;
};

struct CommissionConditions {
    QString store;
    QString from, to;  // "yyyy-MM-dd", inclusive; both empty: every date
};

// Computes the three lists with the given settings (throws DbError).
CommissionReport commissionReport(Db& db, const CommissionConditions& conditions, const CommissionSettings& settings);

}  // namespace fv::orders

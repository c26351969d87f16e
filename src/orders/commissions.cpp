/*
 * Builds the commission report for one store: one grouped query over its live orders is folded
 * into three per-person maps (order takers, florists, delivery persons), and each map is then
 * priced with that role's settings. Settings come from the store's theTC row (none when it has no
 * row) or from defaults(). They are saved by a single upsert that relies on the unique MDName
 * index. Results below a minimum stay negative.
 */
#include "orders/commissions.h"

#include <QMap>
#include <QSqlQuery>

#include "data/sql_fragment.h"
#include "data/transaction.h"

namespace fv::orders {

namespace {

// The orders and their total per person.
struct PersonOrders {
    qint64 orders = 0;
    Money total;
};
using PersonsOrders = QMap<QString, PersonOrders>;  // in name order

struct StaffOrders {
    PersonsOrders takers, florists, deliverers;
};

// One pass over the store's orders, grouped by the three persons together (a few hundred groups
// at most), summed per person here.
StaffOrders staffOrders(Db& db, const CommissionConditions& c) {
    // Only `from` is tested, so a non-empty `from` always brings `to` in as the upper bound, as it
    // stands.
    SqlFragment where{"theDel = ? AND MDName = ?", {QStringLiteral("否"), c.store}};
    if (!c.from.isEmpty()) where += {" AND myDate >= ? AND myDate <= ?", {c.from, c.to}};
    QSqlQuery q = db.exec("SELECT UName, AName, PSName, COUNT(ID), SUM(MHJ) FROM UOrder WHERE " + where.sql +
                              " GROUP BY UName, AName, PSName",
                          where.values);
    StaffOrders staff;
    while (q.next()) {
        const qint64 orders = q.value(3).toLongLong();
        const Money total = Money::fromVariant(q.value(4));
        int i = 0;
        // The list order matches the SELECT's columns 0, 1 and 2 (UName, AName, PSName), read
        // through `i`. Each group's count and total go to all three roles, so one person can
        // appear in several lists. A null or empty name collects under the key "".
        for (PersonsOrders* persons : {&staff.takers, &staff.florists, &staff.deliverers}) {
            PersonOrders& p = (*persons)[q.value(i++).toString()];
            p.orders += orders;
            p.total += total;
        }
    }
    return staff;
}

QList<TurnoverCommission> turnoverCommissions(const PersonsOrders& persons, Money minimum, Money percent) {
    QList<TurnoverCommission> rows;
    for (auto p = persons.cbegin(); p != persons.cend(); ++p) {
        // Example: total 1200 with minimum 200 gives base 1000, and percent 4 gives 1000 × 4·Scale
        // ÷ (100·Scale) = 40.
        const Money base = p->total - minimum;
        // percent is itself an amount (ten-thousandths): base × percent ÷ 100, to the ten-thousandth.
        rows.append({p.key(), p->orders, p->total, base, base.mulDiv(percent.raw(), 100 * Money::Scale, Rounding::HalfUp)});
    }
    return rows;
}

}  // namespace

CommissionSettings CommissionSettings::defaults() {
    return {Money::yuan(4), Money(), Money::yuan(6), Money(), Money::yuan(5), Money()};
}

std::optional<CommissionSettings> storedCommissionSettings(Db& db, const QString& store) {
    const QVariantList row =
        db.firstRow("SELECT D_JD1, D_JD2, D_HY1, D_HY2, D_DS1, D_DS2 FROM theTC WHERE MDName = ?", {store});
    // No row means the store has never saved settings. The caller chooses what to fall back on.
    if (row.isEmpty()) return std::nullopt;
    return CommissionSettings{Money::fromVariant(row[0]), Money::fromVariant(row[1]), Money::fromVariant(row[2]),
                              Money::fromVariant(row[3]), Money::fromVariant(row[4]), Money::fromVariant(row[5])};
}

void saveCommissionSettings(Db& db, const QString& store, const CommissionSettings& s) {
    inTransaction(db, [&] {
        // The values follow the theTC column order D_JD1 to D_DS2. Keep the struct fields in that
        // same order when adding columns.
        db.run("INSERT INTO theTC (MDName, D_JD1, D_JD2, D_HY1, D_HY2, D_DS1, D_DS2) VALUES (?, ?, ?, ?, ?, ?, ?) "
               "ON CONFLICT (MDName) DO UPDATE SET D_JD1 = excluded.D_JD1, D_JD2 = excluded.D_JD2, "
               "D_HY1 = excluded.D_HY1, D_HY2 = excluded.D_HY2, D_DS1 = excluded.D_DS1, D_DS2 = excluded.D_DS2",
               {store, s.takerPercent.toVariant(), s.takerMinimum.toVariant(), s.floristPercent.toVariant(),
                s.floristMinimum.toVariant(), s.deliveryPerOrder.toVariant(), s.deliveryMinimum.toVariant()});
    });
}

CommissionReport commissionReport(Db& db, const CommissionConditions& c, const CommissionSettings& s) {
    const StaffOrders staff = staffOrders(db, c);
    CommissionReport r;
    r.takers = turnoverCommissions(staff.takers, s.takerMinimum, s.takerPercent);
    r.florists = turnoverCommissions(staff.florists, s.floristMinimum, s.floristPercent);
    for (auto p = staff.deliverers.cbegin(); p != staff.deliverers.cend(); ++p) {
        // The order count is made a Money so that a minimum with decimals subtracts exactly.
        // Example: 12 orders, minimum 2 and 5 per order give counted 10 and commission 10 ×
        // 5·Scale ÷ Scale = 50.
        const Money counted = Money::yuan(p->orders) - s.deliveryMinimum;
        r.deliverers.append(
            {p.key(), p->orders, counted, counted.mulDiv(s.deliveryPerOrder.raw(), Money::Scale, Rounding::HalfUp)});
    }
    return r;
}

}  // namespace fv::orders

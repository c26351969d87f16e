#include "orders/commissions.h"

#include <QSqlQuery>

#include "data/sql_fragment.h"
#include "data/transaction.h"

namespace fv::orders {

namespace {

// Per person of `column` (from a fixed list below): the number of orders and their total.
struct PersonOrders {
    QString name;
    qint64 orders;
    Money total;
};

QList<PersonOrders> ordersPer(Db& db, const QString& column, const CommissionConditions& c) {
    SqlFragment where{"theDel = ? AND MDName = ?", {QStringLiteral("否"), c.store}};
    if (!c.from.isEmpty()) where += {" AND myDate >= ? AND myDate <= ?", {c.from, c.to}};
    QSqlQuery q = db.exec("SELECT " + column + ", COUNT(ID), SUM(MHJ) FROM UOrder WHERE " + where.sql + " GROUP BY " +
                              column + " ORDER BY " + column,
                          where.values);
    QList<PersonOrders> rows;
    while (q.next()) rows.append({q.value(0).toString(), q.value(1).toLongLong(), Money::fromVariant(q.value(2))});
    return rows;
}

QList<TurnoverCommission> turnoverCommissions(const QList<PersonOrders>& persons, Money minimum, Money percent) {
    QList<TurnoverCommission> rows;
    for (const PersonOrders& p : persons) {
        const Money base = p.total - minimum;
        // percent is itself an amount (ten-thousandths): base × percent ÷ 100, to the ten-thousandth.
        rows.append({p.name, p.orders, p.total, base, base.mulDiv(percent.raw(), 100 * Money::Scale, Rounding::HalfUp)});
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
    if (row.isEmpty()) return std::nullopt;
    return CommissionSettings{Money::fromVariant(row[0]), Money::fromVariant(row[1]), Money::fromVariant(row[2]),
                              Money::fromVariant(row[3]), Money::fromVariant(row[4]), Money::fromVariant(row[5])};
}

void saveCommissionSettings(Db& db, const QString& store, const CommissionSettings& s) {
    inTransaction(db, [&] {
        db.run("INSERT INTO theTC (MDName, D_JD1, D_JD2, D_HY1, D_HY2, D_DS1, D_DS2) VALUES (?, ?, ?, ?, ?, ?, ?) "
               "ON CONFLICT (MDName) DO UPDATE SET D_JD1 = excluded.D_JD1, D_JD2 = excluded.D_JD2, "
               "D_HY1 = excluded.D_HY1, D_HY2 = excluded.D_HY2, D_DS1 = excluded.D_DS1, D_DS2 = excluded.D_DS2",
               {store, s.takerPercent.toVariant(), s.takerMinimum.toVariant(), s.floristPercent.toVariant(),
                s.floristMinimum.toVariant(), s.deliveryPerOrder.toVariant(), s.deliveryMinimum.toVariant()});
    });
}

CommissionReport commissionReport(Db& db, const CommissionConditions& c, const CommissionSettings& s) {
    CommissionReport r;
    r.takers = turnoverCommissions(ordersPer(db, "UName", c), s.takerMinimum, s.takerPercent);
    r.florists = turnoverCommissions(ordersPer(db, "AName", c), s.floristMinimum, s.floristPercent);
    for (const PersonOrders& p : ordersPer(db, "PSName", c)) {
        const Money counted = Money::yuan(p.orders) - s.deliveryMinimum;
        r.deliverers.append(
            {p.name, p.orders, counted, counted.mulDiv(s.deliveryPerOrder.raw(), Money::Scale, Rounding::HalfUp)});
    }
    return r;
}

}  // namespace fv::orders

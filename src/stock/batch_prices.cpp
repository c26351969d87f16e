/*
 * Applies a typed change to the sale price of listed materials or arrangements. changeSalePrices
 * reads the value once and refuses blank, zero or unreadable input before any query. In one
 * transaction it then reads each row's price, computes the new one with changed, and writes it
 * only when it is at least 0 and within the amount bound. The counts come back in a
 * PriceChangeResult, which describe turns into status text.
 */
#include "stock/batch_prices.h"

#include "data/money.h"
#include "data/transaction.h"

namespace fv::stock {

namespace {

// The new price, rounded half up to the fen: price + amount, or price × (1 + percent / 100).
// The percentage is itself an amount of ten-thousandths, so the product is exact before rounding.
Money changed(Money price, PriceChangeBy by, Money value) {
    // Raw units per fen: dividing a raw amount by it gives whole fen.
    constexpr int64_t FenRaw = Money::Scale / 100;
    // Example: 12.34 + 0.005 is 12.345, rounded half up to 12.35.
    if (by == PriceChangeBy::Amount) return Money::fen(divideRounded((price + value).raw(), FenRaw, Rounding::HalfUp));
    const __int128 hundredScaled = __int128(100) * Money::Scale;  // 100 %, in ten-thousandths
    // __int128 keeps the product from overflowing 64 bits. For example, 12.34 at +10 % is exactly
    // 13.574 and becomes 13.57; at -100 % any price becomes 0.
    const __int128 exact = __int128(price.raw()) * (hundredScaled + value.raw());  // raw × hundredScaled
    // One division removes the percentage scale and converts to fen, so rounding happens once.
    return Money::fen(divideRounded(exact, int64_t(hundredScaled) * FenRaw, Rounding::HalfUp));
}

}  // namespace

QString PriceChangeResult::describe() const {
    QString text = QStringLiteral("已调整 %1 条价格").arg(changed);
    // The skip counts are appended only when they are above 0.
    if (belowZero > 0) text += QStringLiteral("，%1 条调整后低于 0，未调整").arg(belowZero);
    if (beyondBound > 0) text += QStringLiteral("，%1 条调整后超出范围，未调整").arg(beyondBound);
    return text;
}

PriceChangeResult changeSalePrices(Db& db, PricedCatalogue catalogue, const QList<qint64>& ids, PriceChangeBy by,
                                   const QString& value) {
    PriceChangeResult result;
    const QString typed = value.trimmed();
    const Typed<Money> read = readAmountField(typed, QStringLiteral("批量涨价"));
    const std::optional<Money> v = read.value;
    // A value that reads as 0 is refused like an empty one.
    if (typed.isEmpty() || (v && v->isZero())) {
        result.problem = QStringLiteral("批量涨价 不能为空！");
        return result;
    }
    if (!v) {
        // An out-of-range refusal keeps readAmountField's wording; any other gets the numbers-only
        // message.
        result.problem = read.problem == outOfRange(QStringLiteral("批量涨价"))
                             ? read.problem
                             : QStringLiteral("批量涨价 只能录入数字（最多四位小数）！");
        return result;
    }
    const bool materials = catalogue == PricedCatalogue::Materials;
    const QString select = materials ? "SELECT theFJ FROM BHC WHERE ID = ?" : "SELECT theMoney FROM BSP WHERE ID = ?";
    const QString update =
        materials ? "UPDATE BHC SET theFJ = ? WHERE ID = ?" : "UPDATE BSP SET theMoney = ? WHERE ID = ?";
    return inTransaction(db, [&] {
        PriceChangeResult r;
        for (const qint64 id : ids) {
            const QVariant stored = db.scalar(select, {id});
            // A row that no longer exists is skipped and counted nowhere.
            if (!stored.isValid()) continue;
            const Money price = changed(Money::fromVariant(stored), by, *v);
            if (price < Money()) {
                ++r.belowZero;
                continue;
            }
            if (!price.withinBound()) {
                ++r.beyondBound;
                continue;
            }
            db.run(update, {price.toVariant(), id});
            ++r.changed;
        }
        return r;
    });
}

}  // namespace fv::stock

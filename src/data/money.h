// Money: an exact amount in ten-thousandths of a yuan (the four decimals the shop's books have
// always kept), stored as BIGINT. Amounts never pass through binary floating point; every
// multiplication or division names its rounding.
//
// Every amount field keeps one bound, MaxAmount either side of zero: typed amounts are read with
// readAmountField, computed amounts are held to it by the caller (withinBound), and arithmetic
// that would leave the 64-bit range throws DbError instead of wrapping. Sums over many rows (a
// list's totals, the integrity check) can pass even the 64-bit range and are read as MoneySum.
#pragma once

#include <QString>
#include <QVariant>
#include <compare>
#include <cstdint>
#include <optional>

namespace fv {

enum class Rounding { HalfEven, HalfUp, TowardZero };

class Money {
public:
    static constexpr int64_t Scale = 10000;

    constexpr Money() = default;
    static constexpr Money fromRaw(int64_t tenThousandths) { return Money(tenThousandths); }
    static constexpr Money yuan(int64_t y) { return Money(y * Scale); }
    static constexpr Money fen(int64_t f) { return Money(f * 100); }

    // Parses a typed amount: optional sign, digits, optional "." and up to four decimals.
    // Blanks around the text are ignored. Anything else (letters, a second ".", more than four
    // decimals, an empty text, a value beyond the BIGINT range) gives no value. A field's text is
    // read with readAmountField, which also keeps the amount bound.
    static std::optional<Money> parse(QStringView text);

    // Reads a database value: integer types as they are, numeric text (PostgreSQL sums come back
    // as exact decimal text) parsed exactly. A null value is zero. Throws DbError on anything
    // else, a value beyond the BIGINT range included.
    static Money fromVariant(const QVariant& v);
    QVariant toVariant() const { return QVariant::fromValue<qlonglong>(raw_); }

    constexpr int64_t raw() const { return raw_; }
    bool isZero() const { return raw_ == 0; }

    // General format: as few decimals as needed ("12.5", "100", "-0.05").
    QString toString() const;
    // Fixed two decimals with thousands separators ("1,234.50"), rounded half-even to the fen.
    QString toStringGrouped() const;
    // Fixed two decimals without separators ("1234.50"), rounded half-even to the fen.
    QString toString2() const;

    // Whole fen, with the named rounding.
    int64_t toFen(Rounding r) const;

    // Whether the amount lies within ±MaxAmount, the bound of every amount field.
    bool withinBound() const;
    // this × n when the product lies within ±MaxAmount (a line's quantity × price); nothing
    // otherwise. Never throws.
    std::optional<Money> timesWithinBound(int64_t n) const;

    // Arithmetic that would leave the 64-bit range throws DbError ("金额 超出范围"): a sum or a
    // product never wraps to a wrong amount of the other sign.
    Money operator-() const { return Money(checked(-__int128(raw_))); }
    Money operator+(Money o) const { return Money(checked(__int128(raw_) + o.raw_)); }
    Money operator-(Money o) const { return Money(checked(__int128(raw_) - o.raw_)); }
    Money& operator+=(Money o) { return *this = *this + o; }
    Money& operator-=(Money o) { return *this = *this - o; }
    Money operator*(int64_t n) const { return Money(checked(__int128(raw_) * n)); }

    // this × numerator / denominator, rounded to the ten-thousandth as named (checked like *).
    Money mulDiv(int64_t numerator, int64_t denominator, Rounding r) const;
    // this × percent / 100 (discounts such as 95 for "pays 95 %").
    Money percent(int64_t pct, Rounding r) const { return mulDiv(pct, 100, r); }

    auto operator<=>(const Money&) const = default;

private:
    constexpr explicit Money(int64_t raw) : raw_(raw) {}
    // The value when it fits 64 bits; throws DbError otherwise.
    static int64_t checked(__int128 raw);
    int64_t raw_ = 0;
};

// The largest amount any amount field takes, either side of zero: 999,999,999.99 yuan.
inline constexpr Money MaxAmount = Money::fromRaw(99'999'999'999 * 100);

// The refusal of a value beyond its field's bound: "金额 超出范围".
QString outOfRange(const QString& caption);

// What an amount field takes besides the bound: at most `decimals` decimals, and a "-" sign only
// where `negative`.
struct AmountFormat {
    int decimals = 4;
    bool negative = true;
};
// The longest text of an amount in this format: the bound's digits, sign and decimals.
int amountTextLength(AmountFormat format);

// A field's text read as a number: the value, or the refusal naming the field. An empty (or
// blank) text gives neither, so that each screen keeps its own message for an empty field.
template <class T>
struct Typed {
    std::optional<T> value;
    QString problem;
    bool isEmpty() const { return !value && problem.isEmpty(); }
};

// Reads an amount typed in the field named `caption`: an optional sign, digits, an optional "."
// and decimals, as the format allows, within ±MaxAmount. Blanks around it are ignored. The
// refusals: "<caption> 不是有效的数字！请重新录入！", "<caption> 不能为负数！请重新录入！",
// "<caption> 最多 2 位小数！请重新录入！" and "<caption> 超出范围".
Typed<Money> readAmountField(QStringView text, const QString& caption, AmountFormat format = {});

// Divides with the named rounding (denominator != 0). A quotient beyond the 64-bit range throws
// DbError.
int64_t divideRounded(__int128 numerator, int64_t denominator, Rounding r);

// A sum of many amounts, exact whatever its size (128 bits): a list's total or a balance the
// integrity check recomputes, which on a damaged database may pass the range of Money.
class MoneySum {
public:
    constexpr MoneySum() = default;
    MoneySum(Money m) : raw_(m.raw()) {}  // NOLINT: every amount is a sum of one
    // A database sum: an integer, or whole decimal text (PostgreSQL's NUMERIC, SQLite's sum past
    // 64 bits) within 128 bits. A null value is zero; anything else throws DbError.
    static MoneySum fromVariant(const QVariant& v);
    __int128 raw() const { return raw_; }
    // As Money::toString and Money::toString2.
    QString toString() const;
    QString toString2() const;
    auto operator<=>(const MoneySum&) const = default;

private:
    __int128 raw_ = 0;
};

}  // namespace fv

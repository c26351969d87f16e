// Money: an exact amount in ten-thousandths of a yuan (the four decimals the shop's books have
// always kept), stored as BIGINT. Amounts never pass through binary floating point; every
// multiplication or division names its rounding.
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
    // decimals, an empty text, a value beyond the BIGINT range) gives no value.
    static std::optional<Money> parse(QStringView text);

    // Reads a database value: integer types as they are, numeric text (PostgreSQL sums come back
    // as exact decimal text) parsed exactly. A null value is zero. Throws on anything else.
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

    Money operator-() const { return Money(-raw_); }
    Money operator+(Money o) const { return Money(raw_ + o.raw_); }
    Money operator-(Money o) const { return Money(raw_ - o.raw_); }
    Money& operator+=(Money o) { raw_ += o.raw_; return *this; }
    Money& operator-=(Money o) { raw_ -= o.raw_; return *this; }
    Money operator*(int64_t n) const { return Money(raw_ * n); }

    // this × numerator / denominator, rounded to the ten-thousandth as named.
    Money mulDiv(int64_t numerator, int64_t denominator, Rounding r) const;
    // this × percent / 100 (discounts such as 95 for "pays 95 %").
    Money percent(int64_t pct, Rounding r) const { return mulDiv(pct, 100, r); }

    auto operator<=>(const Money&) const = default;

private:
    constexpr explicit Money(int64_t raw) : raw_(raw) {}
    int64_t raw_ = 0;
};

// Divides with the named rounding (denominator != 0).
int64_t divideRounded(__int128 numerator, int64_t denominator, Rounding r);

}  // namespace fv

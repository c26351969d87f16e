/*
 * Implements Money as a signed 64-bit count of ten-thousandths, doing each sum, product and
 * quotient in 128 bits and narrowing only through a range check that throws DbError. Text goes
 * both ways digit by digit, with no floating point: parse and readAmountField read typed amounts,
 * and generalText and twoDecimals format them. Database values arrive as integers, exact decimal
 * text or whole doubles, and MoneySum keeps totals in 128 bits without narrowing.
 */
#include "data/money.h"

#include <QLocale>
#include <QRegularExpression>
#include <limits>

#include "data/db.h"

namespace fv {

namespace {

constexpr __int128 Int64Max = std::numeric_limits<int64_t>::max();
constexpr __int128 Int64Min = std::numeric_limits<int64_t>::min();
constexpr __int128 Int128Max = ~(__int128(1) << 127);

const QString AmountCaption = QStringLiteral("金额");

// The decimal digits of a magnitude.
QString digitsOf(unsigned __int128 n) {
    if (n == 0) return QStringLiteral("0");
    QString out;
    while (n > 0) {
        out.prepend(QChar(u'0' + int(n % 10)));
        n /= 10;
    }
    return out;
}

// Negating in unsigned arithmetic gives even the most negative value a magnitude.
unsigned __int128 magnitude(__int128 n) { return n < 0 ? -static_cast<unsigned __int128>(n) : n; }

// General format of ten-thousandths: as few decimals as needed.
QString generalText(__int128 raw) {
    const unsigned __int128 a = magnitude(raw);
    QString s = digitsOf(a / Money::Scale);
    const int frac = int(a % Money::Scale);
    if (frac != 0) {
        // Example: raw 125000 splits into 12 and 5000, whose padded "5000" trims to "5", giving
        // "12.5"; raw 500 gives "0500", which trims to "05", giving "0.05".
        QString f = QString::number(frac).rightJustified(4, u'0');
        while (f.endsWith(u'0')) f.chop(1);
        s += u'.' + f;
    }
    return raw < 0 ? u'-' + s : s;
}

// Fixed two decimals of ten-thousandths, rounded half-even to the fen.
QString twoDecimals(__int128 raw, bool grouped) {
    const bool negative = raw < 0;
    const unsigned __int128 a = magnitude(raw);
    unsigned __int128 fen = a / 100;
    const unsigned rest = unsigned(a % 100);
    // Example: raw 12350 has fen 123 and rest 50; 123 is odd, so it becomes 124 and prints "1.24".
    // Raw 12250 keeps its even 122 and prints "1.22".
    if (rest > 50 || (rest == 50 && fen % 2 != 0)) ++fen;
    QString whole = digitsOf(fen / 100);
    if (grouped) {
        // Commas are inserted from the right: "1234567" becomes "1234,567" and then "1,234,567".
        for (qsizetype pos = whole.size() - 3; pos > 0; pos -= 3) whole.insert(pos, u',');
    }
    const QString s = whole + u'.' + QString::number(int(fen % 100)).rightJustified(2, u'0');
    // A negative amount that rounds to zero fen prints "0.00", not "-0.00": raw -40 is an example.
    return negative && fen != 0 ? u'-' + s : s;
}

// Exact decimal text of a whole number of ten-thousandths ("12345", "-12345.0000"); no value for
// anything else or beyond 128 bits.
std::optional<__int128> wholeFromText(const QString& text) {
    const QString s = text.trimmed();
    const qsizetype dot = s.indexOf(u'.');
    QStringView whole = QStringView(s).left(dot < 0 ? s.size() : dot);
    // Only zero decimals are accepted, so "12345.0000" reads as 12345 and "12345.5" gives no
    // value.
    if (dot >= 0) {
        for (QChar c : QStringView(s).mid(dot + 1))
            if (c != u'0') return std::nullopt;
    }
    bool negative = false;
    if (!whole.isEmpty() && (whole[0] == u'-' || whole[0] == u'+')) {
        negative = whole[0] == u'-';
        whole = whole.mid(1);
    }
    if (whole.isEmpty()) return std::nullopt;
    __int128 n = 0;
    for (QChar c : whole) {
        if (c < u'0' || c > u'9') return std::nullopt;
        // The bound is checked before the multiply, so the accumulation can never wrap.
        if (n > (Int128Max - 9) / 10) return std::nullopt;
        n = n * 10 + (c.unicode() - u'0');
    }
    return negative ? -n : n;
}

}  // namespace

QString outOfRange(const QString& caption) { return caption + QStringLiteral(" 超出范围"); }

int64_t Money::checked(__int128 raw) {
    if (raw > Int64Max || raw < Int64Min) throw DbError(outOfRange(AmountCaption));
    return static_cast<int64_t>(raw);
}

bool Money::withinBound() const { return raw_ >= -MaxAmount.raw_ && raw_ <= MaxAmount.raw_; }

std::optional<Money> Money::timesWithinBound(int64_t n) const {
    // Two 64-bit factors always fit in 128 bits, so the product is exact before it is compared
    // with the bound.
    const __int128 product = __int128(raw_) * n;
    if (product > MaxAmount.raw_ || product < -__int128(MaxAmount.raw_)) return std::nullopt;
    return Money(static_cast<int64_t>(product));
}

int amountTextLength(AmountFormat format) {
    // MaxAmount's whole part is 999,999,999 (nine digits). With two decimals and a sign allowed,
    // the length is 1 + 9 + 3 = 13.
    const int wholeDigits = int(digitsOf(MaxAmount.raw() / Money::Scale).size());
    return (format.negative ? 1 : 0) + wholeDigits + (format.decimals > 0 ? 1 + format.decimals : 0);
}

Typed<Money> readAmountField(QStringView text, const QString& caption, AmountFormat format) {
    const QString t = text.trimmed().toString();
    if (t.isEmpty()) return {};
    static const QRegularExpression shape(QStringLiteral("^([+-]?)([0-9]*)(?:\\.([0-9]*))?$"));
    const QRegularExpressionMatch m = shape.match(t);
    // A lone "-", "." or "+." matches the pattern but has no digits in either group, so it is
    // refused here.
    if (!m.hasMatch() || m.capturedLength(2) + m.capturedLength(3) == 0)
        return {std::nullopt, caption + QStringLiteral(" 不是有效的数字！请重新录入！")};
    // The decimal count is checked before parsing, so too many decimals get their own message
    // rather than the general one.
    if (m.capturedLength(3) > format.decimals) {
        return {std::nullopt, format.decimals == 0
                                  ? caption + QStringLiteral(" 只能录入整数！请重新录入！")
                                  : caption + QStringLiteral(" 最多 %1 位小数！请重新录入！").arg(format.decimals)};
    }
    // A text of the right shape that Money cannot hold is beyond any bound.
    const std::optional<Money> value = Money::parse(t);
    if (!value || !value->withinBound()) return {std::nullopt, outOfRange(caption)};
    if (value->raw() < 0 && !format.negative) return {std::nullopt, caption + QStringLiteral(" 不能为负数！请重新录入！")};
    return {*value, {}};
}

int64_t divideRounded(__int128 n, int64_t d, Rounding r) {
    // Moving the sign onto n keeps d positive, so the remainder carries n's sign. C++ division
    // truncates toward zero, so q is already the toward-zero result.
    if (d < 0) { n = -n; d = -d; }
    __int128 q = n / d;
    __int128 rem = n % d;
    if (rem == 0 || r == Rounding::TowardZero) return static_cast<int64_t>(q);
    const bool negative = n < 0;
    const __int128 twice = (rem < 0 ? -rem : rem) * 2;
    bool away = false;
    if (twice > d) away = true;
    else if (twice == d) away = (r == Rounding::HalfUp) || (q % 2 != 0);
    if (away) q += negative ? -1 : 1;
    if (q > Int64Max || q < Int64Min) throw DbError(outOfRange(AmountCaption));
    return static_cast<int64_t>(q);
}

std::optional<Money> Money::parse(QStringView text) {
    text = text.trimmed();
    if (text.isEmpty()) return std::nullopt;
    bool negative = false;
    qsizetype i = 0;
    if (text[0] == u'-' || text[0] == u'+') {
        negative = text[0] == u'-';
        i = 1;
    }
    __int128 whole = 0;
    int wholeDigits = 0, fracDigits = 0;
    int64_t frac = 0;
    bool seenPoint = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'.') {
            if (seenPoint) return std::nullopt;
            seenPoint = true;
        } else if (c >= u'0' && c <= u'9') {
            const int digit = c.unicode() - u'0';
            if (seenPoint) {
                if (++fracDigits > 4) return std::nullopt;
                frac = frac * 10 + digit;
            } else {
                // Fifteen digits can pass the 64-bit range once scaled: checked below.
                whole = whole * 10 + digit;
                if (++wholeDigits > 15) return std::nullopt;
            }
        } else {
            return std::nullopt;
        }
    }
    if (wholeDigits == 0 && fracDigits == 0) return std::nullopt;
    // The fraction is scaled to four places: "1.5" gives frac 5 with one digit, which becomes
    // 5000, so raw is 15000.
    for (int k = fracDigits; k < 4; ++k) frac *= 10;
    // The sign covers the whole and the fraction together, so "-0.5" gives -5000.
    const __int128 raw = negative ? -(whole * Scale + frac) : whole * Scale + frac;
    if (raw > Int64Max || raw < Int64Min) return std::nullopt;
    return Money(static_cast<int64_t>(raw));
}

Money Money::fromVariant(const QVariant& v) {
    if (v.isNull() || !v.isValid()) return Money();
    switch (v.typeId()) {
    case QMetaType::LongLong: return Money(v.toLongLong());
    case QMetaType::Int: return Money(v.toInt());
    // Unsigned 64-bit values above the signed range go through checked and throw instead of
    // wrapping.
    case QMetaType::ULongLong: return Money(checked(v.toULongLong()));
    case QMetaType::UInt: return Money(v.toUInt());
    case QMetaType::QString: {
        // Exact decimal text of the raw value, e.g. a PostgreSQL SUM: "12345" or "12345.0000".
        const QString s = v.toString().trimmed();
        if (s.isEmpty()) return Money();
        const std::optional<__int128> raw = wholeFromText(s);
        if (!raw) throw DbError("金额数据无法读取：" + s);
        return Money(checked(*raw));
    }
    case QMetaType::Double: {
        // Only reached through a driver that widened an integer; whole values are exact.
        const double d = v.toDouble();
        // Any fractional double is refused, and so is any magnitude above 9e15.
        if (d != static_cast<double>(static_cast<int64_t>(d)) || d > 9.0e15 || d < -9.0e15)
            throw DbError(QStringLiteral("金额数据不是精确整数"));
        return Money(static_cast<int64_t>(d));
    }
    default: throw DbError(QStringLiteral("金额数据类型无法读取"));
    }
}

int64_t Money::toFen(Rounding r) const { return divideRounded(raw_, 100, r); }

Money Money::mulDiv(int64_t numerator, int64_t denominator, Rounding r) const {
    // The product is formed in 128 bits before dividing. Example: raw 10001 × 95 / 100 = 9500.95,
    // which rounds half-even to 9501.
    return Money(divideRounded(static_cast<__int128>(raw_) * numerator, denominator, r));
}

QString Money::toString() const { return generalText(raw_); }
QString Money::toStringGrouped() const { return twoDecimals(raw_, true); }
QString Money::toString2() const { return twoDecimals(raw_, false); }

MoneySum MoneySum::fromVariant(const QVariant& v) {
    MoneySum sum;
    if (v.isNull() || !v.isValid()) return sum;
    // Text is read straight into 128 bits without the 64-bit check, so a total beyond Money's
    // range is kept exactly. Every other type goes through Money::fromVariant and its checks.
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        if (s.isEmpty()) return sum;
        const std::optional<__int128> raw = wholeFromText(s);
        if (!raw) throw DbError("金额合计无法读取：" + s);
        sum.raw_ = *raw;
        return sum;
    }
    sum.raw_ = Money::fromVariant(v).raw();
    return sum;
}

QString MoneySum::toString() const { return generalText(raw_); }
QString MoneySum::toString2() const { return twoDecimals(raw_, false); }

}  // namespace fv

/*
 * Keeps points as whole ten-thousandths in an int64. parseDecimal turns text into that count, and
 * toString writes it back with as few decimals as needed. readPointsField turns typed text into a
 * value or a refusal, and pointsFor computes what an order earns by exact 128-bit division. The
 * SQL helpers build the add expression and the cover condition, so that the database also rounds
 * stored sums to four decimals. addPoints joins a bounded update of BCustom.theJF with a journal
 * row in BC_JF.
 */
#include "members/points.h"

#include <QDateTime>
#include <QRegularExpression>
#include <cmath>

#include "data/bounded_update.h"

namespace fv::members {

namespace {

// Digits of a decimal text, rounded half-up (away from zero) to four decimals; no value for
// anything but an optional sign, digits and at most one ".".
std::optional<int64_t> parseDecimal(QStringView text) {
    text = text.trimmed();
    bool negative = false;
    qsizetype i = 0;
    if (!text.isEmpty() && (text[0] == u'-' || text[0] == u'+')) {
        negative = text[0] == u'-';
        i = 1;
    }
    // A 128-bit accumulator keeps raw * 10 + digit from overflowing before the cap check below.
    __int128 raw = 0;
    int digits = 0, fracDigits = 0;
    bool seenPoint = false, roundUp = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'.') {
            if (seenPoint) return std::nullopt;
            seenPoint = true;
            continue;
        }
        if (c < u'0' || c > u'9') return std::nullopt;
        const int digit = c.unicode() - u'0';
        ++digits;
        // Decimals past the fourth are not accumulated. Only the fifth decides rounding: "1.23456"
        // gives raw 12345, and its fifth decimal 6 sets roundUp, so the result is 12346.
        if (seenPoint && ++fracDigits > 4) {
            if (fracDigits == 5) roundUp = digit >= 5;
            continue;
        }
        raw = raw * 10 + digit;
        // A digit run this long reads as no value. readPointsField then reports it as out of
        // range.
        if (raw > (__int128(1) << 62)) return std::nullopt;
    }
    // A sign or "." with no digits, or an empty text, gives no value.
    if (digits == 0) return std::nullopt;
    // Scales to ten-thousandths: "12.5" has raw 125 and one decimal, so it becomes 125000.
    for (int k = fracDigits; k < 4; ++k) raw *= 10;
    if (roundUp) ++raw;
    return int64_t(negative ? -raw : raw);
}

}  // namespace

Points Points::fromVariant(const QVariant& v) {
    if (v.isNull() || !v.isValid()) return {};
    if (v.typeId() == QMetaType::QString) {
        // Text that fails to parse falls through to the double conversion below.
        if (const auto raw = parseDecimal(v.toString())) return Points(*raw);
    }
    // A REAL as the driver hands it ("1e-05" text included): the nearest ten-thousandth.
    return Points(std::llround(v.toDouble() * Scale));
}

std::optional<Points> Points::parse(QStringView text) {
    if (const auto raw = parseDecimal(text)) return Points(*raw);
    return std::nullopt;
}

QString Points::toString() const {
    const int64_t whole = raw_ / Scale;
    int64_t frac = std::abs(raw_ % Scale);
    // Division truncates toward zero, so for raw -5000 whole is 0 and the sign would be lost. It
    // is added explicitly here, giving "-0.5".
    QString out = (raw_ < 0 && whole == 0 ? "-" : "") + QString::number(whole);
    if (frac == 0) return out;
    // Leading zeros are restored, then trailing zeros are dropped. For raw 120500, frac 500
    // becomes "0500", then "05", so the text is "12.05".
    QString decimals = QString::number(frac).rightJustified(4, u'0');
    while (decimals.endsWith(u'0')) decimals.chop(1);
    return out + u'.' + decimals;
}

Typed<Points> readPointsField(QStringView text, const QString& caption) {
    if (text.trimmed().isEmpty()) return {};
    const std::optional<Points> p = Points::parse(text);
    if (!p) {
        // Digits too many for any number are beyond the bound, not a wrong text.
        static const QRegularExpression digits(QStringLiteral("^[+-]?[0-9]+\\.?[0-9]*$"));
        // Text that is well formed but failed to parse can only have had too many digits.
        if (digits.match(text.trimmed().toString()).hasMatch()) return {std::nullopt, outOfRange(caption)};
        return {std::nullopt, caption + QStringLiteral(" 不是有效的数字！请重新录入！")};
    }
    // The bound is exclusive on both sides, so exactly 1000000000 is refused.
    if (*p >= PointsBound || *p <= -PointsBound) return {std::nullopt, outOfRange(caption)};
    return {*p, {}};
}

SqlFragment pointsStayWithin(const QString& column, Points delta) {
    return staysWithin(column, delta.toVariant(), PointsBound.toVariant(), false);
}

Points pointsFor(Money total, Points ratio, Points multiplier) {
    // A ratio of zero or below returns zero points, which also avoids dividing by zero.
    if (ratio.raw() <= 0) return {};
    // total and ratio and multiplier are all in ten-thousandths: the quotient
    // total × multiplier ÷ ratio is already in ten-thousandths of a point.
    const __int128 numerator = __int128(total.raw()) * multiplier.raw();
    return Points::fromRaw(divideRounded(numerator, ratio.raw(), Rounding::HalfUp));
}

QString addPointsExpr(const Db& db, const QString& column) {
    // PostgreSQL rounds only NUMERIC to a number of decimals.
    if (db.engine() == Engine::PostgreSQL)
        return "ROUND(CAST(" + column + " AS NUMERIC) + CAST(? AS NUMERIC), 4)";
    return "ROUND(" + column + " + ?, 4)";
}

SqlFragment pointsCover(const Db& db, const QString& column, Points points) {
    if (db.engine() == Engine::PostgreSQL)
        return {" AND ROUND(CAST(" + column + " AS NUMERIC), 4) >= CAST(? AS NUMERIC)", {points.toVariant()}};
    return {" AND ROUND(" + column + ", 4) >= ?", {points.toVariant()}};
}

void journalPoints(Db& db, qint64 cid, Points delta, const QString& kind, const Actor& actor,
                   const QString& document) {
    db.write("INSERT INTO BC_JF (CID, theDate, theJF, theType, theNum, UName, MDName) VALUES (?, ?, ?, ?, ?, ?, ?)",
           {cid, actor.workDate, delta.toVariant(), kind, document, actor.userName, actor.storeName});
}

void addPoints(Db& db, qint64 cid, Points delta, const QString& kind, const Actor& actor, const QString& document) {
    // The bound values follow the order of the marks: delta for the add expression, then cid. The
    // bound condition from pointsStayWithin is appended after them.
    SqlFragment update{"UPDATE BCustom SET theJF = " + addPointsExpr(db, "theJF") + " WHERE CID = ?", {delta.toVariant(), cid}};
    update += pointsStayWithin("theJF", delta);
    writeBounded(db, update, {"SELECT 1 FROM BCustom WHERE CID = ?", {cid}}, PointsOutOfRange);
    // The journal row is written only after writeBounded returns, within the caller's transaction.
    journalPoints(db, cid, delta, kind, actor, document);
}

}  // namespace fv::members

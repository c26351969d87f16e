#include "data/money.h"

#include <QLocale>
#include <stdexcept>

namespace fv {

int64_t divideRounded(__int128 n, int64_t d, Rounding r) {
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
                whole = whole * 10 + digit;
                if (++wholeDigits > 15) return std::nullopt;
            }
        } else {
            return std::nullopt;
        }
    }
    if (wholeDigits == 0 && fracDigits == 0) return std::nullopt;
    for (int k = fracDigits; k < 4; ++k) frac *= 10;
    const __int128 raw = whole * Scale + frac;
    return Money(static_cast<int64_t>(negative ? -raw : raw));
}

Money Money::fromVariant(const QVariant& v) {
    if (v.isNull() || !v.isValid()) return Money();
    switch (v.typeId()) {
    case QMetaType::LongLong: return Money(v.toLongLong());
    case QMetaType::Int: return Money(v.toInt());
    case QMetaType::ULongLong: return Money(static_cast<int64_t>(v.toULongLong()));
    case QMetaType::UInt: return Money(v.toUInt());
    case QMetaType::QString: {
        // Exact decimal text of the raw value, e.g. a PostgreSQL SUM: "12345" or "12345.0000".
        const QString s = v.toString().trimmed();
        if (s.isEmpty()) return Money();
        const qsizetype dot = s.indexOf(u'.');
        const QString whole = dot < 0 ? s : s.left(dot);
        if (dot >= 0) {
            for (QChar c : QStringView(s).mid(dot + 1))
                if (c != u'0') throw std::runtime_error("金额数据不是整数：" + s.toStdString());
        }
        bool ok = false;
        const qlonglong raw = whole.toLongLong(&ok);
        if (!ok) throw std::runtime_error("金额数据无法读取：" + s.toStdString());
        return Money(raw);
    }
    case QMetaType::Double: {
        // Only reached through a driver that widened an integer; whole values are exact.
        const double d = v.toDouble();
        if (d != static_cast<double>(static_cast<int64_t>(d)) || d > 9.0e15 || d < -9.0e15)
            throw std::runtime_error("金额数据不是精确整数");
        return Money(static_cast<int64_t>(d));
    }
    default: throw std::runtime_error("金额数据类型无法读取");
    }
}

int64_t Money::toFen(Rounding r) const { return divideRounded(raw_, 100, r); }

Money Money::mulDiv(int64_t numerator, int64_t denominator, Rounding r) const {
    return Money(divideRounded(static_cast<__int128>(raw_) * numerator, denominator, r));
}

QString Money::toString() const {
    const int64_t a = raw_ < 0 ? -raw_ : raw_;
    QString s = QString::number(a / Scale);
    int64_t frac = a % Scale;
    if (frac != 0) {
        QString f = QString::number(frac).rightJustified(4, u'0');
        while (f.endsWith(u'0')) f.chop(1);
        s += u'.' + f;
    }
    return raw_ < 0 ? u'-' + s : s;
}

static QString twoDecimals(int64_t fen, bool grouped) {
    const int64_t a = fen < 0 ? -fen : fen;
    QString whole = QString::number(a / 100);
    if (grouped) {
        for (qsizetype pos = whole.size() - 3; pos > 0; pos -= 3) whole.insert(pos, u',');
    }
    const QString s = whole + u'.' + QString::number(a % 100).rightJustified(2, u'0');
    return fen < 0 ? u'-' + s : s;
}

QString Money::toStringGrouped() const { return twoDecimals(toFen(Rounding::HalfEven), true); }
QString Money::toString2() const { return twoDecimals(toFen(Rounding::HalfEven), false); }

}  // namespace fv

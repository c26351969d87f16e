/*
 * Applies the member discount and points-ratio rules in three forms: a refusal message for a typed
 * value, a yes/no for a value read back from the database, and an SQL condition that finds stored
 * rows breaking the rules. The bounds come from the header constants, and the points ratio reuses
 * Money's four-decimal parser, so the typed, stored and SQL checks share the same limits.
 */
#include "data/member_terms.h"

#include <cmath>

#include "data/money.h"

namespace fv {

namespace {

QString emptyRefusal(const QString& caption) { return caption + QStringLiteral(" 不能为空！请重新录入！"); }

}  // namespace

QString discountProblem(QStringView text, const QString& caption) {
    const QStringView t = text.trimmed();
    if (t.isEmpty()) return emptyRefusal(caption);
    // Texts longer than three characters, or with any non-digit, give value 0 and are refused:
    // "95" passes, while "+95", "9.5" and "0100" do not.
    bool digitsOnly = t.size() <= 3;
    for (QChar c : t) digitsOnly = digitsOnly && c >= u'0' && c <= u'9';
    const int value = digitsOnly ? t.toInt() : 0;
    if (value >= MinDiscount && value <= MaxDiscount) return {};
    return caption + QStringLiteral(" 只能录入 %1 到 %2 的整数（100 表示不折扣）！").arg(MinDiscount).arg(MaxDiscount);
}

QString pointsRatioProblem(QStringView text, const QString& caption) {
    const QStringView t = text.trimmed();
    if (t.isEmpty()) return emptyRefusal(caption);
    // Ten-thousandths, the precision the ratio is kept in; a sign is no part of a ratio.
    const std::optional<Money> ratio = t.front() == u'-' || t.front() == u'+' ? std::nullopt : Money::parse(t);
    if (ratio && ratio->isZero()) return caption + QStringLiteral(" 不能为 0！");
    if (ratio && ratio->raw() > 0 && *ratio <= Money::yuan(MaxPointsRatio)) return {};
    return caption + QStringLiteral(" 只能录入大于 0、不大于 %1 的数字（如 1 或 0.9）！").arg(MaxPointsRatio);
}

bool discountAllowed(const QVariant& stored) {
    if (stored.isNull() || !stored.isValid()) return false;
    bool ok = false;
    const double d = stored.toDouble(&ok);
    // The floor test refuses a REAL column holding 95.5, which the typed check could never
    // produce.
    return ok && d >= MinDiscount && d <= MaxDiscount && d == std::floor(d);
}

bool pointsRatioAllowed(const QVariant& stored) {
    if (stored.isNull() || !stored.isValid()) return false;
    bool ok = false;
    const double d = stored.toDouble(&ok);
    return ok && d > 0 && d <= MaxPointsRatio;
}

QString discountOutside(const QString& column) {
    // Comparing with ROUND is the SQL counterpart of the floor test in discountAllowed.
    return QStringLiteral("(%1 IS NULL OR %1 < %2 OR %1 > %3 OR %1 <> ROUND(%1))").arg(column).arg(MinDiscount).arg(MaxDiscount);
}

QString pointsRatioOutside(const QString& column) {
    return QStringLiteral("(%1 IS NULL OR %1 <= 0 OR %1 > %2)").arg(column).arg(MaxPointsRatio);
}

}  // namespace fv

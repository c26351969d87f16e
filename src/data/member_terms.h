// The terms a member buys on: the discount, the whole percentage of the goods amount the member
// pays (100 means none, 90 pays nine tenths), and the points ratio, the yuan spent per point. They
// are typed on the member forms, the member types, the batch settings and the shop's defaults for
// new members and walk-in customers, and come in with a member import; each place reads them
// with these rules, and the integrity check and order entry find stored values outside them.
#pragma once

#include <QString>
#include <QStringView>
#include <QVariant>

namespace fv {

inline constexpr int MinDiscount = 1;
inline constexpr int MaxDiscount = 100;
inline constexpr int MaxPointsRatio = 1000;

// Why a typed discount is refused in the field named `caption` (empty when it is a whole number
// from 1 to 100; blanks around it are ignored): "折扣 只能录入 1 到 100 的整数（100 表示不折扣）！".
// An empty text is refused too, with "<caption> 不能为空！请重新录入！".
QString discountProblem(QStringView text, const QString& caption);
// Why a typed points ratio is refused (empty when it is a number above 0 and at most 1,000, with at
// most four decimals): "积分比例 不能为 0！" for zero, otherwise "积分比例 只能录入大于 0、不大于 1000
// 的数字（如 1 或 0.9）！".
QString pointsRatioProblem(QStringView text, const QString& caption);

// Whether a stored value (REAL or INTEGER column) keeps the rules.
bool discountAllowed(const QVariant& stored);
bool pointsRatioAllowed(const QVariant& stored);

// SQL conditions true where the stored column breaks the rules (NULL included), for finding them.
QString discountOutside(const QString& column);
QString pointsRatioOutside(const QString& column);

}  // namespace fv

#include "stock/quantity.h"

#include <limits>

namespace fv::stock {

ParsedQuantity parseQuantity(QStringView text) {
    const QStringView digits = text.trimmed();
    if (digits.isEmpty()) return {std::nullopt, QStringLiteral("数量不能为空！")};
    qint64 value = 0;
    for (QChar c : digits) {
        if (c < u'0' || c > u'9') return {std::nullopt, QStringLiteral("数量只能输入数字！")};
        value = value * 10 + (c.unicode() - u'0');
        if (value > std::numeric_limits<int>::max()) return {std::nullopt, QStringLiteral("数量太大！")};
    }
    return {int(value), {}};
}

}  // namespace fv::stock

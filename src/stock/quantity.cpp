#include "stock/quantity.h"

#include "data/money.h"

namespace fv::stock {

ParsedQuantity parseQuantity(QStringView text, const QString& caption) {
    const QStringView digits = text.trimmed();
    if (digits.isEmpty()) return {std::nullopt, caption + QStringLiteral("不能为空！")};
    qint64 value = 0;
    for (QChar c : digits) {
        if (c < u'0' || c > u'9') return {std::nullopt, caption + QStringLiteral("只能输入数字！")};
        value = value * 10 + (c.unicode() - u'0');
        if (value > MaxQuantity) {
            // The rest must still be digits: a text that is no number says so first.
            for (QChar rest : digits)
                if (rest < u'0' || rest > u'9') return {std::nullopt, caption + QStringLiteral("只能输入数字！")};
            return {std::nullopt, outOfRange(caption)};
        }
    }
    return {int(value), {}};
}

}  // namespace fv::stock

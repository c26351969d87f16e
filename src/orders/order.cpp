#include "orders/order.h"

namespace fv::orders {

Typed<Money> readAmountBox(const QString& typed, const QString& caption) {
    const QString t = typed.trimmed();
    if (t.isEmpty() || t == "." || t == "0." || t == ".0" || t == "-") return {Money(), {}};
    return readAmountField(t, caption);
}

std::optional<Money> readAmount(const QString& typed) { return readAmountBox(typed, {}).value; }

Money amountOrZero(const QString& typed) { return readAmount(typed).value_or(Money()); }

Money goodsAmount(const Order& o) {
    Money sum;
    for (const OrderLine& line : o.lines) sum += line.amount();
    return sum;
}

Money discountPercent(const Order& o) {
    const std::optional<Money> d = Money::parse(o.discount.trimmed());
    return d ? *d : Money::yuan(100);
}

Money total(const Order& o) {
    // goods × percent ÷ 100, with the percentage itself in ten-thousandths.
    const Money discounted = goodsAmount(o).mulDiv(discountPercent(o).raw(), 100 * Money::Scale, Rounding::HalfUp);
    return discounted + amountOrZero(o.deliveryFee) + amountOrZero(o.otherFee) + amountOrZero(o.allowance);
}

Money costOfGoods(const Order& o) {
    Money sum;
    for (const OrderLine& line : o.lines) sum += line.cost * line.count;
    return sum;
}

Money receiptsSum(const Order& o) {
    Money sum;
    for (const Receipt& r : o.receipts) sum += r.amount;
    return sum;
}

Money storedReceived(const Order& o) { return o.gift ? Money() : amountOrZero(o.received); }

Money storedOwed(const Order& o) { return o.gift ? Money() : total(o) - storedReceived(o); }

members::Points orderPoints(const Order& o, members::Points multiplier) {
    if (o.walkIn || o.memberId <= 0) return {};
    const std::optional<members::Points> ratio = members::Points::parse(o.pointsRatio);
    if (!ratio) return {};
    return members::pointsFor(total(o), *ratio, multiplier);
}

bool handedOver(const QString& state) { return state == Delivered || state == PickedUp; }

}  // namespace fv::orders

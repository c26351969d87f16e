#include "orders/order.h"

#include <algorithm>

namespace fv::orders {

Typed<Money> readAmountBox(const QString& typed, const QString& caption) {
    const QString t = typed.trimmed();
    if (t.isEmpty() || t == "." || t == "0." || t == ".0" || t == "-") return {Money(), {}};
    return readAmountField(t, caption);
}

std::optional<Money> readAmount(const QString& typed) { return readAmountBox(typed, {}).value; }

Money amountOrZero(const QString& typed) { return readAmount(typed).value_or(Money()); }

namespace {

Money linesAmount(const Order& o) {
    Money sum;
    for (const OrderLine& line : o.lines) sum += line.amount();
    return sum;
}

// A read order whose goods and fees are still as read keeps its stored amounts.
bool amountsAsRead(const Order& o) {
    if (!o.asRead) return false;
    const AsRead& r = *o.asRead;
    return linesAmount(o) == r.linesAmount && amountOrZero(o.deliveryFee) == r.deliveryFee &&
           amountOrZero(o.otherFee) == r.otherFee && amountOrZero(o.allowance) == r.allowance;
}

}  // namespace

Money goodsAmount(const Order& o) { return amountsAsRead(o) ? o.asRead->goods : linesAmount(o); }

Money discountPercent(const Order& o) {
    const std::optional<Money> d = Money::parse(o.discount.trimmed());
    return d ? *d : Money::yuan(100);
}

Money total(const Order& o) {
    if (amountsAsRead(o)) return o.asRead->total;
    // goods × percent ÷ 100, with the percentage itself in ten-thousandths.
    const Money discounted = linesAmount(o).mulDiv(discountPercent(o).raw(), 100 * Money::Scale, Rounding::HalfUp);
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

Money storedOwed(const Order& o) { return o.gift ? Money() : owedFor(o, storedReceived(o)); }

Money owedFor(const Order& o, Money received) {
    // A gift owed nothing as stored: the edit that makes it an order to pay starts afresh.
    if (!o.asRead || o.asRead->gift) return total(o) - received;
    const AsRead& r = *o.asRead;
    // What a short settlement or a write-off forgave stays forgiven; a total lowered below what
    // was forgiven leaves nothing owed.
    return std::max(r.owed + (total(o) - r.total) - (received - r.received), Money());
}

bool isFinished(const Order& o) {
    const Money owed = o.asRead ? o.asRead->owed : storedOwed(o);
    return o.state == PickedUp || (o.state == Delivered && owed <= Money());
}

members::Points orderPoints(const Order& o, members::Points multiplier) {
    if (o.walkIn || o.memberId <= 0) return {};
    const std::optional<members::Points> ratio = members::Points::parse(o.pointsRatio);
    if (!ratio) return {};
    return members::pointsFor(total(o), *ratio, multiplier);
}

bool handedOver(const QString& state) { return state == Delivered || state == PickedUp; }

}  // namespace fv::orders

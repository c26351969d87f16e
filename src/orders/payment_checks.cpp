// The payment dialog's checks: "添加" of one receipt and "保存" of the whole payment.
#include "members/stored_value.h"
#include "orders/order_checks.h"

namespace fv::orders {

namespace {

// Card receipts taken in this dialog and not saved yet: the stored balance does not know them.
// Stored receipts (id > 0) were taken off the balance when they were saved.
Money unsavedCardReceipts(const Order& o) {
    Money sum;
    for (const Receipt& r : o.receipts)
        if (r.id == 0 && r.method == members::CardMethod) sum += r.amount;
    return sum;
}

}  // namespace

Problem checkReceipt(const Order& o, const ReceiptInput& in) {
    if (in.method.trimmed().isEmpty()) return {"请选择 收款方式！", field::Method};
    const QString typed = in.amount.trimmed();
    const Typed<Money> typedAmount = readAmountBox(typed, "收款金额");
    if (!typedAmount.value) return {typedAmount.problem, field::Amount};
    const std::optional<Money> amount = typedAmount.value;
    // "0." and ".0" read as an empty box; a receipt of nothing (or less) is no receipt either.
    if (*amount <= Money()) return {"收款金额 不能为空，请重新录入！", field::Amount};
    if (receiptsSum(o) + *amount > amountOrZero(o.received))
        return {"收款金额 大于已收金额，请重新录入！", field::Amount};
    // A method of 会员卡 chosen from the list pays from the card as much as the tick box does.
    if (in.byCard || in.method == members::CardMethod) {
        if (o.walkIn || o.memberId <= 0)
            return {"散客 不能选择会员卡收款，请选择其他收款方式！", field::Card};
        if (in.cardBalance - unsavedCardReceipts(o) < *amount) return {members::InsufficientBalance, field::Card};
    }
    return {};
}

Problem checkPayment(const Order& o, PaymentOrigin origin) {
    if (o.gift) {
        if (!o.receipts.isEmpty()) return {"赠送订单不能收款，请先删除收款！", field::Receipts};
        return {};
    }
    const Typed<Money> typedReceived = readAmountBox(o.received, "实收金额");
    if (!typedReceived.value) return {typedReceived.problem, field::Received};
    const std::optional<Money> received = typedReceived.value;
    if (*received < Money()) return {"实收金额 不是有效的数字！请重新录入！", field::Received};
    // More received than the order costs would store a negative amount owed.
    if (*received > total(o)) return {"实收金额 不能大于 合计金额！", field::Received};
    const Money sum = receiptsSum(o);
    if (sum < *received)
        return {origin == PaymentOrigin::Entry ? "已收金额 小于 应收金额，请添加 收款！"
                                               : "已收金额 小于 实收金额，请添加 收款！",
                field::Add};
    if (sum > *received) return {"已收金额 大于 实收金额，请删除 收款 后再重新 收款！", field::Receipts};
    return {};
}

}  // namespace fv::orders

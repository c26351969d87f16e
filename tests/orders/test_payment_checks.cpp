// The payment dialog's checks: "添加" refuses in its order (method, amount, more than is still
// to receive, then the card: walk-in, balance less the unsaved card receipts), and "保存" wants
// no receipts on a gift and receipts that make up 实收金额 exactly, 实收金额 not above the total.
#include <gtest/gtest.h>

#include <variant>

#include "members/stored_value.h"
#include "orders/order_checks.h"

using namespace fv;
using namespace fv::orders;

namespace {

Money yuan(const char* text) { return *Money::parse(QString::fromLatin1(text)); }

struct Paid {
    const char* method;
    const char* amount;
    qint64 id = 0;  // a stored receipt (edit) has its row's ID
};

// A member order of 100 with 实收金额 as typed and the receipts already in the list.
Order order(const QString& received, std::initializer_list<Paid> receipts = {}, bool walkIn = false, bool gift = false) {
    Order o;
    o.walkIn = walkIn;
    o.memberId = walkIn ? 0 : 7;
    o.lines = {OrderLine{.kind = MaterialLine, .itemId = 1, .name = "玫瑰", .count = 4, .price = yuan("25")}};
    o.received = received;
    for (const Paid& p : receipts) o.receipts.append(Receipt{p.id, p.method, yuan(p.amount), "", ""});
    o.gift = gift;
    return o;
}

ReceiptInput cash(const QString& amount) { return {"现金", amount, false, {}}; }
ReceiptInput card(const QString& amount, const char* balance) { return {"现金", amount, true, yuan(balance)}; }

}  // namespace

TEST(PaymentChecks, RefuseInTheirOrderWithTheBoxToFocus) {
    using Action = std::variant<ReceiptInput, PaymentOrigin>;
    struct Case {
        Order order;
        Action action;
        QString message;  // empty: passes
        QString field;
    };
    const auto Entry = PaymentOrigin::Entry;
    const auto Edit = PaymentOrigin::Edit;
    const QString tooMuch = "收款金额 大于已收金额，请重新录入！";
    const QString empty = "收款金额 不能为空，请重新录入！";
    const Case cases[] = {
        // 添加
        {order("100"), ReceiptInput{"", "", true, {}}, "请选择 收款方式！", field::Method},
        {order("100"), cash(""), empty, field::Amount},
        {order("100"), cash("0."), empty, field::Amount},
        {order("100"), cash(".0"), empty, field::Amount},
        {order("100"), cash("0"), empty, field::Amount},
        {order("100"), cash("1.23456"), "收款金额 最多 4 位小数！请重新录入！", field::Amount},
        {order("100"), cash("1a"), "收款金额 不是有效的数字！请重新录入！", field::Amount},
        {order("100"), cash("1000000000"), "收款金额 超出范围", field::Amount},
        {order("100", {{"现金", "60"}}), cash("40.0001"), tooMuch, field::Amount},
        {order("100", {{"现金", "60"}}), cash("40"), "", ""},
        {order(""), cash("1"), tooMuch, field::Amount},
        {order("100", {}, true), card("200", "0"), tooMuch, field::Amount},
        {order("100", {}, true), card("10", "500"), "散客 不能选择会员卡收款，请选择其他收款方式！", field::Card},
        {order("100", {}, true), cash("10"), "", ""},
        {order("100"), card("40", "39.99"), members::InsufficientBalance, field::Card},
        {order("100"), card("40", "40"), "", ""},
        // Two card receipts together must not exceed the balance; a stored one is off it already.
        {order("100", {{"会员卡", "30"}}), card("30", "50"), members::InsufficientBalance, field::Card},
        {order("100", {{"会员卡", "30", 5}}), card("30", "50"), "", ""},
        {order("100", {{"现金", "30"}}), card("30", "30"), "", ""},
        {order("100"), ReceiptInput{"会员卡", "40", false, yuan("10")}, members::InsufficientBalance, field::Card},
        // 保存
        {order("100", {{"现金", "100"}}, false, true), Entry, "赠送订单不能收款，请先删除收款！", field::Receipts},
        {order("100", {}, false, true), Entry, "", ""},
        {order("100.0001"), Entry, "实收金额 不能大于 合计金额！", field::Received},
        {order("1-2"), Edit, "实收金额 不是有效的数字！请重新录入！", field::Received},
        {order("999999999999999.9999"), Edit, "实收金额 超出范围", field::Received},
        {order("100", {{"现金", "60"}}), Entry, "已收金额 小于 应收金额，请添加 收款！", field::Add},
        {order("100", {{"现金", "60"}}), Edit, "已收金额 小于 实收金额，请添加 收款！", field::Add},
        {order("50", {{"现金", "60", 3}}), Edit, "已收金额 大于 实收金额，请删除 收款 后再重新 收款！", field::Receipts},
        {order("100", {{"现金", "60"}, {"会员卡", "40"}}), Entry, "", ""},
        {order("0."), Entry, "", ""},
        {order(""), Edit, "", ""},
    };
    for (const Case& c : cases) {
        const Problem p = std::holds_alternative<ReceiptInput>(c.action)
                              ? checkReceipt(c.order, std::get<ReceiptInput>(c.action))
                              : checkPayment(c.order, std::get<PaymentOrigin>(c.action));
        const std::string what = c.message.isEmpty() ? "passes" : c.message.toStdString();
        EXPECT_EQ(p.message, c.message) << what << " (received " << c.order.received.toStdString() << ")";
        EXPECT_EQ(p.field, c.field) << what;
    }
}

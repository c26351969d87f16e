// "收款" on the entry screen: each refusal in its turn, with the box it names, from a member
// order that passes every check.
#include <gtest/gtest.h>

#include <functional>

#include "orders/order_checks.h"
#include "support/test_db.h"

using namespace fv;
using namespace fv::orders;

namespace {

// A member order that every check accepts: member, orderer, recipient with phone, area, use, time
// slot, one line of 2 × 50 yuan so the goods amount is 100, and all three staff plus the order
// type. The fees, the allowance and the state keep Order's defaults, and the passing row shows
// those defaults are accepted.
Order passingOrder() {
    Order o;
    // checkForPayment is given no database, so 7 only has to be nonzero; the "no member" row sets
    // it to 0.
    o.memberId = 7;
    o.DName = "李四";
    o.SName = "王五";
    o.SPhone = "13900000000";
    o.SArea = "城东";
    o.YYt = "友情";
    o.timeSlot = "全天";
    OrderLine line;
    line.kind = ArrangementLine;
    line.itemId = 1;
    line.count = 2;
    line.price = Money::yuan(50);
    o.lines = {line};
    // One name fills all three staff boxes, and the rows clear them one at a time, so each box is
    // checked on its own.
    o.orderTaker = o.florist = o.deliverer = "小李";
    o.BType = "普通";
    return o;
}

// One row of the table: a change made to a fresh passing order, and the refusal and box it must
// produce.
struct Case {
    // Printed with any failed expectation so the row can be found.
    const char* what;
    std::function<void(Order&)> change;
    QString message;  // empty: passes
    // The box the screen should focus; like the message, it is empty when the order passes.
    QString field;
};

}  // namespace

// Most rows spoil a second box, one that is checked later, besides the box they name. Getting the
// named refusal therefore proves the order of the checks: "no area" clears both area and use and
// must still get the area message.
TEST(EntryChecks, RefusesInOrderWithTheBoxToFocus) {
    // Rows also show where a rule is lifted. A pick-up order needs no recipient or time. A walk-in
    // needs no member or orderer, but still needs a recipient and a time when it is delivered. The
    // amount rows test each bound apart. A single line of 999999 × 1001 is refused. A line at
    // MaxAmount passes alone, but two such lines overflow the goods amount. MaxAmount goods plus a
    // 0.01 fee overflow only the total, which focuses the delivery fee box. "abc1e12" is refused
    // as not a number, while "0.", ".0" and a lone "-" read as 0.
    const Case cases[] = {
        {"passes", [](Order&) {}, "", ""},
        {"no member", [](Order& o) { o.memberId = 0; o.DName.clear(); },
         "会员信息 不能为空！请选择或新增会员！", field::CardNumber},
        {"no orderer", [](Order& o) { o.DName = " "; o.SName.clear(); }, "订花人 不能为空！请选择或录入订花人！",
         field::Orderer},
        // Terms stored outside their rules are refused before anything is priced, naming where they are.
        {"member discount above 100", [](Order& o) { o.cardNumber = "HY1"; o.memberType = "金卡"; o.discount = "150"; o.SName.clear(); },
         "会员 HY1（会员类别 金卡） 的折扣 150 不在 1 到 100 之间，请先在 会员管理 中改正该会员（或其会员类别）的折扣！",
         field::CardNumber},
        {"member points ratio 0", [](Order& o) { o.cardNumber = "HY1"; o.memberType = "金卡"; o.pointsRatio = "0"; },
         "会员 HY1（会员类别 金卡） 的积分比例 0 不在 大于 0、不大于 1000 之间，请先在 会员管理 中改正该会员（或其会员类别）的积分比例！",
         field::CardNumber},
        {"walk-in with the shop's default discount above 100",
         [](Order& o) { o.walkIn = true; o.memberId = 0; o.discount = "150"; o.pointsRatio = "0"; },
         "花店信息 中的 新会员或散客默认折扣 150 不在 1 到 100 之间，请先在 花店信息 中改正！", field::CardNumber},
        {"terms within the rules", [](Order& o) { o.discount = "1"; o.pointsRatio = "1000"; }, "", ""},
        {"no recipient", [](Order& o) { o.SName.clear(); o.SPhone.clear(); },
         "收花人 姓名 不能为空！请选择或录入收花人！", field::Recipient},
        {"no recipient phone", [](Order& o) { o.SPhone.clear(); }, "收花电话 不能为空！", field::RecipientPhone},
        {"no area", [](Order& o) { o.SArea.clear(); o.YYt.clear(); }, "请选择 区域！", field::Area},
        {"no use", [](Order& o) { o.YYt.clear(); }, "请选择 订花用途！", field::Use},
        {"no time slot", [](Order& o) { o.timeSlot.clear(); o.lines.clear(); }, "请选择 时间！", field::TimeSlot},
        {"pick-up needs no recipient nor time",
         [](Order& o) { o.state = ToPickUp; o.SName.clear(); o.SPhone.clear(); o.SArea.clear(); o.timeSlot.clear(); },
         "", ""},
        {"walk-in needs neither member nor orderer", [](Order& o) { o.walkIn = true; o.memberId = 0; o.DName.clear(); },
         "", ""},
        {"walk-in delivery needs the recipient",
         [](Order& o) { o.walkIn = true; o.memberId = 0; o.SPhone.clear(); }, "收花电话 不能为空！",
         field::RecipientPhone},
        {"walk-in delivery needs the time", [](Order& o) { o.walkIn = true; o.timeSlot.clear(); }, "请选择 时间！",
         field::TimeSlot},
        {"no line", [](Order& o) { o.lines.clear(); o.deliveryFee.clear(); }, "商品明细 不能为空！请重新选择！",
         field::Lines},
        {"goods amount 0", [](Order& o) { o.lines[0].price = Money(); o.deliveryFee.clear(); },
         "商品金额 不能为零，请重新录入！", field::Goods},
        // Amounts past the bound: a line, the goods amount, a fee, the total.
        {"line past the bound", [](Order& o) { o.lines[0].count = 999999; o.lines[0].price = Money::yuan(1001); },
         "第 1 行：金额 超出范围", field::Lines},
        {"line past 64 bits", [](Order& o) { o.lines[0].count = 999999; o.lines[0].price = MaxAmount; },
         "第 1 行：金额 超出范围", field::Lines},
        {"goods amount past the bound", [](Order& o) { o.lines[0].count = 1; o.lines[0].price = MaxAmount; o.lines << o.lines[0]; },
         "商品金额 超出范围", field::Goods},
        {"fee past the bound", [](Order& o) { o.deliveryFee = "1000000000"; }, "礼仪速递 超出范围", field::DeliveryFee},
        {"fee not a number", [](Order& o) { o.otherFee = "abc1e12"; }, "其它费用 不是有效的数字！请重新录入！", field::OtherFee},
        {"total past the bound", [](Order& o) { o.lines[0].count = 1; o.lines[0].price = MaxAmount; o.deliveryFee = "0.01"; },
         "合计金额 超出范围", field::DeliveryFee},
        {"delivery fee empty", [](Order& o) { o.deliveryFee = ""; o.otherFee.clear(); },
         "礼仪速递 不能为空，请重新录入！", field::DeliveryFee},
        {"other fee empty", [](Order& o) { o.otherFee = ""; o.allowance.clear(); },
         "其它费用 不能为空，请重新录入！", field::OtherFee},
        {"allowance empty", [](Order& o) { o.allowance = ""; o.orderTaker.clear(); },
         "折让金额 不能为空，请重新录入！", field::Allowance},
        {"allowance above 0", [](Order& o) { o.allowance = "5"; o.orderTaker.clear(); },
         "折让金额不能大于0，请重新录入！", field::Allowance},
        {"fees read \"0.\" and \".0\" as 0, a lone \"-\" allowance as 0",
         [](Order& o) { o.deliveryFee = "0."; o.otherFee = ".0"; o.allowance = "-"; }, "", ""},
        {"negative allowance", [](Order& o) { o.allowance = "-10"; }, "", ""},
        {"no order taker", [](Order& o) { o.orderTaker.clear(); o.BType.clear(); }, "请选择 接单人！",
         field::OrderTaker},
        {"no florist", [](Order& o) { o.florist.clear(); o.deliverer.clear(); }, "请选择 花艺技师！", field::Florist},
        {"no deliverer", [](Order& o) { o.deliverer.clear(); o.BType.clear(); }, "请选择 递送人！", field::Deliverer},
        {"no order type", [](Order& o) { o.BType.clear(); o.notice = true; o.state = Delivered; },
         "请选择 订单类型！", field::OrderType},
        {"notice off delivery", [](Order& o) { o.notice = true; o.payOnDelivery = true; o.state = Delivered; },
         "请选择 订单状态 为 未送，或者取消 送达通知！", field::State},
        {"pay on delivery off delivery", [](Order& o) { o.payOnDelivery = true; o.state = ToPickUp; },
         "请选择 订单状态 为 未送，或者取消 送达结款！", field::State},
        {"both ticks on delivery", [](Order& o) { o.notice = o.payOnDelivery = true; }, "", ""},
        {"typed number empty", [](Order& o) { o.autoNumber = false; o.number = ""; },
         "订单编号 不能为空！请重新录入！", field::Number},
        {"typed number", [](Order& o) { o.autoNumber = false; o.number = "A001"; }, "", ""},
    };
    // Every row starts from a new passing order, so no change carries over to the next row.
    for (const Case& c : cases) {
        Order o = passingOrder();
        c.change(o);
        // The expectations rely on checkForPayment returning a single problem: the first in its
        // order of checks.
        const Problem p = checkForPayment(o);
        // A passing order yields an empty message and an empty field, which the passing rows
        // expect.
        EXPECT_EQ(p.message, c.message) << c.what;
        EXPECT_EQ(p.field, c.field) << c.what;
    }
}

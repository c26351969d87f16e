#include "orders/order_checks.h"

#include "data/member_terms.h"

namespace fv::orders {

namespace {

// The recipient a delivery needs: name, phone, area and use.
Problem recipientProblem(const Order& o) {
    if (o.SName.trimmed().isEmpty()) return {"收花人 姓名 不能为空！请选择或录入收花人！", field::Recipient};
    if (o.SPhone.trimmed().isEmpty()) return {"收花电话 不能为空！", field::RecipientPhone};
    if (o.SArea.isEmpty()) return {"请选择 区域！", field::Area};
    if (o.YYt.isEmpty()) return {"请选择 订花用途！", field::Use};
    return {};
}

// A fee box must hold a number within the amount bound; empty is refused with its own message.
Problem feeProblem(const QString& typed, const QString& label, const QString& name) {
    if (typed.trimmed().isEmpty()) return {label + " 不能为空，请重新录入！", name};
    if (const Typed<Money> fee = readAmountBox(typed, label); !fee.value) return {fee.problem, name};
    return {};
}

// Whether a discount or ratio text the order holds breaks its rule; an empty one means none (no
// discount, no points) and passes.
bool breaks(const QString& text, QString (*problem)(QStringView, const QString&)) {
    return !text.trimmed().isEmpty() && !problem(text, {}).isEmpty();
}

// The terms the order is priced with, as stored on the member (or, for a walk-in customer, the
// shop's default discount): a value outside the rules is refused, naming where to correct it.
Problem termsProblem(const Order& o) {
    if (o.walkIn) {
        if (!breaks(o.discount, discountProblem)) return {};
        return {QString("花店信息 中的 新会员或散客默认折扣 %1 不在 %2 到 %3 之间，请先在 花店信息 中改正！")
                    .arg(o.discount.trimmed())
                    .arg(MinDiscount)
                    .arg(MaxDiscount),
                field::CardNumber};
    }
    const QString member = QString("会员 %1（会员类别 %2）").arg(o.cardNumber.trimmed(), o.memberType);
    if (breaks(o.discount, discountProblem))
        return {QString("%1 的折扣 %2 不在 %3 到 %4 之间，请先在 会员管理 中改正该会员（或其会员类别）的折扣！")
                    .arg(member, o.discount.trimmed())
                    .arg(MinDiscount)
                    .arg(MaxDiscount),
                field::CardNumber};
    if (breaks(o.pointsRatio, pointsRatioProblem))
        return {QString("%1 的积分比例 %2 不在 大于 0、不大于 %3 之间，请先在 会员管理 中改正该会员（或其会员类别）的积分比例！")
                    .arg(member, o.pointsRatio.trimmed())
                    .arg(MaxPointsRatio),
                field::CardNumber};
    return {};
}

// Every line's quantity × price, the goods amount and the total within the amount bound.
Problem amountsProblem(const Order& o) {
    for (int i = 0; i < o.lines.size(); ++i)
        if (!o.lines[i].price.timesWithinBound(o.lines[i].count))
            return {QString("第 %1 行：").arg(i + 1) + outOfRange("金额"), field::Lines};
    if (!goodsAmount(o).withinBound()) return {outOfRange("商品金额"), field::Goods};
    return {};
}

}  // namespace

Problem checkForPayment(const Order& o) {
    const bool delivery = o.state == ToDeliver;
    if (!o.walkIn) {
        if (o.memberId <= 0) return {"会员信息 不能为空！请选择或新增会员！", field::CardNumber};
        if (o.DName.trimmed().isEmpty()) return {"订花人 不能为空！请选择或录入订花人！", field::Orderer};
    }
    if (Problem p = termsProblem(o)) return p;
    if (delivery) {
        if (Problem p = recipientProblem(o)) return p;
        if (o.timeSlot.isEmpty()) return {"请选择 时间！", field::TimeSlot};
    }

    if (o.lines.isEmpty()) return {"商品明细 不能为空！请重新选择！", field::Lines};
    if (Problem p = amountsProblem(o)) return p;
    if (goodsAmount(o).isZero()) return {"商品金额 不能为零，请重新录入！", field::Goods};

    if (Problem p = feeProblem(o.deliveryFee, "礼仪速递", field::DeliveryFee)) return p;
    if (Problem p = feeProblem(o.otherFee, "其它费用", field::OtherFee)) return p;
    if (Problem p = feeProblem(o.allowance, "折让金额", field::Allowance)) return p;
    if (*readAmount(o.allowance) > Money()) return {"折让金额不能大于0，请重新录入！", field::Allowance};
    if (!total(o).withinBound()) return {outOfRange("合计金额"), field::DeliveryFee};

    if (o.orderTaker.isEmpty()) return {"请选择 接单人！", field::OrderTaker};
    if (o.florist.isEmpty()) return {"请选择 花艺技师！", field::Florist};
    if (o.deliverer.isEmpty()) return {"请选择 递送人！", field::Deliverer};
    if (o.BType.isEmpty()) return {"请选择 订单类型！", field::OrderType};

    if (o.notice && !delivery) return {"请选择 订单状态 为 未送，或者取消 送达通知！", field::State};
    if (o.payOnDelivery && !delivery) return {"请选择 订单状态 为 未送，或者取消 送达结款！", field::State};

    if (!o.autoNumber && o.number.trimmed().isEmpty()) return {"订单编号 不能为空！请重新录入！", field::Number};
    return {};
}

}  // namespace fv::orders

#include "orders/order_checks.h"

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

// A fee box must hold a number; empty (or text that is no number) is refused with its message.
Problem feeProblem(const QString& typed, const QString& label, const QString& name) {
    if (typed.trimmed().isEmpty() || !readAmount(typed)) return {label + " 不能为空，请重新录入！", name};
    return {};
}

}  // namespace

Problem checkForPayment(const Order& o) {
    const bool delivery = o.state == ToDeliver;
    if (!o.walkIn) {
        if (o.memberId <= 0) return {"会员信息 不能为空！请选择或新增会员！", field::CardNumber};
        if (o.DName.trimmed().isEmpty()) return {"订花人 不能为空！请选择或录入订花人！", field::Orderer};
    }
    if (delivery) {
        if (Problem p = recipientProblem(o)) return p;
        if (o.timeSlot.isEmpty()) return {"请选择 时间！", field::TimeSlot};
    }

    if (o.lines.isEmpty()) return {"商品明细 不能为空！请重新选择！", field::Lines};
    if (goodsAmount(o).isZero()) return {"商品金额 不能为零，请重新录入！", field::Goods};

    if (Problem p = feeProblem(o.deliveryFee, "礼仪速递", field::DeliveryFee)) return p;
    if (Problem p = feeProblem(o.otherFee, "其它费用", field::OtherFee)) return p;
    if (Problem p = feeProblem(o.allowance, "折让金额", field::Allowance)) return p;
    if (*readAmount(o.allowance) > Money()) return {"折让金额不能大于0，请重新录入！", field::Allowance};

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

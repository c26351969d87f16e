/*
 * Holds one static table of posting kinds, each with its ledger document kind, its direction and
 * its summary lead. Lookups scan the table linearly, and summaries are built by concatenating the
 * lead with the number.
 */
#include "funds/posting_kinds.h"

#include <stdexcept>

namespace fv::funds {

const std::vector<PostingKindInfo>& postingKinds() {
    // Built once on first call; postingKind finds each kind only because it appears here.
    static const std::vector<PostingKindInfo> kinds = {
        {PostingKind::OrderPayment, "UOrder", Direction::In, "订单 收款录入，订单编号："},
        {PostingKind::MaterialSale, "HC_XS", Direction::In, "花材销售录入，单号："},
        {PostingKind::MaterialRental, "HC_BZ", Direction::In, "花材摆租录入，单号："},
        {PostingKind::ArrangementSale, "SP_XS", Direction::In, "花艺销售录入，单号："},
        {PostingKind::StoredValueTopUp, "UAddMeony", Direction::In, "会员储值录入，卡号："},
        {PostingKind::PartnerReceipt, "UA_In", Direction::In, "收款录入，单号："},
        {PostingKind::MaterialPurchase, "HC_In", Direction::Out, "花材进货录入，单号："},
        {PostingKind::ArrangementPurchase, "SP_JH", Direction::Out, "花艺进货录入，单号："},
        {PostingKind::PartnerPayment, "UA_Out", Direction::Out, "付款录入，单号："},
        {PostingKind::Expense, "UOut", Direction::Out, "支出录入，"},
    };
    return kinds;
}

const PostingKindInfo& postingKind(PostingKind kind) {
    for (const PostingKindInfo& k : postingKinds())
        if (k.kind == kind) return k;
    // A kind missing from the table throws std::out_of_range instead of returning a default.
    throw std::out_of_range("unknown posting kind");
}

QString expenseSummary(const QString& expenseType, const QString& expenseDetail, const QString& number) {
    // With type A, detail B and number N this gives the expense lead followed by "A B 单号：N".
    return postingKind(PostingKind::Expense).summaryLead + expenseType + " " + expenseDetail + " 单号：" + number;
}

QString summary(PostingKind kind, const QString& number) {
    // An expense goes through expenseSummary with an empty type and detail, leaving the lead, two
    // spaces around nothing, then " 单号：" and the number.
    if (kind == PostingKind::Expense) return expenseSummary({}, {}, number);
    return postingKind(kind).summaryLead + number;
}

}  // namespace fv::funds

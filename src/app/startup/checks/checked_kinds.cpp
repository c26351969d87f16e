/*
 * Lists, once per run, the stock-document kinds and partner money kinds that the checks loop over;
 * each function returns a reference to a function-local static that is built on its first call.
 */
#include "app/startup/checks/checked_kinds.h"

namespace fv::checks {

const std::vector<const documents::DocumentKind*>& stockDocumentKinds() {
    // Twelve kinds, six material and six arrangement (production only for arrangements); checks
    // visit them in this order.
    static const std::vector<const documents::DocumentKind*> kinds = {
        &documents::materialPurchase(), &documents::materialSale(),     &documents::materialRental(),
        &documents::materialTransfer(), &documents::materialLoss(),     &documents::materialOverflow(),
        &documents::arrangementPurchase(), &documents::arrangementSale(), &documents::arrangementTransfer(),
        &documents::arrangementLoss(), &documents::arrangementOverflow(), &documents::arrangementProduction()};
    return kinds;
}

const std::vector<const funds::PartnerMoneyKind*>& partnerMoneyKinds() {
    static const std::vector<const funds::PartnerMoneyKind*> kinds = {&funds::receiptKind(), &funds::paymentKind()};
    return kinds;
}

}  // namespace fv::checks

// The documents whose effects the checks account for, listed once: a stock-document kind or a
// partner money kind joins the ledger, stock and partner checks by being listed here.
#pragma once

#include <QString>
#include <vector>

#include "documents/document_kind.h"
#include "funds/partner_money.h"

namespace fv::checks {

// Every declared stock-document kind (its stock, partner balance and ledger effects).
const std::vector<const documents::DocumentKind*>& stockDocumentKinds();

// Receipts from and payments to partner units: the amount (theMoney) lowers one balance.
const std::vector<const funds::PartnerMoneyKind*>& partnerMoneyKinds();

}  // namespace fv::checks

#include "print/order_documents.h"

namespace fv::print {

std::vector<PrintedKind> orderDocumentKinds() { return {}; }

}  // namespace fv::print

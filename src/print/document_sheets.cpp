#include "print/document_sheets.h"

namespace fv::print {

std::vector<PrintedKind> documentSheetKinds() { return {}; }

}  // namespace fv::print

// The document sheets of every kind that prints one: the stock and money documents, the
// arrangement sheet and the member documents, each a declaration of the one layout family
// (document_sheet.h). A later kind of document adds its declaration here.
#pragma once

#include <vector>

#include "print/document_sheet.h"
#include "print/printed_documents.h"

namespace fv::print {

const std::vector<SheetDeclaration>& documentSheets();

// The printed kind ("purchase") of the sheet of the documents of the table ("HC_In"); "" when
// that table's documents print no sheet.
QString sheetKindOfTable(const QString& table);

}  // namespace fv::print

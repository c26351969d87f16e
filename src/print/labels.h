// The barcode labels of the two catalogues (materials and arrangements): one 40 × 30 mm label
// per item, in the order the rows are given.
#pragma once

#include <QString>
#include <vector>

#include "data/money.h"
#include "print/document.h"

namespace fv::print {

struct LabelRow {
    QString code;  // printed as the barcode
    QString name;
    Money price;   // the sale price: a material's theFJ, an arrangement's theMoney
};

// Per label from the top: the shop name, "品名：" name, "单价：" price with two decimals, and
// the code as a Code 128 barcode. No rows: a document without pages.
Document labelDocument(const QString& shopName, const std::vector<LabelRow>& rows);

}  // namespace fv::print

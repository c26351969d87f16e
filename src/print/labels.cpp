/*
 * Lays out one band per row, in row order, on a 40 × 30 mm page; each band is as tall as the page.
 */
#include "print/labels.h"

namespace fv::print {

Document labelDocument(const QString& shopName, const std::vector<LabelRow>& rows) {
    Document doc;
    doc.page = {40, 30};  // no margins: the label fills the page
    const Font heading = pixelFont(16, true);
    const Font line = pixelFont(13, true);
    doc.repeat(rows, [&](const LabelRow& row) {
        // From the top: the shop name in 0–7 mm, the name at 7–11, the price at 11–15, and the
        // barcode in the last 15 mm, 21 mm wide and 8 mm from the left.
        return Band{.height = 30,
                    .items = {Text{.box = {0, 0, 40, 7}, .text = shopName, .font = heading,
                                   .align = Qt::AlignHCenter | Qt::AlignBottom},
                              Text{.box = {0, 7, 40, 4}, .text = QStringLiteral("品名：") + row.name, .font = line,
                                   .align = Qt::AlignCenter},
                              Text{.box = {0, 11, 40, 4}, .text = QStringLiteral("单价：") + row.price.toString2(),
                                   .font = line, .align = Qt::AlignCenter},
                              Barcode{.box = {8, 15, 21, 15}, .data = row.code}}};
    });
    return doc;
}

}  // namespace fv::print

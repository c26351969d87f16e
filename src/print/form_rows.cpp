/*
 * Builds the bands of the printed forms in millimetres. wrappedHeight estimates how tall a
 * wrapping text gets. cellBand and tableRow turn cells or columns into the Text and Line items of
 * one band, and tableHeading reuses tableRow for the column titles. formEmblem paints its image
 * once and returns it afterwards.
 */
#include "print/form_rows.h"

#include <QPainter>
#include <cmath>

namespace fv::print {

namespace {

constexpr double MmPerPoint = 25.4 / 72;

}  // namespace

double wrappedHeight(const QString& text, double width, const Font& font, double lineHeight) {
    double ems = 0;
    for (const QChar c : text) ems += c.unicode() < 0x2E80 ? 0.55 : 1.0;
    const double wide = ems * font.points * MmPerPoint * 1.05;
    // Ten Latin letters at 10 pt give 5.5 em, and 5.5 × 10 × 0.353 × 1.05 ≈ 20.4 mm; in a 15 mm
    // box that is ceil(1.36) = 2 lines. A width under 1 mm counts as 1, so zero never divides.
    const double lines = std::max(1.0, std::ceil(wide / std::max(1.0, width)));
    return lines * lineHeight;
}

Band cellBand(const std::vector<Cell>& cells, double height, const Font& font, double ruleWidth, Overflow overflow) {
    Band band{.height = height, .items = {}};
    for (const Cell& c : cells)
        band.items.emplace_back(Text{.box = {c.x, 0, c.width, height}, .text = c.text, .font = font, .align = c.align,
                                  .overflow = overflow});
    if (ruleWidth > 0) {
        band.items.emplace_back(Line{.from = {0, 0}, .to = {ruleWidth, 0}});
        band.items.emplace_back(Line{.from = {0, height}, .to = {ruleWidth, height}});
    }
    return band;
}

Band tableRow(const std::vector<TableColumn>& columns, const QStringList& texts, const Font& font, double height,
              double left, Overflow overflow) {
    Band band{.height = height, .items = {}};
    double x = left;
    for (int i = 0; i < int(columns.size()); ++i) {
        const TableColumn& c = columns[i];
        // A little room inside the box, so that the text does not touch its lines.
        band.items.emplace_back(Text{.box = {x + 0.8, 0, c.width - 1.6, height}, .text = texts.value(i), .font = font,
                                  .align = c.align, .overflow = overflow});
        // Each column draws only its left edge, and the last right edge is added after the loop,
        // so shared edges are drawn once. For example, widths 20 and 30 from left 10 give edges at
        // 10, 30 and 60 and text boxes 18.4 and 28.4 wide.
        band.items.emplace_back(Line{.from = {x, 0}, .to = {x, height}});
        x += c.width;
    }
    band.items.emplace_back(Line{.from = {x, 0}, .to = {x, height}});
    band.items.emplace_back(Line{.from = {left, 0}, .to = {x, 0}});
    band.items.emplace_back(Line{.from = {left, height}, .to = {x, height}});
    return band;
}

Band tableHeading(const std::vector<TableColumn>& columns, const Font& font, double height, double left) {
    std::vector<TableColumn> centred = columns;
    QStringList titles;
    for (TableColumn& c : centred) {
        c.align = Qt::AlignCenter;
        titles << c.title;
    }
    Font bold = font;
    bold.bold = true;
    return tableRow(centred, titles, bold, height, left);
}

const QImage& formEmblem() {
    // Built on the first call and kept; every call returns the same image.
    static const QImage emblem = [] {
        QImage image(240, 240, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(120, 120);
        p.setPen(QPen(QColor(80, 80, 80), 6));
        p.setBrush(QColor(200, 200, 200));
        // Five petals turned 72° apart close the full circle around the centre, where the origin
        // was moved.
        for (int petal = 0; petal < 5; ++petal) {
            p.drawEllipse(QPointF(0, -58), 38, 52);
            p.rotate(72);
        }
        p.setBrush(QColor(80, 80, 80));
        p.drawEllipse(QPointF(0, 0), 26, 26);
        return image;
    }();
    return emblem;
}

}  // namespace fv::print

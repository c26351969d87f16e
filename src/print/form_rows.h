// Rows of the printed forms, as bands: text cells at millimetre positions (ruled or not), boxed
// table rows, and the emblem the order forms carry beside their title.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <vector>

#include "print/document.h"

namespace fv::print {

struct Cell {
    double x = 0, width = 0;
    QString text;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
};

// The height a text needs wrapped into `width` mm, in whole lines of `lineHeight` mm (at least
// one): an estimate from the font's size, a Chinese character one em wide and others about half.
double wrappedHeight(const QString& text, double width, const Font& font, double lineHeight);

// The cells as one band `height` mm high. With `ruleWidth` > 0, lines above and below it run
// across that width. Wrapping cells break their text into lines, the others shrink it to fit.
Band cellBand(const std::vector<Cell>& cells, double height, const Font& font, double ruleWidth = 0,
              Overflow overflow = Overflow::Shrink);

struct TableColumn {
    QString title;
    double width = 0;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
};

// One row of a table whose columns follow each other from `left` mm, every cell boxed. The texts
// are taken in column order (missing ones are empty).
Band tableRow(const std::vector<TableColumn>& columns, const QStringList& texts, const Font& font, double height,
              double left = 0, Overflow overflow = Overflow::Shrink);
// The titles of the columns, centred and bold.
Band tableHeading(const std::vector<TableColumn>& columns, const Font& font, double height, double left = 0);

// The emblem beside the order forms' titles: a flower drawn in grey.
const QImage& formEmblem();

}  // namespace fv::print

// Image operations behind every picture of the program: fitting a picture into a fixed box with
// its aspect ratio kept, and the placeholder drawn where a home folder has no nopic.jpg.
#pragma once

#include <QColor>
#include <QImage>
#include <QSize>

namespace fv::pictures {

// The colour around a fitted picture.
inline const QColor kThumbnailFill = QColor(255, 255, 255);

// A `box`-sized image holding the picture scaled (up or down) to fit inside it with its aspect
// ratio kept and centred, the rest filled with `fill`. A null picture gives a filled box.
QImage fitInto(const QImage& picture, QSize box, const QColor& fill = kThumbnailFill);

// A neutral "no picture" image (a grey frame with a small landscape), drawn in code so that it
// exists without any file.
QImage builtInPlaceholder(QSize size = {200, 200});

}  // namespace fv::pictures

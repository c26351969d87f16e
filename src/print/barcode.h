// Code 128 bars drawn with QPainter from libzint's vector output.
#pragma once

#include <QRectF>
#include <QString>

class QPainter;

namespace fv::print {

// Draws the bars of `data` in Code 128 stretched over `box` (device coordinates). libzint picks
// the code sets itself, so an even-length all-digit code is encoded in subset C. Returns false,
// drawing nothing, when the data cannot be encoded.
bool drawCode128(QPainter& painter, const QRectF& box, const QString& data);

}  // namespace fv::print

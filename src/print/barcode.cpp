/*
 * Encodes text as Code 128 with libzint and paints the symbol's vector rectangles in black, scaled
 * into the caller's box, using the caller's painter.
 */
#include "print/barcode.h"

#include <QByteArray>
#include <QPainter>
#include <memory>
#include <zint.h>

namespace fv::print {

bool drawCode128(QPainter& painter, const QRectF& box, const QString& data) {
    if (data.isEmpty()) return false;
    // The deleter frees the symbol on every return path, including the failures below.
    std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> symbol(ZBarcode_Create(), ZBarcode_Delete);
    if (!symbol) return false;
    symbol->symbology = BARCODE_CODE128;
    symbol->show_hrt = 0;  // the layout prints its own texts
    symbol->input_mode = UNICODE_MODE;
    const QByteArray utf8 = data.toUtf8();
    if (ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(utf8.constData()), utf8.size()) >= ZINT_ERROR)
        return false;
    if (ZBarcode_Buffer_Vector(symbol.get(), 0) >= ZINT_ERROR || !symbol->vector) return false;

    const zint_vector& vector = *symbol->vector;
    if (vector.width <= 0 || vector.height <= 0) return false;
    // Separate x and y scales stretch the bars to fill the box whatever the symbol's own
    // proportions. save and restore keep the caller's pen and brush intact.
    const double sx = box.width() / vector.width;
    const double sy = box.height() / vector.height;
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (const zint_vector_rect* r = vector.rectangles; r; r = r->next)
        painter.drawRect(QRectF(box.left() + r->x * sx, box.top() + r->y * sy, r->width * sx, r->height * sy));
    painter.restore();
    return true;
}

}  // namespace fv::print

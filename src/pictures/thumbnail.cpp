/*
 * Produces the images shown in picture slots. fitInto letterboxes a picture into a filled box, and
 * builtInPlaceholder paints a grey frame holding a circle and a polygon, all sized in proportion
 * to the requested size.
 */
#include "pictures/thumbnail.h"

#include <QPainter>
#include <QPolygon>

namespace fv::pictures {

QImage fitInto(const QImage& picture, QSize box, const QColor& fill) {
    QImage out(box, QImage::Format_RGB32);
    out.fill(fill);
    // The box is filled before this check, so a null picture still returns a filled image of the
    // box's size.
    if (picture.isNull() || box.isEmpty()) return out;
    const QImage scaled = picture.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&out);
    // Integer halving centres the picture. For example, a 400×200 picture in a 200×200 box is
    // scaled to 200×100 and drawn at (0, 50).
    painter.drawImage((box.width() - scaled.width()) / 2, (box.height() - scaled.height()) / 2, scaled);
    return out;
}

QImage builtInPlaceholder(QSize size) {
    QImage out(size, QImage::Format_RGB32);
    out.fill(QColor(236, 236, 236));
    const int w = size.width(), h = size.height();
    QPainter painter(&out);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pen width scales with the image width but is at least 1: a width of 200 gives 4.
    painter.setPen(QPen(QColor(170, 170, 170), qMax(1, w / 50)));
    painter.setBrush(Qt::NoBrush);
    // Every shape is placed relative to this frame. For a 200×200 image it sits at (40, 50) and is
    // 120×100.
    const QRect frame(w / 5, h / 4, w * 3 / 5, h / 2);
    painter.drawRect(frame);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(190, 190, 190));
    painter.drawEllipse(QPoint(frame.left() + frame.width() * 3 / 4, frame.top() + frame.height() / 4),
                        frame.width() / 12, frame.width() / 12);
    painter.drawPolygon(QPolygon({frame.bottomLeft(),
                                  QPoint(frame.left() + frame.width() / 3, frame.top() + frame.height() / 3),
                                  QPoint(frame.left() + frame.width() * 2 / 3, frame.bottom()),
                                  QPoint(frame.left() + frame.width() * 3 / 4, frame.top() + frame.height() * 2 / 3),
                                  frame.bottomRight()}));
    return out;
}

}  // namespace fv::pictures

/*
 * Paints the current image, if any, centred in the widget; setImage stores it and asks for a
 * repaint.
 */
#include "ui/pictures/picture_area.h"

#include <QMouseEvent>
#include <QPainter>

#include "pictures/pictures.h"
#include "ui/kit/message.h"

namespace fv::ui {

PictureArea::PictureArea(QWidget* parent) : QWidget(parent) {
    setObjectName("pictureArea");
    setMinimumSize(200, 200);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void PictureArea::setImage(const QImage& image) {
    image_ = image;
    update();
}

void PictureArea::paintEvent(QPaintEvent*) {
    if (image_.isNull()) return;
    QSize shown = image_.size();
    // Only a larger image is scaled. Example: 800×600 in a 400×400 area becomes 400×300, drawn 50
    // pixels from the top.
    if (shown.width() > width() || shown.height() > height()) shown.scale(size(), Qt::KeepAspectRatio);
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown), image_);
}

void PictureArea::mouseReleaseEvent(QMouseEvent* event) {
    // Only a release inside the widget counts, so a press dragged out does not click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
    QWidget::mouseReleaseEvent(event);
}

QImage openChosenPicture(QWidget* parent, const QString& file) {
    QString error;
    const QImage picture = pictures::loadImage(file, &error);
    if (picture.isNull()) message(parent, error, {}, Icon::Warning);
    return picture;
}

}  // namespace fv::ui

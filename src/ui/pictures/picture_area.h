// The picture area of the picture dialogs: shows one image centred, shrunk to fit with its aspect
// ratio kept (never enlarged), or nothing. A left click on it says so (clicked()).
#pragma once

#include <QImage>
#include <QWidget>

namespace fv::ui {

class PictureArea : public QWidget {
    Q_OBJECT
public:
    explicit PictureArea(QWidget* parent);
    void setImage(const QImage& image);
    const QImage& image() const { return image_; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QImage image_;
};

// Reads the picture file the user chose; a file that is no image is refused with its message
// and gives a null image.
QImage openChosenPicture(QWidget* parent, const QString& file);

}  // namespace fv::ui

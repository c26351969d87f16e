// "订单图片": shows the stored picture of an order, material or arrangement (by prefix and code)
// in a modal window titled with the code and the item's name; "打印" prints it on the shared
// printer and closes.
#pragma once

#include <QDialog>

namespace fv {

namespace ui {
class PictureArea;
}

class TfrmPic : public QDialog {
    Q_OBJECT
public:
    // `name` titles the window after the code; without one the title is the code + " 订单图片".
    TfrmPic(const QString& prefix, const QString& code, const QString& name, QWidget* parent);
    // The picture shown; null when the item has none.
    const QImage& picture() const;

public slots:
    void print();

private:
    ui::PictureArea* area_;
};

}  // namespace fv

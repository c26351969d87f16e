/*
 * Shows the stored picture of an item, found by prefix and code, in a modal window, and prints it
 * on the shared printer. The constructor looks up the picture's path and hands the loaded image to
 * the picture area, which then holds it; picture() and print() both read it back from there. 打印 is
 * enabled only when an image was loaded, and print() also returns early on a null image.
 */
#include "ui/pictures/picture_viewer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

#include "pictures/pictures.h"
#include "session/session.h"
#include "ui/kit/message.h"
#include "ui/kit/printer.h"
#include "ui/pictures/picture_area.h"

namespace fv {

TfrmPic::TfrmPic(const QString& prefix, const QString& code, const QString& name, QWidget* parent)
    : QDialog(parent), area_(new ui::PictureArea(this)) {
    setObjectName("TfrmPic");
    setModal(true);
    // Without a name the code is followed by 订单图片; for example, code "A12" gives "A12 订单图片".
    const QString title = code + " " + (name.isEmpty() ? QStringLiteral("订单图片") : name);
    setWindowTitle(title);
    auto* titleLabel = new QLabel(title, this);
    titleLabel->setObjectName("titleLabel");

    const QString path = pictures::picturePath(Session().AppDir, prefix, code);
    // An empty path leaves the area without an image, so picture() is null and 打印 stays disabled.
    if (!path.isEmpty()) area_->setImage(pictures::loadImage(path));

    auto* printButton = new QPushButton("打印", this);
    printButton->setObjectName("printButton");
    printButton->setEnabled(!picture().isNull());
    auto* exitButton = new QPushButton("退出", this);
    exitButton->setObjectName("exitButton");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(printButton);
    buttons->addWidget(exitButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titleLabel);
    layout->addWidget(area_, 1);
    layout->addLayout(buttons);
    resize(800, 640);

    connect(printButton, &QPushButton::clicked, this, &TfrmPic::print);
    connect(exitButton, &QPushButton::clicked, this, &QDialog::reject);
}

const QImage& TfrmPic::picture() const { return area_->image(); }

void TfrmPic::print() {
    if (picture().isNull()) return;
    QPainter painter;
    // When begin fails, the printer can't be used: the warning shows and the dialog stays open.
    if (!painter.begin(&ui::sharedPrinter())) {
        ui::message(this, "打印机无法使用，图片没有打印！", {}, ui::Icon::Warning);
        return;
    }
    // The whole picture at the top of the page, as large as the page allows with its aspect ratio kept.
    const QRect page = painter.viewport();
    // Fits the page with the aspect ratio kept and centres it across the page. For example,
    // 400x800 on an 800x1100 page scales by 1.375 to 550x1100, so the x offset below is
    // (800-550)/2 = 125.
    const QSize shown = picture().size().scaled(page.size(), Qt::KeepAspectRatio);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(page.topLeft() + QPoint((page.width() - shown.width()) / 2, 0), shown), picture());
    painter.end();
    // The dialog closes only after a successful print.
    accept();
}

}  // namespace fv

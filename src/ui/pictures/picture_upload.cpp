/*
 * Manages the stored picture of one item, found through prefix and code under the application
 * folder. reload shows the stored picture, records its size and forgets any chosen file; openFile
 * only shows a chosen file. upload, resize and delete each call a pictures function and reload on
 * success, so the area always ends up showing what is stored. updateButtons runs after every
 * change of state.
 */
#include "ui/pictures/picture_upload.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "pictures/pictures.h"
#include "session/session.h"
#include "ui/kit/form_helpers.h"
#include "ui/kit/message.h"
#include "ui/pictures/picture_area.h"

namespace fv {

TfrmP_UP::TfrmP_UP(const QString& prefix, const QString& code, const QString& name, QWidget* parent)
    : QDialog(parent), home_(Session().AppDir), prefix_(prefix), code_(code), area_(new ui::PictureArea(this)) {
    setObjectName("TfrmP_UP");
    setWindowTitle(name.isEmpty() ? code : name);

    auto* openButton = ui::namedButton(this, "打开", "openButton");
    uploadButton_ = ui::namedButton(this, "上传", "uploadButton");
    ratioEdit_ = new QLineEdit("100", this);
    ratioEdit_->setObjectName("ratioEdit");
    ratioEdit_->setMaxLength(4);
    // Digits only, at most four; an empty box disables 压缩.
    ratioEdit_->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), ratioEdit_));
    ratioEdit_->setFixedWidth(60);
    resizeButton_ = ui::namedButton(this, "压缩", "resizeButton");
    deleteButton_ = ui::namedButton(this, "删除", "deleteButton");
    auto* exitButton = ui::namedButton(this, "退出", "exitButton");

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(openButton);
    buttons->addWidget(uploadButton_);
    buttons->addStretch();
    buttons->addWidget(new QLabel("压缩比例：", this));
    buttons->addWidget(ratioEdit_);
    buttons->addWidget(new QLabel("%", this));
    buttons->addWidget(resizeButton_);
    buttons->addStretch();
    buttons->addWidget(deleteButton_);
    buttons->addWidget(exitButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(area_, 1);
    layout->addLayout(buttons);
    resize(700, 560);

    connect(openButton, &QPushButton::clicked, this, &TfrmP_UP::openFile);
    connect(uploadButton_, &QPushButton::clicked, this, &TfrmP_UP::upload);
    connect(resizeButton_, &QPushButton::clicked, this, &TfrmP_UP::resizeStored);
    connect(ratioEdit_, &QLineEdit::textChanged, this, &TfrmP_UP::updateButtons);
    connect(deleteButton_, &QPushButton::clicked, this, &TfrmP_UP::deleteStored);
    connect(exitButton, &QPushButton::clicked, this, &QDialog::reject);

    // openFile calls chooseFile only when it is set; the default asks for a .jpg file.
    chooseFile = [this] { return QFileDialog::getOpenFileName(this, "打开", QString(), "*.jpg (*.jpg)"); };
    // Runs last because updateButtons uses the buttons made above.
    reload();
}

const QImage& TfrmP_UP::shownPicture() const { return area_->image(); }

void TfrmP_UP::reload() {
    const QString path = pictures::picturePath(home_, prefix_, code_);
    // No path gives a null image and an empty storedSize_, which disables 压缩.
    const QImage stored = path.isEmpty() ? QImage() : pictures::loadImage(path);
    area_->setImage(stored);
    storedSize_ = stored.size();
    // A chosen file that was not uploaded is dropped, so 上传 stays disabled until another is
    // opened.
    chosen_.clear();
    updateButtons();
}

void TfrmP_UP::updateButtons() {
    const QString path = pictures::picturePath(home_, prefix_, code_);
    uploadButton_->setEnabled(!chosen_.isEmpty());
    resizeButton_->setEnabled(!storedSize_.isEmpty() && !ratioEdit_->text().isEmpty());
    // 删除 is enabled when either the picture or its thumbnail exists.
    deleteButton_->setEnabled(!path.isEmpty() &&
                              (QFileInfo::exists(path) || QFileInfo::exists(pictures::thumbnailPath(home_, prefix_, code_))));
}

// An empty problem means success; true tells the caller to reload.
bool TfrmP_UP::done(const QString& problem, const QString& success) {
    if (!problem.isEmpty()) {
        ui::message(this, problem, {}, ui::Icon::Warning);
        return false;
    }
    ui::message(this, success);
    return true;
}

void TfrmP_UP::openFile() {
    const QString file = chooseFile ? chooseFile() : QString();
    if (file.isEmpty()) return;  // cancelled: keep what was shown
    const QImage picture = ui::openChosenPicture(this, file);
    // An unreadable file keeps the earlier choice and image.
    if (picture.isNull()) return;
    chosen_ = file;
    area_->setImage(picture);
    updateButtons();
}

void TfrmP_UP::upload() {
    if (chosen_.isEmpty()) return;
    if (done(pictures::uploadPicture(home_, prefix_, code_, chosen_), "图片上传 成功！")) reload();
}

void TfrmP_UP::resizeStored() {
    if (storedSize_.isEmpty() || ratioEdit_->text().isEmpty()) return;
    // The ratio is a whole number, e.g. "50" gives 50, and is passed with the stored size.
    if (done(pictures::resizePicture(home_, prefix_, code_, ratioEdit_->text().toInt(), storedSize_), "图片压缩 成功！"))
        reload();
}

void TfrmP_UP::deleteStored() {
    if (done(pictures::deleteItemPictures(home_, prefix_, code_), "图片删除 成功！")) reload();
}

}  // namespace fv

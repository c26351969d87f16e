// "图片上传": the stored picture of an order, material or arrangement (by prefix and code), with
// "打开" to choose a .jpg file, "上传" to store it with a new thumbnail, "压缩" to resize the stored
// picture by a percentage, and "删除" to delete picture and thumbnail.
#pragma once

#include <QDialog>
#include <QSize>
#include <functional>

class QLineEdit;
class QPushButton;

namespace fv {

namespace ui {
class PictureArea;
}

class TfrmP_UP : public QDialog {
    Q_OBJECT
public:
    // Titled with `name`, or with the code when there is none (an order).
    TfrmP_UP(const QString& prefix, const QString& code, const QString& name, QWidget* parent);

    // Asks for the picture to upload; the default opens a file dialog. Empty: nothing chosen.
    std::function<QString()> chooseFile;
    // The picture shown: the stored one, or the one just chosen.
    const QImage& shownPicture() const;

public slots:
    void openFile();
    void upload();
    void resizeStored();
    void deleteStored();

private:
    // Shows the stored picture and remembers its size, or shows nothing; drops a file chosen but
    // not uploaded.
    void reload();
    void updateButtons();
    // Shows a refusal of the picture module; true when there was none.
    bool done(const QString& problem, const QString& success);

    QString home_, prefix_, code_;
    QString chosen_;     // the file chosen with 打开 and shown, not yet uploaded
    QSize storedSize_;   // the stored picture's size when it was last shown; empty without one
    ui::PictureArea* area_;
    QLineEdit* ratioEdit_;
    QPushButton *uploadButton_, *resizeButton_, *deleteButton_;
};

}  // namespace fv

// The picture dialogs: the upload dialog stores a chosen picture with its thumbnail, resizes and
// deletes it, and refuses a code that cannot name a file; the viewer shows and prints a picture.
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "pictures/pictures.h"
#include "shell_fixture.h"
#include "ui/kit/message.h"
#include "ui/kit/printer.h"
#include "ui/pictures/picture_upload.h"
#include "ui/pictures/picture_viewer.h"

namespace pics = fv::pictures;

namespace {

// Writes a solid red JPEG at full quality. It returns the path, or an empty string if the write
// failed, so callers get back the file they hand to chooseFile.
QString writeJpeg(const QString& path, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::red);
    QImageWriter writer(path, "jpeg");
    writer.setQuality(100);
    return writer.write(image) ? path : QString();
}
// Reads the whole file as bytes for exact comparisons, or returns empty bytes if it cannot be
// opened.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
QPushButton* button(QWidget* w, const char* name) { return w->findChild<QPushButton*>(name); }

}  // namespace

// Each test works in its own ShellHome. The upload dialog is given a chooseFile lambda in place of
// a file picker, and the shared printer is pointed at a PDF file.
class PicturesTest : public QObject {
    Q_OBJECT

private slots:
    void init() { home = std::make_unique<fv::test::ShellHome>(); }

    void uploadResizeAndDelete() {
        const QString chosen = writeJpeg(home->dir.path() + "/rose.jpg", {400, 300});
        // The stored picture's path comes from picturePath. Its thumbnail is the same path with
        // _YS.jpg appended.
        const QString picture = pics::picturePath(home->home, "HC_", "1240300007");
        const QString thumbnail = picture + "_YS.jpg";
        fv::ui::MessageRecorder rec;
        fv::TfrmP_UP dialog("HC_", "1240300007", "玫瑰", nullptr);
        // Replaces the file picker, so openButton loads the prepared JPEG without any user
        // interaction.
        dialog.chooseFile = [&] { return chosen; };
        QCOMPARE(dialog.windowTitle(), QString("玫瑰"));
        QVERIFY(dialog.shownPicture().isNull());
        // With no picture shown yet, upload, resize and delete are all disabled.
        for (const char* name : {"uploadButton", "resizeButton", "deleteButton"}) QVERIFY(!button(&dialog, name)->isEnabled());

        button(&dialog, "openButton")->click();
        QCOMPARE(dialog.shownPicture().size(), QSize(400, 300));
        // Opening only displays the picture; nothing is written until 上传.
        QVERIFY(!QFile::exists(picture));
        button(&dialog, "uploadButton")->click();
        QCOMPARE(rec.messages, QStringList{"图片上传 成功！"});
        // The upload stores the chosen file byte for byte. Its thumbnail is 160×160 even though
        // the source is 400×300.
        QCOMPARE(readFile(picture), readFile(chosen));
        QCOMPARE(QImage(thumbnail).size(), QSize(160, 160));
        QVERIFY(!button(&dialog, "uploadButton")->isEnabled());

        const QByteArray thumbnailBytes = readFile(thumbnail);
        // A ratio of 50 halves each side, so 400×300 becomes 200×150, both on disk and in the
        // dialog. The thumbnail bytes stay as they were.
        dialog.findChild<QLineEdit*>("ratioEdit")->setText("50");
        button(&dialog, "resizeButton")->click();
        QCOMPARE(rec.messages.last(), QString("图片压缩 成功！"));
        QCOMPARE(QImage(picture).size(), QSize(200, 150));
        QCOMPARE(dialog.shownPicture().size(), QSize(200, 150));
        QCOMPARE(readFile(thumbnail), thumbnailBytes);

        // Delete removes the picture and its thumbnail, clears the shown picture and disables
        // itself.
        button(&dialog, "deleteButton")->click();
        QCOMPARE(rec.messages.last(), QString("图片删除 成功！"));
        QVERIFY(!QFile::exists(picture));
        QVERIFY(!QFile::exists(thumbnail));
        QVERIFY(dialog.shownPicture().isNull());
        QVERIFY(!button(&dialog, "deleteButton")->isEnabled());
    }

    // A code of any text is stored under its encoded name inside Image/, and nothing else changes.
    void storesACodeOfAnyTextInsideTheImageFolder() {
        const QString chosen = writeJpeg(home->dir.path() + "/rose.jpg", {40, 40});
        const QStringList before = QDir(home->dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        fv::ui::MessageRecorder rec;
        // An empty name leaves the code as the window title.
        fv::TfrmP_UP dialog("HY_", "../x", "", nullptr);
        dialog.chooseFile = [&] { return chosen; };
        QCOMPARE(dialog.windowTitle(), QString("../x"));
        button(&dialog, "openButton")->click();
        button(&dialog, "uploadButton")->click();
        QCOMPARE(rec.messages, QStringList{"图片上传 成功！"});
        // The code is percent-encoded into the file name, so its dots and slash stay inside
        // Image/.
        QCOMPARE(QDir(home->home + "Image").entryList(QDir::Files),
                 (QStringList{"HY_%2E%2E%2Fx.jpg", "HY_%2E%2E%2Fx.jpg_YS.jpg"}));
        // Apart from the new Image folder, the home directory lists the same entries as before the
        // upload.
        QStringList after = QDir(home->dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        after.removeOne("Image");
        QCOMPARE(after, before);
    }

    void viewerShowsAndPrintsThePicture() {
        const QString chosen = writeJpeg(home->dir.path() + "/bouquet.jpg", {300, 200});
        // uploadPicture returns an empty string when the upload succeeds.
        QCOMPARE(pics::uploadPicture(home->home, "HY_", "2240300001", chosen), QString());
        fv::TfrmPic viewer("HY_", "2240300001", "百合花束", nullptr);
        // The viewer's title and label both join the code and the name with a space.
        QCOMPARE(viewer.windowTitle(), QString("2240300001 百合花束"));
        QCOMPARE(viewer.findChild<QLabel*>("titleLabel")->text(), QString("2240300001 百合花束"));
        QCOMPARE(viewer.picture().size(), QSize(300, 200));

        const QString pdf = home->dir.path() + "/picture.pdf";
        // Printing goes to a PDF file, so no device is needed. The file name is reset afterwards
        // so that later prints in the same process are not sent there.
        fv::ui::sharedPrinter().setOutputFormat(QPrinter::PdfFormat);
        fv::ui::sharedPrinter().setOutputFileName(pdf);
        button(&viewer, "printButton")->click();
        fv::ui::sharedPrinter().setOutputFileName({});
        // A successful print accepts the viewer, and the output file begins with the PDF header.
        QCOMPARE(viewer.result(), int(QDialog::Accepted));
        QVERIFY(readFile(pdf).startsWith("%PDF"));
    }

    void viewerOfAnOrderWithoutPicture() {
        // With an empty name and no stored picture, the title falls back to 订单图片 and the print
        // button is disabled.
        fv::TfrmPic viewer("DD_", "D2403070001", "", nullptr);
        QCOMPARE(viewer.windowTitle(), QString("D2403070001 订单图片"));
        QVERIFY(viewer.picture().isNull());
        QVERIFY(!button(&viewer, "printButton")->isEnabled());
    }

private:
    std::unique_ptr<fv::test::ShellHome> home;
};

QTEST_MAIN(PicturesTest)
#include "test_pictures.moc"

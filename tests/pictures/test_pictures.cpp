// Picture files: thumbnails fitted with their aspect ratio kept, uploads that replace picture and
// thumbnail, a phone photo stored at the stored size, files refused as too large, of another kind
// or unreadable, file names from any code, rename, delete, resize and the placeholder.
#include <QBuffer>
#include <QDataStream>
#include <QDirIterator>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "pictures/pictures.h"
#include "pictures/thumbnail.h"
#include "support/test_db.h"

namespace pics = fv::pictures;

namespace {

const QColor kRed(220, 20, 20), kBlue(20, 20, 220);

QByteArray jpegBytes(QSize size, const QColor& colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(100);
    EXPECT_TRUE(writer.write(image));
    return bytes;
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// JPEG keeps colours only approximately.
bool near(QRgb pixel, const QColor& colour) {
    return qAbs(qRed(pixel) - colour.red()) < 24 && qAbs(qGreen(pixel) - colour.green()) < 24 &&
           qAbs(qBlue(pixel) - colour.blue()) < 24;
}

// Every file below `dir` with its contents.
QMap<QString, QByteArray> tree(const QString& dir) {
    QMap<QString, QByteArray> files;
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files[path] = readFile(path);
    }
    return files;
}

// A home folder one level below a scratch folder, so that a path escaping it stays observable.
struct Home {
    QTemporaryDir scratch;
    QString home = scratch.path() + "/home/";
    Home() {
        QDir().mkpath(home + "Image");
        writeFile(scratch.path() + "/outside.jpg", "keep");
    }
    QString file(const QString& name, QSize size, const QColor& colour) {
        const QString path = scratch.path() + "/" + name;
        writeFile(path, jpegBytes(size, colour));
        return path;
    }
};

}  // namespace

// The fitted picture covers exactly its centred rectangle (give or take the one blended pixel at
// its edges) and the fill covers the rest.
TEST(Thumbnail, FitsInsideKeepingTheAspectRatio) {
    struct Case {
        QSize picture, box;
        QRect placed;
    } cases[] = {
        {{400, 100}, {200, 200}, {0, 75, 200, 50}},   // wide: bands above and below
        {{100, 400}, {160, 160}, {60, 0, 40, 160}},   // tall: bands left and right
        {{20, 20}, {200, 200}, {0, 0, 200, 200}},     // small square: enlarged to fill
        {{1000, 500}, {160, 160}, {0, 40, 160, 80}},  // large: shrunk
    };
    for (const Case& c : cases) {
        QImage picture(c.picture, QImage::Format_RGB32);
        picture.fill(kRed);
        const QImage out = pics::fitInto(picture, c.box);
        ASSERT_EQ(out.size(), c.box);
        const QRect inner = c.placed.adjusted(1, 1, -1, -1), outer = c.placed.adjusted(-1, -1, 1, 1);
        int wrong = 0;
        for (int y = 0; y < out.height(); ++y)
            for (int x = 0; x < out.width(); ++x) {
                const QRgb pixel = out.pixel(x, y);
                if (inner.contains(x, y) && pixel != kRed.rgb()) ++wrong;
                if (!outer.contains(x, y) && pixel != pics::kThumbnailFill.rgb()) ++wrong;
            }
        EXPECT_EQ(wrong, 0) << c.picture.width() << "x" << c.picture.height();
    }
}

// Upload copies the chosen file as it is and makes the thumbnail at the prefix's size; a second
// upload replaces both.
TEST(Pictures, UploadAndReuploadReplacePictureAndThumbnail) {
    const std::pair<QString, QSize> prefixes[] = {
        {pics::kMaterialPrefix, {160, 160}}, {pics::kArrangementPrefix, {200, 200}}, {pics::kOrderPrefix, {200, 200}}};
    for (const auto& [prefix, size] : prefixes) {
        Home h;
        const QString wideRed = h.file("wide.jpg", {400, 100}, kRed), tallBlue = h.file("tall.jpg", {100, 400}, kBlue);
        const QString picture = h.home + "Image/" + prefix + "1240300007.jpg";

        ASSERT_EQ(pics::uploadPicture(h.home, prefix, "1240300007", wideRed), "");
        EXPECT_EQ(readFile(picture), readFile(wideRed));
        QImage thumbnail(picture + "_YS.jpg");
        ASSERT_EQ(thumbnail.size(), size) << prefix.toStdString();
        EXPECT_TRUE(near(thumbnail.pixel(size.width() / 2, size.height() / 2), kRed));
        EXPECT_TRUE(near(thumbnail.pixel(size.width() / 2, 5), pics::kThumbnailFill));

        ASSERT_EQ(pics::uploadPicture(h.home, prefix, "1240300007", tallBlue), "");
        EXPECT_EQ(readFile(picture), readFile(tallBlue));
        thumbnail = QImage(picture + "_YS.jpg");
        ASSERT_EQ(thumbnail.size(), size);
        EXPECT_TRUE(near(thumbnail.pixel(size.width() / 2, size.height() / 2), kBlue));
        EXPECT_TRUE(near(thumbnail.pixel(5, size.height() / 2), pics::kThumbnailFill));
        EXPECT_TRUE(near(thumbnail.pixel(size.width() / 2, 5), kBlue));
    }
}

// Every code names files of its own directly in Image/: a plain code as itself (the names stored
// pictures already have), any other with its other characters percent-encoded, so that no name
// leaves the folder and no two codes share a file. An empty code or an unknown prefix is refused
// before any file is touched.
TEST(Pictures, EveryCodeNamesFilesOfItsOwnInsideTheImageFolder) {
    Home h;
    const QString chosen = h.file("chosen.jpg", {40, 40}, kRed);
    const QString images = pics::imageFolder(h.home);
    const auto outsideImages = [&] {
        auto files = tree(h.scratch.path());
        files.removeIf([&](const auto& file) { return file.key().startsWith(images); });
        return files;
    };
    const auto before = outsideImages();
    struct Case {
        QString code, fileName;
    };
    const Case cases[] = {
        {"2240300001", "HY_2240300001.jpg"},
        {"Ab_09-z", "HY_Ab_09-z.jpg"},
        {"../x", "HY_%2E%2E%2Fx.jpg"},
        {"..", "HY_%2E%2E.jpg"},
        {"/tmp/x", "HY_%2Ftmp%2Fx.jpg"},
        {"a/b", "HY_a%2Fb.jpg"},
        {"a%2Fb", "HY_a%252Fb.jpg"},
        {"a\\b", "HY_a%5Cb.jpg"},
        {"a b~", "HY_a%20b%7E.jpg"},
        {"x.jpg", "HY_x%2Ejpg.jpg"},
        {"花艺", "HY_%E8%8A%B1%E8%89%BA.jpg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code.toStdString());
        EXPECT_EQ(pics::isPlainCode(c.code), "HY_" + c.code + ".jpg" == c.fileName);
        ASSERT_EQ(pics::picturePath(h.home, pics::kArrangementPrefix, c.code), images + c.fileName);
        ASSERT_EQ(pics::uploadPicture(h.home, pics::kArrangementPrefix, c.code, chosen), "");
        EXPECT_TRUE(QFile::exists(images + c.fileName + "_YS.jpg"));
    }
    EXPECT_EQ(QDir(images).entryList(QDir::Files).size(), 2 * int(std::size(cases))) << "a picture and thumbnail each";
    EXPECT_EQ(pics::renameItemPictures(h.home, pics::kArrangementPrefix, "花艺", "花艺/2"), "");
    EXPECT_TRUE(QFile::exists(images + "HY_%E8%8A%B1%E8%89%BA%2F2.jpg"));
    EXPECT_EQ(pics::deleteItemPictures(h.home, pics::kArrangementPrefix, "../x"), "");
    EXPECT_FALSE(QFile::exists(images + "HY_%2E%2E%2Fx.jpg"));
    EXPECT_EQ(outsideImages(), before);

    const auto stored = tree(h.scratch.path());
    const QString empty = "编号 为空，不能用作图片文件名！";
    EXPECT_EQ(pics::picturePath(h.home, pics::kArrangementPrefix, ""), "");
    EXPECT_EQ(pics::uploadPicture(h.home, pics::kArrangementPrefix, "", chosen), empty);
    EXPECT_EQ(pics::deleteItemPictures(h.home, pics::kArrangementPrefix, ""), empty);
    EXPECT_EQ(pics::renameItemPictures(h.home, pics::kArrangementPrefix, "2240300001", ""), empty);
    EXPECT_NE(pics::uploadPicture(h.home, "../", "x", chosen), "");
    EXPECT_EQ(tree(h.scratch.path()), stored);
    EXPECT_FALSE(pics::isPlainCode(""));
}

// A phone's 50-megapixel photo is read straight to the stored size and stored so, with its
// thumbnail.
TEST(Pictures, PhonePhotoIsStoredAtTheStoredSize) {
    Home h;
    const QString photo = h.file("photo.jpg", {8160, 6120}, kRed);
    ASSERT_EQ(pics::uploadPicture(h.home, pics::kMaterialPrefix, "1240300007", photo), "");
    const QString stored = pics::picturePath(h.home, pics::kMaterialPrefix, "1240300007");
    const QImage picture = pics::loadImage(stored);
    EXPECT_EQ(picture.size(), QSize(2048, 1536));
    EXPECT_TRUE(near(picture.pixel(1024, 768), kRed));
    EXPECT_EQ(QImage(stored + "_YS.jpg").size(), QSize(160, 160));
    EXPECT_EQ(pics::loadImage(photo).size(), QSize(2048, 1536)) << "shown at the stored size too";
}

// The CRC-32 of PNG chunks.
quint32 crc32(const QByteArray& bytes) {
    quint32 crc = 0xFFFFFFFF;
    for (const char byte : bytes) {
        crc ^= uchar(byte);
        for (int k = 0; k < 8; ++k) crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320 : crc >> 1;
    }
    return ~crc;
}

// A PNG whose header claims the size, with a scrap of pixel data behind it.
QByteArray pngHeader(quint32 width, quint32 height) {
    auto chunk = [](const QByteArray& type, const QByteArray& data) {
        QByteArray out;
        QDataStream(&out, QIODevice::WriteOnly) << quint32(data.size());
        out += type + data;
        QByteArray crc;
        QDataStream(&crc, QIODevice::WriteOnly) << crc32(type + data);
        return out + crc;
    };
    QByteArray ihdr;
    QDataStream(&ihdr, QIODevice::WriteOnly) << width << height << quint8(8) << quint8(2) << quint8(0) << quint8(0)
                                             << quint8(0);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + chunk("IDAT", qCompress(QByteArray(64, 0)).mid(4)) +
           chunk("IEND", {});
}

// What is refused, whatever the file is called, says why in plain words, and nothing is written.
TEST(Pictures, RefusesWhatIsNoReadablePictureOfTheAcceptedKinds) {
    Home h;
    const QByteArray jpeg = jpegBytes({400, 300}, kBlue);
    const QString unreadable = "：文件不是图片，或已损坏、不完整！";
    const struct {
        QString name;
        QByteArray bytes;
        QString message;  // after the file's path
    } cases[] = {
        {"huge.png", pngHeader(20000, 20000), " 太大：20000 × 20000 像素，超过 2 亿像素，不能使用！"},
        {"drawing.jpg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect width="10" height="10"/></svg>)",
         " 不是 JPEG、PNG 或 BMP 格式，不能使用！"},
        {"cut.jpg", jpeg.left(jpeg.size() / 2), unreadable},
        {"text.jpg", "not a picture", unreadable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QString path = h.scratch.path() + "/" + c.name;
        writeFile(path, c.bytes);
        const QString prefix = c.message == unreadable ? "无法读取图片 " : "图片 ";
        const QString expected = prefix + QDir::toNativeSeparators(path) + c.message;
        EXPECT_EQ(pics::uploadPicture(h.home, pics::kMaterialPrefix, "1", path), expected);
        QString error;
        EXPECT_TRUE(pics::loadImage(path, &error).isNull());
        EXPECT_EQ(error, expected);
    }
    EXPECT_TRUE(pics::loadImage(h.file("whole.jpg", {400, 300}, kBlue)).size() == QSize(400, 300));
    EXPECT_NE(pics::uploadPicture(h.home, pics::kMaterialPrefix, "1", h.scratch.path() + "/missing.jpg"), "");
    EXPECT_TRUE(QDir(h.home + "Image").isEmpty());
}

TEST(Pictures, RenameMovesBothFilesAndRefusesATakenCode) {
    Home h;
    const QString prefix = pics::kArrangementPrefix;
    ASSERT_EQ(pics::uploadPicture(h.home, prefix, "2240300001", h.file("a.jpg", {50, 50}, kRed)), "");
    ASSERT_EQ(pics::uploadPicture(h.home, prefix, "2240300009", h.file("b.jpg", {50, 50}, kBlue)), "");
    const QByteArray picture = readFile(pics::picturePath(h.home, prefix, "2240300001"));
    const QByteArray thumbnail = readFile(pics::thumbnailPath(h.home, prefix, "2240300001"));

    ASSERT_EQ(pics::renameItemPictures(h.home, prefix, "2240300001", "2240300002"), "");
    EXPECT_FALSE(QFile::exists(pics::picturePath(h.home, prefix, "2240300001")));
    EXPECT_FALSE(QFile::exists(pics::thumbnailPath(h.home, prefix, "2240300001")));
    EXPECT_EQ(readFile(pics::picturePath(h.home, prefix, "2240300002")), picture);
    EXPECT_EQ(readFile(pics::thumbnailPath(h.home, prefix, "2240300002")), thumbnail);

    const auto before = tree(h.home);
    EXPECT_EQ(pics::renameItemPictures(h.home, prefix, "2240300002", "2240300009"),
              "图片文件 HY_2240300009.jpg 已存在，编号 2240300002 的图片不能改为编号 2240300009！");
    EXPECT_EQ(tree(h.home), before);
    // An item without pictures changes its code freely.
    EXPECT_EQ(pics::renameItemPictures(h.home, prefix, "2240300005", "2240300006"), "");
    EXPECT_EQ(tree(h.home), before);
}

TEST(Pictures, DeleteRemovesPictureAndThumbnail) {
    Home h;
    ASSERT_EQ(pics::uploadPicture(h.home, pics::kMaterialPrefix, "1", h.file("a.jpg", {50, 50}, kRed)), "");
    ASSERT_EQ(pics::uploadPicture(h.home, pics::kMaterialPrefix, "2", h.file("b.jpg", {50, 50}, kRed)), "");
    EXPECT_EQ(pics::deleteItemPictures(h.home, pics::kMaterialPrefix, "1"), "");
    EXPECT_EQ(QDir(h.home + "Image").entryList(QDir::Files), (QStringList{"HC_2.jpg", "HC_2.jpg_YS.jpg"}));
    EXPECT_EQ(pics::deleteItemPictures(h.home, pics::kMaterialPrefix, "1"), "");
}

// The new size is percent × size ÷ 100 in integer division; the thumbnail stays as it was.
TEST(Pictures, ResizeUsesIntegerDivisionAndKeepsTheThumbnail) {
    struct Case {
        QSize size;
        int percent;
        QSize expected;
    } cases[] = {{{1024, 768}, 50, {512, 384}}, {{1000, 750}, 33, {330, 247}}, {{100, 80}, 150, {150, 120}}};
    for (const Case& c : cases) {
        Home h;
        ASSERT_EQ(pics::uploadPicture(h.home, pics::kOrderPrefix, "D1", h.file("p.jpg", c.size, kRed)), "");
        const QByteArray thumbnail = readFile(pics::thumbnailPath(h.home, pics::kOrderPrefix, "D1"));
        ASSERT_EQ(pics::resizePicture(h.home, pics::kOrderPrefix, "D1", c.percent, c.size), "");
        EXPECT_EQ(QImage(pics::picturePath(h.home, pics::kOrderPrefix, "D1")).size(), c.expected);
        EXPECT_EQ(readFile(pics::thumbnailPath(h.home, pics::kOrderPrefix, "D1")), thumbnail);
    }
    Home h;
    ASSERT_EQ(pics::uploadPicture(h.home, pics::kOrderPrefix, "D1", h.file("p.jpg", {100, 80}, kRed)), "");
    const auto before = tree(h.home);
    EXPECT_EQ(pics::resizePicture(h.home, pics::kOrderPrefix, "D1", 0, {100, 80}),
              "压缩比例 0% 不合适：图片将成为 0 × 0 像素！");
    EXPECT_EQ(tree(h.home), before);
}

// Lists show the thumbnail, else the home folder's nopic.jpg, else the built-in placeholder.
TEST(Pictures, MissingThumbnailFallsBackToNopicThenToThePlaceholder) {
    Home h;
    const QImage placeholder = pics::builtInPlaceholder();
    ASSERT_FALSE(placeholder.isNull());
    EXPECT_EQ(pics::noPicture(h.home), placeholder);
    EXPECT_EQ(pics::thumbnailOrNoPicture(h.home, pics::kMaterialPrefix, "1"), placeholder);

    writeFile(h.home + "Image/nopic.jpg", "damaged");
    EXPECT_EQ(pics::noPicture(h.home), placeholder);
    writeFile(h.home + "Image/nopic.jpg", jpegBytes({30, 20}, kBlue));
    EXPECT_EQ(pics::noPicture(h.home).size(), QSize(30, 20));
    EXPECT_EQ(pics::thumbnailOrNoPicture(h.home, pics::kMaterialPrefix, "1").size(), QSize(30, 20));

    ASSERT_EQ(pics::uploadPicture(h.home, pics::kMaterialPrefix, "1", h.file("a.jpg", {50, 50}, kRed)), "");
    EXPECT_EQ(pics::thumbnailOrNoPicture(h.home, pics::kMaterialPrefix, "1").size(), QSize(160, 160));
}

#include "pictures/pictures.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUrl>
#include <optional>

#include "pictures/thumbnail.h"

namespace fv::pictures {

namespace {

const QString kThumbnailSuffix = QStringLiteral("_YS.jpg");
// A resized picture larger than this on a side is refused rather than allocated.
constexpr int kMaxSide = 16384;

bool knownPrefix(const QString& prefix) {
    return prefix == kOrderPrefix || prefix == kMaterialPrefix || prefix == kArrangementPrefix;
}

// Why the prefix or code cannot name a file, or ''.
QString nameProblem(const QString& prefix, const QString& code) {
    if (!knownPrefix(prefix)) return "图片类别 " + prefix + " 不存在！";
    if (code.isEmpty()) return QStringLiteral("编号 为空，不能用作图片文件名！");
    return {};
}

QString writeBytes(const QString& path, const QByteArray& bytes) {
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        return "无法写入 " + QDir::toNativeSeparators(path) + "：" + out.errorString();
    return {};
}

QString writeJpeg(const QString& path, const QImage& image) {
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly)) return "无法写入 " + QDir::toNativeSeparators(path) + "：" + out.errorString();
    QImageWriter writer(&out, "jpeg");
    writer.setQuality(100);
    if (!writer.write(image)) return "无法写入 " + QDir::toNativeSeparators(path) + "：" + writer.errorString();
    if (!out.commit()) return "无法写入 " + QDir::toNativeSeparators(path) + "：" + out.errorString();
    return {};
}

// What a decoder may allocate for one picture: the largest picture read, at four bytes a pixel.
constexpr int kAllocationLimitMb = int(kMaxPixels * 4 / (1024 * 1024)) + 1;

QString unreadable(const QString& path) {
    return "无法读取图片 " + QDir::toNativeSeparators(path) + "：文件不是图片，或已损坏、不完整！";
}

// Why a picture of the format its content shows ('' when none) is refused; '' when it is read.
QString formatProblem(const QByteArray& format, const QString& path) {
    if (format.isEmpty()) return unreadable(path);
    if (format == "jpeg" || format == "png" || format == "bmp") return {};
    return "图片 " + QDir::toNativeSeparators(path) + " 不是 JPEG、PNG 或 BMP 格式，不能使用！";
}

// Whether a JPEG runs whole from its start marker to its end marker. A file cut short (a copy that
// stopped half-way) would still decode, to a picture grey from the cut on. Data after the end
// marker, which some phones append, does not matter.
bool jpegIsWhole(QByteArrayView data) {
    const auto at = [&](qsizetype i) { return uchar(data[i]); };
    if (data.size() < 4 || at(0) != 0xFF || at(1) != 0xD8) return false;
    qsizetype i = 2;
    for (;;) {
        // The next marker: 0xFF (maybe repeated) and its code. Segment data is passed over by its
        // length; the coded data after a scan header runs to the next marker, where a 0xFF of its
        // own is followed by 0x00.
        i = data.indexOf(char(0xFF), i);
        if (i < 0) return false;
        while (i < data.size() && at(i) == 0xFF) ++i;
        if (i >= data.size()) return false;
        const uchar marker = at(i++);
        if (marker == 0xD9) return true;
        if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
        if (i + 2 > data.size()) return false;
        const qsizetype length = qsizetype(at(i)) << 8 | at(i + 1);
        if (length < 2 || i + length > data.size()) return false;
        i += length;
    }
}

struct Decoded {
    QImage image;
    bool scaled = false;  // read smaller than the file holds it
};

// Decodes a picture as loadImage describes; null with `error` set when it is refused.
Decoded decode(const QByteArray& bytes, const QString& path, QString* error) {
    auto refuse = [&](const QString& why) {
        if (error) *error = why;
        return Decoded{};
    };
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    reader.setAllocationLimit(kAllocationLimitMb);
    const QByteArray format = reader.format();
    if (QString problem = formatProblem(format, path); !problem.isEmpty()) return refuse(problem);
    const QSize size = reader.size();
    if (!size.isValid()) return refuse(unreadable(path));
    if (qint64(size.width()) * size.height() > kMaxPixels)
        return refuse(QString("图片 %1 太大：%2 × %3 像素，超过 2 亿像素，不能使用！")
                          .arg(QDir::toNativeSeparators(path))
                          .arg(size.width())
                          .arg(size.height()));
    if (format == "jpeg" && !jpegIsWhole(bytes)) return refuse(unreadable(path));
    // A square box, so that a picture the camera turned fits it either way.
    const bool scaled = size.width() > kStoredSide || size.height() > kStoredSide;
    if (scaled) reader.setScaledSize(size.scaled(kStoredSide, kStoredSide, Qt::KeepAspectRatio));
    const QImage image = reader.read();
    if (image.isNull()) return refuse(unreadable(path));
    return {image, scaled};
}

// The bytes of a picture file; refused (with `error` set) when it is missing, or is no picture of
// an accepted format by its first bytes, before the whole file is read.
std::optional<QByteArray> readPictureFile(const QString& path, QString* error) {
    QFile file(path);
    QString problem;
    if (!file.open(QIODevice::ReadOnly)) {
        problem = "无法读取图片 " + QDir::toNativeSeparators(path) + "：" + file.errorString();
    } else {
        QImageReader reader(&file);
        reader.setDecideFormatFromContent(true);
        problem = formatProblem(reader.format(), path);
    }
    if (!problem.isEmpty()) {
        if (error) *error = problem;
        return std::nullopt;
    }
    file.seek(0);
    return file.readAll();
}

QString removeIfPresent(const QString& path) {
    if (!QFileInfo::exists(path) || QFile::remove(path)) return {};
    return "无法删除 " + QDir::toNativeSeparators(path) + "！";
}

QString makeImageFolder(const QString& homeDir) {
    if (QDir().mkpath(imageFolder(homeDir))) return {};
    return "无法建立文件夹 " + QDir::toNativeSeparators(imageFolder(homeDir)) + "！";
}

}  // namespace

QSize thumbnailSize(const QString& prefix) { return prefix == kMaterialPrefix ? QSize(160, 160) : QSize(200, 200); }

bool isPlainCode(const QString& code) {
    static const QRegularExpression plain(QRegularExpression::anchoredPattern(QStringLiteral("[0-9A-Za-z_-]+")));
    return plain.match(code).hasMatch();
}

QString codeInFileName(const QString& code) {
    // Letters, digits, "-" and "_" stay; "." and "~", which percent-encoding would leave, are
    // encoded too, so that a name holds nothing but those characters and "%".
    return QString::fromLatin1(QUrl::toPercentEncoding(code, {}, ".~"));
}

QString imageFolder(const QString& homeDir) { return homeDir + "Image/"; }

QString picturePath(const QString& homeDir, const QString& prefix, const QString& code) {
    if (!nameProblem(prefix, code).isEmpty()) return {};
    return imageFolder(homeDir) + prefix + codeInFileName(code) + ".jpg";
}

QString thumbnailPath(const QString& homeDir, const QString& prefix, const QString& code) {
    const QString picture = picturePath(homeDir, prefix, code);
    return picture.isEmpty() ? QString() : picture + kThumbnailSuffix;
}

QImage loadImage(const QString& path, QString* error) {
    const auto bytes = readPictureFile(path, error);
    return bytes ? decode(*bytes, path, error).image : QImage();
}

QImage noPicture(const QString& homeDir) {
    const QImage own = loadImage(imageFolder(homeDir) + "nopic.jpg");
    return own.isNull() ? builtInPlaceholder() : own;
}

QImage thumbnailOrNoPicture(const QString& homeDir, const QString& prefix, const QString& code) {
    const QString path = thumbnailPath(homeDir, prefix, code);
    const QImage thumbnail = path.isEmpty() ? QImage() : loadImage(path);
    return thumbnail.isNull() ? noPicture(homeDir) : thumbnail;
}

QString uploadPicture(const QString& homeDir, const QString& prefix, const QString& code, const QString& chosenFile) {
    if (QString problem = nameProblem(prefix, code); !problem.isEmpty()) return problem;
    // Read whole before writing, so that choosing the stored picture itself is harmless.
    QString error;
    const auto bytes = readPictureFile(chosenFile, &error);
    if (!bytes) return error;
    const Decoded picture = decode(*bytes, chosenFile, &error);
    if (picture.image.isNull()) return error;

    if (QString problem = makeImageFolder(homeDir); !problem.isEmpty()) return problem;
    const QString path = picturePath(homeDir, prefix, code);
    const QString stored = picture.scaled ? writeJpeg(path, picture.image) : writeBytes(path, *bytes);
    if (!stored.isEmpty()) return stored;
    return writeJpeg(thumbnailPath(homeDir, prefix, code), fitInto(picture.image, thumbnailSize(prefix)));
}

QString resizePicture(const QString& homeDir, const QString& prefix, const QString& code, int percent, QSize size) {
    if (QString problem = nameProblem(prefix, code); !problem.isEmpty()) return problem;
    const QSize target(percent * size.width() / 100, percent * size.height() / 100);
    if (target.width() < 1 || target.height() < 1 || target.width() > kMaxSide || target.height() > kMaxSide)
        return QString("压缩比例 %1% 不合适：图片将成为 %2 × %3 像素！").arg(percent).arg(target.width()).arg(target.height());
    const QString path = picturePath(homeDir, prefix, code);
    QString error;
    const QImage picture = loadImage(path, &error);
    if (picture.isNull()) return error;
    return writeJpeg(path, picture.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

QString deleteItemPictures(const QString& homeDir, const QString& prefix, const QString& code) {
    if (QString problem = nameProblem(prefix, code); !problem.isEmpty()) return problem;
    if (QString problem = removeIfPresent(picturePath(homeDir, prefix, code)); !problem.isEmpty()) return problem;
    return removeIfPresent(thumbnailPath(homeDir, prefix, code));
}

QString renameItemPictures(const QString& homeDir, const QString& prefix, const QString& oldCode,
                           const QString& newCode) {
    if (QString problem = nameProblem(prefix, oldCode); !problem.isEmpty()) return problem;
    if (QString problem = nameProblem(prefix, newCode); !problem.isEmpty()) return problem;
    if (oldCode == newCode) return {};
    const QString from[] = {picturePath(homeDir, prefix, oldCode), thumbnailPath(homeDir, prefix, oldCode)};
    const QString to[] = {picturePath(homeDir, prefix, newCode), thumbnailPath(homeDir, prefix, newCode)};
    for (const QString& target : to)
        if (QFileInfo::exists(target))
            return "图片文件 " + QFileInfo(target).fileName() + " 已存在，编号 " + oldCode + " 的图片不能改为编号 " +
                   newCode + "！";
    for (int i = 0; i < 2; ++i) {
        if (!QFileInfo::exists(from[i]) || QFile::rename(from[i], to[i])) continue;
        if (i == 1 && QFileInfo::exists(to[0])) QFile::rename(to[0], from[0]);  // put the picture back
        return "无法将 " + QDir::toNativeSeparators(from[i]) + " 改名为 " + QFileInfo(to[i]).fileName() + "！";
    }
    return {};
}

}  // namespace fv::pictures

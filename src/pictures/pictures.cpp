#include "pictures/pictures.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QRegularExpression>
#include <QSaveFile>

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
    return codeProblem(code);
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

// Decodes an image, turned upright as the camera recorded; null with `error` set when it is none.
QImage decode(QIODevice* device, const QString& path, QString* error) {
    QImageReader reader(device);
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull() && error)
        *error = "无法读取图片 " + QDir::toNativeSeparators(path) + "：" + reader.errorString();
    return image;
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

QString codeProblem(const QString& code) {
    static const QRegularExpression allowed(QStringLiteral("^[0-9A-Za-z_-]+$"));
    if (code.isEmpty()) return QStringLiteral("编号 为空，不能用作图片文件名！");
    if (!allowed.match(code).hasMatch())
        return "编号“" + code + "”不能用作图片文件名：编号只能包含字母、数字、“_”和“-”！";
    return {};
}

QString imageFolder(const QString& homeDir) { return homeDir + "Image/"; }

QString picturePath(const QString& homeDir, const QString& prefix, const QString& code) {
    if (!nameProblem(prefix, code).isEmpty()) return {};
    return imageFolder(homeDir) + prefix + code + ".jpg";
}

QString thumbnailPath(const QString& homeDir, const QString& prefix, const QString& code) {
    const QString picture = picturePath(homeDir, prefix, code);
    return picture.isEmpty() ? QString() : picture + kThumbnailSuffix;
}

QImage loadImage(const QString& path, QString* error) {
    QFile file(path);
    return decode(&file, path, error);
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
    QFile source(chosenFile);
    if (!source.open(QIODevice::ReadOnly))
        return "无法读取图片 " + QDir::toNativeSeparators(chosenFile) + "：" + source.errorString();
    QByteArray bytes = source.readAll();
    QBuffer buffer(&bytes);
    QString error;
    const QImage picture = decode(&buffer, chosenFile, &error);
    if (picture.isNull()) return error;

    if (QString problem = makeImageFolder(homeDir); !problem.isEmpty()) return problem;
    if (QString problem = writeBytes(picturePath(homeDir, prefix, code), bytes); !problem.isEmpty()) return problem;
    return writeJpeg(thumbnailPath(homeDir, prefix, code), fitInto(picture, thumbnailSize(prefix)));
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

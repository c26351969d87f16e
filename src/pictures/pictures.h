// The picture files of the program: one JPEG per order, material or arrangement in the home
// folder's Image/ folder, named prefix + code + ".jpg" (prefixes "DD_" orders, "HC_" materials,
// "HY_" arrangements), with its thumbnail beside it named picture + "_YS.jpg". The database holds
// no reference to them. "Image/nopic.jpg" stands for an item without a thumbnail.
//
// Any code that is not empty names its files: every character other than an ASCII letter, digit,
// "_" or "-" is percent-encoded (each UTF-8 byte as "%" and two upper-case hex digits), so a code
// made of those characters names its file as itself, two codes never share a file, and nothing is
// ever written outside Image/. Files are replaced whole (written aside, then renamed over the old
// one).
//
// Pictures are read only from JPEG, PNG and BMP content (whatever the file is called), of at most
// 200 megapixels, and never allocate more than such a picture needs. A picture larger than the
// stored size is decoded straight to that size, so a phone's 50-megapixel photo takes a few tens
// of megabytes, and is stored so.
//
// The functions that change files return '' when done, otherwise the message to show.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace fv::pictures {

inline const QString kOrderPrefix = QStringLiteral("DD_");
inline const QString kMaterialPrefix = QStringLiteral("HC_");
inline const QString kArrangementPrefix = QStringLiteral("HY_");

// The largest picture read, in pixels: a larger one is refused before it is decoded.
inline constexpr qint64 kMaxPixels = 200'000'000;
// The stored size: a picture larger than this on a side is read and stored scaled down to fit.
inline constexpr int kStoredSide = 2048;

// The thumbnail's size for a prefix: materials 160 × 160, orders and arrangements 200 × 200.
QSize thumbnailSize(const QString& prefix);

// A code made only of ASCII letters, digits, "_" and "-" (not empty): it names its picture files
// as itself, and can name the other files kept per code without encoding.
bool isPlainCode(const QString& code);
// The code as it appears in its picture files' names (see above).
QString codeInFileName(const QString& code);

// homeDir + "Image/" (homeDir ends with a separator).
QString imageFolder(const QString& homeDir);
// The item's picture and thumbnail paths; '' when the prefix is not one of the three or the code
// is empty.
QString picturePath(const QString& homeDir, const QString& prefix, const QString& code);
QString thumbnailPath(const QString& homeDir, const QString& prefix, const QString& code);

// Reads a picture file, turned upright as the camera recorded, at most the stored size. A null
// image when the file is missing, unreadable (no picture, damaged or cut short), not JPEG, PNG or
// BMP, or larger than kMaxPixels; then `error`, when given, says which.
QImage loadImage(const QString& path, QString* error = nullptr);

// Image/nopic.jpg of the home folder, or the built-in placeholder when it is missing or unreadable.
QImage noPicture(const QString& homeDir);
// What a picture list shows for an item: its thumbnail, else noPicture().
QImage thumbnailOrNoPicture(const QString& homeDir, const QString& prefix, const QString& code);

// Copies the chosen file as the item's picture (replacing it), or, when it is larger than the
// stored size, the picture scaled down to it as a JPEG; then makes its thumbnail (replacing it
// too). A file loadImage refuses is refused with its message and nothing is written.
[[nodiscard]] QString uploadPicture(const QString& homeDir, const QString& prefix, const QString& code,
                                    const QString& chosenFile);

// Shrinks (or enlarges) the stored picture to percent × size ÷ 100 in each direction (integer
// division), where `size` is the picture's size when it was shown; the thumbnail stays.
[[nodiscard]] QString resizePicture(const QString& homeDir, const QString& prefix, const QString& code,
                                    int percent, QSize size);

// Deletes the item's picture and thumbnail; missing files are no failure.
[[nodiscard]] QString deleteItemPictures(const QString& homeDir, const QString& prefix, const QString& code);

// Moves the item's picture and thumbnail to the new code's names, for a code that changed. Refused,
// with nothing moved, when a file of the new code already exists. Missing files are no failure.
[[nodiscard]] QString renameItemPictures(const QString& homeDir, const QString& prefix, const QString& oldCode,
                                         const QString& newCode);

}  // namespace fv::pictures

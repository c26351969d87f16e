// The entry point that tells the two formats apart, and what both readers share.
#include "export/sheet_reader.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTime>
#include <cmath>

#include "export/sheet_grid.h"

namespace fv::spreadsheet {

namespace detail {

QString numberText(double value) {
    if (!std::isfinite(value)) return {};
    if (value == 0) return QStringLiteral("0");  // also -0
    // A spreadsheet shows 15 significant digits; the shortest fixed form of that value has no
    // exponent and no trailing zeros.
    const double shown = QString::number(value, 'g', 15).toDouble();
    return QString::number(shown, 'f', QLocale::FloatingPointShortest);
}

QString serialDateText(double serial, bool date1904) {
    if (!std::isfinite(serial) || serial < 0 || serial > 2958466) return numberText(serial);
    qint64 days = qint64(std::floor(serial));
    qint64 seconds = std::llround((serial - double(days)) * 86400.0);
    if (seconds >= 86400) {
        ++days;
        seconds -= 86400;
    }
    const QString time = QTime(0, 0).addSecs(int(seconds)).toString(QStringLiteral("hh:mm:ss"));
    if (!date1904 && days == 0) return time;
    // The 1900 system counts a 29 February 1900 that never was: serial 1 is 1900-01-01 and
    // serials from 61 on are one day less than the plain count from 1899-12-31.
    const QDate base = date1904 ? QDate(1904, 1, 1) : days < 61 ? QDate(1899, 12, 31) : QDate(1899, 12, 30);
    const QString date = base.addDays(days).toString(Qt::ISODate);
    return seconds == 0 ? date : date + u' ' + time;
}

}  // namespace detail

SheetTable readFirstSheet(const QString& path) {
    const QString shown = QDir::toNativeSeparators(path);
    if (!QFileInfo(path).isFile()) throw SheetError(QStringLiteral("文件不存在：%1").arg(shown));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw SheetError(QStringLiteral("无法读取文件：%1").arg(shown));
    const QByteArray magic = file.read(8);
    file.close();
    // An .xls is a compound document; an .xlsx is a zip archive.
    if (magic == QByteArray::fromHex("d0cf11e0a1b11ae1")) return detail::readXls(path);
    if (magic.startsWith("PK\x03\x04")) return detail::readXlsx(path);
    detail::failNotSpreadsheet(path);
}

}  // namespace fv::spreadsheet

/*
 * Stores an order's card message as Rtf/<number>.rtf under the home folder. The order number is
 * checked before it becomes a file name, and both the rich-text and plain-text saves share one
 * write path.
 */
#include "orders/message_document.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTextDocument>

#include "pictures/pictures.h"
#include "print/rtf.h"

namespace fv::orders {

namespace {

QString writeDocument(const QString& homeDir, const QString& number, const QByteArray& rtf) {
    const QString path = messageDocumentPath(homeDir, number);
    // An empty path only means the number was refused, so the reason is rebuilt here for the
    // caller to show.
    if (path.isEmpty()) return messageNumberProblem(number);
    const QString shownPath = QDir::toNativeSeparators(path);
    // The folder is created on every save, so a first save or a deleted folder still succeeds.
    if (!QDir().mkpath(homeDir + "Rtf")) return "无法创建文件夹 " + QDir::toNativeSeparators(homeDir + "Rtf");
    QSaveFile out(path);
    // QSaveFile writes to a temporary file and renames it over the old document only on commit().
    // A failed or short write leaves any earlier document as it was.
    if (!out.open(QIODevice::WriteOnly) || out.write(rtf) != rtf.size() || !out.commit())
        return "无法写入 " + shownPath + "：" + out.errorString();
    return {};
}

}  // namespace

QString messageNumberProblem(const QString& number) {
    if (number.isEmpty()) return QStringLiteral("订单编号 为空，不能保存留言！");
    // The document's file is named by the number as it is.
    if (!pictures::isPlainCode(number))
        return "订单编号“" + number + "”不能用作留言文件名：编号只能包含字母、数字、“_”和“-”！";
    return {};
}

QString messageDocumentPath(const QString& homeDir, const QString& number) {
    if (!messageNumberProblem(number).isEmpty()) return {};
    return homeDir + "Rtf/" + number + ".rtf";
}

QString saveMessageDocument(const QString& homeDir, const QString& number, const QTextDocument& doc) {
    return writeDocument(homeDir, number, print::toRtf(doc));
}

QString saveMessageText(const QString& homeDir, const QString& number, const QString& plainText) {
    return writeDocument(homeDir, number, print::plainTextToRtf(plainText));
}

bool loadMessageDocument(const QString& homeDir, const QString& number, QTextDocument& doc) {
    const QString path = messageDocumentPath(homeDir, number);
    if (path.isEmpty()) return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    // A file that exists but cannot be read or parsed also gives false.
    return print::fromRtf(file.readAll(), doc);
}

}  // namespace fv::orders

/*
 * Rewrites missing message documents from each order's stored message (YLY). A file in the home
 * folder keeps "lastOrder=<id>", the highest order ID already covered. After an unclean stop,
 * orders above that point up to the current MAX(ID) get a document only if theirs is missing, so
 * existing formatted documents are never overwritten.
 */
#include "orders/message_recovery.h"

#include <QFile>
#include <QSaveFile>
#include <optional>

#include "orders/message_document.h"

namespace fv::orders {

namespace {

const QByteArray PointKey = "lastOrder=";

QString pointFile(const QString& homeDir) { return homeDir + "florvane.documents"; }

std::optional<qint64> keptPoint(const QString& homeDir) {
    QFile file(pointFile(homeDir));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray line = file.readLine().trimmed();
    if (!line.startsWith(PointKey)) return std::nullopt;
    bool ok = false;
    const qint64 id = line.mid(PointKey.size()).toLongLong(&ok);
    // A missing file, a foreign first line, a non-number or a negative ID all count as no point.
    return ok && id >= 0 ? std::optional<qint64>(id) : std::nullopt;
}

void keepPoint(const QString& homeDir, qint64 id) {
    QSaveFile file(pointFile(homeDir));
    // A failure here is only logged. The next start then sees the old point and scans those orders
    // again.
    if (!file.open(QIODevice::WriteOnly) || file.write(PointKey + QByteArray::number(id) + "\n") < 0 || !file.commit())
        logLine("留言文件的恢复起点无法保存：" + file.errorString());
}

// The document of the order missing from the disk: written from its stored message.
QString writeIfMissing(const QString& homeDir, const QString& number, const QString& message, int& written) {
    const QString path = messageDocumentPath(homeDir, number);
    if (path.isEmpty() || QFile::exists(path)) return {};
    const QString problem = saveMessageText(homeDir, number, message);
    if (problem.isEmpty()) ++written;
    return problem;
}

}  // namespace

QString restoreMessageDocument(Db& db, const QString& homeDir, const QString& number) {
    const QString path = messageDocumentPath(homeDir, number);
    if (path.isEmpty() || QFile::exists(path)) return {};
    QSqlQuery q = db.exec("SELECT YLY FROM UOrder WHERE theNum = ?", {number});
    if (!q.next()) return {};
    const QString message = q.value(0).toString();
    // The query is finished before the file is written, so its result is not held during the disk
    // work.
    q.finish();
    int written = 0;
    return writeIfMissing(homeDir, number, message, written);
}

DocumentRecovery recoverMessageDocuments(Db& db, const QString& homeDir, bool uncleanStop) {
    DocumentRecovery r;
    // On an empty UOrder table MAX(ID) is null and reads as 0.
    const qint64 last = db.scalar("SELECT MAX(ID) FROM UOrder").toLongLong();
    const std::optional<qint64> point = keptPoint(homeDir);
    // Without a kept point, as on a first start, nothing is scanned and only the point is set, to
    // the current last ID.
    if (uncleanStop && point && *point < last) {
        QSqlQuery q = db.exec("SELECT theNum, YLY FROM UOrder WHERE ID > ? AND ID <= ? ORDER BY ID", {*point, last});
        while (q.next()) {
            const QString number = q.value(0).toString();
            if (const QString problem = writeIfMissing(homeDir, number, q.value(1).toString(), r.written);
                !problem.isEmpty())
                r.problems << number + "：" + problem;
        }
    }
    // The point moves forward only when every document was written, so the orders that failed are
    // retried at the next unclean start.
    if (r.problems.isEmpty() && point != last) keepPoint(homeDir, last);
    return r;
}

}  // namespace fv::orders

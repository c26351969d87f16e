/*
 * Sends receipt lines to outputs other than a printer driver. writeToDevice and sendToQueue take
 * the bytes made by receiptPrinterBytes, while receiptDocument lays the same lines out as a
 * Document that writeReceiptPdf saves in a folder, under a name built with receiptKindName. Each
 * send returns an empty string on success and otherwise a message to show, and each takes a
 * time-out for its waits.
 */
#include "print/receipt_output.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include "data/text/gbk.h"

namespace fv::print {

namespace {

// A roll of 58 mm; a column is half the 9-point font's em, so 28 columns take 44.45 mm.
constexpr double RollWidth = 58;
constexpr double FontPoints = 9;
// Half of 9 points in millimetres: 4.5 × 25.4 / 72 = 1.5875 mm per column.
constexpr double ColumnWidth = FontPoints / 2 * 25.4 / 72;
constexpr double LineHeight = 4.2;
// Centres the text on the roll: 28 columns leave (58 − 44.45) / 2 = 6.775 mm on each side.
constexpr double SideMargin = (RollWidth - ReceiptColumns * ColumnWidth) / 2;
constexpr double EndMargin = 4;
const QString MonospaceCjk = QStringLiteral("WenQuanYi Micro Hei Mono");

// Both receiptKindName and receiptKindNamed use this table, so a kind missing here gets an empty
// name and a name missing here is not found.
const std::pair<ReceiptKind, const char*> KindNames[] = {
    {ReceiptKind::Order, "order"}, {ReceiptKind::TopUp, "stored-value"}, {ReceiptKind::Arrangement, "arrangement"}};

QString systemError(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

}  // namespace

QByteArray receiptPrinterBytes(const QStringList& lines, bool cut) {
    QByteArray bytes = receiptBytes(lines);
    if (cut) bytes += PaperCut;
    return bytes;
}

QString writeToDevice(const QString& device, const QByteArray& bytes, std::chrono::milliseconds wait) {
    // Passing "%1" as the second argument keeps a placeholder in the message, so each failure
    // below fills in its own reason with one more arg call.
    const QString cannot = QString("小票打印机 %1 无法使用（%2），小票没有打印。").arg(device, "%1");
    // Without waiting in open or write: a printer that is off must not hold the program.
    const int fd = ::open(QFile::encodeName(device).constData(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        // A permission failure gets the hint to add the current user to the lp group.
        return cannot.arg(error == EACCES ? systemError(error) + "；请把当前用户加入 lp 组" : systemError(error));
    }
    const auto deadline = std::chrono::steady_clock::now() + wait;
    qsizetype written = 0;
    QString problem;
    while (written < bytes.size() && problem.isEmpty()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n > 0) {
            written += n;
            continue;
        }
        // Any write error other than EAGAIN or EINTR stops at once with the system's error text.
        if (n < 0 && errno != EAGAIN && errno != EINTR) {
            problem = cannot.arg(systemError(errno));
            break;
        }
        // A write that took nothing, or returned EAGAIN or EINTR, waits in poll for room until the
        // deadline. The deadline is set once before the loop, so the waits together stay within
        // wait. When no time is left or poll times out, the message gives wait in seconds, e.g.
        // 15000 ms gives 15.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd p{fd, POLLOUT, 0};
        if (left.count() <= 0 || ::poll(&p, 1, int(left.count())) == 0)
            problem = cannot.arg(QString("%1 秒内没有接收").arg(wait.count() / 1000.0));
    }
    ::close(fd);
    // Empty when every byte went out, which includes an empty byte array.
    return problem;
}

QString sendToQueue(const QString& queue, const QByteArray& bytes, std::chrono::milliseconds wait,
                    const QString& program) {
    const QString name = queue.isEmpty() ? QString("默认打印队列") : "打印队列 " + queue;
    QStringList arguments;
    if (!queue.isEmpty()) arguments << "-d" << queue;
    arguments << "-o" << "raw";
    QProcess lp;
    // Merged channels put lp's error output into readAll, which feeds the refusal message.
    lp.setProcessChannelMode(QProcess::MergedChannels);
    lp.start(program, arguments);
    if (!lp.waitForStarted(int(wait.count())))
        return QString("无法运行 %1（%2），小票没有送到%3。").arg(program, lp.errorString(), name);
    lp.write(bytes);
    // Closing the write channel gives lp the end of its input, so it can finish.
    lp.closeWriteChannel();
    // Starting and finishing each get wait. An lp that has not finished in time is killed and
    // given up to one more second to exit.
    if (!lp.waitForFinished(int(wait.count()))) {
        lp.kill();
        lp.waitForFinished(1000);
        return QString("%1 在 %2 秒内没有结束，已停止；小票没有送到%3。").arg(program).arg(wait.count() / 1000.0).arg(name);
    }
    // A crash or a non-zero exit counts as a refusal, with lp's trimmed output as the reason.
    if (lp.exitStatus() != QProcess::NormalExit || lp.exitCode() != 0)
        return QString("%1 没有接收小票：%2").arg(name, QString::fromLocal8Bit(lp.readAll()).trimmed());
    return {};
}

Document receiptDocument(const QStringList& lines) {
    Document doc;
    // The page fits the lines exactly: 2 × 4 mm of ends plus 4.2 mm per line, so 10 lines make a
    // 50 mm page.
    doc.page = QSizeF(RollWidth, 2 * EndMargin + lines.size() * LineHeight);
    doc.margins = QMarginsF(SideMargin, EndMargin, SideMargin, EndMargin);
    Font font;
    font.points = FontPoints;
    font.family = MonospaceCjk;
    for (const QString& line : lines) {
        Band band;
        band.height = LineHeight;
        qsizetype column = 0;
        // Each character gets its own clipped Text item at its column, so the character grid holds
        // whatever the font's own character widths are.
        for (qsizetype i = 0; i < line.size();) {
            // A character outside the basic plane is two code units and prints as one "?".
            const qsizetype units = line.at(i).isHighSurrogate() && i + 1 < line.size() ? 2 : 1;
            const QString character = line.mid(i, units);
            const qsizetype width = text::gbkLength(character);
            // A space draws nothing but still moves the column on by its width.
            if (character != " ") {
                // The character is converted to GBK and back, so the PDF shows what the GBK
                // conversion makes of it rather than the character itself.
                const QString shown = text::fromGbk(text::toGbk(character));
                band.items.push_back(Text{QRectF(column * ColumnWidth, 0, width * ColumnWidth, LineHeight), shown, font,
                                          Qt::AlignLeft | Qt::AlignVCenter, Overflow::Clip});
            }
            column += width;
            i += units;
        }
        doc.bands.push_back(std::move(band));
    }
    return doc;
}

QString receiptKindName(ReceiptKind kind) {
    for (const auto& [k, name] : KindNames)
        if (k == kind) return QLatin1String(name);
    // Empty for a kind that has no entry in KindNames.
    return {};
}

std::optional<ReceiptKind> receiptKindNamed(const QString& name) {
    for (const auto& [k, n] : KindNames)
        if (name == QLatin1String(n)) return k;
    return std::nullopt;
}

QString writeReceiptPdf(const QString& folder, ReceiptKind kind, const QString& number, const QStringList& lines,
                        const QDateTime& when, QString* written) {
    // An empty folder, or one that cannot be created, returns a message without writing anything.
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return QString("PDF 文件夹 %1 无法建立，小票没有保存。").arg(folder);
    // The number is percent-encoded from UTF-8, so a "/" in it becomes %2F and cannot point into a
    // subfolder.
    const QString base = receiptKindName(kind) + "-" + QString::fromLatin1(number.toUtf8().toPercentEncoding({}, "._~")) +
                         "-" + when.toString("yyyyMMdd-HHmmss");
    QString path = QDir(folder).filePath(base + ".pdf");
    for (int n = 2; QFileInfo::exists(path); ++n) path = QDir(folder).filePath(base + "-" + QString::number(n) + ".pdf");
    if (!writePdf(receiptDocument(lines), path)) return QString("PDF 文件 %1 无法写入，小票没有保存。").arg(path);
    // Set only after a successful write, and only when the caller passed a pointer.
    if (written) *written = path;
    return {};
}

}  // namespace fv::print

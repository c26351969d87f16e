/*
 * Handles the SMTP side of member mail: the codes for the security setting, the server settings in
 * BDept, address checks, message text and the sending run. MailSender::start goes through the
 * recipients in order. It sends each one through its own libcurl session in sendOne, reports each
 * with personDone and then emits finished. MailRun runs the sender on its own QThread, forwards
 * its signals queued to the creating thread and deletes the sender when the thread ends. A shared
 * atomic flag, set by cancel() or by the destructor, cancels the recipients still to come and
 * stops a transfer under way.
 */
#include "comm/mail_sending.h"

#include <QLocale>
#include <QRegularExpression>
#include <QUuid>
#include <curl/curl.h>

#include "data/transaction.h"

namespace fv::comm {

QString securityCode(MailSecurity s) {
    switch (s) {
    case MailSecurity::ImplicitTls: return QStringLiteral("ssl");
    case MailSecurity::StartTls: return QStringLiteral("starttls");
    case MailSecurity::None: return QStringLiteral("none");
    }
    return QStringLiteral("ssl");
}

MailSecurity securityFromCode(const QString& code) {
    if (code == "starttls") return MailSecurity::StartTls;
    if (code == "none") return MailSecurity::None;
    return MailSecurity::ImplicitTls;
}

MailServer loadMailServer(Db& db) {
    // Only the first shop row by ID is read, while saveMailServer updates every row.
    const QVariantList row = db.firstRow("SELECT theMHost, theMPort, theMSec FROM BDept ORDER BY ID");
    MailServer s;
    if (row.isEmpty()) return s;
    s.host = row[0].toString();
    // A stored port that is zero, negative or not numeric reads as 465.
    s.port = row[1].toInt() > 0 ? row[1].toInt() : 465;
    s.security = securityFromCode(row[2].toString());
    return s;
}

Problem saveMailServer(Db& db, const MailServer& s) {
    // The host must start and end with a letter or digit, with only letters, digits, dots and
    // hyphens between: "mx1.shop" passes, while "-mail" and "a b" fail.
    static const QRegularExpression hostPattern(QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9.\\-]*[A-Za-z0-9])?$"));
    if (s.host.trimmed().isEmpty()) return {"邮件服务器 不能为空！请重新录入！", "host"};
    if (!hostPattern.match(s.host.trimmed()).hasMatch()) return {"邮件服务器 的名称无效！请重新录入！", "host"};
    if (s.port < 1 || s.port > 65535) return {"端口 须在 1 到 65535 之间！", "port"};
    inTransaction(db, [&] {
        db.run("UPDATE BDept SET theMHost = ?, theMPort = ?, theMSec = ?",
               {s.host.trimmed(), s.port, securityCode(s.security)});
    });
    return {};
}

bool isMailAddress(const QString& address) {
    const QString a = address.trimmed();
    const qsizetype at = a.indexOf(u'@');
    // The address is rejected when it has no '@', when the '@' is first or last, or when it has a
    // second '@': "a@b" passes, while "@b", "a@" and "a@b@c" fail.
    if (at <= 0 || at == a.size() - 1 || a.indexOf(u'@', at + 1) >= 0) return false;
    for (const QChar c : a)
        if (c.isSpace() || c.category() == QChar::Other_Control || c == u'<' || c == u'>' || c == u',') return false;
    return true;
}

QByteArray encodedHeader(const QString& value) {
    static const QRegularExpression lineBreaks(QStringLiteral("[\\r\\n]+"));
    // Each run of CR and LF becomes one space, so the value cannot begin a new header line.
    const QString oneLine = QString(value).replace(lineBreaks, QStringLiteral(" ")).trimmed();
    // Encoded words of at most 45 bytes of text each (60 base64 characters), whole characters only.
    QByteArray out;
    QString chunk;
    auto flush = [&] {
        if (chunk.isEmpty()) return;
        if (!out.isEmpty()) out += "\r\n ";
        out += "=?UTF-8?B?" + chunk.toUtf8().toBase64() + "?=";
        chunk.clear();
    };
    for (qsizetype i = 0; i < oneLine.size(); ++i) {
        QString next(oneLine[i]);
        // A surrogate pair is kept together, so no character is split across two encoded words.
        if (oneLine[i].isHighSurrogate() && i + 1 < oneLine.size()) next += oneLine[++i];
        // A piece that would push the chunk past 45 UTF-8 bytes starts a new word: 16 three-byte
        // characters give one word of 15 characters and one of 1.
        if ((chunk + next).toUtf8().size() > 45) flush();
        chunk += next;
    }
    flush();
    return out;
}

QByteArray mailMessage(const QString& from, const QString& to, const QString& subject, const QString& body,
                       const QDateTime& date) {
    QString text = body;
    // Every line ending (CRLF, a lone CR or a lone LF) becomes LF first and then CRLF, so
    // "a\rb\r\nc" gives "a\r\nb\r\nc".
    text.replace("\r\n", "\n").replace(u'\r', u'\n');
    const QByteArray b64 = text.replace(u'\n', "\r\n").toUtf8().toBase64();
    QByteArray wrapped;
    for (qsizetype i = 0; i < b64.size(); i += 76) wrapped += b64.mid(i, 76) + "\r\n";
    const QByteArray domain = from.section(u'@', 1).toUtf8();
    // The C locale keeps the day and month names in English. With the UTC time that sendOne
    // passes, the zone "UTC" becomes "+0000".
    return "Date: " + QLocale::c().toString(date, "ddd, dd MMM yyyy hh:mm:ss t").toUtf8().replace("UTC", "+0000") +
           "\r\nFrom: <" + from.trimmed().toUtf8() + ">\r\nTo: <" + to.trimmed().toUtf8() +
           ">\r\nSubject: " + encodedHeader(subject) + "\r\nMessage-ID: <" +
           QUuid::createUuid().toString(QUuid::WithoutBraces).toUtf8() + "@" + domain +
           ">\r\nMIME-Version: 1.0\r\nContent-Type: text/plain; charset=UTF-8\r\n"
           "Content-Transfer-Encoding: base64\r\n\r\n" +
           wrapped;
}

namespace {

struct Upload {
    QByteArray data;
    qsizetype at = 0;
};

size_t readUpload(char* buffer, size_t size, size_t count, void* user) {
    auto* u = static_cast<Upload*>(user);
    // Copies no more than libcurl's buffer holds or what remains; returning 0 once everything is
    // read ends the upload.
    const size_t n = std::min<size_t>(size * count, static_cast<size_t>(u->data.size() - u->at));
    memcpy(buffer, u->data.constData() + u->at, n);
    u->at += static_cast<qsizetype>(n);
    return n;
}

int progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // A non-zero return makes libcurl abort with CURLE_ABORTED_BY_CALLBACK, which sendOne reports
    // as cancelled.
    return static_cast<std::atomic<bool>*>(user)->load() ? 1 : 0;
}

}  // namespace

MailSender::MailSender(MailServer server, MailAccount account, QString subject, QString body, QList<MailRecipient> to)
    : server_(std::move(server)), account_(std::move(account)), subject_(std::move(subject)), body_(std::move(body)),
      to_(std::move(to)) {}

void MailSender::start() {
    for (int i = 0; i < to_.size(); ++i) {
        // The flag is checked before each recipient. After a cancel, every remaining recipient is
        // still reported, as cancelled, without being sent.
        const QString error = *cancelled_ ? QStringLiteral("已取消") : sendOne(to_[i]);
        emit personDone({i, error.isEmpty(), error});
    }
    emit finished();
}

QString MailSender::sendOne(const MailRecipient& to) {
    if (!isMailAddress(to.address)) return QStringLiteral("电子邮箱无效");
    CURL* curl = curl_easy_init();
    if (!curl) return QStringLiteral("无法启动邮件发送");
    const bool implicitTls = server_.security == MailSecurity::ImplicitTls;
    // Only implicit TLS uses the smtps scheme; STARTTLS and none both start as plain smtp on the
    // given port.
    const QByteArray url = QString("%1://%2:%3").arg(implicitTls ? "smtps" : "smtp", server_.host).arg(server_.port).toUtf8();
    const QByteArray user = account_.user.toUtf8(), password = account_.password.toUtf8();
    const QByteArray from = "<" + account_.address.trimmed().toUtf8() + ">";
    const QByteArray rcpt = "<" + to.address.trimmed().toUtf8() + ">";
    const QByteArray ca = server_.caFile.toLocal8Bit();
    Upload upload{mailMessage(account_.address, to.address, subject_, body_, QDateTime::currentDateTimeUtc())};
    curl_slist* recipients = curl_slist_append(nullptr, rcpt.constData());
    char error[CURL_ERROR_SIZE] = {};

    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, implicitTls ? "smtps" : "smtp");
    // STARTTLS or nothing: with the switch "none" the connection stays plain by the user's choice.
    curl_easy_setopt(curl, CURLOPT_USE_SSL, server_.security == MailSecurity::None ? CURLUSESSL_NONE : CURLUSESSL_ALL);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    // Peer and host-name checks stay on in both TLS modes, and a CA file, when set, is used in
    // place of the default bundle.
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!ca.isEmpty()) curl_easy_setopt(curl, CURLOPT_CAINFO, ca.constData());
    curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, readUpload);
    curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(upload.data.size()));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, static_cast<long>(connectSeconds));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, static_cast<long>(messageSeconds));
    // Progress callbacks must be switched on, or the cancel flag would not be polled during a
    // transfer.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, cancelled_.get());

    const CURLcode code = curl_easy_perform(curl);
    curl_slist_free_all(recipients);
    curl_easy_cleanup(curl);
    if (code == CURLE_OK) return {};
    if (code == CURLE_ABORTED_BY_CALLBACK) return QStringLiteral("已取消");
    const QString detail = QString::fromUtf8(error).trimmed();
    return detail.isEmpty() ? QString::fromUtf8(curl_easy_strerror(code)) : detail;
}

MailRun::MailRun(MailSender* sender, QObject* parent)
    : QObject(parent), sender_(sender), cancelled_(sender->cancelFlag()) {
    qRegisterMetaType<fv::comm::MailResult>();
    // From here, the sender's start() runs on thread_, and the sender is deleted there once the
    // thread ends.
    sender_->moveToThread(&thread_);
    connect(&thread_, &QThread::started, sender_, &MailSender::start);
    connect(sender_, &MailSender::finished, &thread_, &QThread::quit);
    connect(&thread_, &QThread::finished, sender_, &QObject::deleteLater);
    connect(sender_, &MailSender::personDone, this, &MailRun::personDone, Qt::QueuedConnection);
    connect(&thread_, &QThread::finished, this, &MailRun::finished, Qt::QueuedConnection);
}

MailRun::~MailRun() {
    *cancelled_ = true;
    thread_.wait();
}

void MailRun::start() { thread_.start(); }

}  // namespace fv::comm

/*
 * Sends one POST over a raw QSslSocket, with one timer for two phases: connectMs until the request
 * is written, then replyMs for the reply. post() builds the request and connects. writeRequest
 * sends it once the connection or the TLS handshake is up, and it sets sent_. readSome and closed
 * gather bytes and ask parseReply whether the reply is complete. Every path ends in finish(),
 * which finished_ guards, so done() is emitted once and later socket events are ignored. sent_
 * decides whether a failure counts as NotSent or NoReply.
 */
#include "comm/gateway_call.h"

#include <QSslConfiguration>
#include <QSslSocket>
#include <QUrl>

namespace fv::comm {

namespace {
constexpr qsizetype kMaxReply = 64 * 1024;  // a gateway's reply is a short text
}

GatewayCall::GatewayCall(const CallLimits& limits, QObject* parent) : QObject(parent), limits_(limits) {
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] {
        // The one timer serves both phases, and sent_ tells which phase ran out.
        failed(sent_ ? QStringLiteral("等待短信接口回复超时") : QStringLiteral("连接短信接口超时"));
    });
}

GatewayCall::~GatewayCall() {
    if (socket_) socket_->abort();
}

void GatewayCall::post(const QByteArray& url) {
    const qsizetype q = url.indexOf('?');
    // QUrl parses only the part before '?', and the query's bytes are appended later as given. For
    // a path /send with the query ?a=%2B1, the target is /send?a=%2B1.
    const QUrl base = QUrl::fromEncoded(q < 0 ? url : url.left(q), QUrl::StrictMode);
    const QString scheme = base.scheme().toLower();
    if (!base.isValid() || base.host().isEmpty() || (scheme != "http" && scheme != "https")) {
        finish(Result::NotSent, QStringLiteral("短信接口地址无效"));
        return;
    }
    const bool tls = scheme == "https";
    const int port = base.port(tls ? 443 : 80);
    QByteArray target = base.path(QUrl::FullyEncoded).toUtf8();
    if (target.isEmpty()) target = "/";
    if (q >= 0) target += url.mid(q);
    QByteArray host = base.host(QUrl::FullyEncoded).toUtf8();
    // The Host header carries the port only when the URL names one; the default 443 or 80 is left
    // out.
    if (base.port() > 0) host += ":" + QByteArray::number(port);
    // HTTP/1.0 with the connection closed afterwards: the reply's end is the connection's end.
    request_ = "POST " + target + " HTTP/1.0\r\nHost: " + host +
               "\r\nContent-Type: text/html\r\nAccept: text/html, */*\r\nContent-Length: 0\r\n"
               "Connection: close\r\n\r\n";

    socket_ = new QSslSocket(this);
    connect(socket_, &QSslSocket::readyRead, this, &GatewayCall::readSome);
    connect(socket_, &QSslSocket::disconnected, this, &GatewayCall::closed);
    connect(socket_, &QSslSocket::errorOccurred, this, [this](QAbstractSocket::SocketError e) {
        // A remote close is handled like disconnected, so a reply that has no Content-Length and
        // is ended by the close still counts.
        if (e == QAbstractSocket::RemoteHostClosedError) return closed();
        failed(socket_->errorString());
    });
    timer_.start(limits_.connectMs);
    if (tls) {
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        if (!limits_.extraCa.isEmpty()) config.addCaCertificates(limits_.extraCa);
        config.setPeerVerifyMode(QSslSocket::VerifyPeer);
        socket_->setSslConfiguration(config);
        connect(socket_, &QSslSocket::encrypted, this, &GatewayCall::writeRequest);
        socket_->connectToHostEncrypted(base.host(), static_cast<quint16>(port));
    } else {
        connect(socket_, &QSslSocket::connected, this, &GatewayCall::writeRequest);
        socket_->connectToHost(base.host(), static_cast<quint16>(port));
    }
}

void GatewayCall::stopIfNotSent() {
    if (!sent_ && !finished_) finish(Result::NotSent, QStringLiteral("已取消"));
}

void GatewayCall::writeRequest() {
    if (finished_) return;
    // From the first byte written on, the gateway may act on the request.
    sent_ = true;
    timer_.start(limits_.replyMs);
    socket_->write(request_);
}

void GatewayCall::readSome() {
    if (finished_) return;
    received_ += socket_->readAll();
    if (received_.size() > kMaxReply) return failed(QStringLiteral("短信接口的回复过长"));
    if (parseReply(false)) finish(Result::Replied);
}

void GatewayCall::closed() {
    if (finished_) return;
    received_ += socket_->readAll();
    if (parseReply(true)) return finish(Result::Replied);
    failed(QStringLiteral("短信接口断开了连接"));
}

void GatewayCall::failed(const QString& why) {
    if (finished_) return;
    // A failure after sending still ends as Replied when the bytes already received hold a
    // complete reply.
    if (sent_ && parseReply(true)) return finish(Result::Replied);
    finish(sent_ ? Result::NoReply : Result::NotSent, why);
}

bool GatewayCall::parseReply(bool atEnd) {
    const qsizetype headEnd = received_.indexOf("\r\n\r\n");
    if (headEnd < 0) return false;
    const QList<QByteArray> lines = received_.left(headEnd).split('\n');
    const QList<QByteArray> statusLine = lines.first().trimmed().split(' ');
    if (statusLine.size() < 2 || !statusLine[0].startsWith("HTTP/")) return false;
    bool ok = false;
    const int status = statusLine[1].toInt(&ok);
    if (!ok) return false;
    qsizetype length = -1;
    for (const QByteArray& line : lines.mid(1)) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == "content-length") length = line.mid(colon + 1).trimmed().toLongLong();
    }
    const QByteArray body = received_.mid(headEnd + 4);
    // With a Content-Length, the body must hold at least that many bytes. Without one, the reply
    // is complete only once the connection has ended (atEnd).
    if (length >= 0 ? body.size() < length : !atEnd) return false;
    status_ = status;
    body_ = length >= 0 ? body.left(length) : body;
    return true;
}

void GatewayCall::finish(Result result, const QString& reason) {
    if (finished_) return;
    finished_ = true;
    timer_.stop();
    result_ = result;
    reason_ = reason;
    if (socket_) {
        // The socket is disconnected from this object first, so the abort() that follows reaches
        // none of its slots.
        socket_->disconnect(this);
        socket_->abort();
    }
    emit done();
}

}  // namespace fv::comm

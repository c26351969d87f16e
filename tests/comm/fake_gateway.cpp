/*
 * Serves the tests as a local SMS gateway. The constructor listens on a free loopback port, plain
 * or TLS, and hands each accepted connection to serve. serve buffers bytes until the request head
 * is complete, records its method and target, and answers as the answers entry for the tele
 * parameter says. Held connections wait in held_ until release answers all of them at once.
 */
#include "comm/fake_gateway.h"

#include <QFile>
#include <QSslKey>
#include <utility>

namespace fv::test {

FakeGateway::FakeGateway(const QString& certFile, const QString& keyFile) : tls_(!certFile.isEmpty()) {
    if (tls_) {
        auto* ssl = new QSslServer(this);
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        QFile cert(certFile), key(keyFile);
        cert.open(QIODevice::ReadOnly);
        key.open(QIODevice::ReadOnly);
        config.setLocalCertificate(QSslCertificate(cert.readAll()));
        config.setPrivateKey(QSslKey(key.readAll(), QSsl::Rsa));
        config.setPeerVerifyMode(QSslSocket::VerifyNone);
        ssl->setSslConfiguration(config);
        server_ = ssl;
    } else {
        server_ = new QTcpServer(this);
    }
    server_->listen(QHostAddress::LocalHost, 0);
    connect(server_, &QTcpServer::pendingConnectionAvailable, this, [this] {
        while (QTcpSocket* s = server_->nextPendingConnection()) serve(s);
    });
}

QString FakeGateway::address() const {
    return QString("%1://127.0.0.1:%2/sms").arg(tls_ ? "https" : "http").arg(server_->serverPort());
}

QHash<QByteArray, QByteArray> FakeGateway::parameters(const QByteArray& target) {
    QHash<QByteArray, QByteArray> out;
    // With no '?' indexOf gives -1, so mid(0) takes the whole target as the query.
    const QByteArray query = target.mid(target.indexOf('?') + 1);
    for (const QByteArray& pair : query.split('&')) {
        if (pair.isEmpty()) continue;  // the empty piece between the two ampersands
        // A piece without '=' gives -1 here: left(-1) and mid(0) both return the whole piece, so
        // it becomes its own key and its own value.
        const qsizetype eq = pair.indexOf('=');
        out.insert(pair.left(eq), pair.mid(eq + 1));
    }
    return out;
}

void FakeGateway::release() {
    // std::exchange empties held_ before the writes, so a second call answers nothing.
    for (QTcpSocket* s : std::exchange(held_, {})) {
        s->write("HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\nsuccess:held");
        s->disconnectFromHost();
    }
}

void FakeGateway::serve(QTcpSocket* socket) {
    // One buffer per connection collects partial reads; it is freed when the socket is destroyed,
    // which its disconnection triggers.
    auto* buffer = new QByteArray;
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QObject::destroyed, [buffer] { delete buffer; });
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
        *buffer += socket->readAll();
        const qsizetype end = buffer->indexOf("\r\n\r\n");
        if (end < 0) return;
        const QList<QByteArray> requestLine = buffer->left(buffer->indexOf("\r\n")).split(' ');
        methods.append(requestLine.value(0));
        const QByteArray target = requestLine.value(1);
        targets.append(target);
        buffer->clear();
        const QByteArray phone = parameters(target).value("tele");
        // The key is the raw, still-encoded tele value; a phone with no entry gets Success.
        const Answer answer = answers.value(QString::fromLatin1(phone), Answer::Success);
        // Emitted before any reply is written, so a listener sees the request while its connection
        // is still open.
        emit requestArrived(phone);
        switch (answer) {
        case Answer::Success:
            socket->write("HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\nsuccess:1001");
            socket->disconnectFromHost();
            break;
        case Answer::Refuse:
            socket->write("HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n" + QString("error:余额不足").toUtf8());
            socket->disconnectFromHost();
            break;
        case Answer::Stall:
            break;
        case Answer::Drop:
            socket->abort();
            break;
        case Answer::Hold:
            held_.append(socket);
            break;
        }
    });
}

}  // namespace fv::test

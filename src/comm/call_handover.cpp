/*
 * Carries a caller number between processes over a local socket in the home folder. handOverCall
 * writes one newline-ended line and waits for one reply line. CallHandOverServer accepts only
 * same-user connections and gathers each socket's bytes in a dynamic property until a newline or
 * the size limit. It then passes the text to receive, answers ok, dropped or off, and disconnects.
 * Every accepted connection is aborted after ClientWaitMs, answered or not.
 */
#include "comm/call_handover.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <sys/socket.h>
#include <unistd.h>

namespace fv::comm {

namespace {

// Each read takes at most MaxRequest + 1 bytes, so an overlong request is noticed without reading
// the whole stream.
constexpr qsizetype MaxRequest = 64;
// Used both as each server-side connection's lifetime and as the client's wait for connecting and
// for each read.
constexpr int ClientWaitMs = 5000;

// Whether the peer of a connected local socket runs as this process's user.
bool sameUser(const QLocalSocket* socket) {
    ucred peer{};
    socklen_t size = sizeof peer;
    // SO_PEERCRED gives the peer process's credentials; failing to read them counts as a different
    // user.
    if (::getsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0) return false;
    return peer.uid == ::getuid();
}

QByteArray replyText(HandOverReply reply) {
    switch (reply) {
    case HandOverReply::Accepted: return "ok\n";
    case HandOverReply::Dropped: return "dropped\n";
    // Off falls through to the shared return below, which also covers any value outside the enum.
    case HandOverReply::Off: break;
    }
    return "off\n";
}

}  // namespace

QString callSocketPath(const QString& home) { return QDir(home).filePath(QStringLiteral("florvane.call")); }

CallHandOverServer::CallHandOverServer(QObject* parent) : QObject(parent), server_(new QLocalServer(this)) {
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &CallHandOverServer::accept);
}

bool CallHandOverServer::listen(const QString& home) {
    const QString path = callSocketPath(home);
    // Removing a socket file a killed copy left lets listen succeed instead of failing on an
    // existing address.
    QLocalServer::removeServer(path);
    if (server_->listen(path)) return true;
    error_ = path + "：" + server_->errorString();
    return false;
}

void CallHandOverServer::accept() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        // Set before the user check, so an accepted socket is freed whenever the connection ends.
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!sameUser(socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // The timer is the socket's child and dies with it; on timeout the connection is aborted
        // whatever it has sent.
        auto* limit = new QTimer(socket);
        limit->setSingleShot(true);
        connect(limit, &QTimer::timeout, socket, [socket] { socket->abort(); });
        limit->start(ClientWaitMs);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
        // Data that arrived before the readyRead connection is read at once.
        if (socket->bytesAvailable() > 0) read(socket);
    }
}

void CallHandOverServer::read(QLocalSocket* socket) {
    // Input after the reply is read and thrown away.
    if (socket->property("answered").toBool()) {
        socket->readAll();
        return;
    }
    // The partial line waits in the socket's request property between readyRead calls.
    QByteArray request = socket->property("request").toByteArray() + socket->read(MaxRequest + 1);
    const qsizetype end = request.indexOf('\n');
    // Example: 20 digits with no newline are stored and the server waits; 65 bytes with no newline
    // go on as they are.
    if (end < 0 && request.size() <= MaxRequest) {
        socket->setProperty("request", request);
        return;
    }
    // A request without its line end within the limit is handed on as it came, and dropped as
    // too long by the number's check.
    if (end >= 0) request.truncate(end);
    socket->setProperty("answered", true);
    const HandOverReply reply = receive ? receive(QString::fromUtf8(request)) : HandOverReply::Off;
    socket->write(replyText(reply));
    // Pending reply bytes are written before the socket closes.
    socket->disconnectFromServer();
}

HandOverResult handOverCall(const QString& home, const QString& number) {
    QLocalSocket socket;
    socket.connectToServer(callSocketPath(home));
    if (!socket.waitForConnected(ClientWaitMs))
        return {1, QString("主目录 %1 没有正在运行的 Florvane，来电号码没有送出。").arg(QDir::toNativeSeparators(home))};
    // Cutting at MaxRequest + 1 bytes still lets the server see an overlong number as too long.
    socket.write(number.toUtf8().left(MaxRequest + 1) + "\n");
    socket.flush();
    QByteArray answer;
    while (!answer.contains('\n') && socket.waitForReadyRead(ClientWaitMs)) answer += socket.readAll();
    answer += socket.readAll();
    const QByteArray reply = answer.trimmed();
    if (reply == "ok") return {0, {}};
    if (reply == "dropped") return {2, "来电号码无法识别，已丢弃。"};
    if (reply == "off") return {2, "Florvane 没有开启来电显示（需登录，并在 本店信息 里开启来电显示），来电号码没有送出。"};
    // Any other answer, including an empty one from a server that closed or timed out, leaves the
    // result unknown.
    return {2, "Florvane 没有回答，来电号码可能没有送出。"};
}

}  // namespace fv::comm

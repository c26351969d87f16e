// One HTTP(S) POST to the SMS gateway, written on a socket of its own so that the request goes out
// exactly as built (the query's bytes untouched) and at most once: nothing here ever sends it
// again, whatever happens to the connection. An https address has its certificate checked.
//
// Outcomes: the reply came (its status and body); the request never went out (no connection,
// refused certificate, connect time-out); or it went out and no complete reply came (reply
// time-out, connection dropped): then the message may have been delivered.
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QString>
#include <QTimer>

class QSslSocket;

namespace fv::comm {

struct CallLimits {
    int connectMs = 10'000;  // from the start until the request is written
    int replyMs = 30'000;    // from the request written until the whole reply is in
    QList<QSslCertificate> extraCa;  // further trusted certificates (a gateway's own authority)
};

class GatewayCall : public QObject {
    Q_OBJECT
public:
    enum class Result { Replied, NotSent, NoReply };
    GatewayCall(const CallLimits& limits, QObject* parent = nullptr);
    ~GatewayCall() override;

    // Sends a POST with an empty body to the URL (bytes, already encoded).
    void post(const QByteArray& url);
    // Stops a call whose request has not gone out yet (it ends NotSent); a sent one runs on.
    void stopIfNotSent();

    Result result() const { return result_; }
    int status() const { return status_; }          // Replied: the HTTP status
    const QByteArray& body() const { return body_; }  // Replied: the reply's body
    const QString& reason() const { return reason_; }  // NotSent / NoReply: why

signals:
    void done();

private:
    void writeRequest();
    void readSome();
    void closed();
    void failed(const QString& why);
    void finish(Result result, const QString& reason = {});
    // The reply is complete (headers and the whole body by its length); parses it.
    bool parseReply(bool atEnd);

    CallLimits limits_;
    QSslSocket* socket_ = nullptr;
    QTimer timer_;
    QByteArray request_, received_;
    bool sent_ = false, finished_ = false;
    Result result_ = Result::NotSent;
    int status_ = 0;
    QByteArray body_;
    QString reason_;
};

}  // namespace fv::comm

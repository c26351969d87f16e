// A local SMS gateway over HTTP or HTTPS: records each request's target and answers by the phone
// it is for: success, a refusal, silence (the connection held open) or a dropped connection.
#pragma once

#include <QHash>
#include <QList>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QUrlQuery>
#include <functional>

namespace fv::test {

class FakeGateway : public QObject {
    Q_OBJECT
public:
    enum class Answer { Success, Refuse, Stall, Drop, Hold };

    // With a certificate and key (PEM files), the gateway speaks HTTPS.
    explicit FakeGateway(const QString& certFile = {}, const QString& keyFile = {});
    QString address() const;  // "http(s)://127.0.0.1:port/sms"

    QHash<QString, Answer> answers;  // by phone; Success otherwise
    QList<QByteArray> targets;       // request targets as received ("/sms?cpid=...")
    QList<QByteArray> methods;

    // The parameters of a request, split at the double ampersands (values still encoded).
    static QHash<QByteArray, QByteArray> parameters(const QByteArray& target);
    // Answers the held request with success.
    void release();

signals:
    void requestArrived(const QByteArray& phone);

private:
    void serve(QTcpSocket* socket);

    QTcpServer* server_;
    bool tls_;
    QList<QTcpSocket*> held_;
};

}  // namespace fv::test

// Member e-mail through SMTP (libcurl): the server settings of the shop row, the message text and
// a run that mails each member separately off the window's thread.
//
// Security: implicit TLS (port 465, the default), STARTTLS (587; the run fails rather than go on
// unencrypted) or none, chosen explicitly. The account's password is sent only over TLS, or over
// a plain connection when "none" was chosen. Certificates are checked. The mailbox password is
// never stored.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QThread>
#include <atomic>
#include <memory>

#include "data/db.h"
#include "data/problem.h"

namespace fv::comm {

enum class MailSecurity { ImplicitTls, StartTls, None };
// Stored codes "ssl", "starttls", "none" and back (anything else reads as implicit TLS).
QString securityCode(MailSecurity security);
MailSecurity securityFromCode(const QString& code);

struct MailServer {
    QString host;
    int port = 465;
    MailSecurity security = MailSecurity::ImplicitTls;
    QString caFile;  // further trusted authorities (a file of PEM certificates); empty: the system's
};
MailServer loadMailServer(Db& db);
// Checks host and port and writes them into every shop row. Problem fields: "host", "port".
Problem saveMailServer(Db& db, const MailServer& server);

struct MailAccount {
    QString address, user, password;
};

// One address: one "@" with text on both sides, no blank or line break.
bool isMailAddress(const QString& address);
// A header value in RFC 2047 encoded words (UTF-8, base64), line breaks removed.
QByteArray encodedHeader(const QString& value);
// The whole message: headers and a base64 UTF-8 plain-text body.
QByteArray mailMessage(const QString& from, const QString& to, const QString& subject, const QString& body,
                       const QDateTime& date);

struct MailRecipient {
    QString name, address;
};
struct MailResult {
    int index = 0;
    bool sent = false;
    QString error;
};

class MailSender : public QObject {
    Q_OBJECT
public:
    MailSender(MailServer server, MailAccount account, QString subject, QString body, QList<MailRecipient> to);
    // The flag that cancels the run; it may be set from any thread.
    std::shared_ptr<std::atomic<bool>> cancelFlag() const { return cancelled_; }
    int connectSeconds = 10, messageSeconds = 60;

signals:
    void personDone(const fv::comm::MailResult& result);
    void finished();

public slots:
    void start();

private:
    QString sendOne(const MailRecipient& to);

    MailServer server_;
    MailAccount account_;
    QString subject_, body_;
    QList<MailRecipient> to_;
    std::shared_ptr<std::atomic<bool>> cancelled_ = std::make_shared<std::atomic<bool>>(false);
};

// One run of MailSender on a thread of its own; signals arrive on the thread that made it.
class MailRun : public QObject {
    Q_OBJECT
public:
    MailRun(MailSender* sender, QObject* parent = nullptr);
    ~MailRun() override;  // cancels and waits (a message under way stops at its next progress call)
    void start();
    void cancel() { *cancelled_ = true; }

signals:
    void personDone(const fv::comm::MailResult& result);
    void finished();

private:
    QThread thread_;
    MailSender* sender_;
    std::shared_ptr<std::atomic<bool>> cancelled_;
};

}  // namespace fv::comm

// Member e-mail against a local SMTP server (aiosmtpd) with STARTTLS and a certificate made here.
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include "comm/mail_sending.h"
#include "comm/test_certificate.h"
#include "source_dir.h"

namespace fv {
namespace {

using comm::MailSecurity;

TEST(MailMessage, EncodesTheSubjectOnOneLineAndTheBodyInUtf8) {
    // A line break in the subject becomes one space, so this short subject stays a single encoded
    // word.
    EXPECT_EQ(comm::encodedHeader("母亲节\r\n快乐"), "=?UTF-8?B?" + QString("母亲节 快乐").toUtf8().toBase64() + "?=");
    const QByteArray longSubject = comm::encodedHeader(QString(40, QChar(u'花')));
    // 40 characters of three UTF-8 bytes each make 120 bytes, split 45, 45 and 30; a full word is
    // 10 + 60 + 2 = 72 characters, within the 76 checked below.
    EXPECT_EQ(longSubject.count("=?UTF-8?B?"), 3);  // 120 bytes of text in words of at most 45
    for (const QByteArray& line : longSubject.split('\n')) EXPECT_LE(line.size(), 76);

    // A fixed UTC time makes the Date header exactly predictable.
    const QByteArray m = comm::mailMessage("shop@example.com", "a@example.com", "主题", "第一行\n第二行",
                                           QDateTime(QDate(2026, 5, 10), QTime(9, 0), Qt::UTC));
    EXPECT_TRUE(m.contains("Date: Sun, 10 May 2026 09:00:00 +0000\r\n")) << m.constData();
    EXPECT_TRUE(m.contains("To: <a@example.com>\r\n"));
    EXPECT_TRUE(m.contains("Content-Type: text/plain; charset=UTF-8\r\n"));
    // The body starts after the blank line that ends the headers and is Base64; the check also
    // shows that each \n became \r\n.
    const QByteArray body = m.mid(m.indexOf("\r\n\r\n") + 4);
    EXPECT_EQ(QByteArray::fromBase64(body), QString("第一行\r\n第二行").toUtf8());
}

TEST(MailMessage, AcceptsOnlyOneAddressPerMember) {
    const struct {
        const char* address;
        bool ok;
    } cases[] = {{"a@example.com", true}, {" b@qq.com ", true}, {"", false}, {"no-at.example.com", false},
                 {"a@b@c", false}, {"@example.com", false}, {"a@", false}, {"a@example.com\r\nBcc: x@y", false},
                 {"a b@example.com", false}, {"a@example.com,b@example.com", false}};
    // Surrounding spaces pass; no @, two @, an empty side, an injected header line, an inner space
    // and a comma all fail.
    for (const auto& c : cases) EXPECT_EQ(comm::isMailAddress(c.address), c.ok) << c.address;
}

// The SMTP server in a child process, stopped when the test ends.
class SmtpServer {
public:
    SmtpServer(const QString& mode, const test::TestCertificate& cert) {
        // The script gets the mode and the folder to write messages into; only starttls mode also
        // gets the certificate and key.
        QStringList args = {QString(FLORVANE_SOURCE_DIR) + "/tests/comm/smtp_server.py", mode, out.path()};
        if (mode == "starttls") args << cert.certFile << cert.keyFile;
        process.start("/usr/bin/python3", args);
        // The child's first output line announces its port; if none arrives within 30 s or it
        // lacks the PORT prefix, port stays 0, which each test checks.
        if (process.waitForReadyRead(30'000)) {
            const QByteArray line = process.readLine().trimmed();
            if (line.startsWith("PORT ")) port = line.mid(5).toInt();
        }
    }
    ~SmtpServer() {
        // Closes the child's input and waits up to 10 s, then kills it; the last wait collects the
        // exit either way.
        process.closeWriteChannel();
        if (!process.waitForFinished(10'000)) process.kill();
        process.waitForFinished();
    }
    // The messages received, in order: the raw text and its envelope.
    QList<QPair<QByteArray, QJsonObject>> messages() const {
        QList<QPair<QByteArray, QJsonObject>> out;
        // Messages are numbered from 1 and need both an .eml and a .json file; the first missing
        // pair ends the list.
        for (int n = 1;; ++n) {
            QFile eml(out_path(n, "eml")), json(out_path(n, "json"));
            if (!eml.open(QIODevice::ReadOnly) || !json.open(QIODevice::ReadOnly)) return out;
            out.append({eml.readAll(), QJsonDocument::fromJson(json.readAll()).object()});
        }
    }

    QTemporaryDir out;
    QProcess process;
    int port = 0;

private:
    QString out_path(int n, const char* ext) const { return out.filePath(QString("%1.%2").arg(n).arg(ext)); }
};

QList<comm::MailResult> mailAll(const comm::MailServer& server, const comm::MailAccount& account,
                                const QList<comm::MailRecipient>& to) {
    auto* sender = new comm::MailSender(server, account, "母亲节快乐", "亲爱的会员：\n节日快乐！", to);
    comm::MailRun run(sender);
    QList<comm::MailResult> results;
    QEventLoop loop;
    QObject::connect(&run, &comm::MailRun::personDone, [&](const comm::MailResult& r) { results.append(r); });
    QObject::connect(&run, &comm::MailRun::finished, &loop, &QEventLoop::quit);
    // The 120 s timer ends the loop if finished never comes, so a stuck run returns the results
    // gathered so far instead of hanging the test.
    QTimer::singleShot(120'000, &loop, &QEventLoop::quit);
    run.start();
    loop.exec();
    return results;
}

class MailRunTest : public ::testing::Test {
protected:
    // Each test gets a freshly made certificate; the account's address and login are what the
    // envelope checks below expect.
    test::TestCertificate cert;
    const comm::MailAccount account{"shop@example.com", "shop", "secret"};
};

TEST_F(MailRunTest, EachMemberWithAnAddressGetsTheirOwnMessageOverStartTls) {
    ASSERT_TRUE(cert.made);
    SmtpServer smtp("starttls", cert);
    ASSERT_GT(smtp.port, 0);
    const comm::MailServer server{"127.0.0.1", smtp.port, MailSecurity::StartTls, cert.certFile};
    // Ten members, four with an address; the list given to the run is what the dialog picks.
    QList<comm::MailRecipient> members;
    // i % 3 == 0 gives addresses to members 0, 3, 6 and 9; the other six have empty addresses,
    // which isMailAddress rejects.
    for (int i = 0; i < 10; ++i)
        members.append({QString("会员%1").arg(i), i % 3 == 0 ? QString("m%1@example.com").arg(i) : QString()});
    QList<comm::MailRecipient> withAddress;
    for (const auto& m : members)
        if (comm::isMailAddress(m.address)) withAddress.append(m);
    ASSERT_EQ(withAddress.size(), 4);
    // The test expects the server to refuse the address inserted at index 1, so results[1] must
    // fail while the rest succeed in list order.
    withAddress.insert(1, {"拒收", "refused@example.com"});

    const QList<comm::MailResult> results = mailAll(server, account, withAddress);
    ASSERT_EQ(results.size(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(results[i].sent, i != 1) << i << " " << results[i].error.toStdString();
    EXPECT_FALSE(results[1].error.isEmpty());

    const auto received = smtp.messages();
    ASSERT_EQ(received.size(), 4);
    const QStringList expectedTo = {"m0@example.com", "m3@example.com", "m6@example.com", "m9@example.com"};
    for (int i = 0; i < 4; ++i) {
        const auto& [raw, envelope] = received[i];
        // One recipient per envelope shows that each member got a separate message, not a shared
        // one.
        EXPECT_EQ(envelope["to"].toArray().size(), 1);
        EXPECT_EQ(envelope["to"].toArray().first().toString(), expectedTo[i]);
        EXPECT_EQ(envelope["from"].toString(), "shop@example.com");
        EXPECT_TRUE(envelope["tls"].toBool());
        EXPECT_EQ(envelope["login"].toString(), "shop");
        // The subject and body read back through Python's own mail parser.
        QProcess parse;
        // A parser independent of the sending code decodes the subject and body; CRLF is
        // normalised before comparing.
        parse.start("/usr/bin/python3",
                    {"-c", "import sys,email,email.policy;m=email.message_from_bytes(sys.stdin.buffer.read(),"
                           "policy=email.policy.default);sys.stdout.buffer.write((m['subject']+'|'+"
                           "m.get_content()).encode('utf-8'))"});
        parse.write(raw);
        parse.closeWriteChannel();
        ASSERT_TRUE(parse.waitForFinished(30'000));
        EXPECT_EQ(QString::fromUtf8(parse.readAllStandardOutput()).replace("\r\n", "\n").trimmed(),
                  "母亲节快乐|亲爱的会员：\n节日快乐！");
    }
}

TEST_F(MailRunTest, NoPasswordTravelsOverAPlainConnectionUnlessNoneWasChosen) {
    ASSERT_TRUE(cert.made);
    SmtpServer smtp("plain", cert);
    ASSERT_GT(smtp.port, 0);
    const QList<comm::MailRecipient> to = {{"甲", "a@example.com"}};

    // The plain server offers no STARTTLS, so requiring it must fail and leave nothing stored.
    const QList<comm::MailResult> refused =
        mailAll({"127.0.0.1", smtp.port, MailSecurity::StartTls, cert.certFile}, account, to);
    ASSERT_EQ(refused.size(), 1);
    EXPECT_FALSE(refused[0].sent);
    EXPECT_TRUE(smtp.messages().isEmpty());

    // Only with None chosen does the message go through, and its envelope records no TLS.
    const QList<comm::MailResult> sent = mailAll({"127.0.0.1", smtp.port, MailSecurity::None, {}}, account, to);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_TRUE(sent[0].sent) << sent[0].error.toStdString();
    ASSERT_EQ(smtp.messages().size(), 1);
    EXPECT_FALSE(smtp.messages()[0].second["tls"].toBool());
}

TEST_F(MailRunTest, AnUntrustedCertificateStopsTheMessage) {
    ASSERT_TRUE(cert.made);
    SmtpServer smtp("starttls", cert);
    ASSERT_GT(smtp.port, 0);
    const QList<comm::MailResult> results =
        mailAll({"127.0.0.1", smtp.port, MailSecurity::StartTls, {}}, account, {{"甲", "a@example.com"}});
    ASSERT_EQ(results.size(), 1);
    EXPECT_FALSE(results[0].sent);
    EXPECT_TRUE(smtp.messages().isEmpty());
}

}  // namespace
}  // namespace fv

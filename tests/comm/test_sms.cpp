// The SMS gateway request and a sending run against a local fake gateway (HTTP and HTTPS).
#include <QCryptographicHash>
#include <QDateTime>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <gtest/gtest.h>

#include "comm/fake_gateway.h"
#include "comm/sms_gateway.h"
#include "comm/sms_sending.h"
#include "comm/test_certificate.h"
#include "support/test_db.h"

namespace fv {
namespace {

using comm::SmsOutcome;
using Answer = test::FakeGateway::Answer;

// Each case runs UTF-8 text through smsEncode and expects GBK bytes in percent form: ASCII letters
// and digits stay as they are, a space becomes "+", and every other byte becomes upper-case %XX.
// For example, "ab c-1" becomes "ab+c%2D1", and '.', '_', '~', '&' and '=' are all escaped too.
TEST(SmsRequest, EncodesGbkBytesAsTheGatewayReadsThem) {
    const struct {
        const char* text;
        const char* encoded;
    } cases[] = {
        {"ab c-1", "ab+c%2D1"},
        {"你好", "%C4%E3%BA%C3"},
        {"尊敬的：张三，", "%D7%F0%BE%B4%B5%C4%A3%BA%D5%C5%C8%FD%A3%AC"},
        {"a.b_c~Z9&=", "a%2Eb%5Fc%7EZ9%26%3D"},
    };
    for (const auto& c : cases) EXPECT_EQ(comm::smsEncode(QString::fromUtf8(c.text)), QByteArray(c.encoded)) << c.text;
}

// The password parameter is the hex MD5 of the secret, the timestamp and the signing key joined by
// underscores. Parameters come in a fixed order (cpid, password, channelid, tele, msg, timestamp),
// are joined by "&&", and the secret itself never appears.
TEST(SmsRequest, SignsWithTheDigestAndSeparatesByDoubleAmpersands) {
    // With only three fields given, the gateway uses the default signing key and channel 7935, as
    // the expected digest and "channelid=7935" show.
    const comm::SmsGateway g{"https://gw.example.com/send", "shop1", "Secret42"};
    // Worked example: "Secret42", 1700000000 and the default key, underscore-joined and MD5-hashed
    // in hex, must equal the password the URL carries.
    const QByteArray digest = QCryptographicHash::hash("Secret42_1700000000_wendal", QCryptographicHash::Md5).toHex();
    EXPECT_EQ(comm::smsRequestUrl(g, "13900000001", "ab c-1", 1700000000),
              "https://gw.example.com/send?cpid=shop1&&password=" + digest +
                  "&&channelid=7935&&tele=13900000001&&msg=ab+c%2D1&&timestamp=1700000000");
    // A changed signing key or channel is what the request then carries.
    const comm::SmsGateway other{"http://gw/", "a b", "Secret42", "k2", "88"};
    // The account "a b" is encoded like message text ("a+b"), and the digest uses key "k2" with
    // timestamp 5. Only the prefix is compared, because the remaining parameters follow the layout
    // checked above.
    const QByteArray url = comm::smsRequestUrl(other, "13900000001", "x", 5);
    EXPECT_TRUE(url.startsWith("http://gw/?cpid=a+b&&password=" +
                               QCryptographicHash::hash("Secret42_5_k2", QCryptographicHash::Md5).toHex() +
                               "&&channelid=88&&"))
        << url.constData();
}

// A phone passes only if it is all digits and has more than ten of them: 11 and 12 digits pass,
// while 10 digits, a dash, a space, a letter or an empty string are refused. An empty problem text
// means the phone is accepted.
TEST(SmsRequest, OnlyPhonesOfMoreThanTenDigitsAreTexted) {
    const struct {
        const char* phone;
        bool ok;
    } cases[] = {{"13900000001", true}, {"075588880000", true}, {"1390000000", false},
                 {"139-0000-0001", false}, {"139 00000001", false}, {"1390000000a", false}, {"", false}};
    for (const auto& c : cases) EXPECT_EQ(comm::smsPhoneProblem(c.phone).isEmpty(), c.ok) << c.phone;
}

// Every test starts on a fresh database, so the SMSList rows read by logRows come only from that
// test's runs.
class SmsRunTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        freshDatabase();
    }

    // The card number is "C" plus the last four digits of the phone, so 13900000001 gives C0001,
    // as the first logged row expects.
    comm::SmsRecipient person(const QString& name, const QString& phone) {
        return {0, "会员", "C" + phone.right(4), "金卡", name, "女", phone};
    }

    // Runs a sending to the end; `during` sees each result as it arrives.
    QList<comm::SmsResult> run(const comm::SmsGateway& g, const QList<comm::SmsRecipient>& people,
                               const comm::CallLimits& limits = {.connectMs = 5000, .replyMs = 1000},
                               const std::function<void(comm::SmsRun&)>& afterStart = {}) {
        // The text is sent as prefix + name + suffix + text: the first person's msg parameter and
        // logged SMSValue both begin with the greeting around the name, followed by "ab c-1".
        comm::SmsMessage message{"ab c-1", true, "尊敬的：", "，"};
        // The header triple fills the theDate, theUser and SMSName columns of every logged row.
        comm::SmsRun sending(*db, {"2026-12-14", "店长", "送达通知"}, g, people, message, limits);
        QList<comm::SmsResult> results;
        QEventLoop loop;
        // Both signals are connected before start(), so a result emitted while start() runs is not
        // lost.
        QObject::connect(&sending, &comm::SmsRun::personDone, [&](const comm::SmsResult& r) { results.append(r); });
        QObject::connect(&sending, &comm::SmsRun::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(120'000, &loop, &QEventLoop::quit);  // a hung run fails the test rather than hang it
        sending.start();
        // afterStart runs after start() but before the loop spins, so a hook such as the cancel
        // test's connection is in place before any request is handled.
        if (afterStart) afterStart(sending);
        // The loop ends on finished or on the two-minute timer. Results are returned in either
        // case, so a hung run shows up as a short list.
        loop.exec();
        return results;
    }

    // Rows come back in ID order, that is, in the order they were logged, so they can be compared
    // position by position.
    QList<QVariantList> logRows() {
        return db->allRows("SELECT theDate, theUser, CType, theNum, theType, theName, theSex, thePho, SMSName, "
                           "SMSValue, theDel FROM SMSList ORDER BY ID");
    }
};

// Seven people cover every outcome. A refusal gives Refused with the gateway's error text. A
// stalled reply (replyMs is 1000) or a dropped connection gives Unknown, since the request did go
// out. A malformed phone or a name GBK cannot hold gives Failed without sending. Phones with no
// scripted answer are Sent.
TEST_F(SmsRunTest, EachPersonGetsOneOutcomeAndOnlyAcceptedMessagesAreLogged) {
    test::FakeGateway gateway;
    gateway.answers = {{"13900000002", Answer::Refuse}, {"13900000003", Answer::Stall}, {"13900000004", Answer::Drop}};
    const comm::SmsGateway g{gateway.address(), "shop1", "Secret42"};
    const QList<comm::SmsRecipient> people = {
        person("张三", "13900000001"), person("李四", "13900000002"), person("王五", "13900000003"),
        person("赵六", "13900000004"), person("钱七", "139-0000-0005"), person("孙\U0001F600", "13900000006"),
        person("周八", "13900000007")};

    // before and after bracket the run, so the timestamp of every request must fall between them.
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    const QList<comm::SmsResult> results = run(g, people);
    const qint64 after = QDateTime::currentSecsSinceEpoch();

    ASSERT_EQ(results.size(), people.size());
    const SmsOutcome expected[] = {SmsOutcome::Sent,   SmsOutcome::Refused, SmsOutcome::Unknown, SmsOutcome::Unknown,
                                   SmsOutcome::Failed, SmsOutcome::Failed,  SmsOutcome::Sent};
    // The tally sorts the seven outcomes as 2 sent, 1 refused, 2 unknown and 2 failed, which adds
    // back up to seven.
    comm::SmsTally tally;
    for (int i = 0; i < results.size(); ++i) {
        EXPECT_EQ(results[i].index, i);
        EXPECT_EQ(results[i].outcome, expected[i]) << i << " " << results[i].detail.toStdString();
        tally.add(results[i].outcome);
    }
    EXPECT_EQ(tally.sent, 2);
    EXPECT_EQ(tally.refused, 1);
    EXPECT_EQ(tally.unknown, 2);
    EXPECT_EQ(tally.failed, 2);
    EXPECT_EQ(results[1].detail, "error:余额不足");

    // Five requests went out, each once: none for the bad phone or the text GBK cannot carry.
    ASSERT_EQ(gateway.targets.size(), 5);
    // For each of the five requests, the password must be rebuilt from that request's own
    // timestamp and the default key.
    for (const QByteArray& target : gateway.targets) {
        EXPECT_FALSE(target.contains("Secret42"));
        const auto p = test::FakeGateway::parameters(target);
        const qint64 t = p.value("timestamp").toLongLong();
        EXPECT_GE(t, before);
        EXPECT_LE(t, after);
        EXPECT_EQ(p.value("password"),
                  QCryptographicHash::hash("Secret42_" + QByteArray::number(t) + "_wendal", QCryptographicHash::Md5).toHex());
        EXPECT_EQ(p.value("cpid"), "shop1");
        EXPECT_EQ(p.value("channelid"), "7935");
        // Six parameters need five separators; a raw '&' in the message cannot add one, because
        // '&' is encoded as %26.
        EXPECT_EQ(target.count("&&"), 5);
    }
    EXPECT_TRUE(gateway.targets[0].startsWith("/sms?cpid="));
    // The request is a POST, yet its parameters travel in the target's query string.
    EXPECT_EQ(gateway.methods.first(), "POST");
    EXPECT_EQ(test::FakeGateway::parameters(gateway.targets[0]).value("msg"),
              "%D7%F0%BE%B4%B5%C4%A3%BA%D5%C5%C8%FD%A3%ACab+c%2D1");

    // Only the two Sent messages are logged; Refused, Unknown and Failed people leave no row, and
    // no logged value holds the secret.
    const QList<QVariantList> rows = logRows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0], (QVariantList{"2026-12-14", "店长", "会员", "C0001", "金卡", "张三", "女", "13900000001",
                                     "送达通知", "尊敬的：张三，ab c-1", "否"}));
    EXPECT_EQ(rows[1][5], "周八");
    for (const QVariantList& row : rows)
        for (const QVariant& v : row) EXPECT_FALSE(v.toString().contains("Secret42"));
}

// Without the certificate in extraCa, verification fails: the outcome is Failed and the fake
// gateway records no target. With the self-made certificate added, the same person is Sent and one
// row is logged.
TEST_F(SmsRunTest, HttpsChecksTheGatewaysCertificate) {
    test::TestCertificate cert;
    ASSERT_TRUE(cert.made);
    test::FakeGateway gateway(cert.certFile, cert.keyFile);
    const comm::SmsGateway g{gateway.address(), "shop1", "Secret42"};

    // Not trusted: nothing goes out.
    const QList<comm::SmsResult> refused = run(g, {person("张三", "13900000001")});
    ASSERT_EQ(refused.size(), 1);
    EXPECT_EQ(refused[0].outcome, SmsOutcome::Failed);
    EXPECT_TRUE(gateway.targets.isEmpty());

    QFile file(cert.certFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const comm::CallLimits trusting{.connectMs = 5000, .replyMs = 5000, .extraCa = QSslCertificate::fromData(file.readAll())};
    const QList<comm::SmsResult> sent = run(g, {person("张三", "13900000001")}, trusting);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].outcome, SmsOutcome::Sent) << sent[0].detail.toStdString();
    EXPECT_EQ(gateway.targets.size(), 1);
    EXPECT_EQ(logRows().size(), 1);
}

// The fake gateway holds the reply for phone 02. When that request arrives, the test cancels the
// run and then releases the reply on the next loop turn, so the cancel happens while the request
// is still out. That request still completes as Sent and is logged; people 3 to 5 fail with the
// cancel text, and no request is made for them.
TEST_F(SmsRunTest, ACancelledRunWaitsForTheSentRequestAndSendsNobodyFurther) {
    test::FakeGateway gateway;
    gateway.answers = {{"13900000002", Answer::Hold}};
    const comm::SmsGateway g{gateway.address(), "shop1", "Secret42"};
    QList<comm::SmsRecipient> people;
    // The eleven-digit phones run from 13900000001 to 13900000005; for example, i=1 gives
    // "1390000000" + "1".
    for (int i = 1; i <= 5; ++i) people.append(person(QString("客%1").arg(i), QString("1390000000%1").arg(i)));

    const QList<comm::SmsResult> results =
        run(g, people, {.connectMs = 5000, .replyMs = 10'000}, [&](comm::SmsRun& sending) {
            // The lambda captures sending by reference; it stays valid because run() keeps the run
            // alive until its loop returns.
            QObject::connect(&gateway, &test::FakeGateway::requestArrived, [&](const QByteArray& phone) {
                if (phone != "13900000002") return;
                sending.cancel();
                QTimer::singleShot(0, &gateway, [&] { gateway.release(); });
            });
        });

    ASSERT_EQ(results.size(), 5);
    EXPECT_EQ(results[0].outcome, SmsOutcome::Sent);
    EXPECT_EQ(results[1].outcome, SmsOutcome::Sent);
    for (int i = 2; i < 5; ++i) {
        EXPECT_EQ(results[i].outcome, SmsOutcome::Failed);
        EXPECT_EQ(results[i].detail, "已取消");
    }
    EXPECT_EQ(gateway.targets.size(), 2);
    EXPECT_EQ(logRows().size(), 2);
}

// saveSmsGateway yields a problem whose field names the rejected input, and it tests false when
// the save is accepted. An empty new password keeps the stored one, but with nothing stored yet it
// is refused as "password".
TEST_F(SmsRunTest, SettingsKeepTheStoredPasswordWhenLeftEmpty) {
    comm::SmsGatewayInput in{"http://gw.example.com/send", "shop1", "", "wendal", "7935"};
    EXPECT_EQ(comm::saveSmsGateway(*db, in).field, "password");  // none stored yet
    in.newPassword = "Secret42";
    EXPECT_FALSE(comm::saveSmsGateway(*db, in));
    in.newPassword.clear();
    in.account = "shop2";
    EXPECT_FALSE(comm::saveSmsGateway(*db, in));
    const comm::SmsGateway g = comm::loadSmsGateway(*db);
    EXPECT_EQ(g.account, "shop2");
    EXPECT_EQ(g.password, "Secret42");
    EXPECT_EQ(g.signKey, "wendal");
    EXPECT_EQ(g.channel, "7935");

    // These inputs are refused: an empty address, an address with no scheme, a non-http scheme or
    // a query, an empty account, an empty signKey or an empty channel. The empty password passes
    // here because one is stored. The stored account staying "shop2" shows that no refusal wrote
    // anything.
    const struct {
        comm::SmsGatewayInput input;
        const char* field;
    } refused[] = {
        {{"", "a", "", "k", "1"}, "address"},
        {{"http://gw", "", "", "k", "1"}, "account"},
        {{"ftp://gw/x", "a", "", "k", "1"}, "address"},
        {{"gw.example.com", "a", "", "k", "1"}, "address"},
        {{"http://gw/x?y=1", "a", "", "k", "1"}, "address"},
        {{"http://gw", "a", "", "", "1"}, "signKey"},
        {{"http://gw", "a", "", "k", ""}, "channel"},
    };
    for (const auto& c : refused) EXPECT_EQ(comm::saveSmsGateway(*db, c.input).field, c.field) << c.input.address.toStdString();
    EXPECT_EQ(comm::loadSmsGateway(*db).account, "shop2");
}

}  // namespace
}  // namespace fv

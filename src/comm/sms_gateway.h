// The SMS gateway: its settings in the shop row and the request it is sent.
//
// A request is an HTTP POST with an empty body to
//   address?cpid=ACCOUNT&&password=DIGEST&&channelid=CHANNEL&&tele=PHONE&&msg=TEXT&&timestamp=T
// with the parameters separated by two ampersands, as the gateway reads them. T is the Unix time
// in seconds; DIGEST is the lower-case hex MD5 of the GBK bytes of "password_T_signkey"; TEXT is
// the message's GBK bytes with ASCII letters and digits kept, a space as "+" and every other byte
// as "%XX". The password itself never travels: only the digest does.
#pragma once

#include <QByteArray>
#include <QString>

#include "data/db.h"
#include "data/problem.h"

namespace fv::comm {

struct SmsGateway {
    QString address;  // the URL the query string is appended to (http or https)
    QString account;  // cpid
    QString password;  // signs the digest; never shown, logged or exported
    QString signKey = QStringLiteral("wendal");
    QString channel = QStringLiteral("7935");
};

// The gateway settings of the shop row.
SmsGateway loadSmsGateway(Db& db);
// Whether a gateway password is stored.
bool smsPasswordStored(Db& db);

// What the settings screen saves; an empty password keeps the stored one.
struct SmsGatewayInput {
    QString address, account, newPassword, signKey, channel;
};
// Checks the input in the screen's order and writes it into every shop row (one transaction).
// A problem names the offending field: "address", "account", "password", "signKey", "channel".
Problem saveSmsGateway(Db& db, const SmsGatewayInput& input);

// The address sends requests unencrypted (http rather than https).
bool isPlainHttp(const QString& address);
// The address is an http or https URL with a host.
bool isGatewayAddress(const QString& address);

// The gateway's byte encoding of a text (see above).
QByteArray smsEncode(const QString& text);
// The request digest for a timestamp.
QByteArray smsDigest(const SmsGateway& gateway, qint64 timestamp);
// The full request URL, already encoded.
QByteArray smsRequestUrl(const SmsGateway& gateway, const QString& phone, const QString& text, qint64 timestamp);

// Why a phone cannot be texted ("" when it can): it must have more than 10 characters, all digits.
QString smsPhoneProblem(const QString& phone);
// The text has a character GBK cannot encode (it would arrive mangled).
bool hasNonGbkCharacter(const QString& text);

}  // namespace fv::comm

/*
 * Reads and writes the SMS gateway settings kept in the BDept table, and turns a message into the
 * gateway's request. smsRequestUrl joins the trimmed address, smsEncode of each free-text field
 * and smsDigest of the password with the timestamp. saveSmsGateway checks its fields in a fixed
 * order and returns at the first problem, so the screen can point at one field at a time.
 * smsPhoneProblem and hasNonGbkCharacter are checked by the sender before each request.
 */
#include "comm/sms_gateway.h"

#include <QCryptographicHash>
#include <QUrl>

#include "data/text/gbk.h"
#include "data/transaction.h"

namespace fv::comm {

SmsGateway loadSmsGateway(Db& db) {
    const QVariantList row =
        db.firstRow("SELECT theS1, theS2, theS3, theSKey, theSChan FROM BDept ORDER BY ID");
    SmsGateway g;
    // Only the row with the lowest ID is read; with no row, the SmsGateway defaults for sign key
    // and channel come back with an empty address, account and password.
    if (row.isEmpty()) return g;
    g.address = row[0].toString().trimmed();
    g.account = row[1].toString();
    g.password = row[2].toString();
    g.signKey = row[3].toString();
    g.channel = row[4].toString();
    return g;
}

bool smsPasswordStored(Db& db) {
    return db.rowCount("SELECT ID FROM BDept WHERE theS3 IS NOT NULL AND theS3 <> ''") > 0;
}

bool isPlainHttp(const QString& address) { return address.trimmed().startsWith("http://", Qt::CaseInsensitive); }

bool isGatewayAddress(const QString& address) {
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == "http" || scheme == "https") && !url.host().isEmpty() && !url.hasQuery() &&
           !url.hasFragment();
}

Problem saveSmsGateway(Db& db, const SmsGatewayInput& in) {
    if (in.address.trimmed().isEmpty()) return {"短信接口 不能为空！", "address"};
    if (in.account.trimmed().isEmpty()) return {"用户名 不能为空！", "account"};
    // A blank new password passes only when one is already stored, so editing the other fields
    // keeps the old password.
    if (in.newPassword.isEmpty() && !smsPasswordStored(db)) return {"密码 不能为空！", "password"};
    if (!isGatewayAddress(in.address)) return {"短信接口 须是 http:// 或 https:// 开头的网址！", "address"};
    if (in.signKey.trimmed().isEmpty()) return {"签名密钥 不能为空！", "signKey"};
    if (in.channel.trimmed().isEmpty()) return {"通道号 不能为空！", "channel"};
    // Neither update has a WHERE clause, so every shop row gets the same settings; the password is
    // written only when a new one is given.
    inTransaction(db, [&] {
        db.run("UPDATE BDept SET theS1 = ?, theS2 = ?, theSKey = ?, theSChan = ?",
               {in.address.trimmed(), in.account.trimmed(), in.signKey.trimmed(), in.channel.trimmed()});
        if (!in.newPassword.isEmpty()) db.run("UPDATE BDept SET theS3 = ?", {in.newPassword});
    });
    return {};
}

QByteArray smsEncode(const QString& text) {
    static const char hex[] = "0123456789ABCDEF";
    const QByteArray bytes = text::toGbk(text);
    QByteArray out;
    // At worst every byte becomes three characters (%XX), hence the reservation.
    out.reserve(bytes.size() * 3);
    // The text "a b!" gives "a+b%21": letters are kept, the space becomes a plus, and '!' (0x21)
    // becomes its two hex digits, high nibble first.
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9')) {
            out += c;
        } else if (b == ' ') {
            out += '+';
        } else {
            out += '%';
            out += hex[b >> 4];
            out += hex[b & 0xF];
        }
    }
    return out;
}

QByteArray smsDigest(const SmsGateway& gateway, qint64 timestamp) {
    // For password p, timestamp 42 and key k, the signed string is "p_42_k"; it is hashed as GBK
    // bytes, so it matches the gateway only when all three parts encode in GBK.
    const QString signed_ = gateway.password + "_" + QString::number(timestamp) + "_" + gateway.signKey;
    return QCryptographicHash::hash(text::toGbk(signed_), QCryptographicHash::Md5).toHex();
}

QByteArray smsRequestUrl(const SmsGateway& g, const QString& phone, const QString& text, qint64 timestamp) {
    const QByteArray t = QByteArray::number(timestamp);
    // The account, channel and phone pass through the same encoding, so that none of them can
    // add a parameter; letters and digits, all they normally hold, are unchanged by it.
    return g.address.trimmed().toUtf8() + "?cpid=" + smsEncode(g.account) + "&&password=" + smsDigest(g, timestamp) +
           "&&channelid=" + smsEncode(g.channel) + "&&tele=" + smsEncode(phone) + "&&msg=" + smsEncode(text) +
           "&&timestamp=" + t;
}

QString smsPhoneProblem(const QString& phone) {
    // A phone of 10 or fewer characters fails before the digit check, so "12345" reports its
    // length, not its characters.
    if (phone.size() <= 10) return QStringLiteral("电话号码不足 11 位");
    for (const QChar c : phone)
        if (c < u'0' || c > u'9') return QStringLiteral("电话号码只能是数字");
    return {};
}

bool hasNonGbkCharacter(const QString& text) {
    for (const QChar c : text)
        if (text::gbkCodeOf(c.unicode()) == text::kGbkNone) return true;
    return false;
}

}  // namespace fv::comm

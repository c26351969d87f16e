#include "session/login.h"

#include <QByteArray>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <algorithm>

namespace fv::login {

namespace {

const QString Scheme = QStringLiteral("pbkdf2-sha256");
constexpr int Iterations = 100000;
constexpr int SaltBytes = 16;
constexpr int HashBytes = 32;  // one SHA-256 block of output
const QString Enabled = QStringLiteral("启用");

// PBKDF2 (RFC 8018) with HMAC-SHA256, one output block.
QByteArray pbkdf2(const QByteArray& password, const QByteArray& salt, int iterations) {
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password);
    mac.addData(salt);
    mac.addData(QByteArray::fromRawData("\x00\x00\x00\x01", 4));
    QByteArray u = mac.result();
    QByteArray t = u;
    for (int i = 1; i < iterations; ++i) {
        mac.reset();
        mac.addData(u);
        u = mac.result();
        for (int b = 0; b < t.size(); ++b) t[b] = char(t[b] ^ u[b]);
    }
    return t;
}

bool constantTimeEqual(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

bool isHash(const QString& stored) { return stored.startsWith(Scheme + u'$'); }

}  // namespace

QString hashPassword(const QString& password) {
    QByteArray salt(SaltBytes, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), SaltBytes / 4);
    const QByteArray hash = pbkdf2(password.toUtf8(), salt, Iterations);
    return Scheme + u'$' + QString::number(Iterations) + u'$' + QString::fromLatin1(salt.toBase64()) + u'$'
           + QString::fromLatin1(hash.toBase64());
}

bool verifyPassword(const QString& password, const QString& stored) {
    if (!isHash(stored)) {
        // A database carried over from the old clear-text storage: compare as text; the
        // successful log-in replaces it with a hash (see check()).
        return !stored.isEmpty() && constantTimeEqual(password.toUtf8(), stored.toUtf8());
    }
    const QStringList parts = stored.split(u'$');
    if (parts.size() != 4) return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    if (!ok || iterations < 1 || iterations > 10000000) return false;
    const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
    const QByteArray expected = QByteArray::fromBase64(parts[3].toLatin1());
    if (salt.isEmpty() || expected.size() != HashBytes) return false;
    return constantTimeEqual(pbkdf2(password.toUtf8(), salt, iterations), expected);
}

QStringList userNames(Db& db) {
    QStringList names = db.column("SELECT UName FROM SUser WHERE theState = ?", {Enabled});
    // Sorted here so that both engines give the same order whatever their collation.
    std::sort(names.begin(), names.end());
    return names;
}

Result check(Db& db, const QString& userName, const QString& typedPassword) {
    if (userName.trimmed().isEmpty()) return Result::NoUserChosen;
    QSqlQuery q = db.exec("SELECT UPass FROM SUser WHERE UName = ? AND theState = ?", {userName, Enabled});
    QStringList stored;
    while (q.next()) stored << q.value(0).toString();
    if (stored.size() != 1) return Result::WrongPassword;
    const QString& pass = stored.front();
    if (pass.isEmpty()) return typedPassword.isEmpty() ? Result::MustSetPassword : Result::WrongPassword;
    if (!verifyPassword(typedPassword, pass)) return Result::WrongPassword;
    if (!isHash(pass)) setPassword(db, userName, typedPassword);
    return Result::Ok;
}

void setPassword(Db& db, const QString& userName, const QString& newPassword) {
    const QString hash = hashPassword(newPassword);
    Transaction tx(db);
    QSqlQuery q = db.exec("UPDATE SUser SET UPass = ? WHERE UName = ?", {hash, userName});
    if (q.numRowsAffected() == 0) throw DbError(QStringLiteral("用户 %1 不存在。").arg(userName));
    tx.commit();
}

QStringList grantedCodes(Db& db, const QString& userName) {
    return db.column(
        "SELECT DISTINCT l.Menu FROM theLevel l JOIN SUser u ON l.User_Name = u.UName "
        "WHERE u.UName = ? ORDER BY l.Menu",
        {userName});
}

}  // namespace fv::login

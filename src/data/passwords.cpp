/*
 * Hashes passwords with PBKDF2-HMAC-SHA256 through OpenSSL and checks typed passwords against
 * stored values. hashPassword joins the scheme, iteration count, base64 salt and base64 hash with
 * '$'. verifyPassword splits that text again, rejects malformed parts through iterationsOf,
 * recomputes the hash with the stored salt and count, and compares the two in constant time.
 * Values without the scheme prefix are compared as clear text. needsRehash reads the same count to
 * decide when a value should be rebuilt.
 */
#include "data/passwords.h"

#include <QByteArray>
#include <QRandomGenerator>
#include <QStringList>
#include <openssl/evp.h>

namespace fv::passwords {

namespace {

const QString Scheme = QStringLiteral("pbkdf2-sha256");
constexpr int SaltBytes = 16;
constexpr int HashBytes = 32;  // one SHA-256 block of output
// Upper bound on an accepted count, so that a stored value cannot make one verification run an
// unbounded number of rounds.
constexpr int MaxIterations = 10000000;

QByteArray pbkdf2(const QByteArray& password, const QByteArray& salt, int iterations) {
    QByteArray out(HashBytes, Qt::Uninitialized);
    // OpenSSL returns 1 on success; any other result gives an empty array, which never equals the
    // 32-byte expected hash in verifyPassword.
    if (PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()),
                          reinterpret_cast<const unsigned char*>(salt.constData()), int(salt.size()), iterations,
                          EVP_sha256(), HashBytes, reinterpret_cast<unsigned char*>(out.data())) != 1)
        return {};
    return out;
}

bool constantTimeEqual(const QByteArray& a, const QByteArray& b) {
    // Only a length difference ends early; inputs of equal length are compared without stopping at
    // the first differing byte.
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

// The iteration count of a stored hash; 0 when the value is not a well-formed hash.
int iterationsOf(const QStringList& parts) {
    if (parts.size() != 4 || parts[0] != Scheme) return 0;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    return ok && iterations >= 1 && iterations <= MaxIterations ? iterations : 0;
}

}  // namespace

QString hashPassword(const QString& password, int iterations) {
    QByteArray salt(SaltBytes, Qt::Uninitialized);
    // The 16 salt bytes are filled as four 32-bit words from the system generator.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), SaltBytes / 4);
    const QByteArray hash = pbkdf2(password.toUtf8(), salt, iterations);
    return Scheme + u'$' + QString::number(iterations) + u'$' + QString::fromLatin1(salt.toBase64()) + u'$'
           + QString::fromLatin1(hash.toBase64());
}

bool isHash(const QString& stored) { return stored.startsWith(Scheme + u'$'); }

bool verifyPassword(const QString& password, const QString& stored) {
    if (!isHash(stored)) {
        // A database carried over from the old clear-text storage: compare as text.
        return !stored.isEmpty() && constantTimeEqual(password.toUtf8(), stored.toUtf8());
    }
    const QStringList parts = stored.split(u'$');
    const int iterations = iterationsOf(parts);
    if (iterations == 0) return false;
    const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
    const QByteArray expected = QByteArray::fromBase64(parts[3].toLatin1());
    if (salt.isEmpty() || expected.size() != HashBytes) return false;
    return constantTimeEqual(pbkdf2(password.toUtf8(), salt, iterations), expected);
}

bool needsRehash(const QString& stored, int iterations) {
    if (stored.isEmpty()) return false;
    if (!isHash(stored)) return true;
    // A malformed hash reads as 0 iterations, which is below any positive count, so it is
    // rehashed.
    return iterationsOf(stored.split(u'$')) < iterations;
}

}  // namespace fv::passwords

// User passwords: salted PBKDF2-HMAC-SHA256 hashes, stored as
// "pbkdf2-sha256$iterations$salt$hash" (salt and hash in base64), never the password itself.
//
// Each stored hash records its own iteration count, so hashes made with an older, lower count
// still verify; needsRehash tells the log-in to replace them with one at the current count.
#pragma once

#include <QString>

namespace fv::passwords {

// The work factor of new hashes.
inline constexpr int Iterations = 600000;

// A new hash with a fresh salt. A lower count is for tests only.
QString hashPassword(const QString& password, int iterations = Iterations);
// Whether the password matches the stored value: a hash, or the clear text an old database kept.
bool verifyPassword(const QString& password, const QString& stored);
// Whether the stored value is a hash of this scheme (anything else is clear text or empty).
bool isHash(const QString& stored);
// Whether a stored, non-empty value should be replaced: clear text, or fewer iterations than
// `iterations`.
bool needsRehash(const QString& stored, int iterations = Iterations);

}  // namespace fv::passwords

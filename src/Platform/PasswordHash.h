#pragma once

// The stored form of a login password: "pbkdf2-sha256$<iterations>$<salt>$<hash>"
// (salt and hash in base64), PBKDF2-HMAC-SHA256 from libcrypto. A stored value
// without the marker is a password in plain form.

#include <QString>

namespace Platform::PasswordHash {

inline const QString kMarker = QStringLiteral("pbkdf2-sha256$");
constexpr int kIterations = 120000;

QString make(const QString &password);
bool isHashed(const QString &stored);
// Compares a typed password with a stored value of either form.
bool verify(const QString &password, const QString &stored);

}  // namespace Platform::PasswordHash

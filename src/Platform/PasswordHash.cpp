/*
 * Produces and checks stored login passwords. make draws a random salt, derives a
 * PBKDF2-HMAC-SHA256 hash and joins marker, iteration count, salt and hash with '$'. verify splits
 * such a value back apart, refuses any malformed field, derives again with the stored count and
 * salt, and compares in constant time. A value without the marker is compared as plain text.
 */
#include "Platform/PasswordHash.h"

#include "Platform/ComError.h"

#include <QByteArray>
#include <QStringList>

#include <optional>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace Platform::PasswordHash {

namespace {

constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;
// Stored counts above this are taken as a damaged value rather than spent.
constexpr long kMaxIterations = 10'000'000;

const QString kSource = QStringLiteral("PasswordHash");

QByteArray derive(const QString &password, const QByteArray &salt, int iterations)
{
    const QByteArray secret = password.toUtf8();
    QByteArray out(kHashBytes, Qt::Uninitialized);
    // PKCS5_PBKDF2_HMAC gives 1 on success; any other result yields an empty array, which both
    // callers treat as failure.
    if (PKCS5_PBKDF2_HMAC(secret.constData(), static_cast<int>(secret.size()),
                          reinterpret_cast<const unsigned char *>(salt.constData()), static_cast<int>(salt.size()),
                          iterations, EVP_sha256(), kHashBytes, reinterpret_cast<unsigned char *>(out.data())) != 1)
        return QByteArray();
    return out;
}

std::optional<QByteArray> strictBase64(const QString &text)
{
    auto result = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::Base64Encoding |
                                                                      QByteArray::AbortOnBase64DecodingErrors);
    // An empty field is refused here even though it decodes without error.
    if (!result || text.isEmpty())
        return std::nullopt;
    return *result;
}

}  // namespace

QString make(const QString &password)
{
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    // Without random bytes no salt is made, and the caller gets a ComError instead of a hash.
    if (RAND_bytes(reinterpret_cast<unsigned char *>(salt.data()), kSaltBytes) != 1)
        throw ComError(hr::E_FAIL_, QStringLiteral("No random bytes are available."), kSource);
    const QByteArray hash = derive(password, salt, kIterations);
    if (hash.isEmpty())
        throw ComError(hr::E_FAIL_, QStringLiteral("The password cannot be hashed."), kSource);
    return kMarker + QString::number(kIterations) + QLatin1Char('$') + QString::fromLatin1(salt.toBase64()) +
           QLatin1Char('$') + QString::fromLatin1(hash.toBase64());
}

bool isHashed(const QString &stored) { return stored.startsWith(kMarker); }

bool verify(const QString &password, const QString &stored)
{
    if (!isHashed(stored))
        return password == stored;  // a password not yet changed since the database was made

    const QStringList parts = stored.mid(kMarker.size()).split(QLatin1Char('$'));
    if (parts.size() != 3)
        return false;
    const QString &count = parts[0];
    // At most 8 digits keeps toLong in range before the bound check; for example "120000" passes,
    // while "+5" or "1e6" stops at the digit loop.
    if (count.isEmpty() || count.size() > 8)
        return false;
    for (QChar c : count)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    const long iterations = count.toLong();
    if (iterations < 1 || iterations > kMaxIterations)
        return false;
    const std::optional<QByteArray> salt = strictBase64(parts[1]);
    const std::optional<QByteArray> expected = strictBase64(parts[2]);
    // The hash must decode to exactly 32 bytes, so CRYPTO_memcmp below reads no further than
    // either buffer holds.
    if (!salt || salt->isEmpty() || !expected || expected->size() != kHashBytes)
        return false;

    const QByteArray actual = derive(password, *salt, static_cast<int>(iterations));
    if (actual.size() != kHashBytes)
        return false;
    return CRYPTO_memcmp(actual.constData(), expected->constData(), kHashBytes) == 0;
}

}  // namespace Platform::PasswordHash

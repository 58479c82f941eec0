/*
 * Tests password storage: make turns a password into "pbkdf2-sha256$<count>$<salt>$<hash>", with a
 * fresh base64 salt and hash each time. verify checks a password against such a text using the
 * count written in it. A text that isHashed rejects is compared as a plain password, exactly. A
 * text that looks hashed but is malformed matches nothing, not even itself.
 */
#include "Platform/PasswordHash.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace PH = Platform::PasswordHash;

namespace {

TEST(PasswordHash, HashedFormVerifiesOnlyTheSamePassword)
{
    const QString stored = PH::make(QStringLiteral("admin123"));
    EXPECT_TRUE(PH::isHashed(stored));
    // New hashes are written with a count of 120000.
    EXPECT_TRUE(stored.startsWith(QStringLiteral("pbkdf2-sha256$120000$")));
    EXPECT_EQ(stored.indexOf(QStringLiteral("admin123")), -1);
    // Splitting on '$' gives scheme, count, salt and hash; the salt decodes to 16 bytes and the
    // hash to 32, the size of a SHA-256 output.
    const QStringList parts = stored.split(QLatin1Char('$'));
    ASSERT_EQ(parts.size(), 4);
    EXPECT_EQ(QByteArray::fromBase64(parts[2].toLatin1()).size(), 16);
    EXPECT_EQ(QByteArray::fromBase64(parts[3].toLatin1()).size(), 32);

    EXPECT_TRUE(PH::verify(QStringLiteral("admin123"), stored));
    // The wrong passwords differ by case, by one extra or missing character, by a leading space,
    // or are empty.
    for (const char *wrong : {"Admin123", "admin1234", "admin12", "", " admin123"})
        EXPECT_FALSE(PH::verify(QString::fromLatin1(wrong), stored)) << wrong;

    // A fresh salt each time: the same password gives another text.
    EXPECT_NE(PH::make(QStringLiteral("admin123")), stored);
}

TEST(PasswordHash, NonAsciiAndEmptyPasswords)
{
    // Non-ASCII characters must hash and verify alike; the one below differs only by spelling an
    // umlaut out.
    const QString password = QStringLiteral("pässwörd €");
    const QString stored = PH::make(password);
    EXPECT_TRUE(PH::verify(password, stored));
    EXPECT_FALSE(PH::verify(QStringLiteral("passwoerd €"), stored));
    // An empty password is still hashed; only the empty password matches it, and a single space
    // does not.
    const QString empty = PH::make(QString());
    EXPECT_TRUE(PH::verify(QString(), empty));
    EXPECT_FALSE(PH::verify(QStringLiteral(" "), empty));
}

TEST(PasswordHash, PlainFormIsComparedExactly)
{
    EXPECT_FALSE(PH::isHashed(QStringLiteral("admin123")));
    EXPECT_TRUE(PH::verify(QStringLiteral("admin123"), QStringLiteral("admin123")));
    EXPECT_FALSE(PH::verify(QStringLiteral("ADMIN123"), QStringLiteral("admin123")));
    EXPECT_FALSE(PH::verify(QStringLiteral("admin123 "), QStringLiteral("admin123")));
    EXPECT_FALSE(PH::verify(QStringLiteral("admin"), QStringLiteral("admin123")));
    // In the plain form, two empty texts match.
    EXPECT_TRUE(PH::verify(QString(), QString()));
}

TEST(PasswordHash, StoredIterationsAreUsed)
{
    // The count is read from the stored text, so stored values stay valid
    // when the count of new ones changes.
    const QString stored = PH::make(QStringLiteral("secret"));
    const QStringList parts = stored.split(QLatin1Char('$'));
    // Same salt and hash, but count 1000: if verify used the current 120000 this would still
    // match, so its failure shows the stored count is used.
    const QString otherCount = QStringLiteral("pbkdf2-sha256$1000$%1$%2").arg(parts[2], parts[3]);
    EXPECT_FALSE(PH::verify(QStringLiteral("secret"), otherCount));
}

TEST(PasswordHash, MalformedStoredFormsNeverMatch)
{
    const QString stored = PH::make(QStringLiteral("secret"));
    const QStringList p = stored.split(QLatin1Char('$'));
    const QString salt = p[2], hash = p[3];
    // The list covers: missing parts, an extra part, a count that is empty, zero, negative, in
    // exponent form, space-padded or too large, an empty salt or hash, a salt that is not base64,
    // a shortened hash, and a hash that decodes to 33 bytes instead of 32.
    const QStringList malformed = {
        QStringLiteral("pbkdf2-sha256$"),
        QStringLiteral("pbkdf2-sha256$120000"),
        QStringLiteral("pbkdf2-sha256$120000$%1").arg(salt),
        QStringLiteral("pbkdf2-sha256$120000$%1$%2$x").arg(salt, hash),
        QStringLiteral("pbkdf2-sha256$$%1$%2").arg(salt, hash),
        QStringLiteral("pbkdf2-sha256$0$%1$%2").arg(salt, hash),
        QStringLiteral("pbkdf2-sha256$-5$%1$%2").arg(salt, hash),
        QStringLiteral("pbkdf2-sha256$12e4$%1$%2").arg(salt, hash),
        QStringLiteral("pbkdf2-sha256$ 120000$%1$%2").arg(salt, hash),
        QStringLiteral("pbkdf2-sha256$99999999999$%1$%2").arg(salt, hash),
        QStringLiteral("pbkdf2-sha256$120000$$%1").arg(hash),
        QStringLiteral("pbkdf2-sha256$120000$%1$").arg(salt),
        QStringLiteral("pbkdf2-sha256$120000$%1$%2").arg(QStringLiteral("!!notbase64!!"), hash),
        QStringLiteral("pbkdf2-sha256$120000$%1$%2").arg(salt, hash.left(20)),  // short hash
        QStringLiteral("pbkdf2-sha256$120000$%1$%2").arg(salt, QString::fromLatin1(QByteArray(33, 'a').toBase64())),
    };
    for (const QString &m : malformed) {
        // isHashed accepts every one of them, so verify must reject them on the hashed path.
        EXPECT_TRUE(PH::isHashed(m));
        EXPECT_FALSE(PH::verify(QStringLiteral("secret"), m)) << m.toStdString();
        // A malformed hashed form is never taken as a plain password either.
        EXPECT_FALSE(PH::verify(m, m)) << m.toStdString();
    }
    // The untouched text still verifies, so each rejection above comes from the change made to it.
    EXPECT_TRUE(PH::verify(QStringLiteral("secret"), stored));
}

}  // namespace

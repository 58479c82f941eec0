// The encrypted envelope: its DER field by field, the key and cipher against
// values made with the openssl command, the Base64 lines, our reader (any
// white space, a wrong password, a damaged text), the digests, and a missing
// legacy provider.

#include "Platform/ComError.h"
#include "Platform/crypto/EncryptedData.h"
#include "Platform/crypto/EnvelopeFormat.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

namespace crypto = Platform::crypto;
namespace format = Platform::crypto::format;

// The text ends in CR LF, so the round trips also check that line endings survive.
const QString kText = QStringLiteral("132;00;\r\n");
const QString kPassword = QStringLiteral("rahasia");
// A fixed IV and salt let sealWith produce a byte-exact envelope for comparison; encrypt draws
// fresh ones each time.
const QByteArray kIv = QByteArray::fromHex("0102030405060708");
const QByteArray kSalt = QByteArray::fromHex("00112233445566778899aabbccddeeff");

// Description of the ComError `f` throws; empty when it throws none.
template <class F>
QString failureOf(F f)
{
    try {
        f();
    } catch (const Platform::ComError &e) {
        EXPECT_EQ(e.source(), crypto::kSource);
        return e.description();
    }
    return QString();
}

TEST(EncryptedData, TheContainerHoldsItsFieldsInTheirOrder)
{
    const QByteArray der = crypto::sealWith(kText, kPassword, kIv, kSalt);
    // RC2-CBC under SHA-1(UTF-16LE("rahasia") || salt)[0..15], as made by
    //   openssl enc -rc2-cbc -K d9606cdc06d8103860d1a44442f1c7e0 -iv 0102030405060708
    // over the UTF-16LE bytes of the text.
    const QByteArray cipher = QByteArray::fromHex("1934cd27c439b94aa4a63b6b2b780a33e3c4b7264781b622");
    const QByteArray expected = QByteArray::fromHex(
        "3062"                                  // SEQUENCE
        "06092b0601040182375803"                // OID 1.3.6.1.4.1.311.88.3
        "a055"                                  // [0]
        "3053"                                  //   SEQUENCE
        "060a2b060104018237580301"              //   OID 1.3.6.1.4.1.311.88.3.1
        "a045"                                  //   [0]
        "3043"                                  //     SEQUENCE
        "0203020000"                            //     INTEGER 0x20000
        "02026602"                              //     INTEGER 0x6602
        "02020080"                              //     INTEGER 128
        "04080102030405060708"                  //     IV
        "041000112233445566778899aabbccddeeff"  //     salt
        "0418") + cipher;
    // The bytes are compared as hex strings, so a mismatch prints readable output.
    EXPECT_EQ(der.toHex().toStdString(), expected.toHex().toStdString());

    // parse reads each field back out of the DER, and open decrypts the cipher text with the
    // password.
    const crypto::EnvelopeParts p = crypto::parse(der);
    EXPECT_EQ(p.version, 0x20000);
    EXPECT_EQ(p.algorithm, 0x6602);
    EXPECT_EQ(p.keyBits, 128);
    EXPECT_EQ(p.iv, kIv);
    EXPECT_EQ(p.salt, kSalt);
    EXPECT_EQ(p.cipherText, cipher);
    EXPECT_EQ(crypto::open(der, kPassword), kText);
}

TEST(EncryptedData, EachEnvelopeHasItsOwnIvAndSaltAndGivesTheTextBack)
{
    QString text = QStringLiteral("132;01;012345678901234;0303;2007;0;Müller;€;\r\n");
    text = text.repeated(40);  // several Base64 lines and a long DER length
    const QByteArray a = crypto::encrypt(text, kPassword);
    const QByteArray b = crypto::encrypt(text, kPassword);
    // Two encryptions of the same text differ because each draws its own IV and salt, yet both
    // decrypt to the same text.
    EXPECT_NE(a, b);
    const crypto::EnvelopeParts pa = crypto::parse(crypto::fromBase64Text(a));
    const crypto::EnvelopeParts pb = crypto::parse(crypto::fromBase64Text(b));
    EXPECT_NE(pa.iv, pb.iv);
    EXPECT_NE(pa.salt, pb.salt);
    EXPECT_EQ(pa.iv.size(), format::kIvBytes);
    EXPECT_EQ(pa.salt.size(), format::kSaltBytes);
    EXPECT_EQ(crypto::decrypt(a, kPassword), text);
    EXPECT_EQ(crypto::decrypt(b, kPassword), text);
}

TEST(EncryptedData, TheBase64TextComesInLinesOf64EachEndedByCrLf)
{
    const QByteArray base64 = crypto::encrypt(QString(500, QLatin1Char('x')), kPassword);
    ASSERT_TRUE(base64.endsWith("\r\n"));
    // The final CR LF is stripped and the rest is split on LF, so every piece but the last keeps
    // its CR. The last gets one added back so that every line passes the same checks. Each line
    // before the last holds exactly 64 characters, the last at most 64, and no line holds a stray
    // CR.
    const QList<QByteArray> lines = base64.left(base64.size() - 2).split('\n');
    ASSERT_GT(lines.size(), 2);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray line = i + 1 < lines.size() ? lines[i] : lines[i] + '\r';
        ASSERT_TRUE(line.endsWith('\r')) << i;
        if (i + 1 < lines.size())
            EXPECT_EQ(line.size() - 1, 64) << i;
        else
            EXPECT_LE(line.size() - 1, 64);
        EXPECT_EQ(line.count('\r'), 1) << i;
    }
}

TEST(EncryptedData, TheReaderTakesAnyWhiteSpaceAndRefusesWhatIsNoEnvelope)
{
    const QByteArray base64 = crypto::toBase64Lines(crypto::sealWith(kText, kPassword, kIv, kSalt));
    QByteArray other = base64;
    // Line breaks become mixed spaces, tabs and newlines, and a vertical tab and form feed are put
    // inside the first line. Decrypt must skip all of it, and must equally accept the text with no
    // breaks at all.
    other.replace("\r\n", " \t\n  ");
    other.insert(3, "\n\v\f ");
    EXPECT_EQ(crypto::decrypt(other, kPassword), kText);
    EXPECT_EQ(crypto::decrypt(QByteArray(base64).replace("\r\n", ""), kPassword), kText);

    const QString damaged = QStringLiteral("The package is not an encrypted package or is damaged.");
    // Characters outside Base64, and text made only of white space, are both reported as a damaged
    // package.
    EXPECT_EQ(failureOf([&] { crypto::decrypt(QByteArray("not*base64"), kPassword); }), damaged);
    EXPECT_EQ(failureOf([&] { crypto::decrypt(QByteArray("  \r\n"), kPassword); }), damaged);
    const QByteArray der = crypto::sealWith(kText, kPassword, kIv, kSalt);
    // Cutting off the last byte or adding a zero byte breaks the DER lengths. Both count as
    // damage, not as a wrong password.
    EXPECT_EQ(failureOf([&] { crypto::open(der.left(der.size() - 1), kPassword); }), damaged);
    EXPECT_EQ(failureOf([&] { crypto::open(der + '\0', kPassword); }), damaged);
    QByteArray otherOid = der;
    // A single changed byte early in the envelope is reported as damage too.
    otherOid[12] = 0x04;
    EXPECT_EQ(failureOf([&] { crypto::open(otherOid, kPassword); }), damaged);
}

TEST(EncryptedData, AWrongPasswordIsRefused)
{
    const QByteArray der = crypto::sealWith(kText, kPassword, kIv, kSalt);
    // A changed letter, an empty password and a trailing space are each refused, so the password
    // is used exactly as given, with no trimming.
    for (const char *wrong : {"rahasiA", "", "rahasia "}) {
        EXPECT_EQ(failureOf([&] { crypto::open(der, QString::fromLatin1(wrong)); }),
                  QStringLiteral("The password does not open the package."))
            << wrong;
    }
    // Sealing with an empty password fails before any encryption.
    EXPECT_EQ(failureOf([&] { crypto::seal(kText, QString()); }), QStringLiteral("No password is set."));
}

TEST(EncryptedData, DigestsAreUpperCaseHexOfTheUtf16Bytes)
{
    // openssl dgst over the UTF-16LE bytes of "abc".
    EXPECT_EQ(crypto::sha1Hex(QStringLiteral("abc")), QStringLiteral("9F04F41A848514162050E3D68C1A7ABB441DC2B5"));
    EXPECT_EQ(crypto::md4Hex(QStringLiteral("abc")), QStringLiteral("E0FBA38268D0EC66EF1CB452D5885E53"));

    // passwordOf is rebuilt by hand: the SHA-1 hex of the input, the four-character slices at
    // kSliceOffsets joined, their MD4 hex, then its first 16 characters. The result must be
    // repeatable and must change when the last digit changes.
    const QString sha = crypto::sha1Hex(QStringLiteral("45678901234030320070"));
    QString slices;
    for (int offset : format::kSliceOffsets)
        slices += sha.mid(offset, 4);
    const QString password = crypto::passwordOf(QStringLiteral("45678901234030320070"));
    EXPECT_EQ(password, crypto::md4Hex(slices).left(16));
    EXPECT_EQ(password.size(), 16);
    EXPECT_EQ(crypto::passwordOf(QStringLiteral("45678901234030320070")), password);
    EXPECT_NE(crypto::passwordOf(QStringLiteral("45678901234030320071")), password);
}

TEST(EncryptedData, AMissingLegacyProviderIsAReportedError)
{
    // The envelope is sealed while the provider still loads, so decrypting it later tests the
    // reading side on its own.
    const QByteArray sealed = crypto::encrypt(kText, kPassword);
    QTemporaryDir nowhere;
    // An empty module folder makes loading the legacy provider fail for encrypt, md4Hex and
    // decrypt alike.
    crypto::setModuleFolder(nowhere.path());
    const QString missing = failureOf([] { crypto::encrypt(kText, kPassword); });
    const QString missingMd4 = failureOf([] { crypto::md4Hex(kText); });
    const QString missingOpen = failureOf([&] { crypto::decrypt(sealed, kPassword); });
    // The default folder is restored before any check runs, so the final decrypt, and the tests
    // after this one, get the provider again.
    crypto::setModuleFolder(QString());
    EXPECT_TRUE(missing.startsWith(
        QStringLiteral("The legacy provider of the cryptography library (RC2, MD4) cannot be loaded.")))
        << missing.toStdString();
    EXPECT_TRUE(missingMd4.startsWith(QStringLiteral("The legacy provider"))) << missingMd4.toStdString();
    EXPECT_TRUE(missingOpen.startsWith(QStringLiteral("The legacy provider"))) << missingOpen.toStdString();
    // Loaded again once the folder is the library's own.
    EXPECT_EQ(crypto::decrypt(sealed, kPassword), kText);
}

}  // namespace

/*
 * Builds and reads the password-encrypted envelope of a text. sealWith turns the text into
 * UTF-16LE bytes, encrypts them with RC2-CBC under a key taken from SHA-1 of the password and
 * salt, and nests the fields in DER; open runs the same steps backward through parse and
 * DerReader. Every libcrypto call goes through a Library, a context made for that one operation
 * with the legacy and default providers, loaded from the folder that setModuleFolder stored. Each
 * failure is thrown as a ComError through fail or damaged, so no function returns a partial
 * result. encrypt and decrypt add and strip the Base64 text around the DER.
 */
#include "Platform/crypto/EncryptedData.h"

#include "Platform/ComError.h"
#include "Platform/crypto/EnvelopeFormat.h"

#include <QSysInfo>

#include <memory>

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/provider.h>
#include <openssl/rand.h>

namespace Platform::crypto {

namespace {

// Shared by every Library made afterwards: setModuleFolder writes it and each Library constructor
// reads it, so a change takes effect at the next operation, not in one already under way.
QString &moduleFolder()
{
    static QString folder;
    return folder;
}

// The first libcrypto error of the thread, as text, and the queue emptied.
QString libcryptoReason()
{
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0)
        return QString();
    char text[256];
    ERR_error_string_n(code, text, sizeof text);
    return QStringLiteral(" (%1)").arg(QString::fromLatin1(text));
}

// withReason is false for failures this code finds itself, so no error left queued by an earlier
// libcrypto call is appended to their description.
[[noreturn]] void fail(const QString &what, bool withReason = true)
{
    const QString reason = withReason ? libcryptoReason() : QString();
    throw ComError(hr::E_FAIL_, what + reason, kSource);
}

struct LibCtxFree {
    void operator()(OSSL_LIB_CTX *ctx) const { OSSL_LIB_CTX_free(ctx); }
};
struct ProviderUnload {
    void operator()(OSSL_PROVIDER *provider) const { OSSL_PROVIDER_unload(provider); }
};

// A private library context with the legacy and default providers, for one
// operation. Each part is owned as soon as it is made, so a constructor that
// stops half way frees what it made (the providers before their context).
class Library {
public:
    // The search path is set before any provider is loaded, since loading looks there; with an
    // empty folder libcrypto's own choice stands.
    Library()
    {
        ctx_.reset(OSSL_LIB_CTX_new());
        if (!ctx_)
            fail(QStringLiteral("The cryptography library cannot be initialised."));
        const QByteArray folder = moduleFolder().toLocal8Bit();
        if (!folder.isEmpty() && OSSL_PROVIDER_set_default_search_path(ctx_.get(), folder.constData()) != 1)
            fail(QStringLiteral("The folder of the cryptography modules cannot be set."));
        legacy_.reset(OSSL_PROVIDER_load(ctx_.get(), "legacy"));
        if (!legacy_)
            fail(QStringLiteral("The legacy provider of the cryptography library (RC2, MD4) cannot be loaded."));
        default_.reset(OSSL_PROVIDER_load(ctx_.get(), "default"));
        if (!default_)
            fail(QStringLiteral("The default provider of the cryptography library cannot be loaded."));
    }
    Library(const Library &) = delete;
    Library &operator=(const Library &) = delete;
    OSSL_LIB_CTX *ctx() const { return ctx_.get(); }

private:
    // Destroyed in reverse order: the providers, then the context.
    std::unique_ptr<OSSL_LIB_CTX, LibCtxFree> ctx_;
    std::unique_ptr<OSSL_PROVIDER, ProviderUnload> legacy_;
    std::unique_ptr<OSSL_PROVIDER, ProviderUnload> default_;
};

struct MdFree {
    void operator()(EVP_MD *md) const { EVP_MD_free(md); }
};
struct CipherFree {
    void operator()(EVP_CIPHER *c) const { EVP_CIPHER_free(c); }
};
struct CipherCtxFree {
    void operator()(EVP_CIPHER_CTX *c) const { EVP_CIPHER_CTX_free(c); }
};

// The UTF-16LE bytes of a text.
QByteArray utf16le(const QString &text)
{
    // QString holds UTF-16 in the machine's byte order, so on big-endian machines each pair is
    // swapped into the little-endian order of the envelope; "Ab" gives 41 00 62 00 on either kind
    // of machine.
    QByteArray bytes(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    if (QSysInfo::ByteOrder == QSysInfo::BigEndian) {
        for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
            std::swap(bytes[i], bytes[i + 1]);
    }
    return bytes;
}

QString fromUtf16le(const QByteArray &bytes)
{
    // Reads bytes.size() / 2 code units, low byte first; an odd trailing byte would be dropped,
    // which open never lets happen since it refuses plain text of odd length.
    QString text(bytes.size() / 2, Qt::Uninitialized);
    const auto *b = reinterpret_cast<const unsigned char *>(bytes.constData());
    for (qsizetype i = 0; i < text.size(); ++i)
        text[i] = QChar(static_cast<char16_t>(b[2 * i] | (b[2 * i + 1] << 8)));
    return text;
}

QByteArray digest(const Library &lib, const char *name, const QByteArray &data)
{
    // Fetched from the private context, so MD4 resolves through its legacy provider and SHA1
    // through the default one.
    const std::unique_ptr<EVP_MD, MdFree> md(EVP_MD_fetch(lib.ctx(), name, nullptr));
    if (!md)
        fail(QStringLiteral("The digest %1 is not available.").arg(QLatin1String(name)));
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(data.constData(), static_cast<size_t>(data.size()), out, &size, md.get(), nullptr) != 1)
        fail(QStringLiteral("The digest %1 cannot be computed.").arg(QLatin1String(name)));
    return QByteArray(reinterpret_cast<const char *>(out), static_cast<int>(size));
}

QString hexOf(const QByteArray &bytes) { return QString::fromLatin1(bytes.toHex()).toUpper(); }

QByteArray keyOf(const Library &lib, const QString &password, const QByteArray &salt)
{
    // SHA-1 gives 20 bytes, of which the first kKeyBytes (16) form the RC2 key; the salt follows
    // the password's UTF-16LE bytes.
    return digest(lib, "SHA1", utf16le(password) + salt).left(format::kKeyBytes);
}

// RC2-CBC over `in`, encrypting or decrypting; false for bad padding.
bool rc2(const Library &lib, bool encrypt, const QByteArray &key, const QByteArray &iv, const QByteArray &in,
         QByteArray &out)
{
    const std::unique_ptr<EVP_CIPHER, CipherFree> cipher(EVP_CIPHER_fetch(lib.ctx(), "RC2-CBC", nullptr));
    if (!cipher)
        fail(QStringLiteral("The cipher RC2 is not available."));
    const std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree> c(EVP_CIPHER_CTX_new());
    const auto *k = reinterpret_cast<const unsigned char *>(key.constData());
    const auto *v = reinterpret_cast<const unsigned char *>(iv.constData());
    // The cipher is first set up without key or IV so that the key length and the effective key
    // bits are in place before the second init applies the key and IV.
    if (!c || EVP_CipherInit_ex2(c.get(), cipher.get(), nullptr, nullptr, encrypt ? 1 : 0, nullptr) != 1 ||
        EVP_CIPHER_CTX_set_key_length(c.get(), format::kKeyBytes) != 1 ||
        EVP_CIPHER_CTX_ctrl(c.get(), EVP_CTRL_SET_RC2_KEY_BITS, static_cast<int>(format::kKeyBits), nullptr) != 1 ||
        EVP_CipherInit_ex2(c.get(), nullptr, k, v, encrypt ? 1 : 0, nullptr) != 1)
        fail(QStringLiteral("The cipher RC2 cannot be set up."));
    // Room for one block more than the input, since padding on encryption can add up to a whole
    // block: 10 input bytes give 16 of cipher text with RC2's 8-byte block, and out is trimmed to
    // written + last afterwards.
    out.resize(in.size() + EVP_MAX_BLOCK_LENGTH);
    auto *o = reinterpret_cast<unsigned char *>(out.data());
    int written = 0, last = 0;
    const bool updated = EVP_CipherUpdate(c.get(), o, &written, reinterpret_cast<const unsigned char *>(in.constData()),
                                          static_cast<int>(in.size())) == 1;
    if (!updated)
        fail(QStringLiteral("The text cannot be encrypted."));
    // Only a failed decryption is handed back to the caller, as bad padding; the error queue is
    // cleared so that padding error is not appended to a later failure's description.
    if (EVP_CipherFinal_ex(c.get(), o + written, &last) != 1) {
        if (encrypt)
            fail(QStringLiteral("The text cannot be encrypted."));
        ERR_clear_error();
        return false;
    }
    out.resize(written + last);
    return true;
}

QByteArray randomBytes(const Library &lib, int n)
{
    QByteArray bytes(n, Qt::Uninitialized);
    // Strength 0 asks for no particular security strength; the bytes come from the random
    // generator of the private context.
    if (RAND_bytes_ex(lib.ctx(), reinterpret_cast<unsigned char *>(bytes.data()), static_cast<size_t>(n), 0) != 1)
        fail(QStringLiteral("No random bytes are available."));
    return bytes;
}

// ---------------------------------------------------------------- DER

enum Tag : unsigned char { Integer = 0x02, OctetString = 0x04, Oid = 0x06, Sequence = 0x30, Context0 = 0xA0 };

// Short form for contents under 128 bytes; otherwise 0x80 plus the count of big-endian length
// bytes, so 300 bytes of content get the header tag, 0x82, 0x01, 0x2C.
QByteArray der(unsigned char tag, const QByteArray &content)
{
    QByteArray out(1, static_cast<char>(tag));
    const qsizetype n = content.size();
    if (n < 0x80) {
        out += static_cast<char>(n);
    } else {
        QByteArray length;
        for (qsizetype rest = n; rest > 0; rest >>= 8)
            length.prepend(static_cast<char>(rest & 0xFF));
        out += static_cast<char>(0x80 | length.size());
        out += length;
    }
    return out + content;
}

// For non-negative values: 0 leaves the loop empty and gets a single zero byte, and a leading byte
// with its high bit set gets a zero byte before it so it is not read as negative; 128 becomes 02
// 02 00 80.
QByteArray derInteger(long value)
{
    QByteArray content;
    for (long rest = value; rest > 0; rest >>= 8)
        content.prepend(static_cast<char>(rest & 0xFF));
    if (content.isEmpty() || (static_cast<unsigned char>(content.at(0)) & 0x80))
        content.prepend('\0');
    return der(Integer, content);
}

template <std::size_t N>
QByteArray bytesOf(const unsigned char (&b)[N])
{
    return QByteArray(reinterpret_cast<const char *>(b), static_cast<int>(N));
}

[[noreturn]] void damaged() { fail(QStringLiteral("The package is not an encrypted package or is damaged."), false); }

// Reads one element after another from a stretch of DER.
class DerReader {
public:
    explicit DerReader(QByteArray bytes) : bytes_(std::move(bytes)) {}
    // Checks the tag at the current position, reads a short-form length or a long form of one to
    // four bytes, and moves past the content; for 04 82 01 2C the content is the next 300 bytes.
    // Anything that does not fit throws as damage rather than giving a shorter read.
    QByteArray take(unsigned char tag)
    {
        if (pos_ + 2 > bytes_.size() || static_cast<unsigned char>(bytes_.at(pos_)) != tag)
            damaged();
        const unsigned char first = static_cast<unsigned char>(bytes_.at(pos_ + 1));
        pos_ += 2;
        qsizetype length = first;
        if (first & 0x80) {
            const int count = first & 0x7F;
            if (count < 1 || count > 4 || pos_ + count > bytes_.size())
                damaged();
            length = 0;
            for (int i = 0; i < count; ++i)
                length = (length << 8) | static_cast<unsigned char>(bytes_.at(pos_++));
            if (length < 0x80)
                damaged();  // not the shortest form
        }
        if (length > bytes_.size() - pos_)
            damaged();
        const QByteArray content = bytes_.mid(pos_, length);
        pos_ += length;
        return content;
    }
    // Accepts one to four content bytes with the high bit of the first clear, so only non-negative
    // values that fit in 32 bits come back; 02 02 00 80 gives 128.
    long takeInteger()
    {
        const QByteArray c = take(Integer);
        if (c.isEmpty() || c.size() > 4 || (static_cast<unsigned char>(c.at(0)) & 0x80))
            damaged();
        long value = 0;
        for (char b : c)
            value = (value << 8) | static_cast<unsigned char>(b);
        return value;
    }
    void expectEnd() const
    {
        if (pos_ != bytes_.size())
            damaged();
    }

private:
    const QByteArray bytes_;
    qsizetype pos_ = 0;
};

// One element that must fill the whole stretch.
QByteArray only(const QByteArray &bytes, unsigned char tag)
{
    DerReader r(bytes);
    QByteArray content = r.take(tag);
    r.expectEnd();
    return content;
}

}  // namespace

void setModuleFolder(const QString &folder) { moduleFolder() = folder; }

QByteArray sealWith(const QString &text, const QString &password, const QByteArray &iv, const QByteArray &salt)
{
    // Sizes and password are checked before any library context is made, so a bad argument fails
    // without touching libcrypto and with no libcrypto reason attached.
    if (iv.size() != format::kIvBytes || salt.size() != format::kSaltBytes)
        fail(QStringLiteral("The IV or the salt has the wrong size."), false);
    if (password.isEmpty())
        fail(QStringLiteral("No password is set."), false);
    const Library lib;
    QByteArray cipherText;
    rc2(lib, true, keyOf(lib, password, salt), iv, utf16le(text), cipherText);
    // The fields are written in the order parse reads them; changing either side alone makes the
    // other refuse every package.
    const QByteArray fields = derInteger(format::kVersion) + derInteger(format::kAlgorithmId) +
                              derInteger(format::kKeyBits) + der(OctetString, iv) + der(OctetString, salt) +
                              der(OctetString, cipherText);
    // Built from the inside out: the fields' SEQUENCE goes under [0] next to the encrypted-content
    // OID, and that SEQUENCE under [0] next to the content OID in the outermost SEQUENCE.
    const QByteArray inner = der(Sequence, der(Oid, bytesOf(format::kEncryptedOid)) +
                                               der(Context0, der(Sequence, fields)));
    return der(Sequence, der(Oid, bytesOf(format::kContentOid)) + der(Context0, inner));
}

QByteArray seal(const QString &text, const QString &password)
{
    QByteArray iv, salt;
    {
        const Library lib;
        iv = randomBytes(lib, format::kIvBytes);
        salt = randomBytes(lib, format::kSaltBytes);
    }
    return sealWith(text, password, iv, salt);
}

QByteArray toBase64Lines(const QByteArray &der)
{
    const QByteArray flat = der.toBase64();
    const qsizetype n = format::kBase64LineLength;
    QByteArray out;
    // One CR LF per line, and room for one line more than the full ones to cover a partial last
    // line; 100 Base64 characters become a line of 64 and one of 36, each ended by CR LF, 104
    // bytes in all.
    out.reserve(flat.size() + (flat.size() / n + 1) * 2);
    for (qsizetype at = 0; at < flat.size(); at += n) {
        out.append(flat.constData() + at, std::min(n, flat.size() - at));
        out.append("\r\n", 2);
    }
    return out;
}

QByteArray fromBase64Text(const QByteArray &text)
{
    QByteArray compact;
    compact.reserve(text.size());
    // White space is removed first so that line breaks, which the strict decoding below would
    // refuse, may stand anywhere.
    for (char c : text) {
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '\v' && c != '\f')
            compact.append(c);
    }
    auto decoded = QByteArray::fromBase64Encoding(compact, QByteArray::AbortOnBase64DecodingErrors);
    // Text of nothing but white space decodes to no bytes without error; it is refused here as
    // damage instead of being passed on to parse.
    if (!decoded || compact.isEmpty())
        damaged();
    return *decoded;
}

EnvelopeParts parse(const QByteArray &bytes)
{
    // Three layers, each read by its own DerReader: the outer SEQUENCE must hold exactly the
    // content OID and a [0], that [0] exactly the inner SEQUENCE, and so on down to the six
    // fields; a tag, OID or trailing byte out of place throws through damaged.
    DerReader outer(only(bytes, Sequence));
    if (outer.take(Oid) != bytesOf(format::kContentOid))
        damaged();
    const QByteArray wrapped = outer.take(Context0);
    outer.expectEnd();
    DerReader inner(only(wrapped, Sequence));
    if (inner.take(Oid) != bytesOf(format::kEncryptedOid))
        damaged();
    const QByteArray content = inner.take(Context0);
    inner.expectEnd();
    DerReader fields(only(content, Sequence));
    EnvelopeParts p;
    p.version = fields.takeInteger();
    p.algorithm = fields.takeInteger();
    p.keyBits = fields.takeInteger();
    p.iv = fields.take(OctetString);
    p.salt = fields.take(OctetString);
    p.cipherText = fields.take(OctetString);
    fields.expectEnd();
    return p;
}

QString open(const QByteArray &der, const QString &password)
{
    // parse checks only the structure; the field values are compared with the constants here,
    // before any key is derived.
    const EnvelopeParts p = parse(der);
    if (p.version != format::kVersion || p.algorithm != format::kAlgorithmId || p.keyBits != format::kKeyBits ||
        p.iv.size() != format::kIvBytes || p.salt.size() != format::kSaltBytes)
        fail(QStringLiteral("The package uses another version or algorithm."), false);
    const Library lib;
    QByteArray plain;
    // Both signs of a wrong password, bad padding from rc2 and a byte count that cannot be UTF-16,
    // give the same description.
    if (!rc2(lib, false, keyOf(lib, password, p.salt), p.iv, p.cipherText, plain) || plain.size() % 2 != 0)
        fail(QStringLiteral("The password does not open the package."), false);
    return fromUtf16le(plain);
}

QByteArray encrypt(const QString &text, const QString &password) { return toBase64Lines(seal(text, password)); }

QString decrypt(const QByteArray &base64, const QString &password) { return open(fromBase64Text(base64), password); }

// Each digest makes and frees its own Library, so passwordOf loads the providers twice.
QString sha1Hex(const QString &text) { return hexOf(digest(Library(), "SHA1", utf16le(text))); }

QString md4Hex(const QString &text) { return hexOf(digest(Library(), "MD4", utf16le(text))); }

QString passwordOf(const QString &input)
{
    // The slices are taken from the upper-case digits, and md4Hex hashes them as text, so MD4 runs
    // over the 32 UTF-16LE bytes of the 16 joined digits; the largest offset, 29, plus 4 stays
    // within the 40 digits.
    const QString first = sha1Hex(input);
    QString joined;
    for (int offset : format::kSliceOffsets)
        joined += first.mid(offset, format::kSliceLength);
    return md4Hex(joined).left(format::kPasswordLength);
}

}  // namespace Platform::crypto

#pragma once

// The encrypted envelope of a text under a password (layout and constants in
// EnvelopeFormat.h), its Base64 text, our own reader of it, and the digests
// of the password routine.
//
// RC2 and MD4 come from libcrypto's legacy provider, loaded with the default
// provider into a private library context for each operation; nothing of the
// process-wide defaults is touched. Every failure (the provider missing, a
// step of libcrypto, a damaged envelope, a wrong password) is a ComError
// whose description says which; no secret is part of any description.

#include <QByteArray>
#include <QString>

namespace Platform::crypto {

// Source named by the failures of this unit.
inline const QString kSource = QStringLiteral("EncryptedData");

// The envelope's DER as the fields it holds.
struct EnvelopeParts {
    long version = 0;
    long algorithm = 0;
    long keyBits = 0;
    QByteArray iv;
    QByteArray salt;
    QByteArray cipherText;
};

// The DER of the envelope of `text`, with a fresh random IV and salt.
QByteArray seal(const QString &text, const QString &password);
// The same with the given IV and salt (kIvBytes, kSaltBytes).
QByteArray sealWith(const QString &text, const QString &password, const QByteArray &iv, const QByteArray &salt);

// The DER as Base64 text (ASCII bytes): lines of 64 characters, each ended
// by CR LF.
QByteArray toBase64Lines(const QByteArray &der);
// Base64 text back to bytes; any white space may stand anywhere in it.
QByteArray fromBase64Text(const QByteArray &text);

// Reads the DER field by field, checking every tag and length and that
// nothing follows.
EnvelopeParts parse(const QByteArray &der);

// The text an envelope holds; refuses another version, algorithm, key length
// or field size, and a wrong password.
QString open(const QByteArray &der, const QString &password);

// seal + toBase64Lines, and fromBase64Text + open.
QByteArray encrypt(const QString &text, const QString &password);
QString decrypt(const QByteArray &base64, const QString &password);

// Digests of the UTF-16LE bytes of a text as upper-case hexadecimal text.
QString sha1Hex(const QString &text);
QString md4Hex(const QString &text);

// The password routine of EnvelopeFormat.h for an input text.
QString passwordOf(const QString &input);

// The folder from which libcrypto's provider modules are loaded; empty (the
// default) leaves libcrypto's own choice (OPENSSL_MODULES or its built-in
// folder). For tests and for installations that ship the module themselves.
void setModuleFolder(const QString &folder);

}  // namespace Platform::crypto

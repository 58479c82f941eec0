#include "Platform/TextFile.h"

#include "Platform/DurableFile.h"

#include <QFile>

namespace Platform::Cp1252 {

namespace {

// Byte of one code point; '?' when the code page has none.
char byteOf(char32_t cp)
{
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<char>(cp);
    for (int i = 0; i < 32; ++i) {
        if (kHighCharacters[i] == cp)
            return static_cast<char>(0x80 + i);
    }
    return '?';
}

// Byte of one UTF-16 unit that the code page has a byte for; -1 when it has
// none (a surrogate never has one).
int exactByte(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int i = 0; i < 32; ++i) {
        if (kHighCharacters[i] == c)
            return 0x80 + i;
    }
    return -1;
}

}  // namespace

QByteArray encode(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
            // A character outside the basic plane: never in the code page, one "?".
            out += '?';
            ++i;
        } else if (c.isSurrogate()) {
            out += '?';  // a lone half of a pair
        } else {
            out += byteOf(c.unicode());
        }
    }
    return out;
}

bool append(QByteArray &out, QStringView text)
{
    const qsizetype mark = out.size();
    out.resize(mark + text.size());
    char *p = out.data() + mark;
    for (const QChar c : text) {
        const int b = exactByte(c.unicode());
        if (b < 0) {
            out.resize(mark);
            return false;
        }
        *p++ = static_cast<char>(b);
    }
    return true;
}

QString decode(const QByteArray &bytes)
{
    QString out;
    out.resize(bytes.size());
    QChar *dst = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes.at(i));
        dst[i] = (b >= 0x80 && b < 0xA0) ? QChar(kHighCharacters[b - 0x80]) : QChar(b);
    }
    return out;
}

}  // namespace Platform::Cp1252

namespace Platform::TextFile {

std::optional<QString> read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return Cp1252::decode(bytes);
}

bool write(const QString &path, const QString &text)
{
    return DurableFile::replace(path, Cp1252::encode(text)).ok();
}

bool writeLines(const QString &path, const QStringList &lines)
{
    QString text;
    for (const QString &line : lines) {
        text += line;
        text += kCrLf;
    }
    return write(path, text);
}

}  // namespace Platform::TextFile

#pragma once

// Text files of one byte per character in the Windows-1252 code page with
// CR LF line ends, read and written as bytes (never in Qt's text mode).

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

namespace Platform::Cp1252 {

// Characters of the bytes 0x80 to 0x9F; every other byte is the character
// of the same number. The five bytes the code page leaves undefined (0x81,
// 0x8D, 0x8F, 0x90, 0x9D) read as the C1 control of the same number, so that
// any byte survives a read and a write.
inline constexpr char16_t kHighCharacters[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

// Unmappable characters become "?".
QByteArray encode(const QString &text);
// Appends the bytes of `text` to `out`; false, with `out` as it was, when a
// character has no byte in the code page (one that encode writes as "?").
// Reserve `out` to append without copying.
bool append(QByteArray &out, QStringView text);
QString decode(const QByteArray &bytes);

}  // namespace Platform::Cp1252

namespace Platform::TextFile {

// Whole file as text; nullopt when it cannot be opened.
std::optional<QString> read(const QString &path);
// Replaces the file by the text as Windows-1252 bytes, whole or not at all
// and owner-only (DurableFile.h); false when it cannot be written (an older
// file then stays as it was).
bool write(const QString &path, const QString &text);
// Lines joined with CR LF, each line ended by CR LF.
bool writeLines(const QString &path, const QStringList &lines);
inline const QString kCrLf = QStringLiteral("\r\n");

}  // namespace Platform::TextFile

#pragma once

// Text files of one byte per character in the Windows-1252 code page with
// CR LF line ends, read and written as bytes (never in Qt's text mode).

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

namespace Platform::Cp1252 {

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

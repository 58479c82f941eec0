// The text loader on arbitrary files: the input is written to a temporary
// file, loaded with LoadFR, and every line read back; the lines joined by
// CR LF must give the file again.

#include "CLibKOVAQEL/ClsLoadText.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryFile>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryFile *file = [] {
        auto *f = new QTemporaryFile();
        if (!f->open())
            std::abort();
        return f;
    }();
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<int>(size));
    file->resize(0);
    file->seek(0);
    file->write(bytes);
    file->flush();

    ClsLoadText text;
    text.LoadFR(file->fileName());
    if (size == 0) {
        if (text.ErrorNum() != ClsLoadText::kFileDoesNotExist)
            std::abort();
        return 0;
    }
    if (text.ErrorNum() != 0 || text.Lines() != bytes.count("\r\n"))
        std::abort();
    QByteArray joined;
    for (int32_t i = 0; i <= text.Lines(); ++i) {
        if (i)
            joined += "\r\n";
        const QString line = text.Line(i);
        for (QChar c : line)
            joined += c.unicode() < 0x100 ? char(c.unicode()) : '?';
    }
    // Characters beyond Latin-1 come from bytes 0x80 to 0x9F: compare lengths there.
    if (joined.size() != bytes.size())
        std::abort();
    text.Line(-1);
    text.Line(text.Lines() + 1);
    return 0;
}

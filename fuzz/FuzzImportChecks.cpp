// The invoice line checks on arbitrary lines: the input's first byte picks
// the chosen period and taxpayer kind, the rest is the line as Windows-1252
// bytes, split as the import splits it.

#include "Platform/TextFile.h"
#include "core/interchange/FakturFile.h"
#include "core/interchange/ImportChecks.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t pick = data[0];
    Core::importChecks::LineContext context;
    context.taxMonth = {1 + pick % 12, 2000 + pick % 10};
    context.kps = pick & 0x10;
    if (!(pick & 0x20))
        context.correction = pick % 3;
    const QString line =
        Platform::Cp1252::decode(QByteArray(reinterpret_cast<const char *>(data + 1), static_cast<int>(size - 1)));
    const QStringList messages = Core::importChecks::ValidasiBaris(Core::fakturFile::splitLine(line), context);
    // Every rule adds at most one message, and none holds ";".
    if (messages.size() > 17 || Core::importChecks::joined(messages).count(QLatin1Char(';')) !=
                                    (messages.isEmpty() ? 0 : messages.size() - 1))
        std::abort();
    Core::importChecks::amount(line);
    return 0;
}

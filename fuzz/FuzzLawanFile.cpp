// The counterparty line checks on arbitrary lines (Windows-1252 bytes,
// split at ";").

#include "Platform/TextFile.h"
#include "core/interchange/FakturFile.h"
#include "core/interchange/LawanFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString line =
        Platform::Cp1252::decode(QByteArray(reinterpret_cast<const char *>(data), static_cast<int>(size)));
    const Core::lawanFile::LineCheck check = Core::lawanFile::ValidasiBaris(Core::fakturFile::splitLine(line));
    // Any byte string, including an empty one, is checked as one line. More than four messages or
    // a missing-field count outside 0 to 4 aborts, which the fuzzer reports as a crash.
    if (check.messages.size() > 4 || check.missingFields < 0 || check.missingFields > 4)
        std::abort();
    return 0;
}

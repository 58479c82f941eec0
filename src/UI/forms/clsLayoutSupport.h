#pragma once

// Shared by the layout classes: positions and sizes are 16-bit numbers of
// twips; a value outside that range cannot be stored or set.

#include "Platform/ComError.h"

#include <QtGlobal>

#include <cmath>

namespace LayoutSupport {

// The platform's "Overflow".
constexpr uint32_t kOverflow = 0x800A0006;

inline qint16 to16(double twips)
{
    const double r = std::nearbyint(twips);
    if (!std::isfinite(r) || r < -32768.0 || r > 32767.0)
        throw Platform::ComError(kOverflow, QStringLiteral("Overflow"));
    return static_cast<qint16>(r);
}

}  // namespace LayoutSupport

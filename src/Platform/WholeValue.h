#pragma once

// A stored value as a whole number, as a field reads it (Field::toLongLong):
// Null is 0, a real is rounded, a text is read as a number in the regional
// format; a text that is none fails with "Type mismatch" (ComError).

#include "Platform/DataAccessFwd.h"

namespace Platform {

long long wholeValue(const Value &v);

}  // namespace Platform

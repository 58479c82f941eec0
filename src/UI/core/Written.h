#pragma once

// Whether an action statement that the library ran without an error really
// changed a row: a statement that matched no row (an update of a row that is
// not there, an insert that a trigger skipped) runs without a failure but
// stores nothing, and must not be reported as saved.

#include "Platform/DataAccessFwd.h"

class ClsKOVAQEL;

namespace Core {

// The number of rows changed by the last insert, update or delete that ran
// on `con` (the rows of triggers it fired not counted); -1 when it cannot be
// read (the library has shown why).
long long rowsWritten(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib);

}  // namespace Core

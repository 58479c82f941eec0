#pragma once

// Steps that go on after an error: each step of a sequence runs whatever the
// steps before it did, and a failing step ends only itself. The failure is
// handed to the caller's handler (which may show it, or decide by its number
// whether to show it) and then dropped.

#include "Platform/Messages.h"

#include <exception>
#include <functional>
#include <vector>

namespace Platform {

using StepErrorHandler = std::function<void(const std::exception &)>;

// Runs `step`; a failure of it is passed to `onError` (when set) and goes no
// further. A failure that is not a std::exception reaches the handler as a
// std::exception whose what() is "Unknown error". A failure of the handler
// itself is dropped as well. True when the step ran to its end.
bool resumeNext(const std::function<void()> &step, const StepErrorHandler &onError = {});

// A handler that shows the failure's description in a plain message box (OK
// only, no icon, the program's title).
void showStepError(const std::exception &e);

// A handler that keeps the failure at the end of `told`, as showStepError
// would show it, for the window to show in its turn.
StepErrorHandler keepStepError(Messages &told);

}  // namespace Platform

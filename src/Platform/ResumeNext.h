#pragma once

// Steps that go on after an error: each step of a sequence runs whatever the
// steps before it did, and a failing step ends only itself. The failure is
// handed to the caller's handler (which may show it, or decide by its number
// whether to show it) and then dropped.
//
// A step either returns nothing or returns its Outcome: a step that finds a
// failure of its own (a value it cannot convert) returns it, and the data
// layer's exceptions it meets are caught here.

#include "Platform/Messages.h"

#include <exception>
#include <functional>
#include <type_traits>
#include <vector>

namespace Platform {

using StepErrorHandler = std::function<void(const std::exception &)>;

// Runs `step`, which returns nothing or an Outcome; a failure of it is
// passed to `onError` (when set) and goes no further. A failed outcome
// reaches the handler as the ComError of its head (number, text, source), as
// a caught error of that number would; a failure that is not a
// std::exception as a std::exception whose what() is "Unknown error". A
// failure of the handler itself is dropped as well. True when the step ran
// to its end and succeeded.
bool resumeNext(const std::function<Outcome()> &step, const StepErrorHandler &onError = {});

template <class Step, std::enable_if_t<std::is_void_v<std::invoke_result_t<const Step &>>, int> = 0>
bool resumeNext(const Step &step, const StepErrorHandler &onError = {})
{
    return resumeNext(std::function<Outcome()>([&step]() -> Outcome {
                          step();
                          return {};
                      }),
                      onError);
}

// A handler that shows the failure's description in a plain message box (OK
// only, no icon, the program's title).
void showStepError(const std::exception &e);

// A handler that keeps the failure at the end of `told`, as showStepError
// would show it, for the window to show in its turn.
StepErrorHandler keepStepError(Messages &told);

}  // namespace Platform

/*
 * Runs one step and turns each way it can fail into a call of the optional handler: a failed
 * Outcome, a std::exception, or anything else thrown. handle() swallows the handler's own
 * exceptions. Only a step that returns a good outcome yields true.
 */
#include "Platform/ResumeNext.h"

#include "Platform/ComError.h"
#include "Platform/MessageService.h"

#include <stdexcept>

namespace Platform {

namespace {

void handle(const StepErrorHandler &onError, const std::exception &e)
{
    if (!onError)
        return;
    try {
        onError(e);
    } catch (...) {
        // a handler that fails ends only itself, like the step
    }
}

}  // namespace

bool resumeNext(const std::function<Outcome()> &step, const StepErrorHandler &onError)
{
    try {
        const Outcome done = step();
        if (done.ok())
            return true;
        const Failure &f = done.failure();
        handle(onError, ComError(f.number, f.text, f.source));
    } catch (const std::exception &e) {
        handle(onError, e);
    } catch (...) {
        handle(onError, std::runtime_error("Unknown error"));
    }
    return false;
}

void showStepError(const std::exception &e) { MsgBox(errorDescription(e), mb::OKOnly); }

StepErrorHandler keepStepError(Messages &told)
{
    // Captures told by reference, so it must outlive the returned handler.
    return [&told](const std::exception &e) { told.add(Failure::of(e)); };
}

}  // namespace Platform

/*
 * Turns caught exceptions into failures and keeps each outcome's chain head first, so failure,
 * focus, show and raise read its front while origin reads its back and causedBy appends after it.
 */
#include "Platform/Outcome.h"

#include "Platform/ComError.h"

namespace Platform {

Failure Failure::of(const std::exception &e)
{
    // A ComError keeps its own number and source; any other exception becomes a bare text failure
    // with number 0, no source and a plain box.
    if (const auto *com = dynamic_cast<const ComError *>(&e))
        return error(com->description(), com->number(), com->source());
    return Failure(errorDescription(e));
}

const Failure &Outcome::failure() const
{
    static const Failure none;
    return ok() ? none : failures_.front();
}

const Failure &Outcome::origin() const
{
    static const Failure none;
    return ok() ? none : failures_.back();
}

Outcome &Outcome::because(Failure head)
{
    failures_.insert(failures_.begin(), std::move(head));
    return *this;
}

Outcome &Outcome::causedBy(const Outcome &cause)
{
    failures_.insert(failures_.end(), cause.failures_.begin(), cause.failures_.end());
    return *this;
}

int Outcome::show() const
{
    return ok() ? 0 : failures_.front().show();
}

void Outcome::raise() const
{
    if (ok())
        return;
    const Failure &f = failures_.front();
    throw ComError(f.number, f.text, f.source);
}

}  // namespace Platform

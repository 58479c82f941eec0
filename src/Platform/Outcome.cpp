#include "Platform/Outcome.h"

#include "Platform/ComError.h"

namespace Platform {

Failure Failure::of(const std::exception &e)
{
    if (const auto *com = dynamic_cast<const ComError *>(&e))
        return Failure{com->description(), com->number(), com->source()};
    return Failure{errorDescription(e)};
}

Failure Failure::refusal(const QString &text, int style, const QString &title, int focus)
{
    return Failure(text, 0, QString(), style, title, focus);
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
    if (ok())
        return 0;
    const Failure &f = failures_.front();
    return MsgBox(f.text, f.style, f.title);
}

void Outcome::raise() const
{
    if (ok())
        return;
    const Failure &f = failures_.front();
    throw ComError(f.number, f.text, f.source);
}

}  // namespace Platform

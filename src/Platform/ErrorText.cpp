/*
 * Gives an exception's text: a ComError's own description, else what() decoded from the locale's
 * encoding.
 */
#include "Platform/ComError.h"

namespace Platform {

QString errorDescription(const std::exception &e)
{
    if (auto *c = dynamic_cast<const ComError *>(&e))
        return c->description();
    return QString::fromLocal8Bit(e.what());
}

}  // namespace Platform

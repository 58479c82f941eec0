/*
 * Raises the library's run-time errors as ComError with fixed texts, converts import texts and
 * field values to 16-bit or whole numbers with range checks, and runs work as one WorkUnit.
 * Exceptions thrown by the conversions or by the work end in inUnit. There the unit is rolled back
 * and the exception becomes an Outcome through failureOf.
 */
#include "CLibKOVAQEL/LibSupport.h"

#include "Platform/MessageService.h"
#include "Platform/Regional.h"

#include <cmath>

namespace LibSupport {

namespace mb = Platform::mb;
using Platform::ComError;

void raise(uint32_t number)
{
    QString text;
    switch (number) {
    case err::Overflow: text = QStringLiteral("Overflow"); break;
    case err::SubscriptOutOfRange: text = QStringLiteral("Subscript out of range"); break;
    case err::TypeMismatch: text = QStringLiteral("Type mismatch"); break;
    case err::ObjectNotSet: text = QStringLiteral("Object variable or With block variable not set"); break;
    case err::InvalidUseOfNull: text = QStringLiteral("Invalid use of Null"); break;
    // An unknown number keeps its own number but gets the generic text.
    default: text = QStringLiteral("Application-defined or object-defined error"); break;
    }
    throw ComError(number, text, kSource);
}

void showPlain(const QString &text)
{
    Platform::MsgBox(text, mb::OKOnly, QString());
}

Platform::Outcome failureOf(const std::exception &e)
{
    Platform::Outcome failed = Platform::Outcome::of(e);
    // Only a generic failure gets the refusal message added; every other error stays as
    // Outcome::of made it.
    if (const auto *c = dynamic_cast<const ComError *>(&e); c && c->number() == Platform::hr::E_FAIL_)
        failed.because(Platform::Failure(kChangeRefused, mb::Critical, kChangeRefusedTitle, -1, c->number(), kSource));
    return failed;
}

void requireConnection(const Platform::ConnectionPtr &con)
{
    if (!con)
        raise(err::ObjectNotSet);
}

short toShort(const QString &text)
{
    const auto d = Platform::Regional::parseNumber(text);
    if (!d || !std::isfinite(*d))
        raise(err::TypeMismatch);
    // The range is checked after rounding, so 32767.4 gives 32767 while 32767.5 rounds to 32768
    // and overflows.
    const double r = std::nearbyint(*d);  // the default rounding mode: half to even
    if (r < -32768.0 || r > 32767.0)
        raise(err::Overflow);
    return static_cast<short>(r);
}

long long toWholeFloor(const QString &text)
{
    const auto d = Platform::Regional::parseNumber(text);
    if (!d || !std::isfinite(*d))
        raise(err::TypeMismatch);
    // Rounds down, so -2.5 gives -3.
    const double r = std::floor(*d);
    // Amounts are whole rupiah held exactly: beyond 2^53 a double has lost them.
    if (std::fabs(r) > 9007199254740992.0)
        raise(err::Overflow);
    return static_cast<long long>(r);
}

short toShort(const Platform::Value &value)
{
    if (Platform::isNull(value))
        raise(err::InvalidUseOfNull);
    bool ok = false;
    if (value.typeId() == QMetaType::QString)
        return toShort(value.toString());
    const double d = value.toDouble(&ok);
    if (!ok)
        raise(err::TypeMismatch);
    const double r = std::nearbyint(d);
    if (r < -32768.0 || r > 32767.0)
        raise(err::Overflow);
    return static_cast<short>(r);
}

namespace {

// A base initializer cannot hold a statement, so this lets the null check run before the
// Transaction base is built.
const Platform::ConnectionPtr &required(const Platform::ConnectionPtr &con)
{
    requireConnection(con);
    return con;
}

}  // namespace

WorkUnit::WorkUnit(const Platform::ConnectionPtr &con, const QString &name) : Transaction(required(con), name) {}

Platform::Outcome inUnit(const Platform::ConnectionPtr &con, const QString &name, const std::function<void()> &work)
{
    try {
        WorkUnit unit(con, name);
        // commit sits inside the inner try, so a failing commit is rolled back too.
        try {
            work();
            unit.commit();
            return Platform::Outcome::success();
        } catch (const std::exception &e) {
            unit.rollback();
            return failureOf(e);
        }
    } catch (const std::exception &e) {
        // The unit could not be begun.
        return Platform::Outcome::of(e);
    }
}

}  // namespace LibSupport

/*
 * Builds the core's run-time failures through Platform::Failure::error, from a text, a number and
 * a source. Only typeMismatch passes a source on; every other one gives an empty source.
 */
#include "core/RunTimeErrors.h"

#include "Platform/ComError.h"

namespace Core::runTime {

Platform::Failure typeMismatch(const QString &source)
{
    // The low word of 0x800A000D is the number 13 the header gives; invalidUseOfNull, objectNotSet
    // and overflow use the same form with 94, 91 and 6.
    return Platform::Failure::error(kTypeMismatch, 0x800A000D, source);
}

Platform::Failure invalidUseOfNull()
{
    return Platform::Failure::error(QStringLiteral("Invalid use of Null"), 0x800A005E, QString());
}

Platform::Failure objectNotSet()
{
    return Platform::Failure::error(QStringLiteral("Object variable or With block variable not set"), 0x800A005B,
                                    QString());
}

Platform::Failure overflow() { return Platform::Failure::error(QStringLiteral("Overflow"), 0x800A0006, QString()); }

// The two record-set failures take their numbers from Platform::hr instead of that form.
Platform::Failure noCurrentRecord()
{
    return Platform::Failure::error(QStringLiteral("Either BOF or EOF is True, or the current record has been "
                                                   "deleted. Requested operation requires a current record."),
                                    Platform::hr::ADO_BOF_EOF, QString());
}

Platform::Failure objectClosed()
{
    return Platform::Failure::error(kObjectClosed, Platform::hr::ADO_OBJECT_CLOSED, QString());
}

}  // namespace Core::runTime

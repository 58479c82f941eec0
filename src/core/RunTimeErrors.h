#pragma once

// The run-time errors the core tells where a value cannot be converted or an
// object it reads from is not there: the text and number the platform gives
// them, no source unless one is named, shown in a plain box. A step returns
// one as its failure (a step of Platform::resumeNext hands it to its handler
// as a caught error of the same number, text and source).

#include "Platform/Outcome.h"

#include <QString>

namespace Core::runTime {

inline const QString kTypeMismatch = QStringLiteral("Type mismatch");
inline const QString kSubscriptOutOfRange = QStringLiteral("Subscript out of range");
inline const QString kObjectClosed = QStringLiteral("Operation is not allowed when the object is closed.");

// A value that cannot be converted (number 13).
Platform::Failure typeMismatch(const QString &source = QString());
// A Null where a value is needed (number 94).
Platform::Failure invalidUseOfNull();
// A use of an object that is not there (number 91).
Platform::Failure objectNotSet();
// A number beyond the range of its type (number 6).
Platform::Failure overflow();
// A record set with no current record (ADO_BOF_EOF).
Platform::Failure noCurrentRecord();
// A use of a record set that is closed (ADO_OBJECT_CLOSED).
Platform::Failure objectClosed();

// Where a rule tells one of these texts as a refusal of its own (a plain box,
// number 0: an SSP box of the main sheet that holds no number, a counterparty
// line short of a field), it names the text above.

}  // namespace Core::runTime

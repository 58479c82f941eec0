#pragma once

// What the entry dialog's checks share among their files: the tax month as a
// (year, month) pair and the forms of what they tell.

#include "Platform/Outcome.h"
#include "core/entry/EntryChecks.h"

#include <QDate>
#include <QString>

namespace Core::entry::checks {

// Months counted from year 0, so that (year, month) pairs compare as numbers.
inline int monthIndex(const QDate &d) { return d.year() * 12 + d.month(); }
inline int periodIndex(const EntryValues &v) { return v.period.year * 12 + v.period.month; }

// Tells a refusal: critical icon, OK, "Konfirmasi"; `control` takes the
// focus. Gives false, so that a check can end with `return refuse(...)`.
bool refuse(Validation &out, const QString &text, int control);

// Tells a look-up that failed: the library's message (the failure's head),
// then, in a plain box, the error that the use of the record set it leaves
// unopened raises.
void lookUpFailed(Validation &out, const Platform::Outcome &failed);

}  // namespace Core::entry::checks

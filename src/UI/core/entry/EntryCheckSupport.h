#pragma once

// What the entry dialog's checks share among their files: the tax month as a
// (year, month) pair, the forms of their messages and the one-row look-up.

#include "Platform/DataAccessFwd.h"
#include "UI/core/entry/Entry.h"

#include <QDate>
#include <QString>
#include <QVector>

class ClsKOVAQEL;

namespace Core::entry::checks {

// Months counted from year 0, so that (year, month) pairs compare as numbers.
inline int monthIndex(const QDate &d) { return d.year() * 12 + d.month(); }
inline int periodIndex(const EntryValues &v) { return v.year * 12 + v.month; }

// A refusal's message: critical icon, OK, "Konfirmasi"; `control` takes the
// focus. Gives false, so that a check can end with `return refuse(...)`.
bool refuse(const QString &text, int control, int &focus);

// A run-time error's description in a plain box (OK, no icon, the program's
// title).
void showError(const QString &description);

// The first row of a look-up. `read` false: the look-up failed (the library
// has shown its message) and `error` holds the description of the failure
// that the use of its record set raises.
struct FirstRow {
    bool read = false;
    QString error;
    QVector<QVariant> values;  // the selected columns; empty: no row
    bool found() const { return !values.isEmpty(); }
};
// Runs `sql` through the library and takes the first `columns` columns of its
// first row.
FirstRow firstRow(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const QString &sql,
                  const Platform::Params &params, int columns);

}  // namespace Core::entry::checks

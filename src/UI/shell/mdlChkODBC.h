#pragma once

// Whether a data source is listed in the registry store.

#include <QString>

namespace mdlChkODBC {

// True when "SOFTWARE\ODBC\ODBC.INI\ODBC Data Sources" of the local machine
// has a value named sDSN that fits into 255 bytes. Only the listing is
// looked at, not the data source's own key. False on any failure.
bool DSNExists(const QString &sDSN);

// Reads a value of a key of the local machine as text into buffer, whose
// length is the room offered; true when it was read.
bool QueryRegValue(const QString &key, const QString &name, QString &buffer);

}  // namespace mdlChkODBC

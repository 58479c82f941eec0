#pragma once

// The invoice interchange file: Windows-1252 text, every line ended by CR LF,
// a fixed header line, then one invoice per line in 19 fields separated by
// ";" (no quoting, no escaping, no separator after the last field). The
// export writes it; the invoice import reads it back line by line.

#include "CLibKOVAQEL/InterchangeFields.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace Core::fakturFile {

// The fields of a data line, numbered as in the header, are the data
// library's table FakturFields (LineField, kLineFieldCount, kLineFields), by
// which the library's import store names them as well.

// The header line without its CR LF: the fields' labels joined by ";" (284
// characters).
QString headerLine();

// One data line without its CR LF: the fields joined by ";". Fields are
// written as given; a field holding ";" or a line end cannot be carried
// (see canCarry).
QString joinLine(const QStringList &fields);

// False when a value holds ";", CR or LF, which the file cannot carry.
bool canCarry(QStringView value);

// Appends one line as the file holds it: the fields joined by ";" in
// Windows-1252 bytes, then CR LF. False, with `out` left as it was, when a
// field cannot be carried (canCarry) or holds a character that Windows-1252
// has no byte for (which the file would carry as "?").
bool appendLine(QByteArray &out, const QStringList &fields);
// Appends one field's bytes, as appendLine does (no separator); false, with
// `out` as it was, when the field cannot be carried.
bool appendField(QByteArray &out, QStringView field);

// A data line split at every ";" into its fields, numbered from 0. An empty
// line has no field at all (not one empty field), as the reader of the
// original file format splits it.
QStringList splitLine(const QString &line);

}  // namespace Core::fakturFile

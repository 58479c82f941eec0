#pragma once

// Field declarations in the data-shaping form kept in refschForm:
//
//   SHAPE APPEND NEW adVarChar(15) AS NPWP, NEW adSmallInt AS MS_PAJAK, ...
//
// Keywords and type names in any letter case, blanks free; a field name bare
// (letters, digits, "_") or in brackets, double quotes, single quotes or back
// quotes (the closing character doubled stands for itself). Text types take
// an optional width, adNumeric and adDecimal an optional (precision[, scale]);
// the other types take none. From such a text comes an empty, unconnected
// record set with those fields.

#include "Platform/DataAccess.h"

#include <QString>

#include <vector>

namespace FormShaper {

// How a field takes the values given to it.
enum class FieldKind { Text, Integer, Boolean, Number, Date, Variant };

struct ShapeField {
    QString name;
    QString typeName;  // the data type as the table of types spells it ("adVarChar")
    FieldKind kind = FieldKind::Variant;
    Platform::DataType type = Platform::DataType::Empty;
    // Text: the declared width in characters (0 when none is given);
    // the other types: their width in bytes.
    int definedSize = 0;
    // Integer kinds: the range the type holds.
    qint64 minimum = 0;
    qint64 maximum = 0;
    // Number kinds: significant digits kept (0: all of a double), and the
    // decimal places kept (-1: no rounding).
    int precision = 0;
    int scale = -1;
};

// The fields of a schema text, in order. Throws Platform::ComError
// (DB_E_ERRORSINCOMMAND) for an empty text and for anything it cannot read,
// naming the 1-based character position.
std::vector<ShapeField> parseShapeSchema(const QString &text);

// A new, open record set with those fields and no records, with no database
// behind it.
Platform::RecordsetPtr createFieldSet(const std::vector<ShapeField> &fields);

}  // namespace FormShaper

#pragma once

// Whether a text read out of a package envelope is a well-formed plain
// package (Package.h) of the return its file name names.
//
// The envelope carries no check value: a damaged envelope or a wrong
// password can still decrypt to some text. What was decrypted is therefore
// checked against the package's own form: lines ended by CR LF, characters
// of the text files' code page only, the tax kind "132" and a known line
// kind on every line, the lines in their order with the number of fields of
// their kind, the closing ";", numbers where the lines carry numbers; and the
// header's taxpayer number and every sheet's key (taxpayer number, month
// written twice, year, correction) equal to what the file name gives.

#include "Platform/Period.h"

#include <QString>

#include <optional>

namespace Core::package {

// The return a package file name (without its folder) names, taxpayer number
// and period, from its parts: 15 digits, the month as two digits twice, four
// digits of the year, the correction's digits, "F907105.csv". nullopt for any
// other name.
std::optional<Platform::ReturnKey> namedReturn(const QString &fileName);

// Why `text` is not a well-formed plain package of `named` ("line N: ...");
// empty when it is one.
QString plainTextFault(const QString &text, const Platform::ReturnKey &named);

}  // namespace Core::package

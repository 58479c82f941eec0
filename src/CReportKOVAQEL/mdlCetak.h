#pragma once

// Shared pieces of the printed sheets.

#include <QString>
#include <QtGlobal>

namespace mdlCetak {

// A correction number in Indonesian words, as the sheets print it between
// " (" and ")" after the digits: 0 to 99; 100 and above (or a negative
// number) give the empty text. Each word keeps its own blanks, so two words
// meet with two blanks (35 gives " Tiga  Puluh  Lima ").
QString Terbilang(qint16 number);

// The word of one digit, blanks on both sides; 0 gives " Puluh " (the word
// of the tens). Any other value gives the empty text.
QString NamaAngka(qint16 digit);

// A text in an "@" pattern: the characters of the text, from the right,
// take the places of the "@" signs and the pattern's other characters stay;
// places left over get a blank, characters left over stand in front.
QString FormatAt(const QString &text, const QString &pattern);

}  // namespace mdlCetak

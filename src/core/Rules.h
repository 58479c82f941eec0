#pragma once

// Rules that windows of every part of the program share: dates as typed,
// taxpayer numbers and the "@"-place formats.

#include <QString>

namespace Core {

// True when sDate, "dd/MM/yyyy", splits at "/" into a second part that reads
// as a number not above 12 and the whole text is a date.
bool IsValidDate(const QString &sDate);

// True when sNPWP is 15 digits whose first nine begin with "24" and hold 0 to
// 1520 in digits 5 to 8, or are "000000000", or are the first eight followed
// by their check digit. Shows nothing; false after any failure.
bool IsValidNPWP(const QString &sNPWP);

// The text laid into a format of "@" places, as the platform's formatting
// does: the places are filled from the right, missing characters show as
// blanks, extra ones stand in front.
QString FormatAt(const QString &text, const QString &format);
inline const QString kNPWPFormat = QStringLiteral("@@.@@@.@@@.@-@@@.@@@");
// A taxpayer number as "@@.@@@.@@@.@-@@@.@@@".
QString FormatNPWP(const QString &npwp);

// A taxpayer number as typed with its punctuation ("." and "-") taken out.
QString withoutPunctuation(QString text);
// Exactly fifteen digits.
bool isFifteenDigits(const QString &text);

}  // namespace Core

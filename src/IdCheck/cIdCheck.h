#pragma once

// The check digit of a taxpayer number (NPWP). Of its 15 digits, digits 1 to
// 8 are the base number and digit 9 is the base's check digit: a Luhn
// (modulus 10) digit, except that the all-zero base gets 10.
//
// The class keeps no state. Each operation catches its own errors: it shows
// the error's description in a plain message box and returns an empty or zero
// result, so no error reaches the caller.

#include <QString>
#include <QtGlobal>

class cIdCheck {
public:
    // The first eight characters of NP (fewer when NP is shorter), without
    // leading and trailing blanks, followed by their check digit written
    // without leading zeros: nine characters for an eight-digit base, ten for
    // the all-zero base ("0000000010"). Empty text after a failure of its own.
    QString NPCD(const QString &NP);

    // The check digit (0 to 10) of characters 1 to 8 of NP. A character that
    // is not a digit, or a missing one, is reported once and gives 0.
    qint16 CD(const QString &NP);

    // X * Y, less 9 when the product is above 9: with a digit and a weight of
    // 1 or 2 the digit itself or the digit sum of its double. A product beyond
    // the 16-bit range is reported as an overflow and gives 0.
    qint16 K(qint16 X, qint16 Y);
};

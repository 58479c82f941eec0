#pragma once

// Small text helpers shared by every library: the platform's own notion of a
// digit, a letter and a blank, which never depends on the locale or on
// Unicode categories.

#include <QChar>
#include <QString>

namespace Platform {

// "0" to "9" only (no other Unicode digits).
inline bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// "A" to "Z" and "a" to "z" only.
inline bool isLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

// True when the text is not empty and every character is a digit.
inline bool isDigits(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        if (!isDigit(c))
            return false;
    }
    return true;
}

// The text with leading and trailing blanks (spaces only, not tabs or line
// ends) removed.
inline QString trimBlanks(const QString &text)
{
    qsizetype begin = 0, end = text.size();
    while (begin < end && text.at(begin) == QLatin1Char(' '))
        ++begin;
    while (end > begin && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.mid(begin, end - begin);
}

}  // namespace Platform

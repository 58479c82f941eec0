#pragma once

// The fixed regional rules of the program: dates "dd/MM/yyyy", "." for
// thousands, "," for decimals, Indonesian month names. Nothing here reads
// the system locale. The clock can be set by tests.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>

namespace Platform::Regional {

inline const QString kShortDate = QStringLiteral("dd/MM/yyyy");
inline constexpr QChar kThousands = QLatin1Char('.');
inline constexpr QChar kDecimal = QLatin1Char(',');

// Clock: the real one unless a test sets a fixed time (invalid: real clock).
QDateTime now();
QDate today();
void setClock(const QDateTime &fixed);

// "dd/MM/yyyy".
QString formatDate(const QDate &d);
// Reads "d/M/yyyy" or "dd/MM/yyyy" (also a two-digit year, taken as 19xx
// for 30 to 99 and 20xx below); nullopt when it is no date.
std::optional<QDate> parseDate(const QString &text);

// "#,##0;(#,##0)": whole units with "." grouping, negatives in brackets.
QString formatAmount(double value);
QString formatAmount(long long value);
// "#,##0;(#,##0)" of a stored amount: a whole number exactly, any other
// number rounded, a text read by the rules below (a text that holds no
// number stays as it is); Null (or no value) gives the empty text.
QString amountText(const QVariant &value);
// "#,##0" (a leading "-" for negatives).
QString formatNumber(long long value);
// Reads a number with "," as decimal separator and "." grouping; nullopt
// when the text is not numeric.
std::optional<double> parseNumber(const QString &text);
// Whether the text reads as a number under the rules above (as the
// platform's numeric test does: blanks around it allowed, a sign, digits with
// "." grouping and one ",").
bool isNumeric(const QString &text);
// A number as the platform writes it: "," decimal, no grouping.
QString numberToText(double value);

// "Januari" .. "Desember" for 1..12; empty otherwise.
QString monthName(int month);

}  // namespace Platform::Regional

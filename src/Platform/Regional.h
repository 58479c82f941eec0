#pragma once

// The fixed regional rules of the program: dates "dd/MM/yyyy", "." for
// thousands, "," for decimals, Indonesian month names. Nothing here reads
// the system locale. The clock can be set by tests.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>
#include <type_traits>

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

// An amount, "#,##0;(#,##0)": whole units with "." between groups of three,
// a negative in brackets without its sign ("(1.500.000)"). The windows and
// the printed forms show every amount through one of these two, by the kind
// of value the amount comes as.
//
// A whole number, exactly (also beyond the 53 bits of a double).
QString amountText(long long value);
// A value as a field, a record or a box holds it: a whole number exactly;
// any other number rounded to whole units first, halves away from zero
// (2,5 gives "3", -2,5 "(3)"); a text read by parseNumber below and shown
// so ("1.234,5" gives "1.235"), a text that holds no number as it is; Null
// (or no value) the empty text.
QString amountText(const QVariant &value);
// A number with a fraction is shown as a value, amountText(QVariant(x)):
// taken as a whole number it would be cut instead of rounded.
template <class T, std::enable_if_t<std::is_floating_point_v<T>, int> = 0>
QString amountText(T value) = delete;

// A count or a position, "#,##0": "." grouping, a leading "-" for a
// negative. Not an amount.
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

/*
 * Implements the program's fixed regional rules without consulting the system locale. It provides
 * a clock that tests can pin through a mutex-guarded fixed time, dd/MM/yyyy dates, and amounts and
 * counts with "." grouping. It also reads and writes numbers with "," decimals. Every writer
 * groups the digits of a magnitude through grouped(). Text input goes through parseNumber, which
 * trims blanks, strips a sign or brackets, and lets readBody turn the body into C notation for
 * QLocale::c().
 */
#include "Platform/Regional.h"

#include "Platform/Text.h"

#include <QLocale>
#include <QMutex>
#include <QMutexLocker>

#include <cmath>
#include <limits>

namespace Platform::Regional {

namespace {

QMutex &clockMutex()
{
    static QMutex m;
    return m;
}

QDateTime &fixedClock()
{
    static QDateTime fixed;
    return fixed;
}

// Digits of a magnitude with "." between groups of three.
QString grouped(const QString &digits)
{
    QString out;
    out.reserve(digits.size() + digits.size() / 3);
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        // A separator goes before each digit that has a multiple of three digits after it. For
        // "1234567" (n = 7) that is at i = 1 and i = 4, giving "1.234.567".
        if (i > 0 && (n - i) % 3 == 0)
            out += kThousands;
        out += digits.at(i);
    }
    return out;
}

// Magnitude of a whole number, exact also for the smallest long long.
QString magnitudeDigits(long long value)
{
    // Negating in unsigned arithmetic wraps as intended, so the smallest long long gives
    // 9223372036854775808 where negating the signed value would overflow.
    const unsigned long long magnitude =
        value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    return QString::number(magnitude);
}

// An amount of a double: rounded to whole units first, halves away from
// zero; beyond the whole numbers by its digits.
QString roundedAmountText(double value)
{
    if (!std::isfinite(value))
        return QString::number(value);
    // std::round takes halves away from zero: 2.5 gives 3 and -2.5 gives -3, shown as "(3)".
    const double rounded = std::round(value);
    // Whole doubles below 2^63 convert exactly.
    if (std::fabs(rounded) < 9223372036854775808.0)
        return amountText(static_cast<long long>(rounded));
    // Beyond that range the double is already whole, so its fixed-point digits with no fraction
    // are grouped directly, in brackets for a negative.
    const QString digits = grouped(QString::number(std::fabs(rounded), 'f', 0));
    return rounded < 0 ? QLatin1Char('(') + digits + QLatin1Char(')') : digits;
}

bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

// Reads the body of a number (no sign, no blanks): digits, each "." between
// two digits of the whole part, and an optional "," with the fraction.
// Returns the number in C notation ("1234.5"), or an empty text.
QString readBody(QStringView body)
{
    QString plain;
    qsizetype i = 0;
    const qsizetype n = body.size();
    int wholeDigits = 0;
    while (i < n) {
        const QChar c = body.at(i);
        if (isDigit(c)) {
            plain += c;
            ++wholeDigits;
            ++i;
        } else if (c == kThousands) {
            // Grouping only between digits of the whole part.
            if (wholeDigits == 0 || i + 1 >= n || !isDigit(body.at(i + 1)))
                return QString();
            // A "." needs a digit before and after it but no group of three. So "1.23" reads as
            // 123, while "1." and ".5" are refused.
            ++i;
        } else {
            break;
        }
    }
    int fractionDigits = 0;
    // The "," becomes "." for C notation. A fraction may stand alone, so ",5" gives ".5".
    if (i < n && body.at(i) == kDecimal) {
        ++i;
        plain += QLatin1Char('.');
        while (i < n && isDigit(body.at(i))) {
            plain += body.at(i);
            ++fractionDigits;
            ++i;
        }
    }
    if (i != n || wholeDigits + fractionDigits == 0)
        return QString();
    return plain;
}

}  // namespace

QDateTime now()
{
    QMutexLocker lock(&clockMutex());
    if (fixedClock().isValid())
        return fixedClock();
    return QDateTime::currentDateTime();
}

QDate today() { return now().date(); }

void setClock(const QDateTime &fixed)
{
    QMutexLocker lock(&clockMutex());
    fixedClock() = fixed;
}

QString formatDate(const QDate &d)
{
    if (!d.isValid())
        return QString();
    int year = 0, month = 0, day = 0;
    d.getDate(&year, &month, &day);
    if (year >= 1 && year <= 9999) {  // the usual dates, written digit by digit
        // Each digit is the last decimal digit of its argument, so day 7 gives '0' and '7'. A
        // four-digit year is read off by dividing by 1000, 100, 10 and 1.
        auto digit = [](int v) { return QChar(char16_t(u'0' + v % 10)); };
        const QChar text[10] = {digit(day / 10),   digit(day),        QLatin1Char('/'), digit(month / 10),
                                digit(month),      QLatin1Char('/'),  digit(year / 1000), digit(year / 100),
                                digit(year / 10),  digit(year)};
        return QString(text, 10);
    }
    // Years outside 1 to 9999 take the general path, zero-padded to at least four digits.
    return QStringLiteral("%1/%2/%3")
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.year(), 4, 10, QLatin1Char('0'));
}

std::optional<QDate> parseDate(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('/'));
    if (parts.size() != 3)
        return std::nullopt;
    auto allDigits = [](const QString &s) {
        for (QChar c : s)
            if (!isDigit(c))
                return false;
        return !s.isEmpty();
    };
    const QString &day = parts[0], &month = parts[1], &year = parts[2];
    if (!allDigits(day) || !allDigits(month) || !allDigits(year))
        return std::nullopt;
    // Day and month have one or two digits; the year has two or four, so a three-digit year is
    // refused.
    if (day.size() > 2 || month.size() > 2 || (year.size() != 2 && year.size() != 4))
        return std::nullopt;
    int y = year.toInt();
    // Two-digit years pivot at 30: "29" gives 2029 and "30" gives 1930.
    if (year.size() == 2)
        y += y < 30 ? 2000 : 1900;
    const QDate date(y, month.toInt(), day.toInt());
    if (!date.isValid())
        return std::nullopt;
    return date;
}

QString amountText(long long value)
{
    const QString digits = grouped(magnitudeDigits(value));
    if (value < 0)
        return QLatin1Char('(') + digits + QLatin1Char(')');
    return digits;
}

QString amountText(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    switch (value.typeId()) {
    case QMetaType::QString: {
        // A text that reads as a number is rounded like a double, so "1.234,5" gives "1.235"; any
        // other text comes back unchanged.
        const std::optional<double> n = parseNumber(value.toString());
        return n ? roundedAmountText(*n) : value.toString();
    }
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Bool: return amountText(value.toLongLong());
    default: return roundedAmountText(value.toDouble());
    }
}

QString formatNumber(long long value)
{
    const QString digits = grouped(magnitudeDigits(value));
    return value < 0 ? QLatin1Char('-') + digits : digits;
}

std::optional<double> parseNumber(const QString &text)
{
    qsizetype begin = 0, end = text.size();
    while (begin < end && isBlank(text.at(begin)))
        ++begin;
    while (end > begin && isBlank(text.at(end - 1)))
        --end;
    QStringView t = QStringView(text).mid(begin, end - begin);
    if (t.isEmpty())
        return std::nullopt;

    bool negative = false;
    // Brackets and a sign exclude each other: "(-5)" leaves "-5" for readBody, which refuses it.
    if (t.front() == QLatin1Char('(') && t.back() == QLatin1Char(')')) {
        // The bracketed form that amountText writes for negatives.
        negative = true;
        t = t.mid(1, t.size() - 2);
    } else if (t.front() == QLatin1Char('-') || t.front() == QLatin1Char('+')) {
        negative = t.front() == QLatin1Char('-');
        t = t.mid(1);
    }
    const QString plain = readBody(t);
    if (plain.isEmpty())
        return std::nullopt;
    bool ok = false;
    // readBody yields C notation, so the C locale parses it whatever the system locale is.
    const double v = QLocale::c().toDouble(plain, &ok);
    if (!ok)
        return std::nullopt;
    return negative ? -v : v;
}

bool isNumeric(const QString &text) { return parseNumber(text).has_value(); }

QString numberToText(double value)
{
    if (!std::isfinite(value))
        return QString::number(value);
    if (value == 0)
        return QStringLiteral("0");
    // A whole value that fits a long long is written with all its digits, e.g. 1e15 as
    // "1000000000000000".
    if (value == std::trunc(value) && std::fabs(value) < 9223372036854775808.0)
        return QString::number(static_cast<long long>(value));
    // Fifteen significant digits, as the platform writes a double.
    QString s = QString::number(value, 'g', 15);
    // When 'g' fell back to an exponent for a value of at least 1, the same fifteen significant
    // digits are rewritten in fixed notation, and trailing fraction zeros and the point are cut.
    // 1e20 becomes "100000000000000000000". Values below 1 keep the exponent form.
    if (s.contains(QLatin1Char('e')) && std::fabs(value) >= 1) {
        const int wholeDigits = static_cast<int>(std::floor(std::log10(std::fabs(value)))) + 1;
        s = QString::number(value, 'f', std::max(0, 15 - wholeDigits));
        if (s.contains(QLatin1Char('.'))) {
            while (s.endsWith(QLatin1Char('0')))
                s.chop(1);
            if (s.endsWith(QLatin1Char('.')))
                s.chop(1);
        }
    }
    s.replace(QLatin1Char('.'), kDecimal);
    return s;
}

QString monthName(int month)
{
    static const char *const names[12] = {"Januari", "Februari", "Maret",     "April",   "Mei",      "Juni",
                                          "Juli",    "Agustus",  "September", "Oktober", "November", "Desember"};
    if (month < 1 || month > 12)
        return QString();
    return QString::fromLatin1(names[month - 1]);
}

}  // namespace Platform::Regional

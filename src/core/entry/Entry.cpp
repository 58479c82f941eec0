/*
 * Holds the entry dialog's value rules. They cover splitting the invoice key that is handed over,
 * turning amount texts into numbers and back, and the date defaults of a tax month. They also
 * build the stored forms of the kind, invoice code, serial and replaced number.
 */
#include "core/entry/Entry.h"

#include "Platform/Regional.h"

#include <QStringList>

#include <cmath>

namespace Core::entry {

namespace {

bool isNumberedKindText(const QString &kind)
{
    // The kinds are compared as text, so "01" or " 4" is not a numbered kind.
    return kind == QLatin1String("1") || kind == QLatin1String("4") || kind == QLatin1String("41")
           || kind == QLatin1String("5") || kind == QLatin1String("51");
}

// A whole value as integer text, anything else with the regional decimal
// separator.
QString plainNumber(double value) { return Platform::Regional::numberToText(value); }

}  // namespace

bool FakturKey::numbered() const { return isNumberedKindText(kind); }

QString FakturKey::branch() const { return numbered() ? number.left(3) : QString(); }

// A numbered key "0101234" gives branch "010" and serial "1234"; any other kind keeps the whole
// key as its serial.
QString FakturKey::serial() const { return numbered() ? number.mid(3) : number; }

FakturKey splitKey(const QString &sKeyInput)
{
    const QStringList parts = sKeyInput.split(QLatin1Char(';'));
    FakturKey k;
    // QStringList::value gives an empty text for a missing part; any parts after the third are
    // ignored.
    k.number = parts.value(0);
    k.kind = parts.value(1);
    k.partner = parts.value(2);
    return k;
}

int EntryValues::kindDigit() const
{
    bool ok = false;
    const int k = kind.trimmed().toInt(&ok);
    return ok ? k : 0;
}

std::optional<double> readAmount(const QString &text) { return Platform::Regional::parseNumber(text); }

// std::round rounds half away from zero: 2.5 gives "3" and -2.5 gives "-3".
QString editAmount(double value) { return plainNumber(std::round(value)); }

std::optional<QString> ppnDefault(const QString &dpp)
{
    const std::optional<double> v = readAmount(dpp);
    if (!v)
        return std::nullopt;
    // floor rounds toward minus infinity: a DPP of 1005 gives 100.5 and so "100", and -15 gives
    // -1.5 and so "-2".
    return plainNumber(std::floor(*v * (kVatRate / 100.0)));
}

std::optional<QString> negativeOf(const QString &text)
{
    const std::optional<double> v = readAmount(text);
    if (!v)
        return std::nullopt;
    // fabs makes an already negative input come out the same: "-500" also gives "-500".
    return QStringLiteral("-") + plainNumber(std::fabs(*v));
}

QString yearDigitsOf(int year) { return QString::number(year).mid(2, 2); }

QDate paymentDefault(const Platform::MonthOfYear &taxMonth, bool attachmentOne)
{
    const auto [month, year] = taxMonth;
    const int day = attachmentOne ? 7 : 15;
    // December rolls over into January of the next year: month 12 of 2023 gives 15 January 2024,
    // or the 7th for attachment one.
    return month < 12 ? QDate(year, month + 1, day) : QDate(year + 1, 1, day);
}

QDate defaultInvoiceDate(const QDate &today, const Platform::MonthOfYear &taxMonth)
{
    const auto [month, year] = taxMonth;
    const QDate first(year, month, 1);
    // A month or year that makes no date, such as month 0 of an unset period, gives an invalid
    // date.
    if (!first.isValid())
        return QDate();
    // If today is the 31st and the tax month is February 2023, the result is 28 February.
    return QDate(year, month, std::min(today.day(), first.daysInMonth()));
}

int storedKind(const EntryValues &v)
{
    const int k = v.kindDigit();
    if (k == 4 || k == 5)
        return k * 10 + v.replacedIndex;
    return k;
}

QString storedInvoiceCode(const EntryValues &v)
{
    bool ok = false;
    const int code = v.invoiceCode.trimmed().toInt(&ok);
    // A code that reads as a number is padded, so " 1" gives "01" and then "010", or "011" for
    // kind "5"; any other text is kept as typed.
    const QString two = ok ? QStringLiteral("%1").arg(code, 2, 10, QLatin1Char('0')) : v.invoiceCode;
    return two + (v.kind == QLatin1String("5") ? QLatin1Char('1') : QLatin1Char('0'));
}

QString storedSerial(const EntryValues &v)
{
    // Kind "2" keeps box 8 as typed, with no year in front.
    if (v.kind == QLatin1String("2"))
        return v.serial;
    QString year = v.yearDigits;
    bool ok = false;
    const int n = year.trimmed().toInt(&ok);
    // A year box holding "7" becomes "07"; an empty or non-numeric box stays as it is, so an empty
    // one adds nothing in front.
    if (ok)
        year = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
    return year + v.serial;
}

QString storedReplaced(const EntryValues &v) { return v.oldFormat ? v.replacedShown : v.replacedClip; }

}  // namespace Core::entry

#include "CReportKOVAQEL/mdlCetak.h"

#include <algorithm>

namespace mdlCetak {

QString NamaAngka(qint16 digit)
{
    static const char *const words[10] = {" Puluh ", " Satu ", " Dua ",    " Tiga ",     " Empat ",
                                          " Lima ",  " Enam ", " Tujuh ", " Delapan ", " Sembilan "};
    if (digit < 0 || digit > 9)
        return QString();
    return QString::fromLatin1(words[digit]);
}

QString Terbilang(qint16 number)
{
    const QString text = QString::number(number);
    auto digitAt = [&](int i) { return static_cast<qint16>(text.at(i).unicode() - u'0'); };
    if (text.size() == 1)
        return number == 0 ? QStringLiteral(" Nol ") : NamaAngka(number);
    if (text.size() != 2 || !text.at(0).isDigit())
        return QString();
    const qint16 tens = digitAt(0);
    const qint16 units = digitAt(1);
    if (tens == 1) {
        if (units == 0)
            return QStringLiteral(" Sepuluh ");
        if (units == 1)
            return QStringLiteral(" Sebelas ");
        return NamaAngka(units) + QStringLiteral("Belas ");
    }
    // 20 to 99: a multiple of ten takes its " Puluh " from the units' word.
    return NamaAngka(tens) + (units == 0 ? QString() : QStringLiteral(" Puluh ")) + NamaAngka(units);
}

QString FormatAt(const QString &text, const QString &pattern)
{
    // The pattern's places are filled from its right end with the text's
    // last characters (blanks once the text is used up); what the places
    // leave of the text stands before them.
    const qsizetype places = pattern.count(QLatin1Char('@'));
    const qsizetype rest = std::max<qsizetype>(0, text.size() - places);
    QString out(rest + pattern.size(), Qt::Uninitialized);
    QChar *o = out.data();
    std::copy(text.constData(), text.constData() + rest, o);
    qsizetype next = text.size() - 1;
    for (qsizetype i = pattern.size() - 1; i >= 0; --i) {
        if (pattern.at(i) == QLatin1Char('@'))
            o[rest + i] = next >= rest ? text.at(next--) : QLatin1Char(' ');
        else
            o[rest + i] = pattern.at(i);
    }
    return out;
}

}  // namespace mdlCetak

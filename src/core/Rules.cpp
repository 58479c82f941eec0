/*
 * Shared checks and formats: dates as typed, taxpayer numbers (NPWP), and the filling of "@"
 * format places from the right. It also has helpers that strip NPWP punctuation and test for
 * fifteen digits. Both checks catch any exception and answer false.
 */
#include "core/Rules.h"

#include "IdCheck/cIdCheck.h"
#include "Platform/Regional.h"
#include "Platform/Text.h"

#include <QStringList>

namespace Core {

bool IsValidDate(const QString &sDate)
{
    try {
        const QStringList parts = sDate.split(QLatin1Char('/'));
        if (parts.size() < 2)
            return false;
        // Only the month part gets its own range test, using the regional number reading; the
        // whole date is then left to parseDate.
        const std::optional<double> month = Platform::Regional::parseNumber(parts.at(1));
        if (!month || *month > 12)
            return false;
        return Platform::Regional::parseDate(sDate).has_value();
    } catch (...) {
        return false;
    }
}

bool IsValidNPWP(const QString &sNPWP)
{
    try {
        cIdCheck check;
        // Both the regional numeric test and the plain digit test must pass, so signs, separators
        // and blanks are refused.
        if (sNPWP.size() != 15 || !Platform::Regional::isNumeric(sNPWP))
            return false;
        if (!Platform::isDigits(sNPWP))
            return false;
        const QString base = sNPWP.left(9);
        // A first nine that starts with "24" and holds 0 to 1520 in positions 5 to 8 passes
        // without the NPCD comparison.
        if (base.startsWith(QLatin1String("24"))) {
            const int middle = base.mid(4, 4).toInt();
            if (middle >= 0 && middle <= 1520)
                return true;
        }
        return base == check.NPCD(base) || base == QLatin1String("000000000");
    } catch (...) {
        return false;
    }
}

QString FormatAt(const QString &text, const QString &format)
{
    QString out;
    // next walks the text from its end, in step with the walk over the format from its end.
    qsizetype next = text.size() - 1;
    for (qsizetype i = format.size() - 1; i >= 0; --i) {
        const QChar f = format.at(i);
        if (f == QLatin1Char('@'))
            out.prepend(next >= 0 ? text.at(next--) : QLatin1Char(' '));
        else
            out.prepend(f);
    }
    // Characters left over after every "@" is filled go in front unformatted: "12345" into "@@-@@"
    // gives "123-45", while "12" gives "  -12".
    if (next >= 0)
        out.prepend(text.left(next + 1));
    return out;
}

QString FormatNPWP(const QString &npwp) { return FormatAt(npwp, kNPWPFormat); }

QString withoutPunctuation(QString text)
{
    text.remove(QLatin1Char('.'));
    text.remove(QLatin1Char('-'));
    return text;
}

bool isFifteenDigits(const QString &text) { return text.size() == 15 && Platform::isDigits(text); }

}  // namespace Core

#include "IdCheck/cIdCheck.h"

#include "Platform/ComError.h"
#include "Platform/MessageService.h"
#include "Platform/Text.h"

namespace {

const QString kSource = QStringLiteral("IdCheck");

// Numbers of the run-time errors the operations report.
constexpr uint32_t kOverflow = 0x800A0006;
constexpr uint32_t kTypeMismatch = 0x800A000D;

void report(const QString &description)
{
    Platform::MsgBox(description, Platform::mb::OKOnly, QString());
}

qint16 to16(long value)
{
    if (value < -32768 || value > 32767)
        throw Platform::ComError(kOverflow, QStringLiteral("Overflow"), kSource);
    return static_cast<qint16>(value);
}

// The value of the digit at `index` (0-based); a missing character or one
// that is not a digit does not convert.
qint16 digitAt(const QString &text, int index)
{
    if (index >= text.size())
        throw Platform::ComError(kTypeMismatch, QStringLiteral("Type mismatch"), kSource);
    const QChar c = text.at(index);
    if (c < QLatin1Char('0') || c > QLatin1Char('9'))
        throw Platform::ComError(kTypeMismatch, QStringLiteral("Type mismatch"), kSource);
    return static_cast<qint16>(c.unicode() - u'0');
}

}  // namespace

QString cIdCheck::NPCD(const QString &NP)
{
    try {
        const QString base = NP.left(8);
        return Platform::trimBlanks(base) + QString::number(CD(base));
    } catch (const std::exception &e) {
        report(Platform::errorDescription(e));
    } catch (...) {
        report(QStringLiteral("Unknown error"));
    }
    return QString();
}

qint16 cIdCheck::CD(const QString &NP)
{
    try {
        qint16 sum = 0;
        for (int position = 1; position <= 8; ++position) {
            const qint16 digit = digitAt(NP, position - 1);
            const qint16 weight = position % 2 == 1 ? 1 : 2;
            sum = to16(static_cast<long>(sum) + K(digit, weight));
        }
        // Down to 1..10 (or 0 when nothing was added): a multiple of ten ends
        // at 10 and gives 0, the all-zero base ends at 0 and gives 10.
        while (sum > 10)
            sum = static_cast<qint16>(sum - 10);
        return static_cast<qint16>(10 - sum);
    } catch (const std::exception &e) {
        report(Platform::errorDescription(e));
    } catch (...) {
        report(QStringLiteral("Unknown error"));
    }
    return 0;
}

qint16 cIdCheck::K(qint16 X, qint16 Y)
{
    try {
        qint16 product = to16(static_cast<long>(X) * Y);
        if (product > 9)
            product = static_cast<qint16>(product - 9);
        return product;
    } catch (const std::exception &e) {
        report(Platform::errorDescription(e));
    } catch (...) {
        report(QStringLiteral("Unknown error"));
    }
    return 0;
}

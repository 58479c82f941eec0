#include "core/lists/InvoiceNumber.h"

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "Platform/DataAccess.h"
#include "Platform/Text.h"
#include "core/Statements.h"

#include <limits>

namespace Core::invoiceNumber {

namespace mb = Platform::mb;

namespace {

// The digits with leading zeros to eight places.
QString padded(const QString &digits)
{
    return digits.size() >= kDigits ? digits : QString(kDigits - digits.size(), QLatin1Char('0')) + digits;
}

// The digits without their leading zeros ("0" for zeros only).
QString withoutLeadingZeros(const QString &digits)
{
    qsizetype i = 0;
    while (i < digits.size() - 1 && digits.at(i) == QLatin1Char('0'))
        ++i;
    return digits.mid(i);
}

}  // namespace

Stored read(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib)
{
    Stored out;
    // The first row as the table gives its rows.
    const Platform::Result<std::optional<Row>> row =
        Statements(con, lib).firstRow(QStringLiteral("SELECT NoFktr FROM SETTING_FAKTUR"));
    if (!row.ok()) {
        out.failure = row.outcome();
        return out;
    }
    out.hasRow = row->has_value();
    if (out.hasRow) {
        const Platform::Value &v = (*row)->value(0);
        out.number = Platform::isNull(v) ? QString() : v.toString();
    }
    out.read = true;
    return out;
}

QString nextAfter(const QString &stored)
{
    const QString digits = Platform::trimBlanks(stored);
    if (!Platform::isDigits(digits))
        return QString();
    bool ok = false;
    const qint64 value = withoutLeadingZeros(digits).toLongLong(&ok);
    // The serial is a 32-bit number: one past its greatest value is no serial.
    if (!ok || value >= std::numeric_limits<qint32>::max())
        return QString();
    return padded(QString::number(value + 1));
}

Platform::Result<QString> next(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib)
{
    const Stored stored = read(con, lib);
    if (!stored.read)
        return stored.failure;
    if (!stored.hasRow)
        return QString();
    return nextAfter(stored.number);
}

QString forEditing(const QString &text)
{
    return Platform::isDigits(text) ? withoutLeadingZeros(text) : text;
}

QString forShowing(const QString &text)
{
    if (text.isEmpty())
        return padded(QString());
    return Platform::isDigits(text) ? padded(text) : text;
}

Verdict check(const QString &text)
{
    if (text.isEmpty())
        return {};
    if (!Platform::isDigits(text) || text.size() > kDigits)
        return Refusal{kNotANumber, mb::Information, kInfoTitle, kNumberBox};
    return {};
}

Answer save(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const QString &text)
{
    Answer out;
    if (Verdict refused = check(text); !refused.ok()) {
        out.kind = Answer::Refused;
        out.refusal = refused.failure();
        return out;
    }
    const QString stored = padded(text);
    const Platform::Result<long long> changed = Statements(con, lib).execute(
        QStringLiteral("UPDATE SETTING_FAKTUR SET NoFktr = ? WHERE Kd_Form = ?"), {stored, kKdForm});
    if (!changed.ok()) {
        out.failure = toldOfChange(changed);
        return out;
    }
    if (*changed <= 0)
        return out;
    out.kind = Answer::Stored;
    out.stored = stored;
    return out;
}

}  // namespace Core::invoiceNumber

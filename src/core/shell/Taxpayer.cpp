/*
 * Reads the taxpayer values from the profile record set as separate resumeNext steps. Each step
 * returns an Outcome, hands any failure to onError, and does not stop the steps after it. The
 * first step checks that the record set exists and has a row; if it fails or finds no row, every
 * field stays empty. Then NPWP, the name and the two OPTNOMOR digits are read, each on its own, so
 * one bad value leaves only its own field empty.
 */
#include "core/shell/Taxpayer.h"

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "Platform/ComError.h"
#include "Platform/DataAccess.h"
#include "core/RunTimeErrors.h"
#include "core/Statements.h"

namespace Core {

namespace {

using Platform::resumeNext;

// A one-character text as a number, as the platform converts it; nothing
// when it is no digit.
std::optional<qint16> digitOf(const QString &c)
{
    // Accepts exactly one character from '0' to '9'. "7" gives 7, while "", "A" or "12" give
    // nullopt.
    if (c.size() != 1 || c.at(0) < QLatin1Char('0') || c.at(0) > QLatin1Char('9'))
        return std::nullopt;
    return static_cast<qint16>(c.at(0).unicode() - '0');
}

}  // namespace

Platform::Result<Platform::RecordsetPtr> openProfile(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib)
{
    return Statements(con, lib).open(QStringLiteral("select * from profile"));
}

Taxpayer readTaxpayer(const Platform::RecordsetPtr &rs, const Platform::StepErrorHandler &onError)
{
    Taxpayer out;
    bool hasRow = false;
    const bool counted = resumeNext(
        [&]() -> Platform::Outcome {
            // A null record set fails this step as a closed object, so the reads below are
            // skipped.
            if (!rs)
                return Platform::Failure::error(QStringLiteral("No record set."), Platform::hr::ADO_OBJECT_CLOSED,
                                                QString());
            hasRow = !rs->EOF_();  // a record set just opened stands on its first row
            return {};
        },
        onError);
    if (!counted || !hasRow)
        return out;
    resumeNext(
        [&]() -> Platform::Outcome {
            const Platform::Value v = rs->Fields(QStringLiteral("NPWP")).value();
            if (Platform::isNull(v))
                return runTime::invalidUseOfNull();
            out.npwp = v.toString();
            return {};
        },
        onError);
    resumeNext(
        [&]() -> Platform::Outcome {
            const Platform::Value v = rs->Fields(QStringLiteral("NAMA_WP_PROFILE")).value();
            if (Platform::isNull(v))
                return runTime::invalidUseOfNull();
            out.namaWP = v.toString();
            return {};
        },
        onError);
    resumeNext(
        [&]() -> Platform::Outcome {
            const Platform::Value v = rs->Fields(QStringLiteral("OPTNOMOR")).value();
            // Reads the first character: "10" gives 1. A Null, empty or non-digit value is a type
            // mismatch, and optNomor stays empty.
            const std::optional<qint16> n = Platform::isNull(v) ? std::nullopt : digitOf(v.toString().left(1));
            if (!n)
                return runTime::typeMismatch();
            out.optNomor = *n;
            return {};
        },
        onError);
    resumeNext(
        [&]() -> Platform::Outcome {
            const Platform::Value v = rs->Fields(QStringLiteral("OPTNOMOR")).value();
            const QString opt = Platform::isNull(v) ? QString() : v.toString();
            // Only a two-character value gives a KPS digit: "11" gives 1. Any other length, Null
            // included, sets optKps to 0 without an error.
            if (opt.size() == 2) {
                const std::optional<qint16> n = digitOf(opt.mid(1, 1));
                if (!n)
                    return runTime::typeMismatch();
                out.optKps = *n;
            } else {
                out.optKps = 0;
            }
            return {};
        },
        onError);
    return out;
}

}  // namespace Core

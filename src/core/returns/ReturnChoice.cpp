/*
 * Backs the return chooser and the confirmation that follows it. One main-sheet query and its
 * parameter list serve both the existence look-up and the making of the next correction, so both
 * match the same taxpayer, period, correction, tax kind and document kind. Typed corrections pass
 * through wholeNumber16 before they reach a query. The period travels to the confirmation as text
 * (tagText, then parseTag), and decide compares it with latestCorrection. makeNextCorrection runs
 * the copy, the date stamp and the posting inside one Transaction and commits only after all three
 * succeed.
 */
#include "core/returns/ReturnChoice.h"

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "Platform/DataAccess.h"
#include "Platform/Messages.h"
#include "Platform/Outcome.h"
#include "core/RunTimeErrors.h"
#include "core/Statements.h"
#include "Platform/Regional.h"
#include "Platform/Text.h"
#include "Platform/Transaction.h"

#include <limits>

namespace Core::returnChoice {

using Platform::RecordsetPtr;
namespace mb = Platform::mb;

namespace {


// The statement of the taxpayer's main sheet of a period and correction.
QString mainSheetQuery(const QString &columns)
{
    // Only the column list is spliced in as text; callers pass "1" for an existence test or "*"
    // for the whole row. Every value goes through parameters.
    return QStringLiteral("SELECT ") + columns
           + QStringLiteral(" FROM DS_FORM_INDUK WHERE NPWP = ? AND MS_PAJAK = ? AND TH_PAJAK = ? "
                            "AND KD_PEMBETULAN_KE = ? AND KD_JENIS_PAJAK = ? AND JENIS_DOKUMEN = ?");
}
Platform::Params mainSheetParams(const QString &npwp, const Platform::Period &period)
{
    // The order must match the placeholders: NPWP, month, year, correction, tax kind, then the
    // main sheet's document kind.
    return {npwp, period.month, period.year, period.corr, posting::kTaxKind, posting::sheets()[posting::MainSheet].jenisDokumen};
}

}  // namespace

std::optional<qint16> wholeNumber16(const QString &text)
{
    const QString t = Platform::trimBlanks(text);
    // The sign is stripped only for the digit test; toInt below still parses the signed text. For
    // example, " -5 " gives "-5", the digits "5" pass, and the value is -5. A lone "+" leaves no
    // digits and gives nullopt.
    const bool signed_ = t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'));
    const QString digits = signed_ ? t.mid(1) : t;
    if (digits.isEmpty() || !Platform::isDigits(digits))
        return std::nullopt;
    bool ok = false;
    const int value = t.toInt(&ok);
    // The value is parsed as an int first and narrowed only after the range check, so "40000"
    // converts but is rejected for exceeding 32767.
    if (!ok || value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return static_cast<qint16>(value);
}

Platform::Result<Lookup> findMainSheet(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const QString &npwp,
                                       const Platform::MonthOfYear &taxMonth, const QString &corrText)
{
    const std::optional<qint16> corr = wholeNumber16(corrText);
    // A correction text that is not a number never reaches the database.
    if (!corr)
        return Lookup::Missing;
    const Platform::Result<std::optional<Row>> row = Statements(con, lib).firstRow(
        mainSheetQuery(QStringLiteral("1")), mainSheetParams(npwp, {taxMonth.month, taxMonth.year, *corr}));
    if (!row.ok())
        return row.outcome();
    // The select list is only "1", so finding a row is all that is tested.
    return row->has_value() ? Lookup::Found : Lookup::Missing;
}

QString notFoundMessage(const Platform::MonthOfYear &taxMonth, const QString &corrText)
{
    return QStringLiteral("Data SPT Masa ") + Platform::Regional::monthName(taxMonth.month) + QStringLiteral(" Tahun ")
           + QString::number(taxMonth.year)
           + QStringLiteral(" Pembetulan ") + corrText + QStringLiteral(" Tidak Ada");
}

QString tagText(const Platform::MonthOfYear &taxMonth, const QString &corrText)
{
    // The correction is not parsed here. For example, month 3, year 2007 and "01" give
    // "3;2007;01", and parseTag later reads "01" as 1.
    return QStringLiteral("%1;%2;").arg(taxMonth.month).arg(taxMonth.year) + corrText;
}

std::optional<Platform::Period> parseTag(const QString &tag)
{
    const QStringList parts = tag.split(QLatin1Char(';'));
    // Parts after the third are ignored, so a trailing ";" or extra fields still parse.
    if (parts.size() < 3)
        return std::nullopt;
    const auto month = wholeNumber16(parts[0]), year = wholeNumber16(parts[1]), corr = wholeNumber16(parts[2]);
    if (!month || !year || !corr)
        return std::nullopt;
    return Platform::Period{*month, *year, *corr};
}

Decision decide(Option option, const Platform::Period &chosen, int latest)
{
    // For example, chosen correction 1 with latest 2 counts as older. Reopen then opens it
    // read-only with a notice, and a new correction is refused. Chosen 2 with latest 2 opens
    // editable or makes correction 3.
    const bool older = chosen.corr < latest;
    // The "latest correction" line is built once and shared by both older-correction messages,
    // e.g. "Pembetulan Terakhir Masa <month> 2007 Adalah 2".
    const QString last = QStringLiteral("Pembetulan Terakhir Masa ") + Platform::Regional::monthName(chosen.month)
                         + QStringLiteral(" %1 Adalah %2").arg(chosen.year).arg(latest);
    if (option == Option::Reopen) {
        Decision d{Decision::Open, !older, std::nullopt};
        if (older)
            d.notice = Refusal{QStringLiteral("SPT Yang Anda Buka Bukan Pembetulan Terakhir\r\n") + last,
                               mb::Information, kConfirmCaption};
        return d;
    }
    if (older)
        return {Decision::Refuse, false,
                Refusal{QStringLiteral("SPT Yang Anda Buka Bukan Pembetulan Terakhir,\r\n"
                                       "Anda Tidak Dapat Membuat Pembetulan N + 1 Dari Data Tersebut\r\n")
                            + last,
                        mb::Information, kConfirmCaption}};
    return {Decision::MakeNext, true, std::nullopt};
}

Refusal createdNotice(const Platform::Period &made)
{
    // `made` is the new period, so its correction is already c + 1.
    return {QStringLiteral("Pembetulan %1 SPT Masa ").arg(made.corr) + Platform::Regional::monthName(made.month)
                + QStringLiteral(" %1 Selesai Dibuat").arg(made.year),
            mb::Information, kCreatedTitle};
}

Platform::Told<bool> makeNextCorrection(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const QString &npwp,
                                        const Platform::Period &from, const posting::Progress &progress)
{
    // Each failed step returns at once: the unit is undone as it goes, and
    // what the step told is the whole message.
    const auto stopped = [](const Platform::Outcome &failed) {
        return Platform::Told<bool>{false, {failed.failure()}};
    };
    try {
        // Every return before commit() leaves the unit uncommitted, including the exception path
        // below.
        Platform::Transaction unit(con, QStringLiteral("NextCorrection"));
        // The copy tells something only when it fails.
        if (const Platform::Told<bool> copied =
                lib.copyReturn(con, npwp, static_cast<short>(from.month), static_cast<short>(from.year),
                               static_cast<short>(from.corr), posting::kTaxKind);
            !copied.value)
            return {false, copied.told};
        // The copy has just stored correction corr + 1, which the following steps read back.
        const Platform::Period next{from.month, from.year, from.corr + 1};

        // The report date of the new main sheet is the day it was made.
        const Platform::Result<RecordsetPtr> row = Statements(con, lib).open(
            mainSheetQuery(QStringLiteral("*")), mainSheetParams(npwp, next));
        if (!row.ok())
            return stopped(row);
        const Platform::Result<RecordsetPtr> form =
            lib.dataForm(con, posting::sheets()[posting::MainSheet].kdForm, *row);
        if (!form.ok())
            return stopped(form);
        // A successful call that yields no form object is still treated as a failure.
        if (!*form)
            return stopped(runTime::objectNotSet());
        (*form)->Fields(QStringLiteral("TglSPT"))
            .setValue(Platform::Regional::formatDate(Platform::Regional::today()));
        if (const Platform::Outcome stored = lib.storeForm(*row, *form); !stored.ok())
            return stopped(stored);

        // A non-empty message list from the posting run means failure; it is returned whole, and
        // the unit is not committed.
        if (Platform::Messages posted = posting::post(con, lib, npwp, next, true, progress); !posted.empty())
            return {false, std::move(posted)};
        unit.commit();
        return {true, {}};
    } catch (const std::exception &e) {
        // An exception from any step becomes the single failure told, and commit is never reached.
        return {false, {Platform::Failure::of(e)}};
    }
}

Platform::Result<int> latestCorrection(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const QString &npwp,
                                       const Platform::Period &period)
{
    // The period's fields are narrowed to short for the library call; the result is widened back
    // to int for decide.
    const Platform::Result<short> latest = lib.maxCorr(con, npwp, static_cast<short>(period.month),
                                                       static_cast<short>(period.year), posting::kTaxKind, false);
    if (!latest.ok())
        return latest.outcome();
    return int(*latest);
}

}  // namespace Core::returnChoice

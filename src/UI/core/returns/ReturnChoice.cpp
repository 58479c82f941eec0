/*
 * Backs the dialog that chooses a filed return. wholeNumber16 parses a typed correction, and
 * findMainSheet checks that the main sheet of that period and correction exists. tagText and
 * parseTag carry the chosen period in a "month;year;corr" string. decide turns the chosen and
 * latest corrections into opening, making the next correction, or refusing. makeNextCorrection
 * copies the return to correction + 1, stamps the new main sheet's report date and posts it inside
 * one transaction that is committed only after every step succeeds.
 */
#include "UI/core/returns/ReturnChoice.h"

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "Platform/ComError.h"
#include "Platform/DataAccess.h"
#include "Platform/MessageService.h"
#include "Platform/Regional.h"
#include "Platform/Text.h"
#include "Platform/Transaction.h"

#include <limits>

namespace Core::returnChoice {

using Platform::RecordsetPtr;
namespace mb = Platform::mb;

namespace {

// The error code thrown together with its message when the library gives back no form.
constexpr uint32_t kObjectNotSet = 0x800A005B;

// The taxpayer's main sheet of a period and correction.
RecordsetPtr mainSheet(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const QString &columns,
                       const QString &npwp, int month, int year, int corr)
{
    // Rows are matched on period, correction, tax kind and the main sheet's document kind. The
    // caller chooses the columns, so an existence check can select only a constant.
    const posting::SheetKind &main = posting::sheets()[posting::MainSheet];
    return lib.getRecordset(con,
                            QStringLiteral("SELECT ") + columns
                                + QStringLiteral(" FROM DS_FORM_INDUK WHERE NPWP = ? AND MS_PAJAK = ? "
                                                 "AND TH_PAJAK = ? AND KD_PEMBETULAN_KE = ? "
                                                 "AND KD_JENIS_PAJAK = ? AND JENIS_DOKUMEN = ?"),
                            {npwp, month, year, corr, posting::kTaxKind, main.jenisDokumen});
}

// A failure that has been shown already.
struct Reported {};

}  // namespace

std::optional<qint16> wholeNumber16(const QString &text)
{
    const QString t = Platform::trimBlanks(text);
    // The sign is set aside only for the digit check; toInt still parses the whole text with its
    // sign. " -12 " gives -12, while "40000" passes the digit check but exceeds the 16-bit range
    // and gives nothing, as do "1.5" and "".
    const bool signed_ = t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'));
    const QString digits = signed_ ? t.mid(1) : t;
    if (digits.isEmpty() || !Platform::isDigits(digits))
        return std::nullopt;
    bool ok = false;
    const int value = t.toInt(&ok);
    if (!ok || value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return static_cast<qint16>(value);
}

Lookup findMainSheet(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const QString &npwp, int month, int year,
                     const QString &corrText)
{
    const std::optional<qint16> corr = wholeNumber16(corrText);
    // A correction that is not a whole number reports Missing, not Failed; Failed is kept for a
    // query that did not open.
    if (!corr)
        return Lookup::Missing;
    const RecordsetPtr rs = mainSheet(con, lib, QStringLiteral("1"), npwp, month, year, *corr);
    if (!rs->isOpen())
        return Lookup::Failed;
    return rs->RecordCount() > 0 ? Lookup::Found : Lookup::Missing;
}

QString notFoundMessage(const QString &monthText, int year, const QString &corrText)
{
    return QStringLiteral("Data SPT Masa ") + monthText + QStringLiteral(" Tahun ") + QString::number(year)
           + QStringLiteral(" Pembetulan ") + corrText + QStringLiteral(" Tidak Ada");
}

QString tagText(int month, int year, const QString &corrText)
{
    // Month 3, year 2024 and corr "1" give "3;2024;1", which parseTag reads back.
    return QStringLiteral("%1;%2;").arg(month).arg(year) + corrText;
}

std::optional<posting::Period> parseTag(const QString &tag)
{
    const QStringList parts = tag.split(QLatin1Char(';'));
    // Fields after the third are ignored, and each of the first three must pass wholeNumber16.
    if (parts.size() < 3)
        return std::nullopt;
    const auto month = wholeNumber16(parts[0]), year = wholeNumber16(parts[1]), corr = wholeNumber16(parts[2]);
    if (!month || !year || !corr)
        return std::nullopt;
    return posting::Period{*month, *year, *corr};
}

Decision decide(Option option, const posting::Period &chosen, int latest)
{
    // older means a later correction than the chosen one exists for the period.
    const bool older = chosen.corr < latest;
    const QString last = QStringLiteral("Pembetulan Terakhir Masa ") + Platform::Regional::monthName(chosen.month)
                         + QStringLiteral(" %1 Adalah %2").arg(chosen.year).arg(latest);
    if (option == Option::Reopen) {
        // Reopening always opens. The flag is true only for the latest correction, and an older
        // one carries a notice naming the latest.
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
    // Only the latest correction may be extended to the next one; an older one is refused with the
    // notice.
    return {Decision::MakeNext, true, std::nullopt};
}

Refusal createdNotice(const posting::Period &made)
{
    return {QStringLiteral("Pembetulan %1 SPT Masa ").arg(made.corr) + Platform::Regional::monthName(made.month)
                + QStringLiteral(" %1 Selesai Dibuat").arg(made.year),
            mb::Information, kCreatedTitle};
}

bool makeNextCorrection(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const QString &npwp,
                        const posting::Period &from, const posting::Progress &progress)
{
    // The library's operations report their failures only by a message.
    const Platform::MessageWatch seen;
    const auto stopIfReported = [&seen] {
        if (seen.any())
            throw Reported{};
    };
    try {
        Platform::Transaction unit(con, QStringLiteral("NextCorrection"));
        if (!lib.CopySPTForCorr(con, npwp, static_cast<short>(from.month), static_cast<short>(from.year),
                                static_cast<short>(from.corr), posting::kTaxKind))
            throw Reported{};
        // The copy produced the next correction, which is from.corr + 1 in the same month and
        // year.
        const posting::Period next{from.month, from.year, from.corr + 1};

        // The report date of the new main sheet is the day it was made.
        const RecordsetPtr row = mainSheet(con, lib, QStringLiteral("*"), npwp, next.month, next.year, next.corr);
        stopIfReported();
        const RecordsetPtr form = lib.getDataForm(con, posting::sheets()[posting::MainSheet].kdForm, row);
        stopIfReported();
        if (!form)
            throw Platform::ComError(kObjectNotSet, QStringLiteral("Object variable or With block variable not set"));
        // The new main sheet's TglSPT becomes today's date in the regional format before the row
        // is updated.
        form->Fields(QStringLiteral("TglSPT")).setValue(Platform::Regional::formatDate(Platform::Regional::today()));
        lib.pUpdate(row, form);
        stopIfReported();

        // Posting runs inside the same transaction, so a failed post leaves the copied correction
        // uncommitted too.
        if (!posting::post(con, lib, npwp, next, true, progress))
            throw Reported{};
        unit.commit();
        return true;
    } catch (const Reported &) {
    } catch (const std::exception &e) {
        // A failure whose message the library has already shown is not shown a second time.
        if (!seen.any())
            Platform::MsgBox(Platform::errorDescription(e), mb::OKOnly);
    }
    // Every failure path leaves before commit, so nothing of the copy or the posting is committed.
    return false;
}

}  // namespace Core::returnChoice

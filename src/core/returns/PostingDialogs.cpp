/*
 * Decides the posting dialog's offer and the empty-return test from the database, and builds the
 * dialogs' texts. postingOffer counts the period's visible invoices per attachment with
 * countInvoices. Only when some exist does it ask the library for the latest correction through
 * offerOnFile, which hands both to the pure rule offer. isPeriodEmpty inverts the posting engine's
 * gate query. The message builders share monthAndYear, so all three name the month the same way.
 */
#include "core/returns/PostingDialogs.h"

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "CLibKOVAQEL/FakturRules.h"
#include "Platform/DataAccess.h"
#include "Platform/Regional.h"
#include "Platform/Text.h"
#include "core/Statements.h"

namespace Core::postingDialogs {

Platform::Result<Counts> countInvoices(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib,
                                       const Platform::Period &period)
{
    const FakturRules::SqlFilter visible = FakturRules::CorrVisibilityFilter(period.corr);
    Platform::Params params{period.month, period.year};
    params += visible.params;
    const Platform::Result<Rows> rows =
        Statements(con, lib).rows(QStringLiteral("SELECT JnsLamp, COUNT(*) FROM DAT_FAKTUR WHERE JnsLamp IN (1, 2) "
                                                 "AND MsPjk = ? AND ThPjk = ? AND ")
                                      + visible.sql + QStringLiteral(" GROUP BY JnsLamp"),
                                  params);
    if (!rows.ok())
        return rows.outcome();
    Counts counts;
    // A JnsLamp other than 1 can only be 2 here, because of the IN (1, 2) filter. An attachment
    // with no rows has no group and keeps its count of 0.
    for (const Row &row : *rows)
        (row.value(0).toInt() == 1 ? counts.attachment1 : counts.attachment2) = row.value(1).toLongLong();
    return counts;
}

Offer offerOnFile(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const QString &npwp,
                  const Platform::Period &period, const Counts &counts, OfferRule rule)
{
    const Platform::Result<short> latest = lib.maxCorr(con, npwp, static_cast<short>(period.month),
                                                       static_cast<short>(period.year), posting::kTaxKind, true);
    // A failed look-up still yields an offer: the rule sees latest 0, and the failure goes into
    // told for the caller to show first.
    Offer made = rule(counts, latest.valueOr(0), period.corr);
    made.told = latest.outcome();
    return made;
}

Offer offer(const Counts &counts, int latest, int corr)
{
    if (counts.attachment1 == 0 && counts.attachment2 == 0)
        return {counts, false, {}};
    // Example: with latest 2, corr 1 shows the counts disabled, corr 3 shows zero counts, and corr
    // 2 shows the counts with posting enabled.
    const int L = latest < 0 ? 0 : latest;
    if (L < corr)
        return {Counts{}, false, {}};
    return {counts, corr == L, {}};
}

Platform::Result<Offer> postingOffer(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const QString &npwp,
                                     const Platform::Period &period)
{
    const Platform::Result<Counts> counts = countInvoices(con, lib, period);
    if (!counts.ok())
        return counts.outcome();
    // With no invoices the offer is disabled whatever the latest correction is, so the library
    // look-up is skipped and 0 is passed.
    if (counts->attachment1 == 0 && counts->attachment2 == 0)
        return offer(*counts, 0, period.corr);
    return offerOnFile(con, lib, npwp, period, *counts, offer);
}

QString countCaption(const QString &tag, qint64 count)
{
    return tag + QStringLiteral("   ") + Platform::Regional::formatNumber(count);
}

int correctionOf(const QString &boxText)
{
    const QString digits = Platform::trimBlanks(boxText);
    // Blanks around the digits are dropped, so " 2 " gives 2, while "2a" gives 0; digits too long
    // for an int also give 0 through toInt.
    return Platform::isDigits(digits) ? digits.toInt() : 0;
}

Platform::Result<bool> isPeriodEmpty(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib,
                                     const Platform::Period &period)
{
    const Platform::Result<bool> holds = posting::holdsRowsOfCorrection(con, lib, period);
    if (!holds.ok())
        return holds.outcome();
    // A failed gate query is passed on rather than read as an empty period.
    return !*holds;
}

namespace {

// "<month name> <year>".
QString monthAndYear(const Platform::MonthOfYear &taxMonth)
{
    return Platform::Regional::monthName(taxMonth.month) + QLatin1Char(' ') + QString::number(taxMonth.year);
}

}  // namespace

QString postedMessage(const Platform::MonthOfYear &taxMonth, const QString &corrText)
{
    return QStringLiteral("Posting data masa : ") + monthAndYear(taxMonth) + QStringLiteral(", pembetulan ") + corrText
           + QStringLiteral(" telah selesai");
}

QString nonTransDoneMessage(const Platform::MonthOfYear &taxMonth, const QString &corrText)
{
    return QStringLiteral("SPT Non Transaksi untuk masa : ") + monthAndYear(taxMonth) + QStringLiteral(", pembetulan ")
           + corrText + QStringLiteral(" telah selesai diposting");
}

QString nonTransRefusedMessage(const Platform::MonthOfYear &taxMonth, const QString &corrText)
{
    // The "\r\n" puts the instruction to delete the invoices on a second line.
    return QStringLiteral("Data pada masa : ") + monthAndYear(taxMonth) + QStringLiteral(", Pembetulan :") + corrText
           + QStringLiteral(" telah berisi faktur\r\n")
           + QStringLiteral("Untuk membuat SPT Non Transaksi semua data faktur harus dihapus terlebih dahulu.");
}

}  // namespace Core::postingDialogs

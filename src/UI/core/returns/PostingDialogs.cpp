/*
 * Prepares what the posting dialogs need. countInvoices counts the period's invoice rows for
 * attachment kinds 1 and 2. offer decides from those counts and the latest correction number
 * whether posting is offered, and postingOffer chains the two. The remaining functions build
 * captions and messages and turn a typed correction into a number.
 */
#include "UI/core/returns/PostingDialogs.h"

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "CLibKOVAQEL/FakturRules.h"
#include "Platform/DataAccess.h"
#include "Platform/Regional.h"
#include "Platform/Text.h"

namespace Core::postingDialogs {

std::optional<Counts> countInvoices(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib,
                                    const Core::Period &period)
{
    // The visibility filter's SQL follows the period's trailing "AND". Its parameters are appended
    // after month and year so the placeholders line up in order.
    const FakturRules::SqlFilter visible = FakturRules::CorrVisibilityFilter(period.corr);
    Platform::Params params{period.month, period.year};
    params += visible.params;
    try {
        const Platform::RecordsetPtr rs =
            lib.getRecordset(con,
                             QStringLiteral("SELECT JnsLamp, COUNT(*) FROM DAT_FAKTUR WHERE JnsLamp IN (1, 2) "
                                            "AND MsPjk = ? AND ThPjk = ? AND ")
                                 + visible.sql + QStringLiteral(" GROUP BY JnsLamp"),
                             params);
        Counts counts;
        for (; !rs->EOF_(); rs->MoveNext()) {
            const qint64 n = rs->Fields(1).toLongLong();
            (rs->Fields(0).toInt() == 1 ? counts.attachment1 : counts.attachment2) = n;
        }
        return counts;
    } catch (const std::exception &) {
        return std::nullopt;  // an unopened record set: the library has shown why
    }
}

PostingOffer offer(const Counts &counts, int latest, int corr)
{
    if (counts.attachment1 == 0 && counts.attachment2 == 0)
        return {counts, false};
    // A negative latest counts as 0. Example with nonzero counts and latest 2: corr 3 gives empty
    // counts, not offered; corr 2 gives the counts, offered; corr 1 gives the counts, not offered.
    const int L = latest < 0 ? 0 : latest;
    if (L < corr)
        return {Counts{}, false};
    return {counts, corr == L};
}

std::optional<PostingOffer> postingOffer(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const QString &npwp,
                                         const Core::Period &period)
{
    const std::optional<Counts> counts = countInvoices(con, lib, period);
    if (!counts)
        return std::nullopt;
    // With no invoices the latest correction is never asked of the library, and the zero counts
    // come back not offered.
    if (counts->attachment1 == 0 && counts->attachment2 == 0)
        return offer(*counts, 0, period.corr);
    const short latest = lib.pGetMaxCorr(con, npwp, static_cast<short>(period.month),
                                         static_cast<short>(period.year), posting::kTaxKind, true);
    return offer(*counts, latest, period.corr);
}

QString countCaption(const QString &tag, qint64 count)
{
    // The count is formatted with the regional number format and follows the tag after three
    // spaces.
    return tag + QStringLiteral("   ") + Platform::Regional::formatNumber(count);
}

int correctionOf(const QString &boxText)
{
    const QString digits = Platform::trimBlanks(boxText);
    // Anything other than plain digits after trimming counts as correction 0, including an empty
    // box.
    return Platform::isDigits(digits) ? digits.toInt() : 0;
}

bool isPeriodEmpty(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const Core::Period &period)
{
    // Only a definite false counts as empty. An unknown result, with no value, is treated as not
    // empty.
    return posting::holdsRowsOfCorrection(con, lib, period) == std::optional<bool>(false);
}

QString postedMessage(const QString &monthText, int year, const QString &corrText)
{
    return QStringLiteral("Posting data masa : ") + monthText + QLatin1Char(' ') + QString::number(year)
           + QStringLiteral(", pembetulan ") + corrText + QStringLiteral(" telah selesai");
}

QString nonTransDoneMessage(const QString &monthText, int year, const QString &corrText)
{
    return QStringLiteral("SPT Non Transaksi untuk masa : ") + monthText + QLatin1Char(' ') + QString::number(year)
           + QStringLiteral(", pembetulan ") + corrText + QStringLiteral(" telah selesai diposting");
}

QString nonTransRefusedMessage(const QString &monthText, int year, const QString &corrText)
{
    return QStringLiteral("Data pada masa : ") + monthText + QLatin1Char(' ') + QString::number(year)
           + QStringLiteral(", Pembetulan :") + corrText + QStringLiteral(" telah berisi faktur\r\n")
           + QStringLiteral("Untuk membuat SPT Non Transaksi semua data faktur harus dihapus terlebih dahulu.");
}

}  // namespace Core::postingDialogs

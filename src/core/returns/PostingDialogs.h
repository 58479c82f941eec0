#pragma once

// What the posting dialog and the empty-return dialog decide: the invoice
// counts of a period and correction per attachment, when posting is offered,
// whether a period is empty, and their captions and messages.
//
// The counts and the emptiness test look at every taxpayer's rows (no NPWP
// condition) and at deletion markers as well; only the latest correction of
// the signed-in taxpayer's return comes from its own sheets.

#include "Platform/DataAccessFwd.h"
#include "core/returns/Posting.h"

#include <QString>
#include <QtGlobal>

#include <optional>

class ClsKOVAQEL;

namespace Core::postingDialogs {

inline const QString kPostingCaption = QStringLiteral("POSTING DATA FAKTUR");
inline const QString kPostingHeading = QStringLiteral("POSTING DATA FAKTUR KE SPT KOVA QEL");
inline const QString kNonTransCaption = QStringLiteral("SPT NON TRANSAKSI");
inline const QString kNonTransHeading = QStringLiteral("SPT NON TRANSAKSI KOVA QEL");
inline const QString kInfoTitle = QStringLiteral("INFORMASI");
// The prefix of both count captions (their tag).
inline const QString kCountTag = QStringLiteral(":");
constexpr long kPostingHelp = 1050;
constexpr long kNonTransHelp = 1047;

// Rows of the period that correction c shows, per attachment:
// (KdPmbtln < c AND (FlagSN = 0 OR FlagSN > c)) OR KdPmbtln = c.
struct Counts {
    qint64 attachment1 = 0;
    qint64 attachment2 = 0;
    bool operator==(const Counts &o) const { return attachment1 == o.attachment1 && attachment2 == o.attachment2; }
};
// A query that failed fails.
Platform::Result<Counts> countInvoices(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib,
                                       const Platform::Period &period);

// What the posting dialog and the export window offer: the counts they show
// (zeros above the latest correction) and whether their command (posting,
// export) is enabled.
struct Offer {
    Counts shown;
    bool enabled = false;
    // What the user is told before the offer is shown: the failure of the
    // look-up of the latest correction, which then counts as 0.
    Platform::Outcome told;
};
// A rule of an offer: the counts, the latest correction L (pGetMaxCorr's
// answer with the posting flag; -1, no return, counts as 0) and the chosen
// correction c.
using OfferRule = Offer (*)(const Counts &counts, int latest, int corr);
// The rule `rule` on `counts` and the latest correction of the taxpayer's
// period on file (the library's maxCorr with the posting flag), with the
// failure of its look-up told.
Offer offerOnFile(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const QString &npwp,
                  const Platform::Period &period, const Counts &counts, OfferRule rule);

// The posting rule: with both counts 0 nothing is posted; otherwise posting
// is offered for c = L only, and a correction above L shows zero counts.
Offer offer(const Counts &counts, int latest, int corr);
// The counts and the rule on the database; counting that failed fails.
Platform::Result<Offer> postingOffer(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const QString &npwp,
                                            const Platform::Period &period);

// A count caption: the tag, three blanks and the count as "#,##0".
QString countCaption(const QString &tag, qint64 count);

// The correction typed into a box, as a whole number (an empty box is 0).
int correctionOf(const QString &boxText);

// The empty-return test: the period holds no row of exactly the correction
// (any taxpayer, mark or kind). A query that failed fails (the window shows
// it and takes the period as not empty).
Platform::Result<bool> isPeriodEmpty(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib,
                                     const Platform::Period &period);

// The messages, with the month by its name, as the month list shows it, and
// the correction as its box shows it.
QString postedMessage(const Platform::MonthOfYear &taxMonth, const QString &corrText);
QString nonTransDoneMessage(const Platform::MonthOfYear &taxMonth, const QString &corrText);
QString nonTransRefusedMessage(const Platform::MonthOfYear &taxMonth, const QString &corrText);

}  // namespace Core::postingDialogs

// The replaced-document checks of a replacement (rule 6 of the save-time
// pass).

#include "core/entry/EntryChecks.h"

#include "Platform/DataAccess.h"
#include "Platform/Regional.h"
#include "core/Statements.h"
#include "core/entry/EntryCheckSupport.h"

namespace Core::entry {

namespace mb = Platform::mb;
using checks::refuse;

namespace {

using namespace msg;
const QString kMainSheet = QStringLiteral("KOVAQEL");

// The condition on the replaced number: invoice code, branch and number of a
// standard invoice; the number as a whole for any other kind.
struct NumberMatch {
    QString where;
    Platform::Params params;
};

NumberMatch numberMatch(const EntryValues &v)
{
    if (v.replacedIndex == ReplacedStandard)
        return {QStringLiteral("KodeJnsFaktur = ? AND KodeCabang = ? AND NoSeriFaktur = ?"),
                {v.replacedClip.left(3), v.replacedClip.mid(3, 3), v.replacedClip.mid(6, 10)}};
    return {QStringLiteral("NoSeriFaktur = ?"), {v.replacedClip}};
}

// Whether a superseded replaced document refuses. Standard invoice: not when
// the dialog edits a replacement that keeps its replaced number (its own save
// superseded it). Other documents: only for a new entry whose open row does
// not carry the number already.
bool supersededRefuses(const EntryValues &v)
{
    if (v.replacedIndex == ReplacedStandard)
        return v.isNew() || v.loadedReplaced != storedReplaced(v);
    return v.isNew() && v.openRowReplaced != v.replacedShown;
}

// A2: the invoice date lies after the latest return on file.
bool afterLatestReturn(const Statements &db, const EntryValues &v, Validation &out)
{
    // The first row of this order holds the greatest year Y, the greatest
    // month M of Y and the greatest correction C of M.
    const auto latest = db.firstRow(
        QStringLiteral("SELECT TH_PAJAK, MS_PAJAK, KD_PEMBETULAN_KE FROM DS_FORM_INDUK WHERE NPWP = ? AND KD_FORM = ? "
                       "ORDER BY TH_PAJAK DESC, MS_PAJAK DESC, KD_PEMBETULAN_KE DESC LIMIT 1"),
        {v.npwp, kMainSheet});
    if (!latest.ok()) {
        // The messages name what could not be read: the refusal has none.
        checks::lookUpFailed(out, latest);
        out.focus = InvoiceDate;
        return false;
    }
    if (!latest->has_value() || Platform::isNull((**latest)[0]))
        return true;
    const Row &values = **latest;
    const int year = values[0].toInt();
    const QString y = QString::number(year);
    if (year > v.invoiceDate.year())
        return refuse(out, kReturnExists + QStringLiteral("tahun ") + y + QStringLiteral(" sudah ada"), InvoiceDate);
    // A date in a later year lies after every return on file.
    if (year < v.invoiceDate.year() || Platform::isNull(values[1]))
        return true;
    const int month = values[1].toInt();
    const QString ofMonth = kReturnExists + QStringLiteral("masa ") + QString::number(month) +
                            QStringLiteral(" tahun ") + y;
    if (month > v.invoiceDate.month())
        return refuse(out, ofMonth + QStringLiteral(" sudah ada"), InvoiceDate);
    const int corr = values[2].toInt();
    if (month == v.invoiceDate.month() && corr > 0)
        return refuse(out,
                      ofMonth + QStringLiteral(" pembetulan ") + QString::number(corr) + QStringLiteral(" sudah ada"),
                      InvoiceDate);
    return true;
}

// A: in a correction, the replaced document is an active version of an
// earlier correction of the period.
bool inCorrection(const Statements &db, const EntryValues &v, const Ask &ask, Validation &out)
{
    if (v.replacedIndex != ReplacedStandard && v.replacedIndex != ReplacedTreated)
        return refuse(out, kChooseKind, ReplacedKind);
    // Its latest version decides.
    const NumberMatch match = numberMatch(v);
    const auto replaced = db.firstRow(
        QStringLiteral("SELECT FlagSN, NPWP_PARTNER FROM DAT_FAKTUR WHERE ") + match.where +
            QStringLiteral(" AND MsPjk = ? AND ThPjk = ? AND KdPmbtln < ? ORDER BY KdPmbtln DESC, rowid DESC LIMIT 1"),
        match.params + Platform::Params{v.period.month, v.period.year, v.period.corr});
    if (!replaced.ok())
        checks::lookUpFailed(out, replaced);
    if (!replaced.ok() || !replaced->has_value())
        return refuse(out, kNotRecorded, ReplacedNumber);
    const Row &values = **replaced;
    if (supersededRefuses(v) && values[0].toInt() != 0)
        return refuse(out, kSuperseded, ReplacedNumber);
    if (values[1].toString() != v.partnerDigits
        && ask(Platform::Failure(kPartnerQuestion, mb::YesNo | mb::Question, kKonfirmasi)) != mb::Yes) {
        out.focus = PartnerNumber;
        return false;
    }
    return afterLatestReturn(db, v, out);
}

// B: in correction 0, the date lies in the tax month and no row carries the
// replaced number.
bool inFirstReturn(const Statements &db, const EntryValues &v, Validation &out)
{
    const int date = checks::monthIndex(v.invoiceDate);
    const int period = checks::periodIndex(v);
    if (v.kps ? date > period : date != period)
        return refuse(out, kInvoiceDateInvalid, InvoiceDate);
    const NumberMatch match = numberMatch(v);
    const auto newest = db.firstRow(
        QStringLiteral("SELECT ThPjk, MsPjk FROM DAT_FAKTUR WHERE ") + match.where +
            QStringLiteral(" ORDER BY ThPjk DESC, MsPjk DESC, KdPmbtln DESC, rowid DESC LIMIT 1"),
        match.params);
    if (!newest.ok()) {
        // The messages name what could not be read: the refusal has none.
        checks::lookUpFailed(out, newest);
        out.focus = ReplacedNumber;
        return false;
    }
    if (!newest->has_value())
        return true;
    const int year = (**newest)[0].toInt();
    const int month = (**newest)[1].toInt();
    const QString monthYear = Platform::Regional::monthName(month) + QLatin1Char(' ') + QString::number(year);
    if (year > v.period.year)
        return refuse(out, QStringLiteral("No seri faktur yang diganti sudah pernah direkam di tahun : ") +
                          QString::number(year) + QStringLiteral(", sehingga sudah tidak bisa diganti"),
                      ReplacedNumber);
    if (year == v.period.year && month >= v.period.month)
        return refuse(out, QStringLiteral("No seri faktur yang diganti sudah pernah direkam di masa : ") + monthYear +
                          QStringLiteral(", sehingga sudah tidak bisa diganti"),
                      ReplacedNumber);
    // An earlier month of the tax year, or an earlier year: the period where
    // the replacement belongs.
    return refuse(out, QStringLiteral("Untuk mengganti faktur pajak : ") + v.replacedShown +
                      QStringLiteral("\r\nanda harus melakukannya di masa ") + monthYear,
                  ReplacedNumber);
}

}  // namespace

Validation checkReplacedDocument(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const EntryValues &v,
                                 const Ask &ask)
{
    const Statements db(con, lib);
    Validation out;
    out.passed = v.period.corr > 0 ? inCorrection(db, v, ask, out) : inFirstReturn(db, v, out);
    return out;
}

}  // namespace Core::entry

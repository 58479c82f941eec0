// The replaced-document checks of a replacement (rule 6 of the save-time
// pass).

#include "UI/core/entry/EntryChecks.h"

#include "Platform/DataAccess.h"
#include "Platform/Regional.h"
#include "UI/core/entry/EntryCheckSupport.h"

namespace Core::entry {

namespace mb = Platform::mb;
using checks::refuse;

namespace {

const QString kNotRecorded =
    QStringLiteral("No seri faktur yang diganti belum pernah direkam pada pembetulan sebelumnya !");
const QString kSuperseded = QStringLiteral(
    "No seri faktur yang diganti tidak dapat diganti dengan yang lain karena telah terhapus / terganti !");
const QString kPartnerQuestion =
    QStringLiteral("NPWP Lawan transaksi tidak sama dengan NPWP Lawan Transaksi faktur pajak yang diganti\r\n"
                   "Apakah anda yakin akan tetap merekam data tersebut");
const QString kChooseKind = QStringLiteral("Pilih Jenis Dokumen Yang Akan Diganti !!!");
const QString kReturnExists = QStringLiteral("Tanggal Faktur Pajak Pengganti tidak valid, SPT PPN QEL untuk ");
const QString kInvoiceDateInvalid = QStringLiteral("Tanggal Faktur tidak valid !");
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
bool afterLatestReturn(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const EntryValues &v, int &focus)
{
    // The first row of this order holds the greatest year Y, the greatest
    // month M of Y and the greatest correction C of M.
    const checks::FirstRow latest = checks::firstRow(
        con, lib,
        QStringLiteral("SELECT TH_PAJAK, MS_PAJAK, KD_PEMBETULAN_KE FROM DS_FORM_INDUK WHERE NPWP = ? AND KD_FORM = ? "
                       "ORDER BY TH_PAJAK DESC, MS_PAJAK DESC, KD_PEMBETULAN_KE DESC LIMIT 1"),
        {v.npwp, kMainSheet}, 3);
    if (!latest.read) {
        // The messages name what could not be read: the refusal has none.
        checks::showError(latest.error);
        focus = InvoiceDate;
        return false;
    }
    if (!latest.found() || Platform::isNull(latest.values[0]))
        return true;
    const int year = latest.values[0].toInt();
    const QString y = QString::number(year);
    if (year > v.invoiceDate.year())
        return refuse(kReturnExists + QStringLiteral("tahun ") + y + QStringLiteral(" sudah ada"), InvoiceDate,
                      focus);
    // A date in a later year lies after every return on file.
    if (year < v.invoiceDate.year() || Platform::isNull(latest.values[1]))
        return true;
    const int month = latest.values[1].toInt();
    const QString ofMonth = kReturnExists + QStringLiteral("masa ") + QString::number(month) +
                            QStringLiteral(" tahun ") + y;
    if (month > v.invoiceDate.month())
        return refuse(ofMonth + QStringLiteral(" sudah ada"), InvoiceDate, focus);
    const int corr = latest.values[2].toInt();
    if (month == v.invoiceDate.month() && corr > 0)
        return refuse(ofMonth + QStringLiteral(" pembetulan ") + QString::number(corr) + QStringLiteral(" sudah ada"),
                      InvoiceDate, focus);
    return true;
}

// A: in a correction, the replaced document is an active version of an
// earlier correction of the period.
bool inCorrection(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const EntryValues &v, int &focus)
{
    if (v.replacedIndex != ReplacedStandard && v.replacedIndex != ReplacedTreated)
        return refuse(kChooseKind, ReplacedKind, focus);
    // Its latest version decides.
    const NumberMatch match = numberMatch(v);
    const checks::FirstRow replaced = checks::firstRow(
        con, lib,
        QStringLiteral("SELECT FlagSN, NPWP_PARTNER FROM DAT_FAKTUR WHERE ") + match.where +
            QStringLiteral(" AND MsPjk = ? AND ThPjk = ? AND KdPmbtln < ? ORDER BY KdPmbtln DESC, rowid DESC LIMIT 1"),
        match.params + Platform::Params{v.month, v.year, v.corr}, 2);
    if (!replaced.read)
        checks::showError(replaced.error);
    if (!replaced.read || !replaced.found())
        return refuse(kNotRecorded, ReplacedNumber, focus);
    if (supersededRefuses(v) && replaced.values[0].toInt() != 0)
        return refuse(kSuperseded, ReplacedNumber, focus);
    if (replaced.values[1].toString() != v.partnerDigits
        && Platform::MsgBox(kPartnerQuestion, mb::YesNo | mb::Question, kKonfirmasi) != mb::Yes) {
        focus = PartnerNumber;
        return false;
    }
    return afterLatestReturn(con, lib, v, focus);
}

// B: in correction 0, the date lies in the tax month and no row carries the
// replaced number.
bool inFirstReturn(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const EntryValues &v, int &focus)
{
    const int date = checks::monthIndex(v.invoiceDate);
    const int period = checks::periodIndex(v);
    if (v.kps ? date > period : date != period)
        return refuse(kInvoiceDateInvalid, InvoiceDate, focus);
    const NumberMatch match = numberMatch(v);
    const checks::FirstRow newest = checks::firstRow(
        con, lib,
        QStringLiteral("SELECT ThPjk, MsPjk FROM DAT_FAKTUR WHERE ") + match.where +
            QStringLiteral(" ORDER BY ThPjk DESC, MsPjk DESC, KdPmbtln DESC, rowid DESC LIMIT 1"),
        match.params, 2);
    if (!newest.read) {
        // The messages name what could not be read: the refusal has none.
        checks::showError(newest.error);
        focus = ReplacedNumber;
        return false;
    }
    if (!newest.found())
        return true;
    const int year = newest.values[0].toInt();
    const int month = newest.values[1].toInt();
    const QString monthYear = Platform::Regional::monthName(month) + QLatin1Char(' ') + QString::number(year);
    if (year > v.year)
        return refuse(QStringLiteral("No seri faktur yang diganti sudah pernah direkam di tahun : ") +
                          QString::number(year) + QStringLiteral(", sehingga sudah tidak bisa diganti"),
                      ReplacedNumber, focus);
    if (year == v.year && month >= v.month)
        return refuse(QStringLiteral("No seri faktur yang diganti sudah pernah direkam di masa : ") + monthYear +
                          QStringLiteral(", sehingga sudah tidak bisa diganti"),
                      ReplacedNumber, focus);
    // An earlier month of the tax year, or an earlier year: the period where
    // the replacement belongs.
    return refuse(QStringLiteral("Untuk mengganti faktur pajak : ") + v.replacedShown +
                      QStringLiteral("\r\nanda harus melakukannya di masa ") + monthYear,
                  ReplacedNumber, focus);
}

}  // namespace

bool replacedDocumentPasses(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const EntryValues &v, int &focus)
{
    return v.corr > 0 ? inCorrection(con, lib, v, focus) : inFirstReturn(con, lib, v, focus);
}

}  // namespace Core::entry

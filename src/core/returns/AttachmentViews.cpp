/*
 * Builds the attachment views of a return: the paged invoice list and the sheet totals.
 * queryInvoices opens the record set, which InvoicePages::open takes with the size from the page
 * box. fill then requeries it and turns the current page into display rows through invoiceRow, and
 * step only moves the page number that the next fill uses. Step errors are collected into the
 * Messages of each result rather than stopping the work, so a bad field leaves its cell empty and
 * the rest of the page is still made. totals asks the library for a sheet's form record and reads
 * its amount fields one by one.
 */
#include "core/returns/AttachmentViews.h"

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "CLibKOVAQEL/FakturRules.h"
#include "Platform/DataAccess.h"
#include "Platform/Regional.h"
#include "Platform/ResumeNext.h"
#include "Platform/Text.h"
#include "core/Rules.h"
#include "core/RunTimeErrors.h"
#include "core/Statements.h"
#include "core/lists/InvoiceList.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace Core::attachmentViews {

namespace {

namespace Regional = Platform::Regional;

// Every thousandth row made on a page lets pending window events run, keeping the window
// responsive during long pages.
constexpr int kRowsBetweenEvents = 1000;

// A whole number from a stored value (a number, or a text the regional rules
// read); a Null or a text that holds no number is a type mismatch.
Platform::Result<long long> wholeNumber(const Platform::Field &f)
{
    // Null is refused here instead of being read as 0.
    if (f.isNull())
        return runTime::typeMismatch();
    const Platform::Value v = f.value();
    if (v.typeId() == QMetaType::QString) {
        const std::optional<double> d = Regional::parseNumber(v.toString());
        if (!d || !std::isfinite(*d))
            return runTime::typeMismatch();
        // Text is read with the regional number rules and then rounded half away from zero, so a
        // text they read as 2.5 gives 3; infinities and NaN are refused.
        return static_cast<long long>(std::llround(*d));
    }
    return f.toLongLong();
}

QString textOf(Platform::Recordset &rs, const char *field)
{
    const Platform::Field f = rs.Fields(QString::fromLatin1(field));
    // A Null field shows as the empty text.
    return f.isNull() ? QString() : f.toString();
}

// Pending window events get through while a long page is made.
void letEventsThrough()
{
    // Without an application object there is no event loop to serve, so nothing is done.
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

}  // namespace

// The list's eleven column headings, in the order invoiceRow appends its texts.
const QStringList kColumns = {
    QStringLiteral("No."),
    QStringLiteral("Nama Rekanan"),
    QStringLiteral("NPWP Rekanan"),
    QStringLiteral("Kode dan No Seri Faktur"),
    QStringLiteral("Tanggal Faktur"),
    QStringLiteral("No Seri FP Yang Diganti"),
    QStringLiteral("DPP (Rupiah)"),
    QStringLiteral("PPN (Rupiah)"),
    QStringLiteral("PPn BM (Rupiah)"),
    QStringLiteral("Tgl Setor PPN"),
    QStringLiteral("Tgl Setor PPn BM"),
};

QString periodText(const Platform::Period &p)
{
    return Regional::monthName(p.month) + QLatin1Char(' ') + QString::number(p.year);
}

// ------------------------------------------------------------------ the lists

Platform::Result<Platform::RecordsetPtr> queryInvoices(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib,
                                                       Listing which, const QString &npwp, const Platform::Period &p)
{
    const FakturRules::SqlFilter s = FakturRules::attachmentInvoices(which, npwp, p);
    return Statements(con, lib).open(s.sql, s.params);
}

QString invoiceNumberText(int kind, const QString &code, const QString &branch, const QString &serial)
{
    // The invoice list's display, except that only a serial of ten
    // characters (year digits and eight serial digits) is formatted.
    const QString trimmed = Platform::trimBlanks(serial);
    const bool numbered = FakturRules::isNumberedKind(kind);
    // A numbered kind whose trimmed serial is not ten characters is shown raw, with the untrimmed
    // serial, as code.branch-serial.
    if (numbered && trimmed.size() != 10)
        return code + QLatin1Char('.') + branch + QLatin1Char('-') + serial;
    invoiceList::InvoiceRow r;
    r.kind = kind;
    r.invoiceCode = code;
    r.branch = branch;
    // Only numbered kinds get the trimmed serial; the other kinds pass theirs as stored.
    r.serial = numbered ? trimmed : serial;
    return invoiceList::numberText(r);
}

ListRow invoiceRow(Platform::Recordset &rs, long position, Platform::Messages &told)
{
    ListRow row;
    QStringList &t = row.texts;
    t.reserve(kColumns.size());
    t << Regional::formatNumber(position) << textOf(rs, "Nama_Partner") << FormatNPWP(textOf(rs, "NPWP_PARTNER"));
    QString number;
    // If the kind cannot be read as a whole number, the error is kept in told and the number cell
    // stays empty while the rest of the row is still filled.
    Platform::resumeNext(
        [&]() -> Platform::Outcome {
            const Platform::Result<long long> kind = wholeNumber(rs.Fields(QStringLiteral("JnsDokumen")));
            if (!kind.ok())
                return kind.outcome();
            number = invoiceNumberText(static_cast<int>(*kind), textOf(rs, "KodeJnsFaktur"),
                                       textOf(rs, "KodeCabang"), textOf(rs, "NoSeriFaktur"));
            return {};
        },
        Platform::keepStepError(told));
    t << number << textOf(rs, "TglFaktur");
    const QString replaced = textOf(rs, "NoFPDiganti");
    const QString replacedTrimmed = Platform::trimBlanks(replaced);
    // Only a replaced number of exactly sixteen characters after trimming is formatted; any other
    // text is shown as stored.
    t << (replacedTrimmed.size() == 16 ? invoiceList::replacedText(replacedTrimmed) : replaced);
    for (const char *amount : {"JmlDPP", "JmlPPN", "JmlPPnBM"})
        t << Regional::amountText(rs.Fields(QString::fromLatin1(amount)).value());
    t << textOf(rs, "TglSetorPPN") << textOf(rs, "TglSetorPPNBM");
    return row;
}

// ------------------------------------------------------------------ one list

namespace {

// The size the box asks for; 0 when it holds no number (the record set
// refuses it as it refuses 0 or a negative size).
long pageSizeOf(const QString &boxText) { return requestedPageSize(boxText, kPageSizeReading).value_or(0); }

}  // namespace

InvoicePages::Opened InvoicePages::open(const Platform::Result<Platform::RecordsetPtr> &rs, const QString &boxText)
{
    Opened o;
    // A query that failed is told, and the list goes on with an unopened
    // record set, whose every use fails as the platform fails on a closed one.
    if (!rs.ok())
        o.told.add(rs.failure());
    // An empty record set stands in for a failed query, so later calls fail as they would on a
    // closed one.
    rs_ = rs.ok() ? *rs : Platform::Recordset::create();
    const Platform::StepErrorHandler tell = Platform::keepStepError(o.told);
    // A record set that cannot say how many rows it has counts as empty.
    const bool counted = Platform::resumeNext([&] { o.hasRows = rs_ && rs_->RecordCount() > 0; }, tell);
    if (!counted || !o.hasRows) {
        o.hasRows = false;
        // With nothing to show, resetBox reports whether the box differs from the default size,
        // letting the window put the default back.
        o.resetBox = pageSizeOf(boxText) != kDefaultPageSize;
        return o;
    }
    Platform::resumeNext([&] { rs_->MoveFirst(); }, tell);
    // A box with no number gives size 0 here; the record set refuses it and the error goes to
    // told.
    Platform::resumeNext([&] { rs_->setPageSize(pageSizeOf(boxText)); }, tell);
    page_ = 1;
    return o;
}

InvoicePages::Page InvoicePages::fill()
{
    Page out;
    // The local copy keeps the record set alive even if close runs while events are let through
    // during the page.
    const Platform::RecordsetPtr rs = rs_;  // kept while the page is made, whatever the window does meanwhile
    // busy_ blocks fill and step from re-entering while letEventsThrough lets window events run in
    // the middle of a page.
    if (!rs || busy_)
        return out;
    const Platform::StepErrorHandler tell = Platform::keepStepError(out.told);
    bool hadRows = false;
    // The first count only decides whether to refresh at all; the count shown is taken again after
    // Requery.
    if (!Platform::resumeNext([&] { hadRows = rs->RecordCount() > 0; }, tell) || !hadRows)
        return out;
    busy_ = true;
    Platform::resumeNext([&] { rs->Requery(); }, tell);
    long records = 0;
    if (Platform::resumeNext([&] { records = rs->RecordCount(); }, tell) && records > 0) {
        out.shown = true;
        out.recordLabel = kRecordCountBase + QLatin1Char(' ') + Regional::formatNumber(records);
        Platform::resumeNext(
            [&] {
                const long size = rs->PageSize();
                // The page is pulled back into range after Requery: if page_ was 5 and only 3
                // pages remain, page 3 is shown.
                page_ = std::clamp(page_, 1L, rs->PageCount());
                long made = 0;
                out.rows = pageRows(*rs, page_, size, [&made, &out](Platform::Recordset &r, long position) {
                    ListRow row = invoiceRow(r, position, out.told);
                    if (++made % kRowsBetweenEvents == 0)
                        letEventsThrough();
                    return row;
                });
                out.pageLabel = pageLabel(kPageLabelBase, page_, rs->PageCount());
            },
            tell);
    }
    // busy_ is cleared after every path that set it, including a count that failed after Requery.
    busy_ = false;
    return out;
}

bool InvoicePages::step(PageStep step)
{
    if (!rs_ || busy_)
        return false;
    long pages = 0;
    // A page count that cannot be read leaves the page as it was.
    if (!Platform::resumeNext([&] { pages = rs_->PageCount(); }))
        return false;
    // A target of 0 or less means no move, and page_ keeps its value.
    const long target = pageAfter(step, page_, pages);
    if (target <= 0)
        return false;
    page_ = target;
    return true;
}

void InvoicePages::close() { rs_.reset(); }

// Reports 0 when there is no record set or it is not open, instead of asking a closed set.
long InvoicePages::pageSize() const { return rs_ && rs_->isOpen() ? rs_->PageSize() : 0; }

// ------------------------------------------------------------------ totals

const std::vector<QString> &totalFields(Sheet sheet)
{
    // Both lists are built once and returned by reference; Lamp1 reads nine fields and any other
    // sheet reads three.
    static const std::vector<QString> lamp1 = {
        QStringLiteral("JmlAPPNBM"), QStringLiteral("JmlAPPN"),  QStringLiteral("JmlBPPNBM"),
        QStringLiteral("JmlBPPN"),   QStringLiteral("JmlADPP"),  QStringLiteral("JmlBDPP"),
        QStringLiteral("JmlABDPP"),  QStringLiteral("JmlABPPN"), QStringLiteral("JmlABPPNBM"),
    };
    static const std::vector<QString> lamp2 = {QStringLiteral("JmlPPNBM"), QStringLiteral("JmlPPN"),
                                               QStringLiteral("JmlDPP")};
    return sheet == Sheet::Lamp1 ? lamp1 : lamp2;
}

Totals totals(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, Sheet sheet, const QString &npwp,
              const Platform::Period &p)
{
    Totals out;
    const bool one = sheet == Sheet::Lamp1;
    // Selects the sheet's header row in DS_FORM_INDUK: document kind "02" for Lamp1 and "03" for
    // the other sheet, matched on the taxpayer, period and correction.
    const Platform::Result<Platform::RecordsetPtr> rsHdr = Statements(con, lib).open(
        QStringLiteral("SELECT * FROM DS_FORM_INDUK WHERE KD_JENIS_PAJAK = ? AND NPWP = ? AND JENIS_DOKUMEN = ? "
                       "AND MS_PAJAK = ? AND TH_PAJAK = ? AND KD_PEMBETULAN_KE = ?"),
        {QStringLiteral("132"), npwp, one ? QStringLiteral("02") : QStringLiteral("03"), p.month, p.year, p.corr});
    if (!rsHdr.ok()) {
        out.told.add(rsHdr.failure());
        return out;
    }
    // The library builds the form record from the header. When the header query or the build
    // fails, it is told and no texts are filled.
    const Platform::Result<Platform::RecordsetPtr> built =
        lib.dataForm(con, one ? QStringLiteral("KOVALamp1") : QStringLiteral("KOVALamp2"), *rsHdr);
    if (!built.ok()) {
        out.told.add(built.failure());
        return out;
    }
    const Platform::RecordsetPtr &form = *built;
    // No field record, or one without a record: the period has no such sheet.
    if (!form || !form->isOpen() || (form->BOF() && form->EOF_()))
        return out;
    form->MoveFirst();
    const std::vector<QString> &fields = totalFields(sheet);
    std::vector<std::optional<QString>> texts(fields.size());
    // Each field is read on its own, so one that fails stays without text and is told, while the
    // others are still filled.
    for (std::size_t i = 0; i < fields.size(); ++i)
        Platform::resumeNext([&] { texts[i] = Regional::amountText(form->Fields(fields[i]).value()); },
                             Platform::keepStepError(out.told));
    out.texts = std::move(texts);
    return out;
}

}  // namespace Core::attachmentViews

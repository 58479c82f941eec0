/*
 * Writes a tax period's invoice rows to a delimited text file, and counts the same rows for the
 * window's export offer. rowsQuery and countInvoices both build on exportedRows, so the counts
 * shown match what the export reads. exportInvoices opens the rows through the library, turns each
 * row into fields with lineFields, and appends lines via fakturFile into a buffer. That buffer is
 * flushed in chunks to a DurableFile, which is committed only at the end. Rows that give no line
 * are counted as leftOut and reported in the closing message.
 */
#include "UI/core/interchange/FakturExport.h"

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "CLibKOVAQEL/FakturRules.h"
#include "Platform/DataAccess.h"
#include "Platform/DurableFile.h"
#include "Platform/MessageService.h"
#include "Platform/Regional.h"
#include "Platform/Text.h"
#include "Platform/TextFile.h"
#include "UI/core/interchange/FakturFile.h"

#include <cmath>

namespace Core::fakturExport {

namespace mb = Platform::mb;
using Platform::Value;

namespace {

// The columns of rowsQuery(), in its order.
enum Column {
    // The order of these values must match kColumns, because lineFields reads fields by position
    // and not by name.
    cJnsLamp, cJnsTransaksi, cKodeJnsFaktur, cJnsDokumen, cNpwpPartner, cNamaPartner, cKodeCabang, cNoSeri,
    cTglFaktur, cMsPjk, cThPjk, cTglTagih, cTglSetorPPN, cTglSetorPPnBM, cJmlDPP, cJmlPPN, cJmlPPnBM,
};
const char *const kColumns = "JnsLamp, JnsTransaksi, KodeJnsFaktur, JnsDokumen, NPWP_PARTNER, Nama_Partner, "
                             "KodeCabang, NoSeriFaktur, TglFaktur, MsPjk, ThPjk, TglTagih, TglSetorPPN, "
                             "TglSetorPPNBM, JmlDPP, JmlPPN, JmlPPnBM";

// Bytes gathered before they go to the file.
constexpr qsizetype kChunk = 1 << 20;

// The condition on DAT_FAKTUR that the export and the window's counts share.
FakturRules::SqlFilter exportedRows(const QString &npwp, const Period &period)
{
    // The parameters are added in the order their placeholders appear: the three of this condition
    // first, then those of the visibility filter.
    const FakturRules::SqlFilter visible = FakturRules::CorrVisibilityFilter(period.corr);
    FakturRules::SqlFilter f;
    // Rows of document kind 5 are left out of both the export and the counts.
    f.sql = QStringLiteral("NPWP = ? AND JnsDokumen <> 5 AND MsPjk = ? AND ThPjk = ? AND ") + visible.sql;
    f.params = {npwp, period.month, period.year};
    f.params += visible.params;
    return f;
}

std::optional<qint64> wholeNumber(const Value &v)
{
    // Integers pass as they are. A double passes only when it is whole and below 2^63, so the cast
    // stays defined: 12.0 gives 12, while 12.5 gives nullopt.
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
        return v.toLongLong();
    case QMetaType::Double: {
        const double d = v.toDouble();
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9223372036854775808.0)
            return static_cast<qint64>(d);
        return std::nullopt;
    }
    default:
        return std::nullopt;  // Null, or a text that is no number
    }
}

std::optional<QString> wholeText(const Value &v)
{
    const std::optional<qint64> n = wholeNumber(v);
    return n ? std::optional<QString>(QString::number(*n)) : std::nullopt;
}

// An amount as its plain number text ("," before decimals, which whole
// rupiah never have).
std::optional<QString> amountText(const Value &v)
{
    // A finite double goes through the regional number text, and whole integers go through
    // wholeText; anything else gives nullopt and drops the line.
    if (v.typeId() == QMetaType::Double && std::isfinite(v.toDouble()))
        return Platform::Regional::numberToText(v.toDouble());
    return wholeText(v);
}

// A stored text as it stands (a date as "dd/MM/yyyy"); nullopt for Null.
std::optional<QString> text(const Platform::Field &f)
{
    const Value &v = f.value();
    if (Platform::isNull(v))
        return std::nullopt;
    if (v.typeId() != QMetaType::QDate)
        return f.toString();
    // "dd/MM/yyyy" made directly: this runs for every invoice.
    const QDate d = v.toDate();
    // The fixed ten-character layout holds exactly four year digits, so any other year falls back
    // to the field's own text.
    int year = d.year();
    if (year < 1000 || year > 9999)
        return f.toString();
    char16_t t[10] = {char16_t(u'0' + d.day() / 10), char16_t(u'0' + d.day() % 10), u'/',
                      char16_t(u'0' + d.month() / 10), char16_t(u'0' + d.month() % 10), u'/'};
    // The year is filled from its last digit backwards into positions 9 to 6. For 5 March 2024
    // this gives "05/03/2024".
    for (int k = 9; k >= 6; --k, year /= 10)
        t[k] = char16_t(u'0' + year % 10);
    return QString(reinterpret_cast<const QChar *>(t), 10);
}

// A text that may be missing: Null is written as an empty field.
QString optionalText(const Platform::Field &f) { return f.toString(); }

// The invoice code: the two leading characters of KodeJnsFaktur as a number.
std::optional<QString> statusCode(const Platform::Field &v)
{
    // A Null code, or one whose first two characters are not both digits, gives nullopt. For
    // "010", left(2) is "01", which is written as "1".
    const std::optional<QString> code = text(v);
    if (!code)
        return std::nullopt;
    const QString digits = code->left(2);
    if (!Platform::isDigits(digits))
        return std::nullopt;
    return QString::number(digits.toInt());
}

}  // namespace

Query rowsQuery(const QString &npwp, const Period &period)
{
    const FakturRules::SqlFilter rows = exportedRows(npwp, period);
    // rowid breaks ties within the same attachment and serial, so the line order is stable from
    // run to run.
    return {QStringLiteral("SELECT %1 FROM DAT_FAKTUR WHERE ").arg(QLatin1String(kColumns)) + rows.sql
                + QStringLiteral(" ORDER BY JnsLamp, NoSeriFaktur, rowid"),
            rows.params};
}

std::optional<QStringList> lineFields(Platform::Recordset &rs, int corr)
{
    const auto at = [&rs](Column c) { return rs.Fields(c); };
    // A row whose attachment or kind is not a whole number cannot be placed in the file, so the
    // caller counts it as left out.
    const std::optional<qint64> lamp = wholeNumber(at(cJnsLamp).value());
    const std::optional<qint64> kind = wholeNumber(at(cJnsDokumen).value());
    if (!lamp || !kind)
        return std::nullopt;

    std::optional<QString> transaksi = QString();
    // Attachment 2 writes an empty transaction field, whatever the row stores.
    if (*lamp != 2)
        transaksi = wholeText(at(cJnsTransaksi).value());
    // Kinds 2, 3 and 42 carry a free number, written whole; every other kind
    // a branch code and the year digits and serial of its number.
    const bool freeNumber = FakturRules::importStoresSerialOnly(static_cast<int>(*kind));
    std::optional<QString> cabang = QString(), year = QString(), serial;
    if (freeNumber) {
        // A credit note may have a Null serial, written as an empty field; the other free-number
        // kinds need one.
        serial = *kind == FakturRules::Kind::CreditNote ? optionalText(at(cNoSeri)) : text(at(cNoSeri));
    } else {
        cabang = text(at(cKodeCabang));
        const std::optional<QString> number = text(at(cNoSeri));
        if (number) {
            // A stored number such as "2400001234" splits into the year digits "24" and the serial
            // "00001234". A Null number leaves the serial unset, so the line is dropped.
            year = number->left(2);
            serial = number->mid(2, 8);
        }
    }
    // The order must follow the file's field layout. The static_assert checks only the count, not
    // the order.
    const std::optional<QString> fields[] = {
        QString::number(*lamp),
        transaksi,
        statusCode(at(cKodeJnsFaktur)),
        QString::number(FakturRules::exportKind(static_cast<int>(*kind))),
        text(at(cNpwpPartner)),
        text(at(cNamaPartner)),
        cabang,
        year,
        serial,
        text(at(cTglFaktur)),
        wholeText(at(cMsPjk).value()),
        wholeText(at(cThPjk).value()),
        QString::number(corr),
        optionalText(at(cTglTagih)),
        optionalText(at(cTglSetorPPN)),
        optionalText(at(cTglSetorPPnBM)),
        amountText(at(cJmlDPP).value()),
        amountText(at(cJmlPPN).value()),
        amountText(at(cJmlPPnBM).value()),
    };
    static_assert(std::size(fields) == fakturFile::kFieldCount);
    QStringList out;
    out.reserve(fakturFile::kFieldCount);
    // One missing field drops the whole line.
    for (const std::optional<QString> &f : fields) {
        if (!f)
            return std::nullopt;
        out.append(*f);
    }
    return out;
}

QString doneMessage(qint64 leftOut)
{
    if (leftOut == 0)
        return kDoneText;
    // The count is formatted with the regional thousands separator before the sentence.
    return kDoneText + QStringLiteral("\r\n") + Platform::Regional::formatNumber(leftOut)
           + QStringLiteral(" faktur tidak dieksport karena datanya tidak dapat ditulis ke file.");
}

Outcome exportInvoices(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const QString &npwp,
                       const Period &period, const QString &path, const Progress &progress)
{
    Outcome outcome;
    const Query query = rowsQuery(npwp, period);
    const Platform::RecordsetPtr rs = lib.getRecordset(con, query.sql, query.params);
    if (!rs->isOpen())
        return outcome;  // the library has shown why

    Platform::DurableFile file(path);
    // Fails the export with the file's own description; the target stays as it was.
    const auto failed = [&file, &outcome] {
        const QString why = file.errorString();
        file.cancel();
        Platform::MsgBox(why, mb::OKOnly);
        return Outcome{false, outcome.lines, outcome.leftOut};
    };
    if (!file.open())
        return failed();

    QByteArray buffer;
    // The buffer can pass kChunk by one line before it is flushed, so the extra room keeps that
    // line from forcing a reallocation.
    buffer.reserve(kChunk + 4096);
    buffer += Platform::Cp1252::encode(fakturFile::headerLine());
    buffer += "\r\n";
    const qint64 total = rs->RecordCount();
    // Progress is reported as started before the first row. The loop then reports 1 again for that
    // row, and total for the last one.
    if (progress && total > 0)
        progress(1, total);
    qint64 i = 0;
    for (; !rs->EOF_(); rs->MoveNext()) {
        if (progress)
            progress(++i, total);
        const std::optional<QStringList> fields = lineFields(*rs, period.corr);
        if (fields && fakturFile::appendLine(buffer, *fields))
            ++outcome.lines;
        else
            ++outcome.leftOut;
        // The buffer is flushed once it reaches 1 MiB, so memory stays bounded whatever the row
        // count.
        if (buffer.size() >= kChunk) {
            if (!file.write(buffer))
                return failed();
            buffer.clear();
        }
    }
    // The remainder is written even when it is empty, and commit runs only after every write has
    // succeeded.
    if (!file.write(buffer) || !file.commit())
        return failed();
    outcome.written = true;
    Platform::MsgBox(doneMessage(outcome.leftOut), mb::Information, kDoneTitle);
    return outcome;
}

// ---------------------------------------------------------------- the window

std::optional<Counts> countInvoices(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const QString &npwp,
                                    const Period &period)
{
    const FakturRules::SqlFilter rows = exportedRows(npwp, period);
    try {
        const Platform::RecordsetPtr rs = lib.getRecordset(
            con,
            QStringLiteral("SELECT JnsLamp, COUNT(*) FROM DAT_FAKTUR WHERE JnsLamp IN (1, 2) AND ") + rows.sql
                + QStringLiteral(" GROUP BY JnsLamp"),
            rows.params);
        Counts counts;
        for (; !rs->EOF_(); rs->MoveNext())
            (rs->Fields(0).toInt() == 1 ? counts.attachment1 : counts.attachment2) = rs->Fields(1).toLongLong();
        return counts;
    } catch (const std::exception &) {
        return std::nullopt;  // an unopened record set: the library has shown why
    }
}

ExportOffer offerFor(const Counts &counts, int latest, int corr)
{
    // A negative latest correction counts as 0. A period whose correction is past the latest one
    // is offered nothing, with zero counts: latest 1 and corr 2 gives no offer.
    const int L = latest < 0 ? 0 : latest;
    if (L < corr)
        return {Counts{}, false};
    return {counts, counts.attachment1 > 0 || counts.attachment2 > 0};
}

std::optional<ExportOffer> exportOffer(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const QString &npwp,
                                       const Period &period)
{
    const std::optional<Counts> counts = countInvoices(con, lib, npwp, period);
    if (!counts)
        return std::nullopt;
    const short latest = lib.pGetMaxCorr(con, npwp, static_cast<short>(period.month),
                                         static_cast<short>(period.year), posting::kTaxKind, true);
    return offerFor(*counts, latest, period.corr);
}

QString exportFileName(const QString &chosen)
{
    // An empty choice stays empty, and the case-insensitive check keeps a name ending in the
    // extension in any case from getting it twice.
    if (chosen.isEmpty() || chosen.endsWith(kExtension, Qt::CaseInsensitive))
        return chosen;
    return chosen + kExtension;
}

}  // namespace Core::fakturExport

// The import store: imported invoice and counterparty lines stored with
// their duplicate checks.

#include "CLibKOVAQEL/ClsKOVAQEL.h"

#include "CLibKOVAQEL/InterchangeFields.h"
#include "CLibKOVAQEL/FakturRules.h"
#include "CLibKOVAQEL/LibSupport.h"
#include "Platform/Regional.h"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <utility>

using Platform::ConnectionPtr;
using Platform::Params;
using Platform::RecordsetPtr;
using namespace LibSupport;

namespace {


const QString kAlreadyStored = QStringLiteral("Data sudah pernah direkam pada masa : ");
const QString kCannotCheck = QStringLiteral("Data tidak dapat diperiksa : ");

QString insertAll(const QString &table, int columns)
{
    QString marks;
    for (int i = 0; i < columns; ++i)
        marks += i ? QStringLiteral(",?") : QStringLiteral("?");
    return QStringLiteral("INSERT INTO ") + table + QStringLiteral(" VALUES (") + marks + QLatin1Char(')');
}

}  // namespace

// Pads a numeric status to at least two digits and then appends "1" when the document kind is "5",
// else "0". For example, status "3" with kind "5" gives "031", and status "-4" with kind "2" gives
// "-040". A status that does not parse as a finite number below 1e15 is kept as it is, so "A" with
// kind "2" gives "A0".
QString ClsKOVAQEL::pKodeJnsFaktur(const QString &sStatus, const QString &sJnsDokumen)
{
    QString code = sStatus;
    // The bound keeps llround within long long; a fraction is rounded, so "2.5" becomes "03".
    if (const auto n = Platform::Regional::parseNumber(sStatus); n && std::isfinite(*n) && std::fabs(*n) < 1e15) {
        const long long v = std::llround(*n);
        code = QStringLiteral("%1").arg(std::llabs(v), 2, 10, QLatin1Char('0'));
        if (v < 0)
            code.prepend(QLatin1Char('-'));
    }
    return code + (sJnsDokumen == QLatin1String("5") ? QLatin1Char('1') : QLatin1Char('0'));
}

bool ClsKOVAQEL::ImporDataFaktur(const ConnectionPtr &cCon, const QString &sNPWP, const QStringList &stemp)
{
    // Returns what show() gives for the told outcome of importFaktur.
    return importFaktur(cCon, sNPWP, stemp).show();
}

// Stores one invoice line. It converts the fields, inserts the document, marks the older versions
// it supersedes, and records the counterparty when it is unknown. All of this runs inside inUnit,
// and addFailure's verdict on that unit becomes the value.
Platform::Told<bool> ClsKOVAQEL::importFaktur(const ConnectionPtr &cCon, const QString &sNPWP,
                                              const QStringList &stemp)
{
    Platform::Told<bool> out;
    out.value = out.told.addFailure(inUnit(cCon, QStringLiteral("ImporDataFaktur"), [&] {
        // A short line raises before any field is indexed, so e[...] never reads past the list.
        if (stemp.size() < FakturFields::kLineFieldCount)
            raise(err::SubscriptOutOfRange);
        using namespace FakturFields;
        const QStringList &e = stemp;

        const short jnsLamp = toShort(e[KodeLampiran]);
        // An empty transaction code is stored as 0 instead of being converted.
        const short jnsTransaksi = e[KodeTransaksi].isEmpty() ? short(0) : toShort(e[KodeTransaksi]);
        const short jnsDokumen = toShort(e[KodeDokumen]);
        // The branch code is kept only when its trimmed text is exactly three characters, for
        // example "001"; otherwise "000" is stored. The kept text is stored untrimmed.
        const QString kodeCabang = trimBlanks(e[KodeCabang]).size() == 3 ? e[KodeCabang] : QStringLiteral("000");
        // The kind of document decides whether the serial is stored alone or behind the year
        // digits. The UPDATE below matches on this stored form.
        const QString noSeri =
            FakturRules::importStoresSerialOnly(jnsDokumen) ? e[NoSeri] : e[DigitTahun] + e[NoSeri];
        const auto tglFaktur = Platform::Regional::parseDate(e[TanggalFaktur]);
        // An unparsable date raises before anything is written.
        if (!tglFaktur)
            raise(err::TypeMismatch);
        const short msPjk = toShort(e[MasaPajak]);
        const short thPjk = toShort(e[TahunPajak]);
        const short kdPmbtln = toShort(e[Pembetulan]);
        const auto lamp = Platform::Regional::parseNumber(e[KodeLampiran]);
        // The billing date is kept only when the KodeLampiran field parses to exactly 1.
        const QString tglTagih = lamp && *lamp == 1 ? e[TanggalTagih] : QString();
        const long long dpp = toWholeFloor(e[JumlahDPP]);
        const long long ppn = toWholeFloor(e[JumlahPPN]);
        const long long ppnbm = toWholeFloor(e[JumlahPPnBM]);

        // The 24 values are in DAT_FAKTUR column order. The empty texts and the three trailing
        // zeros fill columns not taken from the line.
        cCon->Execute(insertAll(QStringLiteral("DAT_FAKTUR"), 24),
                      {sNPWP, e[NpwpLawan], e[NamaLawan], kodeCabang, noSeri, *tglFaktur, QString(), QString(),
                       jnsLamp, jnsTransaksi, pKodeJnsFaktur(e[KodeStatus], e[KodeDokumen]), jnsDokumen, msPjk,
                       thPjk, kdPmbtln, tglTagih, e[TanggalSetorPPN], e[TanggalSetorPPnBM], dpp, ppn, ppnbm, 0, 0,
                       0});

        // The older active versions of this taxpayer's document with the
        // counterparty are superseded by the new one. Stored together or
        // not at all: a document must not count twice.
        cCon->Execute(QStringLiteral("UPDATE DAT_FAKTUR SET FlagSN = ? WHERE NoSeriFaktur = ? AND KodeCabang = ? "
                                     "AND JnsDokumen = ? AND MsPjk = ? AND ThPjk = ? AND KdPmbtln < ? "
                                     "AND FlagSN = ? AND NPWP = ? AND NPWP_PARTNER = ?"),
                      {kdPmbtln, noSeri, kodeCabang, jnsDokumen, msPjk, thPjk, kdPmbtln, 0, sNPWP, e[NpwpLawan]});

        // A counterparty that is not recorded yet; a refused insert is
        // told as exeQuery tells it and does not stop the line.
        const Platform::Told<bool> unknown = checkPartner(cCon, e[NpwpLawan]);
        // The check's messages join this line's, whether or not the counterparty is known.
        out.told.add(unknown.told);
        if (unknown.value)
            executeTelling(cCon,
                           QStringLiteral("INSERT INTO PARTNER_INFO (NPWP_PARTNER, NAMA_WP_PARTNER, ALAMAT_PARTNER) "
                                          "VALUES (?, ?, ?)"),
                           {e[NpwpLawan], e[NamaLawan], QStringLiteral("-")}, out.told);
    }));
    return out;
}

bool ClsKOVAQEL::ImporDataPartner(const ConnectionPtr &cCon, const QStringList &stemp)
{
    return importPartner(cCon, stemp).show();
}

// Inserts one PARTNER_INFO row of eight values in column order, with 1 fourth and empty text last.
// An exception is recorded as a failure, and the value keeps its initial state.
Platform::Told<bool> ClsKOVAQEL::importPartner(const ConnectionPtr &cCon, const QStringList &stemp)
{
    Platform::Told<bool> out;
    try {
        if (stemp.size() < PartnerFields::kLineFieldCount)
            raise(err::SubscriptOutOfRange);
        using namespace PartnerFields;
        const QStringList &e = stemp;
        // The value is executeTelling's result, and its messages go to out.told.
        out.value = executeTelling(cCon, insertAll(QStringLiteral("PARTNER_INFO"), 8),
                                   {e[Npwp], e[Nama], e[KodeFaktur], 1, e[Alamat], e[KodePos], e[Telepon], QString()},
                                   out.told);
    } catch (const std::exception &ex) {
        out.told.add(Platform::Failure::of(ex));
    }
    return out;
}

QString ClsKOVAQEL::pCekFaktur(const ConnectionPtr &cCon, const QString &sNPWP, const QString &sNoSeri,
                               short iMsPajak, short iThPajak, short iPembetulan, QString &sKodeCabang,
                               short iDokumen, const QString &sNPWPLT)
{
    // Returns what show() gives for checkFaktur's told reason.
    return checkFaktur(cCon, sNPWP, sNoSeri, iMsPajak, iThPajak, iPembetulan, sKodeCabang, iDokumen, sNPWPLT).show();
}

// An empty value means no stored duplicate. Otherwise the value is the reason text. sKodeCabang is
// also an output: a blank code becomes "000" for the caller too.
Platform::Told<QString> ClsKOVAQEL::checkFaktur(const ConnectionPtr &cCon, const QString &sNPWP,
                                                const QString &sNoSeri, short iMsPajak, short iThPajak,
                                                short iPembetulan, QString &sKodeCabang, short iDokumen,
                                                const QString &sNPWPLT)
{
    Platform::Told<QString> out;
    try {
        if (trimBlanks(sKodeCabang).isEmpty())
            sKodeCabang = QStringLiteral("000");

        const FakturRules::SqlFilter number = FakturRules::documentNumber(FakturRules::KindUse::ImportCheck,
                                                                          iDokumen, sKodeCabang, sNoSeri);
        // The parameter order must match the placeholders: NPWP, partner, the number filter's
        // parameters, the year, then FlagSN 0.
        Params p = {sNPWP, sNPWPLT};
        p += number.params;
        p << iThPajak << 0;
        RecordsetPtr rs = openTelling(cCon,
                                      QStringLiteral("SELECT * FROM DAT_FAKTUR WHERE NPWP = ? AND NPWP_PARTNER = ? AND ") +
                                          number.sql + QStringLiteral(" AND ThPjk = ? AND FlagSN = ?"),
                                      p, out.told);
        // With no rows the value stays empty, so the line counts as new.
        if (rs->RecordCount() == 0)
            return out;
        // Any active version of the number in another month of the year, or
        // in this month from this correction on, makes the line a duplicate;
        // only versions of earlier corrections of the month may be followed.
        // Of several, the reason names the earliest month and in it the
        // latest correction.
        std::optional<std::pair<short, short>> found;  // month, correction
        short year = iThPajak;
        rs->MoveFirst();
        while (!rs->EOF_()) {
            const short ms = toShort(rs->Fields(QStringLiteral("MsPjk")).value());
            const short corr = toShort(rs->Fields(QStringLiteral("KdPmbtln")).value());
            // Example for month 5, correction 2, with stored rows (5,1), (5,3) and (7,0). The row
            // (5,1) is allowed, while (5,3) and (7,0) are duplicates. Month 5 is earlier than 7,
            // so found ends as (5,3).
            if ((ms != iMsPajak || corr >= iPembetulan) &&
                (!found || ms < found->first || (ms == found->first && corr > found->second))) {
                found = std::make_pair(ms, corr);
                // The query already restricts ThPjk to iThPajak, so this year equals it.
                year = toShort(rs->Fields(QStringLiteral("ThPjk")).value());
            }
            rs->MoveNext();
        }
        if (found)
            out.value = kAlreadyStored + Platform::Regional::monthName(found->first) + QLatin1Char(' ') +
                        QString::number(year) + QStringLiteral(" Pembetulan Ke-") + QString::number(found->second);
    } catch (const std::exception &ex) {
        out.told.add(Platform::Failure::of(ex));
        // On failure the value is still a non-empty reason, so a caller testing for empty text
        // never takes an unchecked line as new.
        out.value = kCannotCheck + Platform::errorDescription(ex);
    }
    return out;
}

bool ClsKOVAQEL::pCekPartner(const ConnectionPtr &cCon, const QString &sNPWP)
{
    return checkPartner(cCon, sNPWP).show();
}

// The value is true when no PARTNER_INFO row holds the number. On an exception the failure is
// recorded and the value is left as initialised.
Platform::Told<bool> ClsKOVAQEL::checkPartner(const ConnectionPtr &cCon, const QString &sNPWP)
{
    Platform::Told<bool> out;
    try {
        RecordsetPtr rs = openTelling(cCon,
                                      QStringLiteral("SELECT NPWP_PARTNER FROM PARTNER_INFO WHERE NPWP_PARTNER = ?"),
                                      {sNPWP}, out.told);
        // Any matching row, however many, makes the counterparty known.
        out.value = rs->RecordCount() == 0;
    } catch (const std::exception &ex) {
        out.told.add(Platform::Failure::of(ex));
    }
    return out;
}

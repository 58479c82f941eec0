// Correction numbers, the copy of a return into its next correction, and the
// versions of one invoice across the corrections of its period.

#include "CLibKOVAQEL/ClsKOVAQEL.h"

#include "CLibKOVAQEL/FakturRules.h"
#include "CLibKOVAQEL/LibSupport.h"
#include "CLibKOVAQEL/SheetKey.h"
#include "Platform/Regional.h"

#include <array>

using Platform::ConnectionPtr;
using Platform::Params;
using Platform::RecordsetPtr;
using Platform::Value;
using namespace LibSupport;

namespace {

const QString kMainSheet = QStringLiteral("01");

// The highest value of the one-row result of a MAX() query; nullopt for Null.
std::optional<short> maxOf(const RecordsetPtr &rs)
{
    const Value v = rs->Fields(0).value();
    if (Platform::isNull(v))
        return std::nullopt;
    return toShort(v);
}

// DAT_FAKTUR in physical order.
constexpr int kFakturColumns = 24;
const std::array<const char *, kFakturColumns> kFakturNames = {
    "NPWP",        "NPWP_PARTNER", "Nama_Partner", "KodeCabang",    "NoSeriFaktur", "TglFaktur",
    "NoRetur",     "NoFPDiganti",  "JnsLamp",      "JnsTransaksi",  "KodeJnsFaktur", "JnsDokumen",
    "MsPjk",       "ThPjk",        "KdPmbtln",     "TglTagih",      "TglSetorPPN",  "TglSetorPPNBM",
    "JmlDPP",      "JmlPPN",       "JmlPPnBM",     "SPTFlag",       "FlagSN",       "FlagMod"};
enum Col {
    cNPWP, cPartner, cNama, cCabang, cSeri, cTglFaktur, cNoRetur, cDiganti, cJnsLamp, cJnsTransaksi,
    cKodeJns, cJnsDokumen, cMsPjk, cThPjk, cKdPmbtln, cTglTagih, cTglSetorPPN, cTglSetorPPNBM,
    cDPP, cPPN, cPPnBM, cSPTFlag, cFlagSN, cFlagMod
};
constexpr bool isTextColumn(int i)
{
    return i == cNPWP || i == cPartner || i == cNama || i == cCabang || i == cSeri || i == cNoRetur ||
           i == cDiganti || i == cKodeJns || i == cTglTagih || i == cTglSetorPPN || i == cTglSetorPPNBM;
}

// One version row of a document, read from the caller's record set by name.
struct Version {
    std::array<Value, kFakturColumns> v;

    static Version read(const RecordsetPtr &rs)
    {
        Version r;
        for (int i = 0; i < kFakturColumns; ++i)
            r.v[i] = rs->Fields(QString::fromLatin1(kFakturNames[i])).value();
        return r;
    }
    QString text(int i) const { return Platform::isNull(v[i]) ? QString() : v[i].toString(); }
    short number(int i) const { return toShort(v[i]); }
    int kind() const { return number(cJnsDokumen); }
    short corr() const { return number(cKdPmbtln); }
    // The period of the invoice date (the own-period row of a replacement).
    QDate invoiceDate() const
    {
        const Value &d = v[cTglFaktur];
        if (Platform::isNull(d))
            raise(err::InvalidUseOfNull);
        QDate date = d.toDate();
        if (d.typeId() == QMetaType::QString) {
            const auto parsed = Platform::Regional::parseDate(d.toString());
            date = parsed ? *parsed : QDate::fromString(d.toString(), Qt::ISODate);
        }
        if (!date.isValid())
            raise(err::TypeMismatch);
        return date;
    }
};

// A replacement whose version of iCorr is removed names again the document
// it named before. When the version of iCorr had named another one, that
// document was carried into iCorr by a version of its own (it counted from
// iCorr on only); with the replacement naming it again, that version goes,
// so iCorr lists what it listed before. Recognised by its versions before
// iCorr: superseded in the replacement's own correction.
void dropCarriedReplaced(const ConnectionPtr &cCon, const Version &r, short iCorr)
{
    const QString replaced = r.text(cDiganti);
    if (replaced.isEmpty())
        return;
    const bool standard = FakturRules::byBranchAndSerial(FakturRules::KindUse::VersionCopy, r.kind());
    if (standard && replaced.size() != 16)
        return;
    const QString number = standard ? QStringLiteral("KodeCabang = ? AND NoSeriFaktur = ?")
                                    : QStringLiteral("NoSeriFaktur = ?");
    Params document = {r.v[cNPWP], r.v[cPartner]};
    if (standard)
        document << replaced.mid(3, 3) << replaced.right(10);
    else
        document << replaced;
    document << r.v[cMsPjk] << r.v[cThPjk];
    const QString where = QStringLiteral("NPWP = ? AND NPWP_PARTNER = ? AND ") + number +
                          QStringLiteral(" AND MsPjk = ? AND ThPjk = ?");
    Params p = document;
    p << iCorr;
    p += document;
    p << iCorr << r.corr();
    cCon->Execute(QStringLiteral("DELETE FROM DAT_FAKTUR WHERE ") + where +
                      QStringLiteral(" AND KdPmbtln = ? AND EXISTS (SELECT 1 FROM DAT_FAKTUR WHERE ") + where +
                      QStringLiteral(" AND KdPmbtln < ? AND FlagSN = ?)"),
                  p);
}

// Params with the values of a filter appended.
Params &operator<<(Params &p, const FakturRules::SqlFilter &f)
{
    p += f.params;
    return p;
}

// The document that the removed version `r` replaced counts again from the
// removed correction on, and the replacement's own-period row goes with it.
void restoreReplaced(const ConnectionPtr &cCon, const Version &r, const QString &replaced)
{
    const QDate own = r.invoiceDate();
    if (FakturRules::byBranchAndSerial(FakturRules::KindUse::VersionCopy, r.kind())) {
        cCon->Execute(QStringLiteral("UPDATE DAT_FAKTUR SET FlagSN = 0 WHERE NPWP = ? AND KodeCabang = ? "
                                     "AND NoSeriFaktur = ? AND NPWP_PARTNER = ? AND MsPjk = ? "
                                     "AND ThPjk = ? AND FlagSN = ?"),
                      {r.v[cNPWP], replaced.mid(3, 3), replaced.right(10), r.v[cPartner], r.v[cMsPjk],
                       r.v[cThPjk], r.corr()});
        cCon->Execute(QStringLiteral("DELETE FROM DAT_FAKTUR WHERE NPWP = ? AND NPWP_PARTNER = ? "
                                     "AND KodeCabang = ? AND NoSeriFaktur = ? AND MsPjk = ? "
                                     "AND ThPjk = ? AND KdPmbtln = ? AND FlagMod = ?"),
                      {r.v[cNPWP], r.v[cPartner], r.v[cCabang], r.v[cSeri], own.month(), own.year(), 0, 2});
    } else {
        cCon->Execute(QStringLiteral("UPDATE DAT_FAKTUR SET FlagSN = 0 WHERE NPWP = ? AND NoSeriFaktur = ? "
                                     "AND NPWP_PARTNER = ? AND MsPjk = ? AND ThPjk = ? "
                                     "AND FlagSN = ?"),
                      {r.v[cNPWP], replaced, r.v[cPartner], r.v[cMsPjk], r.v[cThPjk], r.corr()});
        cCon->Execute(QStringLiteral("DELETE FROM DAT_FAKTUR WHERE NPWP = ? AND NPWP_PARTNER = ? "
                                     "AND NoSeriFaktur = ? AND MsPjk = ? AND ThPjk = ? "
                                     "AND KdPmbtln = ? AND JnsDokumen = ? AND FlagMod = ?"),
                      {r.v[cNPWP], r.v[cPartner], r.v[cSeri], own.month(), own.year(), 0, r.kind(), 2});
    }
}

// Removes version iCorr of a document, `r`, and brings back what it replaced.
void removeVersion(const ConnectionPtr &cCon, const Version &r, short iCorr)
{
    const FakturRules::SqlFilter number = FakturRules::documentNumber(FakturRules::KindUse::VersionCopy, r.kind(),
                                                                      r.text(cCabang), r.text(cSeri));
    Params p = {r.v[cNPWP], r.v[cPartner]};
    p << number << r.v[cMsPjk] << r.v[cThPjk] << iCorr;
    cCon->Execute(QStringLiteral("DELETE FROM DAT_FAKTUR WHERE NPWP = ? AND NPWP_PARTNER = ? AND ") + number.sql +
                      QStringLiteral(" AND MsPjk = ? AND ThPjk = ? AND KdPmbtln = ?"),
                  p);
    const QString replaced = r.text(cDiganti);
    if (!replaced.isEmpty())
        restoreReplaced(cCon, r, replaced);
}

// The copied version `r` is superseded from iCorr on. A version that an
// earlier correction superseded already (a replaced document carried into
// iCorr) keeps its mark, and with it every earlier correction lists what it
// listed before. The document a copied replacement names keeps its mark too:
// the replacement still replaces it in the corrections before.
void markSuperseded(const ConnectionPtr &cCon, const Version &r, short iCorr)
{
    const QString noRetur = r.text(cNoRetur);
    const bool byNumber = FakturRules::byBranchAndSerial(FakturRules::KindUse::VersionCopy, r.kind());
    QString sql = QStringLiteral("UPDATE DAT_FAKTUR SET FlagSN = ? WHERE NPWP = ? AND KodeCabang = ? "
                                 "AND NPWP_PARTNER = ? AND NoSeriFaktur = ? AND MsPjk = ? "
                                 "AND ThPjk = ? AND KdPmbtln = ? AND (FlagSN = 0 OR FlagSN > ?)");
    Params p = {iCorr, r.v[cNPWP], r.v[cCabang], r.v[cPartner], r.v[cSeri], r.v[cMsPjk], r.v[cThPjk],
                r.corr(), iCorr};
    if (!noRetur.isEmpty()) {
        sql += QStringLiteral(" AND NoRetur = ?");
        p << noRetur;
    }
    if (!byNumber) {
        sql += QStringLiteral(" AND JnsDokumen = ?");
        p << r.kind();
    }
    cCon->Execute(sql, p);
}

// Copies `r` as the version of iCorr and marks it superseded from there; for
// a removal (bDel) that copy is the deletion marker of the credit note.
void copyAsVersion(const ConnectionPtr &cCon, const Version &r, short iCorr, bool bDel)
{
    Params row;
    for (int i = 0; i < kFakturColumns; ++i) {
        if (i == cKdPmbtln)
            row << iCorr;
        else if (i == cSPTFlag)
            row << (bDel ? Value(iCorr) : r.v[cSPTFlag]);
        else if (i == cFlagSN)
            row << 0;
        else if (isTextColumn(i))
            row << r.text(i);
        else
            row << r.v[i];
    }
    QString marks;
    for (int i = 0; i < kFakturColumns; ++i)
        marks += i ? QStringLiteral(",?") : QStringLiteral("?");
    cCon->Execute(QStringLiteral("INSERT INTO DAT_FAKTUR VALUES (") + marks + QLatin1Char(')'), row);
    markSuperseded(cCon, r, iCorr);
}

// Makes version `r` active again.
void makeActive(const ConnectionPtr &cCon, const Version &r)
{
    cCon->Execute(QStringLiteral("UPDATE DAT_FAKTUR SET FlagSN = 0 WHERE NPWP = ? AND KodeCabang = ? "
                                 "AND NPWP_PARTNER = ? AND NoSeriFaktur = ? AND MsPjk = ? "
                                 "AND ThPjk = ? AND KdPmbtln = ?"),
                  {r.v[cNPWP], r.v[cCabang], r.v[cPartner], r.v[cSeri], r.v[cMsPjk], r.v[cThPjk], r.corr()});
}

}  // namespace

Platform::Result<short> ClsKOVAQEL::maxCorr(const ConnectionPtr &cCon, const QString &sNPWP, short iMsPajak,
                                            short iThPajak, const QString &sJnsPajak, bool bPosting)
{
    Platform::Result<RecordsetPtr> rs =
        openQuery(cCon,
                  QStringLiteral("SELECT MAX(KD_PEMBETULAN_KE) AS MaxKoreksi FROM DS_FORM_INDUK "
                                 "WHERE NPWP = ? AND MS_PAJAK = ? AND TH_PAJAK = ? "
                                 "AND KD_JENIS_PAJAK = ? AND JENIS_DOKUMEN = ?"),
                  {sNPWP, iMsPajak, iThPajak, sJnsPajak, kMainSheet});
    if (!rs.ok())
        return rs.outcome();
    short result = 0;
    try {
        if ((*rs)->RecordCount() == 0)
            return short(0);
        const auto max = maxOf(*rs);
        result = max ? *max : (bPosting ? -1 : 0);
    } catch (const std::exception &) {
        // A value that cannot be read: the result stands as it is.
    }
    return result;
}

short ClsKOVAQEL::pGetMaxCorr(const ConnectionPtr &cCon, const QString &sNPWP, short iMsPajak, short iThPajak,
                              const QString &sJnsPajak, bool bPosting)
{
    const Platform::Result<short> latest = maxCorr(cCon, sNPWP, iMsPajak, iThPajak, sJnsPajak, bPosting);
    if (!latest.ok()) {
        latest.show();  // the failing query's message; the result is 0
        return 0;
    }
    return *latest;
}

short ClsKOVAQEL::pGetMaxCorrFaktur(const ConnectionPtr &cCon, const QString &sNPWP, short iMsPajak,
                                    short iThPajak, const QString & /*sJnsPajak*/)
{
    short result = 0;
    try {
        RecordsetPtr rs = getRecordset(cCon,
                                       QStringLiteral("SELECT MAX(KdPmbtln) AS MaxKoreksi FROM DAT_FAKTUR "
                                                      "WHERE NPWP = ? AND MsPjk = ? AND ThPjk = ?"),
                                       {sNPWP, iMsPajak, iThPajak});
        if (rs->RecordCount() == 0)
            return 0;
        result = maxOf(rs).value_or(0);
    } catch (const std::exception &) {
    }
    return result;
}

QString ClsKOVAQEL::pIncCorrInDatForm(const QString &sDatForm, short iMsPajak, short iThPajak, short iCorr)
{
    // The text starts with its key fields: taxpayer number, month, year and
    // correction. Only that key is renumbered; a run of the same numbers
    // further on is a value of the sheet and stays as it is.
    const QString oldKey = QStringLiteral(";%1;%2;%3").arg(iMsPajak).arg(iThPajak).arg(iCorr);
    const QString newKey = QStringLiteral(";%1;%2;%3").arg(iMsPajak).arg(iThPajak).arg(iCorr + 1);
    const qsizetype at = sDatForm.indexOf(QLatin1Char(';'));
    if (at < 0)
        return sDatForm;
    const qsizetype end = at + oldKey.size();
    const bool keyMatches = sDatForm.mid(at, oldKey.size()) == oldKey &&
                            (end == sDatForm.size() || sDatForm.at(end) == QLatin1Char(';'));
    if (!keyMatches)
        return sDatForm;
    return sDatForm.left(at) + newKey + sDatForm.mid(end);
}

bool ClsKOVAQEL::CopySPTForCorr(const ConnectionPtr &cCon, const QString &sNPWP, short iMsPajak, short iThPajak,
                                short iPmbtln, const QString &sJnsPajak)
{
    return copyReturn(cCon, sNPWP, iMsPajak, iThPajak, iPmbtln, sJnsPajak).show();
}

Platform::Told<bool> ClsKOVAQEL::copyReturn(const ConnectionPtr &cCon, const QString &sNPWP, short iMsPajak,
                                            short iThPajak, short iPmbtln, const QString &sJnsPajak)
{
    Platform::Told<bool> out;
    out.value = out.told.addFailure(inUnit(cCon, QStringLiteral("CopySPTForCorr"), [&] {
        RecordsetPtr sheets = openTelling(cCon,
                                          QStringLiteral("SELECT * FROM DS_FORM_INDUK WHERE NPWP = ? AND MS_PAJAK = ? "
                                                         "AND TH_PAJAK = ? AND KD_PEMBETULAN_KE = ? "
                                                         "AND KD_JENIS_PAJAK = ?"),
                                          {sNPWP, iMsPajak, iThPajak, iPmbtln, sJnsPajak}, out.told);
        const long count = sheets->RecordCount();
        if (count > 0)
            sheets->MoveFirst();
        for (long i = 0; i < count; ++i) {
            const Value datForm = sheets->Fields(QStringLiteral("DAT_FORM")).value();
            if (Platform::isNull(datForm))
                raise(err::InvalidUseOfNull);
            const Params p = {sheets->Fields(QStringLiteral("NPWP")).value(),
                              sheets->Fields(QStringLiteral("KD_FORM")).value(),
                              sheets->Fields(QStringLiteral("JENIS_DOKUMEN")).value(),
                              sheets->Fields(QStringLiteral("MS_PAJAK")).value(),
                              sheets->Fields(QStringLiteral("TH_PAJAK")).value(),
                              toShort(sheets->Fields(QStringLiteral("KD_PEMBETULAN_KE")).value()) + 1,
                              sJnsPajak,
                              pIncCorrInDatForm(SheetKey::withFullNumber(datForm.toString(), sNPWP), iMsPajak,
                                                iThPajak, iPmbtln),
                              Platform::Regional::formatDate(Platform::Regional::today()),
                              QString(),
                              QString()};
            cCon->Execute(QStringLiteral("INSERT INTO DS_FORM_INDUK VALUES (?,?,?,?,?,?,?,?,?,?,?)"), p);
            sheets->MoveNext();
        }

        RecordsetPtr notes = openTelling(cCon,
                                         QStringLiteral("SELECT * FROM Detail_Lampiran WHERE NPWP = ? AND ms_pajak = ? "
                                                        "AND th_pajak = ? AND pembetulan = ?"),
                                         {sNPWP, iMsPajak, iThPajak, iPmbtln}, out.told);
        const long noteCount = notes->RecordCount();
        if (noteCount > 0)
            notes->MoveFirst();
        for (long i = 0; i < noteCount; ++i) {
            const Params p = {notes->Fields(QStringLiteral("NPWP")).value(),
                              notes->Fields(QStringLiteral("ms_pajak")).value(),
                              notes->Fields(QStringLiteral("th_pajak")).value(),
                              toShort(notes->Fields(QStringLiteral("pembetulan")).value()) + 1,
                              notes->Fields(QStringLiteral("kode")).value(),
                              notes->Fields(QStringLiteral("Keterangan")).value()};
            cCon->Execute(QStringLiteral("INSERT INTO Detail_Lampiran VALUES (?,?,?,?,?,?)"), p);
            notes->MoveNext();
        }
    }));
    return out;
}

bool ClsKOVAQEL::CopyFakturForCor(const ConnectionPtr &cCon, const RecordsetPtr &rsScr, short iCorr, bool bDel)
{
    const Platform::Result<bool> copied = copyVersions(cCon, rsScr, iCorr, bDel);
    copied.show();
    return copied.valueOr(false);
}

Platform::Result<bool> ClsKOVAQEL::copyVersions(const ConnectionPtr &cCon, const RecordsetPtr &rsScr, short iCorr,
                                                bool bDel)
{
    // Nothing to work on: an unopened record set (the caller's selection
    // failed and has said so) or one without versions changes no row.
    try {
        if (!rsScr || !rsScr->isOpen() || rsScr->RecordCount() == 0)
            return false;
    } catch (const std::exception &) {
        return false;
    }

    const Platform::Outcome done = inUnit(cCon, QStringLiteral("CopyFakturForCor"), [&] {
        rsScr->MoveFirst();
        Version r = Version::read(rsScr);

        // One correction holds at most one version of a document.
        if (!bDel && r.corr() == iCorr)
            return;

        if (bDel && r.corr() == iCorr) {
            removeVersion(cCon, r, iCorr);
            if (rsScr->RecordCount() < 2)
                return;
            // The version before the removed one takes its place.
            const QString removedReplaced = r.text(cDiganti);
            rsScr->MoveNext();
            r = Version::read(rsScr);
            if (r.text(cDiganti) != removedReplaced)
                dropCarriedReplaced(cCon, r, iCorr);
        }

        if (r.kind() == FakturRules::Kind::CreditNote || !bDel)
            copyAsVersion(cCon, r, iCorr, bDel);
        else
            makeActive(cCon, r);
    });
    if (!done.ok())
        return done;
    return true;
}

#pragma once

// Invoice rows for the library's tests: a DAT_FAKTUR row with sensible
// values that a test changes where it matters (TestSupport::InvoiceRow, which
// writes it by position as the library writes them), and its marks read back
// by rowid.

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "InvoiceRow.h"
#include "TestSupport.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace FakturFixture {

inline const QString kNpwp = QStringLiteral("010000000000000");
inline const QString kPartner = QStringLiteral("020000000000000");

using TestSupport::InvoiceRow;

// A standard invoice of March 2007 of the taxpayer kNpwp to kPartner, which a
// test changes where it matters.
inline InvoiceRow invoiceRow()
{
    return InvoiceRow()
        .NPWP(kNpwp).NPWP_PARTNER(kPartner).Nama_Partner(QStringLiteral("PT Mitra Karya"))
        .KodeCabang(QStringLiteral("000")).NoSeriFaktur(QStringLiteral("0700000001")).TglFaktur(QDate(2007, 3, 10))
        .NoRetur(QString()).NoFPDiganti(QString()).JnsLamp(2).JnsTransaksi(0).KodeJnsFaktur(QStringLiteral("010"))
        .JnsDokumen(1).period(3, 2007, 0).TglTagih(QString()).TglSetorPPN(QString()).TglSetorPPNBM(QString())
        .JmlDPP(1000000LL).JmlPPN(100000LL).JmlPPnBM(0LL).SPTFlag(0).FlagSN(0).FlagMod(0);
}

// The marks of a stored row; nullopt once it is gone.
struct Marks {
    int kdp, flagSN, sptFlag, flagMod;
    bool operator==(const Marks &o) const
    {
        return kdp == o.kdp && flagSN == o.flagSN && sptFlag == o.sptFlag && flagMod == o.flagMod;
    }
};

inline void PrintTo(const Marks &m, std::ostream *os)
{
    *os << "{KdPmbtln " << m.kdp << ", FlagSN " << m.flagSN << ", SPTFlag " << m.sptFlag << ", FlagMod "
        << m.flagMod << "}";
}

inline std::optional<Marks> marks(const Platform::ConnectionPtr &con, qlonglong rowid)
{
    auto rs = Platform::Recordset::create();
    rs->Open(QStringLiteral("SELECT KdPmbtln, FlagSN, SPTFlag, FlagMod FROM DAT_FAKTUR WHERE rowid = ?"), con,
             {rowid});
    if (rs->RecordCount() == 0)
        return std::nullopt;
    return Marks{rs->Fields(0).toInt(), rs->Fields(1).toInt(), rs->Fields(2).toInt(), rs->Fields(3).toInt()};
}

inline long long count(const Platform::ConnectionPtr &con, const QString &table)
{
    auto rs = Platform::Recordset::create();
    rs->Open(QStringLiteral("SELECT COUNT(*) FROM ") + table, con);
    return rs->Fields(0).toLongLong();
}

// Every version of one numbered document, newest first, all columns: the
// record set the entry dialog and the invoice list hand to CopyFakturForCor.
inline Platform::RecordsetPtr versions(ClsKOVAQEL &lib, const Platform::ConnectionPtr &con, const InvoiceRow &r)
{
    return lib.getRecordset(con,
                            QStringLiteral("SELECT * FROM DAT_FAKTUR WHERE NPWP = ? AND NPWP_PARTNER = ? AND "
                                           "KodeCabang = ? AND NoSeriFaktur = ? AND MsPjk = ? AND ThPjk = ? "
                                           "ORDER BY KdPmbtln DESC"),
                            {r.NPWP(), r.NPWP_PARTNER(), r.KodeCabang(), r.NoSeriFaktur(), r.MsPjk(), r.ThPjk()});
}

// As above with a kind condition (free-number kinds).
inline Platform::RecordsetPtr versionsOfKind(ClsKOVAQEL &lib, const Platform::ConnectionPtr &con,
                                            const InvoiceRow &r)
{
    return lib.getRecordset(con,
                            QStringLiteral("SELECT * FROM DAT_FAKTUR WHERE NPWP = ? AND NPWP_PARTNER = ? AND "
                                           "NoSeriFaktur = ? AND MsPjk = ? AND ThPjk = ? AND JnsDokumen = ? "
                                           "ORDER BY KdPmbtln DESC"),
                            {r.NPWP(), r.NPWP_PARTNER(), r.NoSeriFaktur(), r.MsPjk(), r.ThPjk(), r.JnsDokumen()});
}

// A trigger that refuses a statement on a table (the database refusing a
// change, as the library meets it).
inline void refuse(const Platform::ConnectionPtr &con, const QString &name, const QString &when)
{
    con->Execute(QStringLiteral("CREATE TRIGGER %1 %2 BEGIN SELECT RAISE(ABORT, 'refused'); END").arg(name, when));
}

}  // namespace FakturFixture

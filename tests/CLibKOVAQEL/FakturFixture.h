#pragma once

// Invoice rows for the library's tests: a DAT_FAKTUR row with sensible
// values that a test changes where it matters, written by position as the
// library writes them, and read back by rowid.

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "TestSupport.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace FakturFixture {

inline const QString kNpwp = QStringLiteral("010000000000000");
inline const QString kPartner = QStringLiteral("020000000000000");

struct Row {
    QString npwp = kNpwp;
    QString partner = kPartner;
    QString nama = QStringLiteral("PT Mitra Karya");
    QString cabang = QStringLiteral("000");
    QString seri = QStringLiteral("0700000001");
    QDate tgl = QDate(2007, 3, 10);
    Platform::Value noRetur = QString();
    Platform::Value diganti = QString();
    int lamp = 2;
    int trans = 0;
    QString kode = QStringLiteral("010");
    int kind = 1;
    int ms = 3;
    int th = 2007;
    int kdp = 0;
    QString tagih, setorPPN, setorPPNBM;
    qlonglong dpp = 1000000, ppn = 100000, ppnbm = 0;
    int sptFlag = 0, flagSN = 0, flagMod = 0;

    Platform::Params params() const
    {
        return {npwp, partner, nama, cabang, seri, tgl, noRetur, diganti, lamp, trans, kode, kind,
                ms,   th,      kdp,  tagih,  setorPPN, setorPPNBM, dpp, ppn, ppnbm, sptFlag, flagSN, flagMod};
    }
};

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

inline qlonglong insert(const Platform::ConnectionPtr &con, const Row &r)
{
    con->Execute(QStringLiteral("INSERT INTO DAT_FAKTUR VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                 r.params());
    auto rs = Platform::Recordset::create();
    rs->Open(QStringLiteral("SELECT last_insert_rowid()"), con);
    return rs->Fields(0).toLongLong();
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
inline Platform::RecordsetPtr versions(ClsKOVAQEL &lib, const Platform::ConnectionPtr &con, const Row &r)
{
    return lib.getRecordset(con,
                            QStringLiteral("SELECT * FROM DAT_FAKTUR WHERE NPWP = ? AND NPWP_PARTNER = ? AND "
                                           "KodeCabang = ? AND NoSeriFaktur = ? AND MsPjk = ? AND ThPjk = ? "
                                           "ORDER BY KdPmbtln DESC"),
                            {r.npwp, r.partner, r.cabang, r.seri, r.ms, r.th});
}

// As above with a kind condition (free-number kinds).
inline Platform::RecordsetPtr versionsOfKind(ClsKOVAQEL &lib, const Platform::ConnectionPtr &con, const Row &r)
{
    return lib.getRecordset(con,
                            QStringLiteral("SELECT * FROM DAT_FAKTUR WHERE NPWP = ? AND NPWP_PARTNER = ? AND "
                                           "NoSeriFaktur = ? AND MsPjk = ? AND ThPjk = ? AND JnsDokumen = ? "
                                           "ORDER BY KdPmbtln DESC"),
                            {r.npwp, r.partner, r.seri, r.ms, r.th, r.kind});
}

// A trigger that refuses a statement on a table (the database refusing a
// change, as the library meets it).
inline void refuse(const Platform::ConnectionPtr &con, const QString &name, const QString &when)
{
    con->Execute(QStringLiteral("CREATE TRIGGER %1 %2 BEGIN SELECT RAISE(ABORT, 'refused'); END").arg(name, when));
}

}  // namespace FakturFixture

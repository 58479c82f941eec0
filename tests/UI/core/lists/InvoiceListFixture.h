#pragma once

// The invoices of the invoice list's tests: one tax period (March 2007) with
// returns of corrections 0 to 2 and documents of every kind in their versions
// across the corrections, plus rows the list never shows (another taxpayer's,
// an invoice code without a reference row).

#include "SheetRow.h"
#include "InvoiceRow.h"
#include "Platform/DataAccess.h"

#include <QDate>
#include <QString>

#include <optional>

namespace InvoiceListFixture {

inline const QString kOwn = QStringLiteral("123456782012000");
inline const QString kOther = QStringLiteral("010000000000000");
inline const QString kPartner = QStringLiteral("240012341034000");

// One DAT_FAKTUR row; a test sets what matters.
struct Invoice {
    explicit Invoice(const QString &s, int k = 1, int corr = 0) : serial(s), kind(k), kdp(corr) {}
    QString serial;
    int kind;
    int kdp;
    int flagSN = 0;
    int sptFlag = 0;
    int flagMod = 0;
    QString npwp = kOwn;
    QString partner = kPartner;
    QString name = QStringLiteral("PT Mitra Karya");
    QString branch = QStringLiteral("000");
    QString code = QStringLiteral("010");
    QString replaced;
    int lamp = 1;
    int month = 3;
    int year = 2007;
    QDate date = QDate(2007, 3, 10);
    qlonglong dpp = 1000000;
    qlonglong ppn = 100000;
};

inline qlonglong insert(const Platform::ConnectionPtr &con, const Invoice &i)
{
    return TestSupport::InvoiceRow()
        .NPWP(i.npwp).NPWP_PARTNER(i.partner).Nama_Partner(i.name).KodeCabang(i.branch).NoSeriFaktur(i.serial)
        .TglFaktur(i.date).NoRetur(i.kind == 2 ? QStringLiteral("R-1") : QString()).NoFPDiganti(i.replaced)
        .JnsLamp(i.lamp).JnsTransaksi(1).KodeJnsFaktur(i.code).JnsDokumen(i.kind).period(i.month, i.year, i.kdp)
        .TglTagih(QString()).TglSetorPPN(QString()).TglSetorPPNBM(QString()).JmlDPP(i.dpp).JmlPPN(i.ppn).JmlPPnBM(0)
        .SPTFlag(i.sptFlag).FlagSN(i.flagSN).FlagMod(i.flagMod)
        .insert(con);
}

// The main sheet of a return (what the latest correction is read from).
inline void mainSheet(const Platform::ConnectionPtr &con, int corr, const QString &npwp = kOwn, int month = 3)
{
    TestSupport::SheetRow().NPWP(npwp).period(month, 2007, corr).TGL_REKAM(QString()).TGL_UBAH(QString()).NIP(QString()).insert(con);
}

// The marks of a row; nothing once it is gone.
struct Marks {
    int kdp, flagSN, sptFlag;
    bool operator==(const Marks &o) const { return kdp == o.kdp && flagSN == o.flagSN && sptFlag == o.sptFlag; }
};
inline std::optional<Marks> marks(const Platform::ConnectionPtr &con, qlonglong rowid)
{
    auto rs = Platform::Recordset::create();
    rs->Open(QStringLiteral("SELECT KdPmbtln, FlagSN, SPTFlag FROM DAT_FAKTUR WHERE rowid = ?"), con, {rowid});
    if (rs->RecordCount() == 0)
        return std::nullopt;
    return Marks{rs->Fields(0).toInt(), rs->Fields(1).toInt(), rs->Fields(2).toInt()};
}

inline long long count(const Platform::ConnectionPtr &con, const QString &sql, const Platform::Params &params = {})
{
    auto rs = Platform::Recordset::create();
    rs->Open(sql, con, params);
    return rs->Fields(0).toLongLong();
}

// The rowids of the period's documents.
struct Seeded {
    qlonglong a0, a1;  // standard invoice 0700000001: version 0 (superseded in 1) and version 1
    qlonglong b0;      // credit note NR-002 of correction 0
    qlonglong c1;      // kind-3 document DOK-3 of correction 1
    qlonglong d2;      // cancellation (41) 0700000004 of correction 2
    qlonglong e2;      // cancellation (42) BATAL-42 of correction 2
    qlonglong f0;      // replacement (51) 0700000006 of correction 0
    qlonglong g1;      // replacement (52) GANTI-52 of correction 1
    qlonglong h0;      // own-period row (FlagMod 2) 0700000008 of correction 0
    qlonglong m0, m2;  // credit note NR-009: version 0 and its deletion marker of correction 2
    qlonglong other;   // another taxpayer's 0700000004 (41) of correction 2
    qlonglong unknownCode;  // invoice code 99: never listed
};

// Returns of corrections 0, 1 and 2 and the documents above.
inline Seeded seedCorrections(const Platform::ConnectionPtr &con)
{
    for (int corr = 0; corr <= 2; ++corr)
        mainSheet(con, corr);
    Seeded p{};
    Invoice a{QStringLiteral("0700000001")};
    a.flagSN = 1;
    a.dpp = 500000;
    p.a0 = insert(con, a);
    a.kdp = 1;
    a.flagSN = 0;
    p.a1 = insert(con, a);
    Invoice b{QStringLiteral("NR-002"), 2};
    b.dpp = -250000;
    b.lamp = 2;
    b.name = QStringLiteral("CV Retur; Abadi");
    p.b0 = insert(con, b);
    Invoice c{QStringLiteral("DOK-3"), 3, 1};
    c.dpp = 3000000;
    c.code = QStringLiteral("030");
    c.date = QDate(2007, 3, 20);
    p.c1 = insert(con, c);
    Invoice d{QStringLiteral("0700000004"), 41, 2};
    d.dpp = 4000000;
    p.d2 = insert(con, d);
    p.e2 = insert(con, Invoice{QStringLiteral("BATAL-42"), 42, 2});
    Invoice f{QStringLiteral("0700000006"), 51};
    f.code = QStringLiteral("011");
    f.replaced = QStringLiteral("0100000600000099");
    p.f0 = insert(con, f);
    p.g1 = insert(con, Invoice{QStringLiteral("GANTI-52"), 52, 1});
    Invoice h{QStringLiteral("0700000008")};
    h.flagMod = 2;
    p.h0 = insert(con, h);
    Invoice m{QStringLiteral("NR-009"), 2};
    m.flagSN = 2;
    p.m0 = insert(con, m);
    m.kdp = 2;
    m.flagSN = 0;
    m.sptFlag = 2;
    p.m2 = insert(con, m);
    Invoice other{QStringLiteral("0700000004"), 41, 2};
    other.npwp = kOther;
    p.other = insert(con, other);
    Invoice unknown{QStringLiteral("0700000099")};
    unknown.code = QStringLiteral("990");
    p.unknownCode = insert(con, unknown);
    return p;
}

}  // namespace InvoiceListFixture

#pragma once

// What the data access layer's tests share: an invoice row by position and
// a count read through a record set.

#include "InvoiceRow.h"
#include "Platform/DataAccess.h"

#include <QDate>
#include <QString>

namespace DataAccessTest {

// One DAT_FAKTUR row by position; the serial and the amount vary.
inline Platform::Params fakturRow(const QString &serial, long long dpp, int corr = 0)
{
    return TestSupport::InvoiceRow()
        .NPWP(QStringLiteral("010000000000000")).NPWP_PARTNER(QStringLiteral("020000000000000"))
        .Nama_Partner(QStringLiteral("PT MAJU")).KodeCabang(QStringLiteral("000")).NoSeriFaktur(serial)
        .TglFaktur(QDate(2024, 1, 15)).NoRetur(QString()).NoFPDiganti(QString()).JnsLamp(1).JnsTransaksi(1)
        .KodeJnsFaktur(QStringLiteral("010")).JnsDokumen(1).period(1, 2024, corr).TglTagih(QString())
        .TglSetorPPN(QString()).TglSetorPPNBM(QString()).JmlDPP(dpp).JmlPPN(dpp / 10).JmlPPnBM(0)
        .values();
}

inline const QString kInsertFaktur = TestSupport::InvoiceRow::insertSql();

inline long long count(const Platform::ConnectionPtr &con, const QString &sql, const Platform::Params &p = {})
{
    auto rs = Platform::Recordset::create();
    rs->Open(sql, con, p);
    return rs->Fields(0).toLongLong();
}

}  // namespace DataAccessTest

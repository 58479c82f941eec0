#pragma once

// Helpers of the compact tool's tests: invoice rows that make a database
// grow and leave free pages, the contents of a file, and a summary of every
// table that a compaction must keep.

#include "InvoiceRow.h"
#include "Platform/DataAccess.h"

#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

namespace CompactTests {

inline QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

inline qint64 fileSize(const QString &path)
{
    return QFileInfo(path).size();
}

// Adds `count` invoices of period 1/2024 and deletes all but every
// `keepEvery`-th one, so that the file holds many free pages.
inline void addAndThinInvoices(const Platform::ConnectionPtr &con, int count, int keepEvery)
{
    con->BeginTrans();
    for (int i = 0; i < count; ++i) {
        TestSupport::InvoiceRow()
            .NPWP(QStringLiteral("012345678901000")).NPWP_PARTNER(QStringLiteral("098765432109000"))
            .Nama_Partner(QStringLiteral("PT Mitra Sejahtera %1 ").arg(i).leftJustified(60, QLatin1Char('x')))
            .KodeCabang(QStringLiteral("000")).NoSeriFaktur(QStringLiteral("%1").arg(i, 10, 10, QLatin1Char('0')))
            .TglFaktur(QStringLiteral("15/01/2024")).JnsLamp(1).JnsTransaksi(1).KodeJnsFaktur(QStringLiteral("010"))
            .JnsDokumen(1).period(1, 2024, 0).JmlDPP(qlonglong(1000000 + i)).JmlPPN(qlonglong(100000 + i / 10))
            .JmlPPnBM(0)
            .insert(con);
    }
    con->Execute(QStringLiteral("DELETE FROM DAT_FAKTUR WHERE CAST(NoSeriFaktur AS INTEGER) % ? <> 0"),
                 {qlonglong(keepEvery)});
    con->CommitTrans();
}

// Every table with its rows in a fixed order, as text: equal summaries mean
// the same contents.
inline QStringList contentsOf(const Platform::ConnectionPtr &con)
{
    QStringList out;
    auto tables = Platform::Recordset::create();
    tables->Open(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"), con);
    QStringList names;
    for (; !tables->eof(); tables->MoveNext())
        names << tables->Fields(0).toString();
    for (const QString &name : names) {
        auto rows = Platform::Recordset::create();
        rows->Open(QStringLiteral("SELECT * FROM \"%1\"").arg(name), con);
        out << name + QStringLiteral(": ") + QString::number(rows->RecordCount());
        if (rows->RecordCount() > 0) {
            QStringList lines = rows->GetString(-1, QStringLiteral("|"), QStringLiteral("\n"), QStringLiteral("<null>"))
                                    .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            lines.sort();
            out << lines;
        }
    }
    return out;
}

inline QStringList contentsOfFile(const QString &path, const QString &key)
{
    auto con = Platform::Connection::create();
    con->OpenFile(path, key);
    return contentsOf(con);
}

inline long long invoiceCount(const QString &path, const QString &key)
{
    auto con = Platform::Connection::create();
    con->OpenFile(path, key);
    auto rs = Platform::Recordset::create();
    rs->Open(QStringLiteral("SELECT count(*) FROM DAT_FAKTUR"), con);
    return rs->Fields(0).toLongLong();
}

}  // namespace CompactTests

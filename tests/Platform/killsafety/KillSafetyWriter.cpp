// The writer of the kill-safety test (test_killsafety.cpp): commits numbered
// invoices one transaction at a time through the data access layer until it
// is killed, and acknowledges each commit once CommitTrans has returned.
//
//   KillSafetyWriter [--batch] DATABASE      (the database password on standard input)
//
// With --batch the commits run inside a CommitBatch, which is never finished
// (the writer is killed): a commit acknowledged there must survive the kill
// as well.
//
// Each transaction n adds the invoice numbered n of the test's taxpayer and
// the counterparty numbered n, so that it changes two tables and their
// indexes. After the commit the number is written to standard output ("n\n",
// unbuffered): a number written there is a commit the program was told is
// done. The numbers go on from the highest one in the database.

#include "InvoiceRow.h"
#include "Platform/CommitBatch.h"
#include "Platform/ComError.h"
#include "Platform/DataAccess.h"

#include <QString>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

const QString kTaxpayer = QStringLiteral("099999999999000");

bool acknowledge(long long n)
{
    char text[32];
    const int length = std::snprintf(text, sizeof text, "%lld\n", n);
    for (int done = 0; done < length;) {
        const ssize_t w = ::write(STDOUT_FILENO, text + done, static_cast<size_t>(length - done));
        if (w <= 0)
            return false;
        done += static_cast<int>(w);
    }
    return true;
}

}  // namespace

int main(int argc, char **argv)
{
    const bool batchMode = argc == 3 && std::strcmp(argv[1], "--batch") == 0;
    if (argc != 2 && !batchMode) {
        std::fprintf(stderr, "usage: KillSafetyWriter [--batch] DATABASE (password on standard input)\n");
        return 2;
    }
    std::string key;
    std::getline(std::cin, key);
    try {
        Platform::ConnectionPtr con = Platform::Connection::create();
        con->OpenFile(QString::fromLocal8Bit(argv[argc - 1]), QString::fromStdString(key));
        auto last = Platform::Recordset::create();
        last->Open(QStringLiteral("SELECT MAX(CAST(NoSeriFaktur AS INTEGER)) FROM DAT_FAKTUR WHERE NPWP = ?"), con,
                   {kTaxpayer});
        long long n = last->Fields(0).toLongLong();
        last->Close();
        const QString name = QStringLiteral("PT Uji Penulisan Berurutan ").leftJustified(60, QLatin1Char('x'));
        std::optional<Platform::CommitBatch> batch;
        if (batchMode)
            batch.emplace(con);
        for (;;) {
            ++n;
            const QString number = QStringLiteral("%1").arg(n, 10, 10, QLatin1Char('0'));
            con->BeginTrans();
            TestSupport::InvoiceRow()
                .NPWP(kTaxpayer).NPWP_PARTNER(QStringLiteral("08") + number + QStringLiteral("000")).Nama_Partner(name)
                .KodeCabang(QStringLiteral("000")).NoSeriFaktur(number).TglFaktur(QStringLiteral("15/01/2024"))
                .JnsLamp(1).JnsTransaksi(1).KodeJnsFaktur(QStringLiteral("010")).JnsDokumen(1).period(1, 2024, 0)
                .JmlDPP(1000000 + n).JmlPPN(100000 + n).JmlPPnBM(0)
                .insert(con);
            con->Execute(QStringLiteral("INSERT INTO PARTNER_INFO (NPWP_PARTNER, NAMA_WP_PARTNER, ALAMAT_PARTNER) "
                                        "VALUES (?, ?, '-')"),
                         {QStringLiteral("K") + number, name});
            con->CommitTrans();
            if (!acknowledge(n))
                return 1;
        }
    } catch (const Platform::ComError &e) {
        std::fprintf(stderr, "KillSafetyWriter: %s\n", e.description().toLocal8Bit().constData());
        return 1;
    }
}

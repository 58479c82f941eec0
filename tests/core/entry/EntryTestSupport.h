#pragma once

// What the tests of the entry dialog's checks share: a valid invoice to
// change case by case (TestSupport::validEntry), and the rows of invoices and
// returns on file.

#include "SheetRow.h"
#include "TestSupport.h"
#include "ValidEntry.h"

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "Platform/DataAccess.h"
#include "core/entry/Entry.h"
#include "core/entry/EntryChecks.h"

#include <QStringList>

#include <vector>

namespace EntryTest {

inline const QString kOwn = QStringLiteral("123456782012000");
inline const QString kPartner = QStringLiteral("240012341034000");
inline const QString kOtherPartner = QStringLiteral("010000000000001");
// The library's message for a statement on a table that does not exist.
inline const QString kConnectionFailed =
    QStringLiteral("Koneksi ke Database Gagal, Silahkan Cek Kembali Koneksi / Database Yang Anda Gunakan !");

// The window's way of asking: the question shown through the message
// service, whose scripted answer comes back.
inline int asked(const Platform::Failure &question) { return question.show(); }

// The texts of what a check told, in order.
inline QStringList texts(const Platform::Messages &told)
{
    QStringList out;
    for (const Platform::Failure &f : told)
        out << f.text;
    return out;
}

// A standard invoice of March 2007, correction 0, Non KPS, that every rule
// lets through: attachment 2, number 000.07-00000005, DPP 1.000.000, PPN
// 100.000 paid on 15/04/2007.
inline Core::entry::EntryValues invoice()
{
    return TestSupport::validEntry({kOwn, 3, 2007, 0, QStringLiteral("PT Mitra"), kPartner, QStringLiteral("00000005"),
                                    QDate(2007, 3, 10), QDate(2007, 4, 15)});
}

using TestSupport::asReplacement;

// The invoice as a replacement of the standard invoice 010.000-07.00000001.
inline Core::entry::EntryValues replacement(int month, int year, int corr, const QDate &date)
{
    Core::entry::EntryValues v = asReplacement(invoice(), QStringLiteral("0100000700000001"));
    v.period = {month, year, corr};
    v.invoiceDate = date;
    v.ppnDate = date.addMonths(1);
    v.replacedShown = QStringLiteral("010.000-07.00000001");
    return v;
}

// A DAT_FAKTUR row as the checks read it.
struct Faktur {
    QString number;  // NoSeriFaktur
    int kind = 1;
    int month = 5;
    int year = 2007;
    int corr = 0;
    int flagSN = 0;
    QString partner = kPartner;
    QString branch = QStringLiteral("000");
    QString code = QStringLiteral("010");
};

class EntryDatabaseTest : public TestSupport::DatabaseTest {
protected:
    ClsKOVAQEL lib;
    void add(const Faktur &f)
    {
        TestSupport::InvoiceRow()
            .NPWP(kOwn).NPWP_PARTNER(f.partner).KodeCabang(f.branch).NoSeriFaktur(f.number).KodeJnsFaktur(f.code)
            .JnsDokumen(f.kind).period(f.month, f.year, f.corr).FlagSN(f.flagSN)
            .insert(con);
    }
    // The main sheet of a return on file.
    void addReturn(int month, int year, int corr)
    {
        TestSupport::SheetRow().NPWP(kOwn).period(month, year, corr).DAT_FORM(QVariant()).insert(con);
    }
    Platform::ScriptedMessages &messages() { return **msgs; }
};

}  // namespace EntryTest

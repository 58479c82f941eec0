#pragma once

// What the tests of choosing a return share: a posted return of March 2024,
// correction 0, of the signed-in taxpayer with its attachment notes and a
// report date of its own; invoices whose visibility differs between
// corrections 0 and 1; rows of other returns that must stay as they are;
// and the stored rows read back as texts.

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "Platform/DataAccess.h"
#include "UI/core/returns/Posting.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace ReturnChoiceTest {

inline const QString kNpwp = QStringLiteral("012345678901234");
inline const QString kOther = QStringLiteral("098765432109876");
constexpr int kMonth = 3, kYear = 2024;
// The report date that correction 0 carries.
inline const QString kEarlierDate = QStringLiteral("05/04/2024");

// Positions in the main sheet's value text.
enum MainField { JmlA11 = 4, JmlA12 = 5, JmlA13 = 6, JmlB1 = 10, JmlB2 = 11, JmlB3 = 12, Lamp3Ket = 20, TglSPT = 41 };

// Every row of a table as its columns joined by "|", in a fixed order.
inline QStringList tableRows(const Platform::ConnectionPtr &con, const QString &table)
{
    Platform::RecordsetPtr rs = Platform::Recordset::create();
    rs->Open(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" ORDER BY 1, 2, 3, 4, 5, 6"), con);
    QStringList out;
    for (; !rs->EOF_(); rs->MoveNext()) {
        QStringList cols;
        for (int i = 0; i < rs->FieldCount(); ++i)
            cols << (rs->Fields(i).isNull() ? QStringLiteral("<null>") : rs->Fields(i).toString());
        out << cols.join(QLatin1Char('|'));
    }
    return out;
}
// What making a correction may change.
inline QStringList returnRows(const Platform::ConnectionPtr &con)
{
    return tableRows(con, QStringLiteral("DS_FORM_INDUK")) + tableRows(con, QStringLiteral("Detail_Lampiran"));
}

// The value text of one of the taxpayer's March sheets, split at ";".
inline QStringList sheetValues(const Platform::ConnectionPtr &con, int corr, const QString &sheet)
{
    Platform::RecordsetPtr rs = Platform::Recordset::create();
    rs->Open(QStringLiteral("SELECT DAT_FORM FROM DS_FORM_INDUK WHERE NPWP = ? AND MS_PAJAK = ? AND TH_PAJAK = ? "
                            "AND KD_PEMBETULAN_KE = ? AND JENIS_DOKUMEN = ?"),
             con, {kNpwp, kMonth, kYear, corr, sheet});
    return rs->EOF_() ? QStringList() : rs->Fields(0).toString().split(QLatin1Char(';'));
}

inline void insertInvoice(const Platform::ConnectionPtr &con, const QString &serial, int lamp, int corr, double dpp,
                          double ppn, double ppnbm, int flagSN = 0)
{
    TestSupport::InvoiceRow()
        .NPWP(kNpwp).NPWP_PARTNER(QStringLiteral("123456782012000")).Nama_Partner(QStringLiteral("PT Mitra"))
        .KodeCabang(QStringLiteral("000")).NoSeriFaktur(serial).TglFaktur(QStringLiteral("2024-03-15")).JnsLamp(lamp)
        .JnsTransaksi(1).KodeJnsFaktur(QStringLiteral("010")).JnsDokumen(1).period(kMonth, kYear, corr)
        .JmlDPP(dpp).JmlPPN(ppn).JmlPPnBM(ppnbm).SPTFlag(0).FlagSN(flagSN).FlagMod(0)
        .insert(con);
}

// Correction 0 of March 2024, posted: part A 3000/300/30 (one invoice of it
// superseded in correction 1), attachment 2 4000/400/0; report date
// kEarlierDate; two notes, and notes of other returns. With
// `editedInNext`, correction 1 holds the new version of the superseded
// invoice (2500/250/25), so that part A of correction 1 is 3500/350/35.
inline void makeReturn(const Platform::ConnectionPtr &con, bool editedInNext)
{
    insertInvoice(con, QStringLiteral("2400000001"), 1, 0, 1000, 100, 10);
    insertInvoice(con, QStringLiteral("2400000002"), 1, 0, 2000, 200, 20, editedInNext ? 1 : 0);
    insertInvoice(con, QStringLiteral("2400000003"), 2, 0, 4000, 400, 0);
    if (editedInNext)
        insertInvoice(con, QStringLiteral("2400000002"), 1, 1, 2500, 250, 25);
    ClsKOVAQEL lib;
    ASSERT_TRUE(Core::posting::post(con, lib, kNpwp, {kMonth, kYear, 0}, true, {}).empty());

    QStringList main = sheetValues(con, 0, QStringLiteral("01"));
    main[TglSPT] = kEarlierDate;
    main[Lamp3Ket] = QStringLiteral("Surat kuasa khusus");
    con->Execute(QStringLiteral("UPDATE DS_FORM_INDUK SET DAT_FORM = ? WHERE NPWP = ? AND KD_PEMBETULAN_KE = 0 "
                                "AND JENIS_DOKUMEN = '01'"),
                 {main.join(QLatin1Char(';')), kNpwp});
    const QString note = QStringLiteral("INSERT INTO Detail_Lampiran VALUES (?, ?, ?, ?, ?, ?)");
    con->Execute(note, {kNpwp, kMonth, kYear, 0, 13, QStringLiteral("Daftar rincian penyerahan")});
    con->Execute(note, {kNpwp, kMonth, kYear, 0, 14, QStringLiteral("Rekening koran")});
    con->Execute(note, {kNpwp, kMonth + 1, kYear, 0, 13, QStringLiteral("Masa lain")});
    con->Execute(note, {kOther, kMonth, kYear, 0, 13, QStringLiteral("Wajib pajak lain")});
}

// A trigger that refuses a statement, made in the test's database.
inline void refuse(const Platform::ConnectionPtr &con, const QString &name, const QString &when)
{
    con->Execute(QStringLiteral("CREATE TEMP TRIGGER ") + name + QStringLiteral(" BEFORE ") + when
                 + QStringLiteral(" BEGIN SELECT RAISE(ABORT, '") + name + QStringLiteral(" refused'); END"));
}

}  // namespace ReturnChoiceTest

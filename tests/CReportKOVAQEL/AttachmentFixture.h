#pragma once

// The invoices and attachment sheets of a fixture return (March 2008 of
// ReportTest::kNpwp unless a row says otherwise), for the attachment print
// tests, the print benchmark and the sample-page tool.

#include "SheetRow.h"
#include "ReportFixture.h"

#include <QDate>
#include <QStringList>
#include <QVariant>

namespace ReportTest {

// One DAT_FAKTUR row; a test changes what matters. An invalid QVariant
// stores Null.
struct Invoice {
    QVariant serial = QStringLiteral("0800000001");
    int lamp = 1;
    int trans = 1;
    QVariant kind = 1;
    QVariant name = QStringLiteral("CV Mitra Usaha");
    QVariant partner = QStringLiteral("021234567890123");
    QVariant code = QStringLiteral("010");
    QVariant branch = QStringLiteral("000");
    QVariant date = QDate(2008, 3, 10);
    QVariant replaced;
    QVariant dpp = 1000000, ppn = 100000, ppnbm = 0;
    QVariant tagih = QStringLiteral("15/03/2008");
    QVariant setorPPN = QStringLiteral("20/03/2008");
    QVariant setorPPnBM;
    int month = 3;
    int kdp = 0;
    int flagSN = 0;
    int sptFlag = 0;
    QString npwp = kNpwp;
};

inline void insertInvoice(const Platform::ConnectionPtr &con, const Invoice &i)
{
    TestSupport::InvoiceRow()
        .NPWP(i.npwp).NPWP_PARTNER(i.partner).Nama_Partner(i.name).KodeCabang(i.branch).NoSeriFaktur(i.serial)
        .TglFaktur(i.date).NoRetur(QString()).NoFPDiganti(i.replaced).JnsLamp(i.lamp).JnsTransaksi(i.trans)
        .KodeJnsFaktur(i.code).JnsDokumen(i.kind).period(i.month, 2008, i.kdp).TglTagih(i.tagih)
        .TglSetorPPN(i.setorPPN).TglSetorPPNBM(i.setorPPnBM).JmlDPP(i.dpp).JmlPPN(i.ppn).JmlPPnBM(i.ppnbm)
        .SPTFlag(i.sptFlag).FlagSN(i.flagSN)
        .insert(con);
}

// `count` invoices of one list, serials "08" and eight digits from `first`
// on, in one transaction.
inline void insertInvoices(const Platform::ConnectionPtr &con, int count, int lamp, int trans, int first = 1)
{
    con->BeginTrans();
    for (int k = 0; k < count; ++k) {
        Invoice i;
        i.lamp = lamp;
        i.trans = trans;
        i.serial = QStringLiteral("08%1").arg(first + k, 8, 10, QLatin1Char('0'));
        i.name = QStringLiteral("PT Rekanan Nomor %1").arg(first + k);
        i.dpp = 1000000LL * (k % 7 + 1);
        i.ppn = 100000LL * (k % 7 + 1);
        insertInvoice(con, i);
    }
    con->CommitTrans();
}

// The attachment sheet "02" (KOVALamp1) or "03" (KOVALamp2) of month/2008,
// correction `corr`, with its stored totals in schema order.
inline void attachmentSheet(const Platform::ConnectionPtr &con, const QString &kind, const QStringList &totals,
                            int month = 3, int corr = 0)
{
    const QStringList values =
        QStringList{kNpwp, QString::number(month), QStringLiteral("2008"), QString::number(corr)} + totals;
    TestSupport::SheetRow()
        .NPWP(kNpwp).KD_FORM(kind == QLatin1String("02") ? QStringLiteral("KOVALamp1") : QStringLiteral("KOVALamp2"))
        .JENIS_DOKUMEN(kind).period(month, 2008, corr).DAT_FORM(values.join(QLatin1Char(';')))
        .TGL_REKAM(QStringLiteral("01/04/2008")).TGL_UBAH(QString()).NIP(QString())
        .insert(con);
}

// A whole return of March 2008, correction 0, to look at: the profile, the
// main sheet with three notes, both attachment sheets, `perList` invoices in
// each of parts A and B and in attachment 2, a few of them credit notes,
// replacements and rows with values not set.
inline void sampleReturn(const Platform::ConnectionPtr &con, int perList)
{
    con->Execute(QStringLiteral("INSERT INTO PROFILE (NPWP, NAMA_WP_PROFILE, ALAMAT, TELEPON, KOTA_WP, NAMAPEJABAT, "
                                "JABATANPEJABAT, MEREK_USAHA) VALUES (?, 'PT Pemungut Contoh', 'Jl. Merdeka 1', "
                                "'021-5550123', 'Jakarta', 'Budi Santoso', 'Bendahara', 'Perdagangan')"),
                 {kNpwp});
    std::map<QString, QString> main{{"NPWP", kNpwp},        {"MS_PAJAK", "3"},         {"TH_PAJAK", "2008"},
                                    {"KD_PEMBETULAN_KE", "0"}, {"JmlA11", "3500000"}, {"JmlA13", "3500000"},
                                    {"JmlB1", "420000"},       {"JmlB3", "432000"},    {"JmlB2", "12000"},
                                    {"chkLamp1", "1"},         {"OptPengurus", "1"},   {"TglSPT", "20/03/2008"}};
    QStringList texts;
    for (const QString &name : mainSheetFields()) {
        // Amounts and payment slips not given are 0, the other values not set.
        const bool amount = name.startsWith(QLatin1String("Jml")) || name.startsWith(QLatin1String("chkLamp2"));
        texts << (main.count(name) ? main[name] : amount ? QStringLiteral("0") : QString());
    }
    TestSupport::SheetRow()
        .NPWP(kNpwp).period(3, 2008, 0).DAT_FORM(texts.join(QLatin1Char(';')))
        .TGL_REKAM(QStringLiteral("01/04/2008")).TGL_UBAH(QString()).NIP(QString())
        .insert(con);
    for (int kode : {2, 5, 9})
        con->Execute(QStringLiteral("INSERT INTO Detail_Lampiran VALUES (?, 3, 2008, 0, ?, ?)"),
                     {kNpwp, kode, QStringLiteral("Catatan lampiran nomor %1").arg(kode)});
    attachmentSheet(con, "02", {"3500000", "350000", "0", "2100000", "-210000", "0", "5600000", "140000", "0"});
    attachmentSheet(con, "03", {"4200000", "420000", "12000"});
    insertInvoices(con, perList, 1, 1);
    insertInvoices(con, perList, 1, 2, 1 + perList);
    insertInvoices(con, perList, 2, 0, 1 + 2 * perList);
    Invoice credit;
    credit.kind = 2;
    credit.serial = QStringLiteral("001/RET/III/2008");
    credit.dpp = -1500000;
    credit.ppn = -150000;
    Invoice replacement;
    replacement.kind = 51;
    replacement.code = QStringLiteral("011");
    replacement.serial = QStringLiteral("0899999999");
    replacement.replaced = QStringLiteral("0100000800000009");
    replacement.setorPPnBM = QStringLiteral("25/03/2008");
    Invoice unset;
    unset.serial = QStringLiteral("0899999998");
    unset.name = unset.date = unset.tagih = unset.setorPPN = QVariant();
    for (int lamp : {1, 2}) {
        for (Invoice i : {credit, replacement, unset}) {
            i.lamp = lamp;
            insertInvoice(con, i);
        }
    }
}

}  // namespace ReportTest

// The invoice file's round trip: the invoices of one taxpayer and period in
// correction 0 and in correction 1, exported through the core export into a
// real file per correction, imported through the import window's run into a
// second fresh database with the same profile, and compared row by row.
//
// Compared: the columns the file carries, each as the file gives it back
// (NPWP, JnsLamp, JnsTransaksi, KodeJnsFaktur, JnsDokumen, NPWP_PARTNER,
// Nama_Partner, KodeCabang, NoSeriFaktur, TglFaktur, MsPjk, ThPjk,
// KdPmbtln, TglTagih, TglSetorPPN, TglSetorPPNBM, JmlDPP, JmlPPN, JmlPPnBM).
// Left out, since the file cannot carry them: NoRetur and NoFPDiganti (the
// import stores them empty), the flags SPTFlag, FlagSN and FlagMod (the
// import stores 0 and supersedes older versions itself) and the own
// correction of an invoice carried forward (a line carries the exported
// correction, so the source rows are compared with KdPmbtln of the export).
// Nor can it carry a branch code of kinds 2 and 3, or a transaction kind or
// a billing date of attachment 2: the fixture holds those as the window's
// own entry stores them ("000", 0, none).
// The file writes a cancellation of a standard invoice (41) as a cancelled
// invoice (4), and has no Null: an absent date is an empty field, stored as
// an empty text, which the comparison takes as equal to Null.

#include "SheetRow.h"
#include "TestSupport.h"

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "CLibKOVAQEL/ClsLoadText.h"
#include "CLibKOVAQEL/FakturRules.h"
#include "core/interchange/FakturExport.h"
#include "core/interchange/FakturFile.h"
#include "core/interchange/ImportChecks.h"
#include "core/interchange/ImportRuns.h"

#include <QVariant>

#include <algorithm>
#include <map>
#include <memory>

namespace {


namespace ex = Core::fakturExport;
namespace ff = Core::fakturFile;
namespace ir = Core::importRuns;

// The window's way with a run's messages: shown in turn once it returns.
ir::RunResult shown(ir::RunResult r)
{
    Platform::showInTurn(r.told);
    return r;
}

const QString kNpwp = QStringLiteral("012345678901234");
const QString kPartner = QStringLiteral("123456782000000");
const QString kPartner2 = QStringLiteral("000000000000001");
const QString kSummary =
    QStringLiteral("Proses Impor data telah selesai\r\nData berhasil diimpor = %1, data gagal diimpor = %2");

// The carried columns, in the order rows() reads them.
enum Column { cKind = 4, cName = 6, cCorr = 12 };
const char *const kCarried = "NPWP, JnsLamp, JnsTransaksi, KodeJnsFaktur, JnsDokumen, NPWP_PARTNER, Nama_Partner, "
                             "KodeCabang, NoSeriFaktur, TglFaktur, MsPjk, ThPjk, KdPmbtln, TglTagih, TglSetorPPN, "
                             "TglSetorPPNBM, JmlDPP, JmlPPN, JmlPPnBM";

struct Row {
    int lamp, trans, kind, corr;
    QString cabang;
    QVariant seri;
    QString name;
    QString kode = QStringLiteral("010");
    QString tglFaktur = QStringLiteral("2024-03-05");
    QVariant tagih = QVariant(), setorPPN = QVariant(), setorPPnBM = QVariant();
    qint64 dpp = 1000, ppn = 0, ppnbm = 0;
    int flagSN = 0;
};

const QVariant null;

// Every kind the export writes, in both attachments and both parts of
// attachment 1.
const Row kFixture[] = {
    // Part A with its billing date; the luxury tax paid on no date.
    {1, 1, 1, 0, "001", "2400000001", "PT Alfa", "010", "2024-03-05", "06/03/2024", "07/03/2024", null, 1000000,
     100000, 0},
    // Part B without a billing date, superseded in 1 by its version of 1.
    {1, 2, 1, 0, "002", "2400000002", "PT Beta", "010", "2024-03-06", null, "06/03/2024", null, 2000, 200, 0, 1},
    {1, 2, 1, 1, "002", "2400000002", "PT Beta", "010", "2024-03-06", null, "08/03/2024", null, 2500, 250, 0},
    {1, 1, 41, 0, "003", "2400000003", "PT Gama Batal", "010", "2024-03-07", null, null, null, 0, 0, 0},
    // A credit note: negative amounts.
    {1, 1, 2, 0, "000", "NR/03/0001", "PT Eka Retur", "030", "2024-03-08", null, "09/03/2024", "09/03/2024",
     -300000, -30000, -5000},
    {1, 1, 2, 0, "000", null, "PT Fajar Tanpa Nomor", "010", "2024-03-08", null, null, null, -1000, 0, 0},
    {2, 0, 3, 0, "000", "SSP-77", "CV Gita Khusus", "070", "2024-03-09", null, null, null, 500, 0, 0},
    {2, 0, 42, 0, "000", "SSP-78", "CV Hana Batal Khusus", "070", "2024-03-09"},
    {1, 1, 51, 0, "004", "2400000004", "PT Iota Pengganti"},
    {2, 0, 52, 0, "005", "2400000005", "CV Kappa Pengganti Khusus"},
    {2, 0, 1, 0, "006", "2400000006", QStringLiteral("M\u00fcller & S\u00f6hne"), "040", "2024-03-10", null,
     "11/03/2024", "12/03/2024", 7000, 700, 70},
    // Never exported.
    {1, 1, 5, 0, "000", "2400000007", "PT Pengganti", "011"},
    // New in correction 1.
    {1, 1, 1, 1, "001", "2400000008", "PT Lambda Baru", "010", "2024-03-12", "12/03/2024", "12/03/2024", null, 8000,
     800, 0},
};

// The lines the checks refuse, in every export: kinds 42, 51 and 52 as the
// export writes them, and the credit note without a number.
const std::map<QString, QString> kRefused = {
    {"PT Fajar Tanpa Nomor", Core::importChecks::msg::kReturKosong},
    {"CV Hana Batal Khusus", Core::importChecks::msg::kDigit},
    {"PT Iota Pengganti", Core::importChecks::msg::kDokumen},
    {"CV Kappa Pengganti Khusus", Core::importChecks::msg::kDokumen},
};

void insert(const Platform::ConnectionPtr &con, const Row &r)
{
    TestSupport::InvoiceRow()
        .NPWP(kNpwp).NPWP_PARTNER(r.lamp == 1 ? kPartner : kPartner2).Nama_Partner(r.name).KodeCabang(r.cabang)
        .NoSeriFaktur(r.seri).TglFaktur(r.tglFaktur).NoRetur(QStringLiteral("R-1"))
        .NoFPDiganti(QStringLiteral("2400000099")).JnsLamp(r.lamp).JnsTransaksi(r.trans).KodeJnsFaktur(r.kode)
        .JnsDokumen(r.kind).period(3, 2024, r.corr).TglTagih(r.tagih).TglSetorPPN(r.setorPPN)
        .TglSetorPPNBM(r.setorPPnBM).JmlDPP(r.dpp).JmlPPN(r.ppn).JmlPPnBM(r.ppnbm).SPTFlag(0).FlagSN(r.flagSN)
        .FlagMod(1)
        .insert(con);
}

// The same taxpayer profile (Non KPS) in each database.
void profile(const Platform::ConnectionPtr &con)
{
    con->Execute(QStringLiteral("DELETE FROM PROFILE"));
    con->Execute(QStringLiteral("INSERT INTO PROFILE (NPWP, NAMA_WP_PROFILE, KODE_FAKTUR, OPTNOMOR) "
                                "VALUES (?, 'PT Maju Jaya', 'ABCDE-000', '00')"),
                 {kNpwp});
}

// The carried columns of the taxpayer's rows of March 2024 seen in the
// correction, each row as its values.
std::vector<QStringList> rows(const Platform::ConnectionPtr &con, int corr)
{
    const FakturRules::SqlFilter visible = FakturRules::CorrVisibilityFilter(corr);
    Platform::Params params = {kNpwp};
    params += visible.params;
    Platform::RecordsetPtr rs = Platform::Recordset::create();
    rs->Open(QStringLiteral("SELECT %1 FROM DAT_FAKTUR WHERE NPWP = ? AND JnsDokumen <> 5 AND MsPjk = 3 AND "
                            "ThPjk = 2024 AND ")
                     .arg(QLatin1String(kCarried)) +
                 visible.sql,
             con, params);
    std::vector<QStringList> out;
    for (; !rs->EOF_(); rs->MoveNext()) {
        QStringList values;
        for (int i = 0; i < rs->FieldCount(); ++i)
            values << rs->Fields(i).toString();
        out.push_back(values);
    }
    return out;
}

QStringList sorted(const std::vector<QStringList> &rows)
{
    QStringList out;
    for (const QStringList &r : rows)
        out << r.join(QLatin1Char('|'));
    std::sort(out.begin(), out.end());
    return out;
}

class RoundTripTest : public TestSupport::DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        profile(con);
        for (const Row &r : kFixture)
            insert(con, r);
        // The second database lives in its own environment; its connection
        // is opened while that environment holds.
        target = std::make_unique<TestSupport::FreshDatabase>();
        targetCon = target->open();
        profile(targetCon);
    }
    void TearDown() override
    {
        targetCon->Close();
        targetCon.reset();
        target.reset();  // gives the first database's environment back
        DatabaseTest::TearDown();
    }

    // The source's rows of the correction as the file gives them back:
    // with the exported correction and 41 written as 4; without the lines
    // the checks refuse.
    std::vector<QStringList> expected(int corr)
    {
        std::vector<QStringList> out;
        for (QStringList r : rows(con, corr)) {
            if (kRefused.count(r[cName]))
                continue;
            r[cCorr] = QString::number(corr);
            r[cKind] = QString::number(FakturRules::exportKind(r[cKind].toInt()));
            out.push_back(r);
        }
        return out;
    }

    std::unique_ptr<TestSupport::FreshDatabase> target;
    Platform::ConnectionPtr targetCon;
    ClsKOVAQEL lib;
};

TEST_F(RoundTripTest, EachCorrectionComesBackAsItsRowsWhereTheChecksAllowIt)
{
    // Correction 1 needs its return's main sheet, as the import window asks.
    TestSupport::SheetRow().NPWP(kNpwp).period(3, 2024, 1).insert(targetCon);
    struct Case {
        int corr;
        qint64 lines;
        int imported;
    };
    for (const Case &c : {Case{0, 10, 6}, Case{1, 11, 7}}) {
        SCOPED_TRACE(c.corr);
        const QString path = db->path(QStringLiteral("faktur%1.csv").arg(c.corr));
        (*msgs)->clear();
        const Platform::Result<ex::Exported> out = ex::exportInvoices(con, lib, kNpwp, {3, 2024, c.corr}, path, {});
        ASSERT_TRUE(out.ok());
        EXPECT_EQ(out->lines, c.lines);
        EXPECT_EQ(out->leftOut, 0);

        ClsLoadText text;
        text.LoadFR(path);
        ASSERT_EQ(text.ErrorNum(), 0);
        ASSERT_EQ(text.Lines() - 1, c.lines);
        if (c.corr > 0) {
            ASSERT_EQ(ir::returnExists(targetCon, lib, kNpwp, {3, 2024, c.corr}).valueOr(false), true);
        }
        const ir::RunResult r =
            shown(ir::importInvoices(targetCon, lib, kNpwp, text, {1, text.Lines() - 1}, {3, 2024, c.corr, false}));
        ASSERT_TRUE(r.finished);
        EXPECT_EQ(r.imported, c.imported);
        EXPECT_EQ(r.refusedCount, static_cast<int>(kRefused.size()));
        std::map<QString, QString> refused;
        for (const ir::RefusedLine &l : r.refused)
            refused[ff::splitLine(text.Line(l.line)).value(FakturFields::NamaLawan)] = l.reason;
        EXPECT_EQ(refused, kRefused);
        // The export shows nothing (its window shows the closing message); the import's summary.
        EXPECT_EQ((*msgs)->texts(), (QStringList{kSummary.arg(c.imported).arg(kRefused.size())}));
    }

    // Both corrections as the target holds them after both imports: the
    // versions of 0 that 1 imported again are superseded there, so neither
    // correction shows a row twice.
    for (const int corr : {0, 1}) {
        SCOPED_TRACE(corr);
        EXPECT_EQ(sorted(rows(targetCon, corr)), sorted(expected(corr)));
        // The rows as the import stores them are written by the typed read.
        const Platform::Result<ex::Exported> again = ex::exportInvoices(
            targetCon, lib, kNpwp, {3, 2024, corr}, target->path(QStringLiteral("again%1.csv").arg(corr)), {});
        ASSERT_TRUE(again.ok());
        EXPECT_GT(again->lines, 0);
        EXPECT_EQ(again->byValues, 0);
    }
}

}  // namespace

// The invoice export: the file of each correction of a fixture of every kind
// of row, byte for byte; the rows it leaves out and counts; its progress; the
// file kept as it was when the rows cannot be read or the writing fails; and
// the counts and the rule of the export window.

#include "TestSupport.h"

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "Platform/DataAccess.h"
#include "Platform/TextFile.h"
#include "core/interchange/FakturExport.h"
#include "core/interchange/FakturFile.h"

#include <QDir>
#include <QFile>

#include <csignal>
#include <limits>
#include <set>
#include <sys/resource.h>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace {

namespace ex = Core::fakturExport;
namespace mb = Platform::mb;

const QString kNpwp = QStringLiteral("012345678901234");
const QString kOther = QStringLiteral("098765432109876");
const QString kPartner = QStringLiteral("012345678012000");

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

class CoreExportTest : public TestSupport::DatabaseTest {
protected:
    struct Row {
        int lamp, trans, kind, corr;
        QVariant cabang, seri, name;
        QString kode = QStringLiteral("010");
        QVariant tglFaktur = QStringLiteral("2024-03-05");
        QVariant tagih, setorPPN, setorPPnBM;
        qint64 dpp = 1000, ppn = 100, ppnbm = 0;
        int sptFlag = 0, flagSN = 0;
        QString npwp = kNpwp;
        int month = 3;
    };
    void insert(const Row &r)
    {
        TestSupport::InvoiceRow()
            .NPWP(r.npwp).NPWP_PARTNER(kPartner).Nama_Partner(r.name).KodeCabang(r.cabang).NoSeriFaktur(r.seri)
            .TglFaktur(r.tglFaktur).JnsLamp(r.lamp).JnsTransaksi(r.trans).KodeJnsFaktur(r.kode).JnsDokumen(r.kind)
            .period(r.month, 2024, r.corr).TglTagih(r.tagih).TglSetorPPN(r.setorPPN).TglSetorPPNBM(r.setorPPnBM)
            .JmlDPP(r.dpp).JmlPPN(r.ppn).JmlPPnBM(r.ppnbm).SPTFlag(r.sptFlag).FlagSN(r.flagSN)
            .insert(con);
    }
    // n plain invoices of attachment 1 in correction 0.
    void plain(int n)
    {
        for (int i = 0; i < n; ++i)
            insert({1, 1, 1, 0, "001", QStringLiteral("24%1").arg(i, 8, 10, QLatin1Char('0')), "PT Mitra"});
    }
    QString path(const QString &name) const { return db->path(name); }
    Platform::Result<ex::Exported> run(int corr, const QString &target, std::vector<std::pair<qint64, qint64>> *steps = nullptr)
    {
        return ex::exportInvoices(con, lib, kNpwp, {3, 2024, corr}, target,
                                  [steps](qint64 done, qint64 total) {
                                      if (steps)
                                          steps->emplace_back(done, total);
                                  });
    }
    ClsKOVAQEL lib;
};

// Every kind of row across corrections 0 to 2, with the line each one
// gives ("{c}": the exported correction) and the corrections that hold it,
// in the order of the file.
struct Expected {
    const char *line;
    std::set<int> corrs;
};

TEST_F(CoreExportTest, EachCorrectionIsWrittenByteForByte)
{
    const QVariant null;
    std::vector<Row> rows = {
        // A standard invoice: branch, year digits and serial; a Null payment date of the luxury tax.
        {1, 1, 1, 0, "001", "2400000001", "PT Alfa", "010", "2024-03-05", "06/03/2024", "07/03/2024", null,
         1000000, 100000, 0},
        // Superseded in 1 by its version of 1.
        {1, 1, 1, 0, "002", "2400000002", "PT Beta", "010", "2024-03-06", null, null, null, 2000, 200, 20, 0, 1},
        {1, 1, 1, 1, "002", "2400000002", "PT Beta", "010", "2024-03-06", null, null, null, 2500, 250, 25},
        // A cancellation of a standard invoice is written as kind 4; part B of attachment 1.
        {1, 2, 41, 0, "003", "2400000003", "PT Gama"},
        // A replacement of a kind-3 document is written like the numbered kinds.
        {1, 1, 52, 0, "004", "2400000004", "PT Delta"},
        // A replacement invoice of its own period is never written.
        {1, 1, 5, 0, "000", "2400000005", "PT Pengganti"},
        // Credit notes: a free number, and none at all.
        {1, 1, 2, 0, "000", "NR-0001", "PT Eka", "010", "2024-03-07", null, null, null, -300000, -30000, 0},
        {1, 1, 2, 0, "000", null, "PT Fajar", "010", "2024-03-08", null, null, null, -1, 0, 0},
        // A document treated as an invoice and its cancellation: free numbers.
        {1, 1, 3, 0, "000", "DOK-77", "PT Gita"},
        {1, 1, 42, 0, "000", "DOK-78", "PT Hana"},
        // Rows whose line cannot be made: left out and counted.
        {1, 1, 1, 0, "001", "2400000009", "PT; Iota"},
        {1, 1, 1, 0, "001", "2400000010", "PT Kappa", "010", null},
        // Windows-1252 characters and another invoice code.
        {1, 1, 1, 0, "001", "2400000011", QStringLiteral("M\u00fcller & S\u00f6hne \u20ac"), "030"},
        // A deletion marker of correction 2 is written in 2.
        {1, 1, 1, 2, "001", "2400000012", "PT Lambda", "010", "2024-03-05", null, null, null, 1000, 100, 0, 2},
        // Outside every export of 0 to 2: a later correction, another taxpayer, another month.
        {1, 1, 1, 3, "001", "2400000013", "PT Later"},
        {1, 1, 1, 0, "001", "2400000014", "PT Other", "010", "2024-03-05", null, null, null, 1, 1, 0, 0, 0, kOther},
        {1, 1, 1, 0, "001", "2400000015", "PT April", "010", "2024-03-05", null, null, null, 1, 1, 0, 0, 0, kNpwp, 4},
        // Attachment 2: no transaction kind in the file, whatever is stored.
        {2, 1, 1, 0, "005", "2400000020", "PT Nusa", "070", "2024-03-09", null, "10/03/2024", "11/03/2024", 5, 0, 1},
    };
    for (const Row &r : rows)
        insert(r);

    const Expected expected[] = {
        {"1;1;1;2;012345678012000;PT Fajar;;;;08/03/2024;3;2024;{c};;;;-1;0;0", {0, 1, 2}},
        {"1;1;1;1;012345678012000;PT Alfa;001;24;00000001;05/03/2024;3;2024;{c};06/03/2024;07/03/2024;;1000000;100000;0",
         {0, 1, 2}},
        {"1;1;1;1;012345678012000;PT Beta;002;24;00000002;06/03/2024;3;2024;{c};;;;2000;200;20", {0}},
        {"1;1;1;1;012345678012000;PT Beta;002;24;00000002;06/03/2024;3;2024;{c};;;;2500;250;25", {1, 2}},
        {"1;2;1;4;012345678012000;PT Gama;003;24;00000003;05/03/2024;3;2024;{c};;;;1000;100;0", {0, 1, 2}},
        {"1;1;1;52;012345678012000;PT Delta;004;24;00000004;05/03/2024;3;2024;{c};;;;1000;100;0", {0, 1, 2}},
        {"1;1;3;1;012345678012000;M\xfcller & S\xf6hne \x80;001;24;00000011;05/03/2024;3;2024;{c};;;;1000;100;0",
         {0, 1, 2}},
        {"1;1;1;1;012345678012000;PT Lambda;001;24;00000012;05/03/2024;3;2024;{c};;;;1000;100;0", {2}},
        {"1;1;1;3;012345678012000;PT Gita;;;DOK-77;05/03/2024;3;2024;{c};;;;1000;100;0", {0, 1, 2}},
        {"1;1;1;42;012345678012000;PT Hana;;;DOK-78;05/03/2024;3;2024;{c};;;;1000;100;0", {0, 1, 2}},
        {"1;1;1;2;012345678012000;PT Eka;;;NR-0001;07/03/2024;3;2024;{c};;;;-300000;-30000;0", {0, 1, 2}},
        {"2;;7;1;012345678012000;PT Nusa;005;24;00000020;09/03/2024;3;2024;{c};;10/03/2024;11/03/2024;5;0;1",
         {0, 1, 2}},
    };

    const QString target = path(QStringLiteral("faktur.csv"));
    for (int corr : {0, 1, 2}) {
        SCOPED_TRACE(corr);
        QByteArray bytes = Platform::Cp1252::encode(Core::fakturFile::headerLine()) + "\r\n";
        qint64 lines = 0;
        for (const Expected &e : expected) {
            if (e.corrs.count(corr)) {
                bytes += QByteArray(e.line).replace("{c}", QByteArray::number(corr)) + "\r\n";
                ++lines;
            }
        }
        (*msgs)->clear();
        const Platform::Result<ex::Exported> o = run(corr, target);  // the same name each time: the last export replaces it
        ASSERT_TRUE(o.ok());
        EXPECT_EQ(o->lines, lines);
        EXPECT_EQ(o->leftOut, 2);
        EXPECT_EQ(readAll(target), bytes);
        // Nothing is shown by the export; the window shows its closing message.
        EXPECT_TRUE((*msgs)->messages().empty());
        const Platform::Failure m = ex::doneBox(o->leftOut);
        EXPECT_EQ(m.text, QStringLiteral("Data berhasil dieksport.\r\n"
                                         "2 faktur tidak dieksport karena datanya tidak dapat ditulis ke file."));
        EXPECT_EQ(m.style, mb::Information);
        EXPECT_EQ(m.title, QStringLiteral("Konfirmasi"));
    }
    EXPECT_EQ(QDir(db->folder()).entryList({QStringLiteral("faktur*")}, QDir::Files),
              QStringList{QStringLiteral("faktur.csv")});
}

TEST_F(CoreExportTest, NoRowGivesTheHeaderAloneAndProgressFollowsTheRows)
{
    insert({1, 1, 1, 0, "001", "2400000001", "PT Other", "010", "2024-03-05", {}, {}, {}, 1, 1, 0, 0, 0, kOther});
    std::vector<std::pair<qint64, qint64>> steps;
    const QString target = path(QStringLiteral("empty.csv"));
    Platform::Result<ex::Exported> o = run(0, target, &steps);
    ASSERT_TRUE(o.ok());
    EXPECT_EQ(readAll(target), Platform::Cp1252::encode(Core::fakturFile::headerLine()) + "\r\n");
    EXPECT_TRUE(steps.empty());
    EXPECT_EQ(ex::doneBox(o->leftOut).text, QStringLiteral("Data berhasil dieksport."));

    plain(3);
    o = run(0, target, &steps);
    ASSERT_TRUE(o.ok());
    EXPECT_EQ(o->lines, 3);
    const std::vector<std::pair<qint64, qint64>> want = {{1, 3}, {1, 3}, {2, 3}, {3, 3}};
    EXPECT_EQ(steps, want);
}

TEST_F(CoreExportTest, UnreadableRowsWriteNothing)
{
    const QString target = path(QStringLiteral("old.csv"));
    writeFile(target, "older\r\n");
    con->Execute(QStringLiteral("ALTER TABLE DAT_FAKTUR RENAME TO DAT_FAKTUR_GONE"));
    const Platform::Result<ex::Exported> o = run(0, target);
    ASSERT_FALSE(o.ok());
    EXPECT_EQ(readAll(target), QByteArray("older\r\n"));
    // The library's own message heads the failure.
    EXPECT_TRUE((*msgs)->messages().empty());
    EXPECT_EQ(o.failure().title, QStringLiteral("CONNECTION ERRROR"));
}

TEST_F(CoreExportTest, AFileThatCannotBeMadeIsReportedWithoutSuccess)
{
    plain(2);
    const QString target = path(QStringLiteral("no such folder/faktur.csv"));
    const Platform::Result<ex::Exported> o = run(0, target);
    EXPECT_FALSE(o.ok());
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_TRUE((*msgs)->messages().empty());
    ASSERT_EQ(o.failures().size(), 1u);
    const Platform::Failure &m = o.failure();
    EXPECT_FALSE(m.text.isEmpty());
    EXPECT_NE(m.text, QStringLiteral("Data berhasil dieksport."));
    EXPECT_EQ(m.style, mb::OKOnly);
    EXPECT_TRUE(m.title.isEmpty());
}

TEST_F(CoreExportTest, AWriteThatFailsStopsAndKeepsTheOlderFile)
{
    plain(2000);  // about 200 kB of lines
    const QString target = path(QStringLiteral("faktur.csv"));
    const QByteArray older = "Kode Lampiran;older export\r\n1;1;1;1\r\n";
    writeFile(target, older);
    Platform::Result<ex::Exported> o = Platform::Outcome(Platform::Failure(QStringLiteral("not run")));
    {
        const TestSupport::FileSizeLimit limit(64 * 1024);
        o = run(0, target);
    }
    EXPECT_FALSE(o.ok());
    EXPECT_EQ(readAll(target), older);
    EXPECT_TRUE((*msgs)->messages().empty());
    ASSERT_EQ(o.failures().size(), 1u);
    EXPECT_FALSE(o.failure().text.isEmpty());
    EXPECT_NE(o.failure().text, QStringLiteral("Data berhasil dieksport."));
    EXPECT_EQ(o.failure().style, mb::OKOnly);
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(db->folder()).entryList({QStringLiteral("faktur*")}, QDir::Files),
              QStringList{QStringLiteral("faktur.csv")});

    // Without the limit the same export replaces it.
    (*msgs)->clear();
    o = run(0, target);
    ASSERT_TRUE(o.ok());
    EXPECT_EQ(o->lines, 2000);
    EXPECT_TRUE(readAll(target).startsWith("Kode Lampiran;Kode Transaksi;"));
}

TEST_F(CoreExportTest, TheFileIsOwnerOnlyWhateverTheUmaskAndLeavesNoCopy)
{
    plain(3);
    const QString target = path(QStringLiteral("faktur.csv"));
    for (const mode_t mask : {mode_t(000), mode_t(077)}) {
        SCOPED_TRACE(testing::Message() << "umask " << std::oct << mask);
        writeFile(target, "older\r\n");
        ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0666), 0);
        const mode_t old = ::umask(mask);
        const Platform::Result<ex::Exported> o = run(0, target);
        ::umask(old);
        EXPECT_TRUE(o.ok());
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0600u);
        EXPECT_EQ(QDir(db->folder()).entryList({QStringLiteral("*faktur*")}, QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("faktur.csv")});
    }
}

// The typed read of the lines against the lines of the rows' values, on
// columns stored as the program stores them and as it never does: each case
// changes columns of one plain invoice in place and reads it both ways. A
// form the program stores (the import, the entry's store, the copy of a
// version into a correction, which writes a Null text as the empty text) is
// written by the typed read itself, never handed to the values.
TEST_F(CoreExportTest, TheTypedLineIsTheLineOfTheValues)
{
    const QVariant null;
    struct Cell {
        const char *column;
        QVariant value;
    };
    struct Case {
        std::vector<Cell> cells;
        const char *line;     // the line written, when the case checks it
        bool stored = false;  // a form the program stores
    };
    const char *const plainLine =
        "1;1;1;1;012345678012000;PT Alfa;001;24;00000001;05/03/2024;3;2024;0;06/03/2024;07/03/2024;08/03/2024;1000;100;10";
    const std::vector<Case> cases = {
        {{}, plainLine, true},
        // The empty texts the stores write for what is absent: the billing date of attachment 2, the
        // payment dates not entered or not in the file, a credit note's number, and every Null text that
        // a version copied into a correction had.
        {{{"JnsLamp", 2}, {"JnsTransaksi", 0}, {"TglTagih", ""}},
         "2;;1;1;012345678012000;PT Alfa;001;24;00000001;05/03/2024;3;2024;0;;07/03/2024;08/03/2024;1000;100;10", true},
        {{{"TglSetorPPNBM", ""}, {"JmlPPnBM", 0}},
         "1;1;1;1;012345678012000;PT Alfa;001;24;00000001;05/03/2024;3;2024;0;06/03/2024;07/03/2024;;1000;100;0", true},
        {{{"TglTagih", ""}, {"TglSetorPPN", ""}, {"TglSetorPPNBM", ""}},
         "1;1;1;1;012345678012000;PT Alfa;001;24;00000001;05/03/2024;3;2024;0;;;;1000;100;10", true},
        {{{"JnsDokumen", 2}, {"KodeCabang", "000"}, {"NoSeriFaktur", ""}, {"JmlDPP", -1000}},
         "1;1;1;2;012345678012000;PT Alfa;;;;05/03/2024;3;2024;0;06/03/2024;07/03/2024;08/03/2024;-1000;100;10", true},
        {{{"JnsDokumen", 2}, {"KodeCabang", ""}, {"NoSeriFaktur", "NR-1"}}, nullptr, true},
        {{{"JnsDokumen", 3}, {"NoSeriFaktur", ""}}, nullptr, true},
        {{{"JnsDokumen", 42}, {"NoSeriFaktur", ""}}, nullptr, true},
        {{{"Nama_Partner", ""}}, nullptr, true},
        {{{"KodeJnsFaktur", ""}, {"TglTagih", ""}}, nullptr, true},
        // Whole numbers: Null, texts and fractions where a number belongs; zero, negative and extreme amounts.
        {{{"JnsLamp", 2}}, "2;;1;1;012345678012000;PT Alfa;001;24;00000001;05/03/2024;3;2024;0;06/03/2024;07/03/2024;08/03/2024;1000;100;10", true},
        {{{"JnsLamp", null}}, nullptr},
        {{{"JnsLamp", "x"}}, nullptr},
        {{{"JnsLamp", 1.5}}, nullptr},
        {{{"JnsTransaksi", null}}, nullptr},
        {{{"JnsTransaksi", "abc"}}, nullptr},
        {{{"JnsTransaksi", 2.5}}, nullptr},
        {{{"JnsTransaksi", null}, {"JnsLamp", 2}}, nullptr},
        {{{"JmlDPP", 0}, {"JmlPPN", -5}, {"JmlPPnBM", -1}},
         "1;1;1;1;012345678012000;PT Alfa;001;24;00000001;05/03/2024;3;2024;0;06/03/2024;07/03/2024;08/03/2024;0;-5;-1", true},
        {{{"JmlDPP", Q_INT64_C(9223372036854775807)}, {"JmlPPN", std::numeric_limits<qint64>::min()}}, nullptr, true},
        {{{"JmlDPP", null}}, nullptr},
        {{{"JmlPPnBM", null}}, nullptr},
        {{{"JmlDPP", 1.5}}, nullptr},
        {{{"JmlPPN", -2.25}}, nullptr},
        {{{"JmlDPP", "x"}}, nullptr},
        // The invoice code.
        {{{"KodeJnsFaktur", null}}, nullptr},
        {{{"KodeJnsFaktur", "7"}}, nullptr},
        {{{"KodeJnsFaktur", ""}}, nullptr, true},
        {{{"KodeJnsFaktur", "AB1"}}, nullptr},
        {{{"KodeJnsFaktur", "07"}}, nullptr},
        {{{"KodeJnsFaktur", QStringLiteral("0\u0661")}}, nullptr},
        {{{"KodeJnsFaktur", 91}}, nullptr},
        // Texts: Null, empty, separators and line ends, characters outside ASCII, with and without a byte.
        {{{"NPWP_PARTNER", null}}, nullptr},
        {{{"NPWP_PARTNER", ""}}, nullptr, true},
        {{{"NPWP_PARTNER", "12;3"}}, nullptr},
        {{{"NPWP_PARTNER", 15}}, nullptr},
        {{{"Nama_Partner", QStringLiteral("M\u00fcller \u20ac")}},
         "1;1;1;1;012345678012000;M\xfcller \x80;001;24;00000001;05/03/2024;3;2024;0;06/03/2024;07/03/2024;08/03/2024;1000;100;10", true},
        {{{"Nama_Partner", QStringLiteral("M\u00fcller; \u20ac")}}, nullptr, true},
        {{{"Nama_Partner", QStringLiteral("\u4e00")}}, nullptr},
        {{{"Nama_Partner", "a\nb"}}, nullptr},
        {{{"Nama_Partner", "a\rb"}}, nullptr},
        {{{"Nama_Partner", QString(QLatin1Char('\0')) + QStringLiteral("\t~\x7f")}}, nullptr},
        {{{"KodeCabang", null}}, nullptr},
        {{{"KodeCabang", ""}}, nullptr, true},
        {{{"KodeCabang", "0;1"}}, nullptr},
        // The number: only its first ten characters are written, in two fields.
        {{{"NoSeriFaktur", null}}, nullptr},
        {{{"NoSeriFaktur", ""}}, nullptr, true},
        {{{"NoSeriFaktur", "2"}}, nullptr},
        {{{"NoSeriFaktur", "24"}}, nullptr},
        {{{"NoSeriFaktur", "2400000001;x"}},
         "1;1;1;1;012345678012000;PT Alfa;001;24;00000001;05/03/2024;3;2024;0;06/03/2024;07/03/2024;08/03/2024;1000;100;10"},
        {{{"NoSeriFaktur", "24;0000001"}}, nullptr},
        {{{"NoSeriFaktur", QStringLiteral("2\u00fc00000001")}}, nullptr},
        {{{"NoSeriFaktur", QStringLiteral("24\u00fc0000001;")}}, nullptr},
        {{{"JnsDokumen", 2}, {"NoSeriFaktur", null}}, nullptr},
        {{{"JnsDokumen", 2}, {"NoSeriFaktur", "NR;1"}}, nullptr},
        {{{"JnsDokumen", 3}, {"NoSeriFaktur", null}}, nullptr},
        {{{"JnsDokumen", 42}, {"NoSeriFaktur", QStringLiteral("D\u00f6K-1")}}, nullptr},
        {{{"JnsDokumen", 41}}, nullptr},
        {{{"JnsDokumen", 52}, {"KodeCabang", null}}, nullptr},
        {{{"JnsDokumen", "x"}}, nullptr},
        // Dates: as stored by the program, and otherwise.
        {{{"TglFaktur", null}}, nullptr},
        {{{"TglFaktur", "2024-02-30"}}, nullptr},
        {{{"TglFaktur", "0999-03-05"}}, nullptr},
        {{{"TglFaktur", "2024-03-05 10:11:12"}}, nullptr},
        {{{"TglFaktur", "2024-03-05 00:00:00"}}, nullptr},
        {{{"TglFaktur", "05/03/2024"}}, nullptr},
        {{{"TglFaktur", "05;03;2024"}}, nullptr},
        {{{"TglFaktur", 20240305}}, nullptr},
        {{{"TglFaktur", "abcd-ef-gh"}}, nullptr},
        {{{"TglFaktur", ""}}, nullptr},
        {{{"TglTagih", null}, {"TglSetorPPN", ""}, {"TglSetorPPNBM", "2024-03-05"}},
         "1;1;1;1;012345678012000;PT Alfa;001;24;00000001;05/03/2024;3;2024;0;;;2024-03-05;1000;100;10", true},
        {{{"TglSetorPPN", "a;b"}}, nullptr},
    };
    const ex::Query query = ex::rowsQuery(kNpwp, {3, 2024, 0});
    for (const Case &c : cases) {
        std::string shown;
        for (const Cell &cell : c.cells)
            shown += std::string(cell.column) + "=" + cell.value.toString().toStdString() + " ";
        SCOPED_TRACE(shown);
        con->Execute(QStringLiteral("DELETE FROM DAT_FAKTUR"));
        insert({1, 1, 1, 0, "001", "2400000001", "PT Alfa", "010", "2024-03-05", "06/03/2024", "07/03/2024",
                "08/03/2024", 1000, 100, 10});
        for (const Cell &cell : c.cells)
            con->Execute(QStringLiteral("UPDATE DAT_FAKTUR SET %1 = ?").arg(QLatin1String(cell.column)), {cell.value});

        QByteArray byValues = "head\r\n", typed = "head\r\n";
        std::vector<bool> madeByValues, madeTyped;
        qint64 handedOver = 0;
        con->forEachRow(query.sql, query.params, [&](const QVector<Platform::Value> &row) {
            madeByValues.push_back(ex::appendRowLine(byValues, row, 0));
            return true;
        });
        con->forEachColumns(query.sql, query.params, [&](const Platform::Columns &columns) {
            madeTyped.push_back(ex::appendColumnsLine(typed, columns, 0, &handedOver));
            return true;
        });
        ASSERT_EQ(madeByValues.size(), 1u);
        EXPECT_EQ(madeTyped, madeByValues);
        EXPECT_EQ(typed, byValues);
        if (c.stored)
            EXPECT_EQ(handedOver, 0) << "a stored form left the typed read";
        if (c.line) {
            EXPECT_TRUE(madeTyped.at(0));
            EXPECT_EQ(typed, QByteArray("head\r\n") + c.line + "\r\n");
        }
    }
}

// ---------------------------------------------------------------- the window

TEST_F(CoreExportTest, TheCountsAreTheTaxpayersRowsAsTheExportSelectsThem)
{
    plain(3);
    insert({1, 1, 5, 0, "001", "2400000100", "PT Pengganti"});                                   // never
    insert({1, 1, 1, 0, "001", "2400000101", "PT Superseded", "010", "2024-03-05", {}, {}, {}, 1, 1, 0, 0, 1});
    insert({2, 0, 1, 1, "001", "2400000102", "PT Marked", "010", "2024-03-05", {}, {}, {}, 1, 1, 0, 1});
    insert({2, 0, 1, 0, "001", "2400000103", "PT Other", "010", "2024-03-05", {}, {}, {}, 1, 1, 0, 0, 0, kOther});
    struct Case {
        int corr;
        qint64 a1, a2;
    };
    for (const Case &c : {Case{0, 4, 0}, Case{1, 3, 1}, Case{2, 3, 1}}) {
        SCOPED_TRACE(c.corr);
        const Platform::Result<ex::Counts> n = ex::countInvoices(con, lib, kNpwp, {3, 2024, c.corr});
        ASSERT_TRUE(n.ok());
        EXPECT_EQ(*n, (ex::Counts{c.a1, c.a2}));
    }
    EXPECT_TRUE((*msgs)->messages().empty());
}

TEST(CoreExportRules, TheExportIsOfferedUpToTheLatestCorrection)
{
    const ex::Counts some{2, 1}, none{};
    struct Case {
        ex::Counts counts;
        int latest, corr;
        ex::Counts shown;
        bool enabled;
    };
    const Case cases[] = {
        {some, -1, 0, some, true},   // no return: correction 0
        {some, -1, 1, none, false},  // ... and nothing above it
        {some, 2, 0, some, true},
        {some, 2, 2, some, true},
        {some, 2, 3, none, false},
        {none, 2, 1, none, false},
        {ex::Counts{0, 5}, 0, 0, ex::Counts{0, 5}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.latest << " " << c.corr);
        const ex::Offer o = ex::offerFor(c.counts, c.latest, c.corr);
        EXPECT_EQ(o.shown, c.shown);
        EXPECT_EQ(o.enabled, c.enabled);
    }
}

TEST(CoreExportRules, CsvIsAppendedUnlessTheNameEndsInIt)
{
    const std::pair<const char *, const char *> cases[] = {
        {"/data/faktur", "/data/faktur.csv"},       {"/data/faktur.csv", "/data/faktur.csv"},
        {"/data/faktur.CSV", "/data/faktur.CSV"},   {"/data/faktur.Csv", "/data/faktur.Csv"},
        {"/data/faktur.txt", "/data/faktur.txt.csv"}, {"/data/faktur.csv.bak", "/data/faktur.csv.bak.csv"},
        {"/data/csv", "/data/csv.csv"},             {"", ""},
    };
    for (const auto &[chosen, name] : cases)
        EXPECT_EQ(ex::exportFileName(QString::fromUtf8(chosen)), QString::fromUtf8(name)) << chosen;
}

}  // namespace

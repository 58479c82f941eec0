// The runs of the two import windows on real files and a fresh database:
// the range, the loader's failures, files without a final CR LF or with LF
// line ends, valid and refused lines, duplicates, a failing duplicate check
// or store counted as refused, exact counts, the refusal while a transaction
// is open, the return check, and a file in the export's format read back.

#include "SheetRow.h"
#include "TestSupport.h"

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "CLibKOVAQEL/ClsLoadText.h"
#include "Platform/Regional.h"
#include "Platform/TextFile.h"
#include "core/interchange/FakturFile.h"
#include "core/interchange/ImportChecks.h"
#include "core/interchange/ImportRuns.h"
#include "core/interchange/LawanFile.h"

#include <QFile>

namespace {

namespace ir = Core::importRuns;
namespace mb = Platform::mb;
using Core::importChecks::LineContext;

// The taxpayer number handed to every import run and to returnExists; the export round trip
// expects it back as the first column of each stored row.
const QString kNpwp = QStringLiteral("012345678901234");
// The default context of import(): month 3 of 2007, correction 0; invoice() lines carry 3, 2007
// and a correction field of 0 to match it.
const LineContext kMarch{{3, 2007}, 0, false};
// The window's way with a run's messages: shown in turn once it returns.
ir::RunResult shown(ir::RunResult r)
{
    // The runs only collect their messages in told; this pushes them into msgs, so a test that
    // skips shown() sees msgs stay empty.
    Platform::showInTurn(r.told);
    return r;
}

// The closing message of an import run, filled in order with the stored count and then the refused
// count, e.g. kSummary.arg(3).arg(2) after three rows stored and two lines refused.
const QString kSummary = QStringLiteral("Proses Impor data telah selesai\r\nData berhasil diimpor = %1, data gagal diimpor = %2");

// An invoice line of March 2007 that passes the checks, with its serial.
QString invoice(const QString &serial, const QString &corr = QStringLiteral("0"),
                const QString &dpp = QStringLiteral("1000000"))
{
    // Nineteen fields split by ";": the serial is field 9, the correction field 13 and the DPP
    // amount field 17; field 8 is "07", which the store puts before the serial (0700000001).
    return QStringLiteral("1;1;1;1;123456782000000;PT Mitra;000;07;%1;15/03/2007;3;2007;%2;20/03/2007;20/03/2007;;%3;"
                          "100000;0")
        .arg(serial, corr, dpp);
}

// Each test gets a fresh database through DatabaseTest, with its connection con, its path helper
// db and the message sink msgs.
class ImportRunsTest : public TestSupport::DatabaseTest {
protected:
    // A file of the given bytes, loaded.
    ClsLoadText &load(const QByteArray &bytes)
    {
        // The counter gives each written file its own name, but every load refills the same text_,
        // so a returned reference holds only the latest file.
        const QString path = db->path(QStringLiteral("import%1.csv").arg(++files_));
        QFile f(path);
        // EXPECT rather than ASSERT: a failed open is reported and the test still goes on to load.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        // The loader reads the file just written into text_, replacing whatever an earlier load
        // held.
        text_.LoadFR(path);
        return text_;
    }
    // A header and the lines, each ended by CR LF.
    ClsLoadText &loadLines(const QStringList &lines)
    {
        // Every line, the last one too, ends in CR LF, because the loader leaves a final line
        // without CR LF out of its count (see the "no final CR LF" case).
        return load(Platform::Cp1252::encode(QStringLiteral("header\r\n") + lines.join(QStringLiteral("\r\n")) +
                                             QStringLiteral("\r\n")));
    }
    // The line numbers of the refusals in their order, so a whole list can be compared at once.
    static std::vector<qint32> refusedLines(const ir::RunResult &r)
    {
        std::vector<qint32> lines;
        for (const ir::RefusedLine &l : r.refused)
            lines.push_back(l.line);
        return lines;
    }
    // The rows of a query, each as its values joined by "|".
    QStringList rows(const QString &sql)
    {
        Platform::RecordsetPtr rs = Platform::Recordset::create();
        rs->Open(sql, con);
        QStringList out;
        for (; !rs->EOF_(); rs->MoveNext()) {
            QStringList values;
            for (int i = 0; i < rs->FieldCount(); ++i)
                values << rs->Fields(i).toString();
            // Empty values show as adjacent bars, as in the PARTNER_INFO rows expected further
            // down.
            out << values.join(QLatin1Char('|'));
        }
        return out;
    }
    // Counts by reading every row through rows().
    long count(const QString &table) { return rows(QStringLiteral("SELECT * FROM ") + table).size(); }
    // The import of every data line.
    ir::RunResult import(const ClsLoadText &text, const LineContext &c = kMarch)
    {
        return shown(ir::importInvoices(con, lib, kNpwp, text, {1, text.Lines() - 1}, c));
    }

    // Passed unchanged to every import run and to returnExists.
    ClsKOVAQEL lib;
    ClsLoadText text_;
    int files_ = 0;
};

// checkRange accepts two numbers that fit in 32 bits with last not below first; every other case,
// empty text included, fails with the same message, style, title and focus on the last box.
TEST(ImportRange, EmptyOrBeyond32BitsOrBackwardsIsRefused)
{
    struct Case {
        const char *first, *last;
        std::optional<std::pair<qint32, qint32>> range;
    };
    const Case cases[] = {
        {"1", "10000", std::pair{1, 10000}},
        {"3", "3", std::pair{3, 3}},
        {"0", "2147483647", std::pair{0, 2147483647}},
        {"5", "4", {}},
        {"", "4", {}},
        {"1", "", {}},
        {"1", "2147483648", {}},
        {"99999999999999999999", "1", {}},
    };
    for (const Case &c : cases) {
        const Platform::Result<ir::Range> check =
            ir::checkRange(QString::fromLatin1(c.first), QString::fromLatin1(c.last));
        // ASSERT so that failure() is never read from a result that succeeded.
        ASSERT_EQ(check.ok(), c.range.has_value()) << c.first << ".." << c.last;
        if (c.range) {
            EXPECT_EQ(check->first, c.range->first);
            EXPECT_EQ(check->last, c.range->second);
            continue;
        }
        EXPECT_EQ(check.failure().text, QStringLiteral("Akhir data tidak boleh kurang dari awal data"));
        EXPECT_EQ(check.failure().style, mb::Critical);
        EXPECT_EQ(check.failure().title, QStringLiteral("Konfirmasi"));
        EXPECT_EQ(check.focus(), ir::kFocusLast);
    }
}

TEST_F(ImportRunsTest, ViewSortsTheLinesOfTheRange)
{
    // The first field turns from 1 to 3, which the checks refuse with kLampiran.
    const QString bad = invoice(QStringLiteral("00000002")).replace(0, 1, QStringLiteral("3"));
    // The first line has a twentieth field; it still passes and its shown fields are the plain
    // nineteen.
    ClsLoadText &text = loadLines({invoice(QStringLiteral("00000001")) + QStringLiteral(";extra"), bad, QString()});

    const ir::RunResult r = shown(ir::viewInvoices(text, {1, 3}, kMarch));
    EXPECT_TRUE(r.cleared);
    ASSERT_EQ(r.valid.size(), 1u);
    EXPECT_EQ(r.valid[0].fields, Core::fakturFile::splitLine(invoice(QStringLiteral("00000001"))));  // 19 fields shown
    EXPECT_EQ(refusedLines(r), (std::vector<qint32>{2, 3}));
    EXPECT_EQ(r.refused[0].reason, Core::importChecks::msg::kLampiran);
    // The empty line breaks every rule: one message of each, joined by ";".
    EXPECT_EQ(r.refused[1].reason.count(QLatin1Char(';')) + 1,
              static_cast<qsizetype>(Core::importChecks::lineRules().size()));
    // A range inside the file gives no message at all, unlike a range past its end in the next
    // test.
    EXPECT_TRUE((*msgs)->messages().empty());

    // The header itself, and a range of one line.
    EXPECT_EQ(refusedLines(shown(ir::viewInvoices(text, {0, 0}, kMarch))), std::vector<qint32>{0});
    EXPECT_EQ(shown(ir::viewInvoices(text, {2, 2}, kMarch)).refused.size(), 1u);
    // A view stores nothing.
    EXPECT_EQ(count(QStringLiteral("DAT_FAKTUR")), 0);
}

TEST_F(ImportRunsTest, TheRangeBeyondTheFileAndFilesWithoutCrLf)
{
    struct Case {
        const char *what;
        QByteArray bytes;
        qint32 lastDataLine;
    };
    const QByteArray line = invoice(QStringLiteral("00000001")).toLatin1();
    // Worked counts: three CR LF data lines give 3; two data lines with the last lacking CR LF
    // give 1; a header alone gives 0; LF line ends give -1.
    const Case cases[] = {
        {"three lines", "h\r\n" + line + "\r\n" + line + "\r\n" + line + "\r\n", 3},
        {"no final CR LF", "h\r\n" + line + "\r\n" + line, 1},
        {"a header alone", "h\r\n", 0},
        {"LF line ends", "h\n" + line + "\n" + line + "\n", -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ClsLoadText &text = load(c.bytes);
        (*msgs)->clear();
        // Clearing msgs first lets each case check its own single message.
        const ir::RunResult view = shown(ir::viewInvoices(text, {1, 10000}, kMarch));
        EXPECT_TRUE(view.cleared);
        EXPECT_EQ(view.lastLine, c.lastDataLine);
        // A range past the file's end stops at the count message: no line is checked at all.
        EXPECT_TRUE(view.valid.empty() && view.refused.empty());
        ASSERT_EQ((*msgs)->messages().size(), 1u);
        EXPECT_EQ((*msgs)->messages()[0].text,
                  QStringLiteral("Jumlah data yang akan di import adalah ") + QString::number(c.lastDataLine));
        EXPECT_EQ((*msgs)->messages()[0].style, mb::OKOnly);
        EXPECT_EQ((*msgs)->messages()[0].title, QString());
        // With the exact range every counted line is checked and passes; the 0 and -1 cases have
        // no data lines to try.
        if (c.lastDataLine >= 1) {
            EXPECT_EQ(shown(ir::viewInvoices(text, {1, c.lastDataLine}, kMarch)).valid.size(),
                      static_cast<size_t>(c.lastDataLine));
        }

        // The import says the same and closes with both counts 0.
        (*msgs)->clear();
        // The import run reports the same count and closes with zero stored and zero refused,
        // since no line is checked.
        const ir::RunResult imported = shown(ir::importInvoices(con, lib, kNpwp, text, {1, 10000}, kMarch));
        EXPECT_EQ(imported.lastLine, c.lastDataLine);
        EXPECT_EQ((*msgs)->texts(), (QStringList{QStringLiteral("Jumlah data yang akan di import adalah ") +
                                                  QString::number(c.lastDataLine),
                                              kSummary.arg(0).arg(0)}));
    }
    EXPECT_EQ(count(QStringLiteral("DAT_FAKTUR")), 0);
}

TEST_F(ImportRunsTest, AFileThatCannotBeReadIsReportedByBothRuns)
{
    // The path was never written, so the loader fails and each run reports it instead of checking
    // lines.
    text_.LoadFR(db->path(QStringLiteral("missing.csv")));
    // The four results are built in order, each shown in turn, so msgs ends with one message per
    // run.
    for (const ir::RunResult &r : {shown(ir::viewInvoices(text_, {0, 0}, kMarch)), shown(ir::importInvoices(con, lib, kNpwp, text_, {0, 0}, kMarch)),
                                   shown(ir::viewCounterparties(text_)), shown(ir::importCounterparties(con, lib, text_))})
        EXPECT_FALSE(r.cleared || r.finished);
    ASSERT_EQ((*msgs)->messages().size(), 4u);
    for (const auto &m : (*msgs)->messages()) {
        EXPECT_EQ(m.text, QStringLiteral("File Does Not Exist"));
        EXPECT_EQ(m.style, mb::Information);
        EXPECT_EQ(m.title, QStringLiteral("TextFile Error"));
    }
}

TEST_F(ImportRunsTest, ImportStoresTheNewLinesAndRefusesTheOthersWithTheirReasons)
{
    ClsLoadText &text = loadLines({invoice(QStringLiteral("00000001")), invoice(QStringLiteral("00000002")),
                                   QStringLiteral("3;1"), invoice(QStringLiteral("00000003")),
                                   // beyond what an amount can hold exactly: the store refuses it
                                   invoice(QStringLiteral("00000004"), QStringLiteral("0"),
                                           QStringLiteral("99999999999999999999"))});
    ir::RunResult r = import(text);
    EXPECT_TRUE(r.cleared && r.finished);
    // An import run keeps no list of valid lines, only counts and refusals.
    EXPECT_TRUE(r.valid.empty());
    EXPECT_EQ(r.imported, 3);
    EXPECT_EQ(r.refusedCount, 2);
    ASSERT_EQ(refusedLines(r), (std::vector<qint32>{3, 5}));
    EXPECT_EQ(r.refused[1].reason, ir::kStoreFailed);
    ASSERT_FALSE((*msgs)->messages().empty());
    EXPECT_EQ((*msgs)->messages().back().text, kSummary.arg(3).arg(2));
    EXPECT_EQ((*msgs)->messages().back().style, mb::Information);
    EXPECT_EQ((*msgs)->messages().back().title, QStringLiteral("Konfirmasi"));
    // The stored serial is field 8 followed by field 9, e.g. 07 and 00000001 give 0700000001.
    EXPECT_EQ(rows(QStringLiteral("SELECT NoSeriFaktur, KdPmbtln, FlagSN FROM DAT_FAKTUR ORDER BY 1")),
              (QStringList{"0700000001|0|0", "0700000002|0|0", "0700000003|0|0"}));
    // The three stored invoices share one counterparty number and leave one PARTNER_INFO row.
    EXPECT_EQ(count(QStringLiteral("PARTNER_INFO")), 1);

    // Again: every valid line is a duplicate now.
    (*msgs)->clear();
    r = import(text);
    EXPECT_EQ(r.imported, 0);
    EXPECT_EQ(r.refusedCount, 5);
    // The duplicate's reason names the period and correction of the row already stored.
    EXPECT_EQ(r.refused[0].reason, QStringLiteral("Data sudah pernah direkam pada masa : Maret 2007 Pembetulan Ke-0"));
    EXPECT_EQ((*msgs)->messages().back().text, kSummary.arg(0).arg(5));
    EXPECT_EQ(count(QStringLiteral("DAT_FAKTUR")), 3);
}

TEST_F(ImportRunsTest, ACorrectionSupersedesTheVersionOfTheEarlierOne)
{
    import(loadLines({invoice(QStringLiteral("00000001"))}));
    const LineContext corr1{{3, 2007}, 1, false};
    // Under correction 1 the same serial is not a duplicate: it is stored, and the row of
    // correction 0 gets FlagSN 1 while the new row has 0.
    const ir::RunResult r = import(loadLines({invoice(QStringLiteral("00000001"), QStringLiteral("1"))}), corr1);
    EXPECT_EQ(r.imported, 1);
    EXPECT_EQ(rows(QStringLiteral("SELECT KdPmbtln, FlagSN FROM DAT_FAKTUR ORDER BY 1")),
              (QStringList{"0|1", "1|0"}));
}

TEST_F(ImportRunsTest, AFailingDuplicateCheckRefusesTheLine)
{
    // A table of the same name that the check's statement cannot read.
    con->Execute(QStringLiteral("CREATE TEMP TABLE DAT_FAKTUR (x)"));
    const ir::RunResult r = import(loadLines({invoice(QStringLiteral("00000001"))}));
    EXPECT_EQ(r.imported, 0);
    EXPECT_EQ(r.refusedCount, 1);
    ASSERT_EQ(r.refused.size(), 1u);
    // A failed check is refused with this prefix rather than counted as stored or as a duplicate.
    EXPECT_TRUE(r.refused[0].reason.startsWith(QStringLiteral("Data tidak dapat diperiksa : "))) << r.refused[0].reason.toStdString();
    EXPECT_EQ((*msgs)->messages().back().text, kSummary.arg(0).arg(1));
    // Dropping the temp table lets the count read the real, still empty table again.
    con->Execute(QStringLiteral("DROP TABLE temp.DAT_FAKTUR"));
    EXPECT_EQ(count(QStringLiteral("DAT_FAKTUR")), 0);
}

TEST_F(ImportRunsTest, NoImportWhileATransactionIsOpen)
{
    // The second line is a counterparty line, checked only by the counterparty run; neither run
    // gets that far here.
    ClsLoadText &text = loadLines({invoice(QStringLiteral("00000001")), QStringLiteral("123456782000000;PT;A;ABCDE-123;1;2")});
    con->BeginTrans();
    // Both runs see the open transaction, stop before any line, and leave one message each.
    for (const ir::RunResult &r : {import(text), shown(ir::importCounterparties(con, lib, text))})
        EXPECT_FALSE(r.cleared || r.finished);
    // Rolling back ends the transaction, so the counts below read a database the runs left
    // untouched.
    con->RollbackTrans();
    ASSERT_EQ((*msgs)->messages().size(), 2u);
    EXPECT_EQ((*msgs)->messages()[0].text, ir::kTransactionOpen);
    EXPECT_EQ((*msgs)->messages()[0].style, mb::Exclamation);
    EXPECT_EQ((*msgs)->messages()[0].title, QStringLiteral("Konfirmasi"));
    EXPECT_EQ(count(QStringLiteral("DAT_FAKTUR")) + count(QStringLiteral("PARTNER_INFO")), 0);
}

TEST_F(ImportRunsTest, TheReturnOfACorrection)
{
    // valueOr(true) on a negative check and valueOr(false) on the positive one make a failed query
    // fail the test instead of passing it.
    EXPECT_EQ(ir::returnExists(con, lib, kNpwp, {3, 2007, 1}).valueOr(true), false);
    // One row for this number, at month 3 of 2007 with correction 1; only that exact number and
    // period find it below.
    TestSupport::SheetRow()
        .NPWP(kNpwp).KD_FORM(QStringLiteral("KOVALamp2")).JENIS_DOKUMEN(QStringLiteral("03")).period(3, 2007, 1)
        .insert(con);
    EXPECT_EQ(ir::returnExists(con, lib, kNpwp, {3, 2007, 1}).valueOr(false), true);
    EXPECT_EQ(ir::returnExists(con, lib, kNpwp, {4, 2007, 1}).valueOr(true), false);
    EXPECT_EQ(ir::returnExists(con, lib, QStringLiteral("098765432109876"), {3, 2007, 1}).valueOr(true), false);
    // missingReturn only builds the refusal from the period and correction; it reads no database.
    const Core::Refusal m = ir::missingReturn({3, 2007, 2});
    EXPECT_EQ(m.text, QStringLiteral("Data SPT PPN KOVA QEL untuk masa : Maret 2007 Pembetulan Ke-2 belum ada\r\n"
                                     "Untuk membuat  !"));
    EXPECT_EQ(m.style, mb::Critical);
    EXPECT_EQ(m.title, QStringLiteral("Konfirmasi"));
}

TEST_F(ImportRunsTest, CounterpartiesNewOnesStoredDuplicatesAndRefusalsListed)
{
    con->Execute(QStringLiteral("INSERT INTO PARTNER_INFO (NPWP_PARTNER, NAMA_WP_PARTNER) VALUES ('000000000000001', 'Lama')"));
    ClsLoadText &text = loadLines({
        QStringLiteral("123456782000000;PT Satu;Jl. A;ABCDE-123;021;10110"),
        QStringLiteral("000000000000001;PT Lama;Jl. B;ABCDE-123;021;10110"),  // recorded already
        QStringLiteral("123;PT Tiga;Jl. C;ABCDE-123"),                       // refused
        QString(),                                                           // refused, four boxes
        QStringLiteral("123456782000000;PT Satu Lagi;Jl. D;ABCDE-123;;"),    // the number of line 1
        QStringLiteral("000000000000002;PT O'Neil;Jl. E;FGHIJ-456"),         // no telephone, no postal code
        QStringLiteral("000000000000003;PT Tujuh;Jl. F;KLMNO-789;1;2;extra"),
    });
    const ir::RunResult view = shown(ir::viewCounterparties(text));
    EXPECT_EQ(view.valid.size(), 5u);
    EXPECT_EQ(view.valid[3].fields, (QStringList{"000000000000002", "PT O'Neil", "Jl. E", "FGHIJ-456", "", ""}));
    ASSERT_EQ(refusedLines(view), (std::vector<qint32>{3, 4}));
    namespace partnerMsg = Core::lawanFile::msg;
    EXPECT_EQ(view.refused[0].reason, partnerMsg::kNpwp15);
    EXPECT_EQ(view.refused[1].reason,
              QStringList({partnerMsg::kNpwp15, partnerMsg::kNama, partnerMsg::kAlamat, partnerMsg::kKode}).join(';'));
    // The empty line lacks four fields and each gets its own box, the only messages of this view.
    EXPECT_EQ((*msgs)->texts(), QStringList(4, QStringLiteral("Subscript out of range")));
    // The four boxes of line 4 come before its row and the rows after it.
    std::vector<std::size_t> toldBefore;
    for (const ir::ValidLine &l : view.valid)
        toldBefore.push_back(l.toldBefore);
    EXPECT_EQ(toldBefore, (std::vector<std::size_t>{0, 0, 4, 4, 4}));
    EXPECT_EQ(view.refused[0].toldBefore, 0u);
    EXPECT_EQ(view.refused[1].toldBefore, 4u);
    EXPECT_EQ(count(QStringLiteral("PARTNER_INFO")), 1);

    (*msgs)->clear();
    const ir::RunResult r = shown(ir::importCounterparties(con, lib, text));
    EXPECT_TRUE(r.valid.empty());
    EXPECT_EQ(r.imported, 3);
    EXPECT_EQ(r.refusedCount, 4);
    ASSERT_EQ(refusedLines(r), (std::vector<qint32>{2, 3, 4, 5}));
    EXPECT_EQ(r.refused[0].reason, QStringLiteral("Data tersebut sudah pernah direkam sebelumnnya"));
    EXPECT_EQ(r.refused[3].reason, QStringLiteral("Data tersebut sudah pernah direkam sebelumnnya"));
    EXPECT_EQ((*msgs)->messages().back().text, kSummary.arg(3).arg(4));
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM PARTNER_INFO WHERE NPWP_PARTNER <> '000000000000001' ORDER BY 1")),
              (QStringList{"000000000000002|PT O'Neil|FGHIJ-456|1|Jl. E|||",
                           "000000000000003|PT Tujuh|KLMNO-789|1|Jl. F|2|1|",
                           "123456782000000|PT Satu|ABCDE-123|1|Jl. A|10110|021|"}));
}

TEST_F(ImportRunsTest, AFailedCounterpartyLookUpIsNoDuplicate)
{
    // A table of the same name that the look-up cannot read.
    con->Execute(QStringLiteral("CREATE TEMP TABLE PARTNER_INFO (x)"));
    const ir::RunResult r = shown(
        ir::importCounterparties(con, lib, loadLines({QStringLiteral("123456782000000;PT Satu;Jl. A;ABCDE-123;021;1")})));
    EXPECT_EQ(r.imported, 0);
    ASSERT_EQ(r.refused.size(), 1u);
    // A failed look-up refuses the line with kCheckFailed instead of treating it as new or as a
    // duplicate.
    EXPECT_EQ(r.refused[0].reason, ir::kCheckFailed);
    EXPECT_EQ((*msgs)->messages().back().text, kSummary.arg(0).arg(1));
    con->Execute(QStringLiteral("DROP TABLE temp.PARTNER_INFO"));
    EXPECT_EQ(count(QStringLiteral("PARTNER_INFO")), 0);
}

// A file written in the export's format (its header, its joined lines,
// Windows-1252 bytes, CR LF) read back into a fresh database.
TEST_F(ImportRunsTest, AFileInTheExportFormatGivesTheRowsBack)
{
    namespace ff = Core::fakturFile;
    const QList<QStringList> lines = {
        {"1", "1", "1", "1", "123456782000000", "PT Mitra Ã©", "001", "07", "00000011", "15/03/2007", "3", "2007", "0",
         "20/03/2007", "21/03/2007", "", "1000000", "100000", "0"},
        {"1", "2", "7", "2", "123456782000000", "PT Mitra Ã©", "", "", "RET/07/1", "16/03/2007", "3", "2007", "0", "",
         "22/03/2007", "22/03/2007", "-500000", "-50000", "-5000"},
        {"2", "", "1", "3", "000000000000001", "CV Dua", "", "", "SSP-9", "17/03/2007", "3", "2007", "0", "", "", "",
         "200", "0", "0"},
        {"1", "1", "1", "4", "000000000000001", "CV Dua", "002", "07", "00000012", "18/03/2007", "3", "2007", "0", "",
         "", "", "0", "0", "0"},
    };
    // The export's own header and line joiner build the file, so the import is tested against
    // exactly what the export writes.
    QStringList text{ff::headerLine()};
    for (const QStringList &f : lines)
        text << ff::joinLine(f);
    const QString path = db->path(QStringLiteral("export.csv"));
    ASSERT_TRUE(Platform::TextFile::writeLines(path, text));
    text_.LoadFR(path);

    const ir::RunResult r = import(text_);
    // On failure the first refusal's reason is printed with it.
    EXPECT_EQ(r.imported, 4) << (r.refused.empty() ? std::string() : r.refused[0].reason.toStdString());
    // Worked values: field 3 gives KodeJnsFaktur, 1 becoming 010 and 7 becoming 070; an empty
    // branch code becomes 000, an empty JnsTransaksi 0, and an empty field 8 leaves the serial as
    // written (RET/07/1).
    EXPECT_EQ(rows(QStringLiteral("SELECT NPWP, NPWP_PARTNER, Nama_Partner, KodeCabang, NoSeriFaktur, JnsLamp, "
                                  "JnsTransaksi, KodeJnsFaktur, JnsDokumen, MsPjk, ThPjk, KdPmbtln, TglTagih, "
                                  "TglSetorPPN, TglSetorPPNBM, JmlDPP, JmlPPN, JmlPPnBM, SPTFlag, FlagSN, FlagMod "
                                  "FROM DAT_FAKTUR ORDER BY TglFaktur")),
              (QStringList{
                  "012345678901234|123456782000000|PT Mitra Ã©|001|0700000011|1|1|010|1|3|2007|0|20/03/2007|21/03/2007||"
                  "1000000|100000|0|0|0|0",
                  "012345678901234|123456782000000|PT Mitra Ã©|000|RET/07/1|1|2|070|2|3|2007|0||22/03/2007|22/03/2007|"
                  "-500000|-50000|-5000|0|0|0",
                  "012345678901234|000000000000001|CV Dua|000|SSP-9|2|0|010|3|3|2007|0||||200|0|0|0|0|0",
                  "012345678901234|000000000000001|CV Dua|002|0700000012|1|1|010|4|3|2007|0||||0|0|0|0|0|0",
              }));
    // The invoice date comes back as written in the file.
    EXPECT_EQ(rows(QStringLiteral("SELECT TglFaktur FROM DAT_FAKTUR ORDER BY TglFaktur")).first(),
              QStringLiteral("15/03/2007"));
}

}  // namespace

namespace {

// The runs show nothing themselves: every message of theirs comes back
// to the window, in order, with its icon and title.
TEST_F(ImportRunsTest, TheRunsHandTheirMessagesToTheWindow)
{
    // An empty line lacks four of the checked fields: one box each.
    ClsLoadText &text =
        loadLines({QString(), QStringLiteral("123456782000000;PT Satu;Jl. A;ABCDE-123;021;10110")});
    // Called without shown(), so the run's messages stay in told and never reach msgs.
    const ir::RunResult r = ir::importCounterparties(con, lib, text);
    const Platform::Messages &told = r.told;
    EXPECT_EQ(r.imported, 1);
    EXPECT_TRUE((*msgs)->messages().empty());
    // Four boxes for the empty line, then the summary with one stored and one refused.
    ASSERT_EQ(told.size(), 5u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(told[i].text, QStringLiteral("Subscript out of range"));
        EXPECT_EQ(told[i].style, mb::OKOnly);
    }
    EXPECT_EQ(told[4].text, kSummary.arg(1).arg(1));
    EXPECT_EQ(told[4].style, mb::Information);
    EXPECT_EQ(told[4].title, QStringLiteral("Konfirmasi"));
}

}  // namespace

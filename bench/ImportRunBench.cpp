// The invoice import run of the import window (Core::importRuns::importInvoices:
// the line checks, the duplicate test and the store of every line, inside
// its commit batch) against the store's own work written directly on the
// sqlite3 C API (statements prepared once, typed values: the duplicate test,
// then per line BEGIN, the insert, the supersede of older versions, the
// look-up of the counterparty and its insert when it is new, COMMIT; under
// synchronous NORMAL with a full checkpoint at the end, as the batch does),
// measured in alternating pairs in the same run, on copies of files made
// from the project's schema that hold 10,000 and 100,000 invoices.
//
//   ImportRunBench [--lines=N] [Google Benchmark flags]
//
//   Run/B     project: a file of N lines (default 10000) loaded by
//             ClsLoadText and imported by the window's core run, summary
//             message included, on a file of B invoices; baseline: the same
//             lines through the direct statements
//
// Only the import is timed (manual timing); making and copying the files,
// loading the text and opening the connections are not. Both sides must
// leave the same number of rows. The pair ratios run/direct are printed at
// the end per table size (goal: within 1.2), and how each side's median
// grows from the smaller table to the larger (goal: flat).

#include "BenchSupport.h"
#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "CLibKOVAQEL/ClsLoadText.h"
#include "Platform/MessageService.h"
#include "Platform/RawSqlite.h"
#include "Platform/TextFile.h"
#include "core/interchange/FakturFile.h"
#include "core/interchange/ImportRuns.h"

#include <sqlcipher/sqlite3.h>

#include <QDate>
#include <QFile>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace BenchSupport;

int gLines = 10000;
const std::vector<int> kBases = {10000, 100000};
constexpr int kPartners = 2000;
const QString kOwnNpwp = QStringLiteral("013456789012000");

// Counterparty numbers that the line checks accept (the all-zero base).
QString partnerNumber(int i) { return QStringLiteral("000000000%1").arg(i, 6, 10, QLatin1Char('0')); }

// `base` invoices of 2007 over twelve months and a pool of counterparties.
void fillBase(sqlite3 *db, int base)
{
    using TestSupport::InvoiceRow;
    InvoiceRow()
        .NPWP(QStringLiteral("013456789012000"))
        .NPWP_PARTNER(InvoiceRow::ofRow(QStringLiteral("printf('000000000%06d', i % 2000)")))
        .Nama_Partner(QStringLiteral("PT Mitra"))
        .KodeCabang(QStringLiteral("000"))
        .NoSeriFaktur(InvoiceRow::ofRow(QStringLiteral("printf('07%08d', i + 1)")))
        .TglFaktur(InvoiceRow::ofRow(QStringLiteral("printf('2007-%02d-01', 1 + i % 12)")))
        .NoRetur(QStringLiteral("")).NoFPDiganti(QStringLiteral(""))
        .JnsLamp(1).JnsTransaksi(1).KodeJnsFaktur(QStringLiteral("010")).JnsDokumen(1)
        .MsPjk(InvoiceRow::ofRow(QStringLiteral("1 + i % 12"))).ThPjk(2007).KdPmbtln(0)
        .TglTagih(QStringLiteral("")).TglSetorPPN(QStringLiteral("")).TglSetorPPNBM(QStringLiteral(""))
        .JmlDPP(1000000).JmlPPN(100000).JmlPPnBM(0)
        .insertSeries(db, base);
    execDirect(db, "INSERT INTO PARTNER_INFO (NPWP_PARTNER, NAMA_WP_PARTNER, ALAMAT_PARTNER) "
                   "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 1999) "
                   "SELECT printf('000000000%06d', i), 'PT Mitra', '-' FROM n");
}

// The import lines: March 2007, new numbers, one in ten a new counterparty.
QStringList importLines()
{
    QStringList lines;
    for (int i = 0; i < gLines; ++i) {
        const QString date = QStringLiteral("%1/03/2007").arg(1 + i % 28, 2, 10, QLatin1Char('0'));
        const QString partner = i % 10 == 7 ? partnerNumber(100000 + i) : partnerNumber(i % kPartners);
        lines << Core::fakturFile::joinLine({"1", "1", "1", "1", partner, QStringLiteral("PT Impor %1").arg(i), "000",
                                             "07", QStringLiteral("%1").arg(kBases.back() + i + 1, 8, 10, QLatin1Char('0')),
                                             date, "3", "2007", "0", date, date, "",
                                             QString::number(1000000 + i), QString::number(100000 + i), "0"});
    }
    return lines;
}

struct Files {
    int base;
    BenchFile file;
    QString importFile;
    explicit Files(int b) : base(b), file([b](sqlite3 *db) { fillBase(db, b); })
    {
        importFile = file.db->path(QStringLiteral("import.csv"));
        if (!Platform::TextFile::writeLines(importFile, QStringList{Core::fakturFile::headerLine()} + importLines()))
            throw std::runtime_error("cannot write the import file");
    }
    QString copy() const
    {
        const QString work = file.db->path(QStringLiteral("work.db"));
        for (const char *suffix : {"", "-journal", "-wal", "-shm"})
            QFile::remove(work + QLatin1String(suffix));
        if (!QFile::copy(file.path(), work))
            throw std::runtime_error("cannot copy the base file");
        return work;
    }
    void checkRows(const QString &work) const
    {
        sqlite3 *db = openDirect(work, file.key);
        const long long n = countDirect(db, "SELECT count(*) FROM DAT_FAKTUR");
        sqlite3_close(db);
        if (n != base + gLines)
            throw std::runtime_error("the lines were not all stored");
    }
};

// The files of the size being measured; one at a time.
std::unique_ptr<Files> gFiles;

Files &files(int base)
{
    if (!gFiles || gFiles->base != base) {
        gFiles.reset();
        gFiles = std::make_unique<Files>(base);
    }
    return *gFiles;
}

// The window's way with a run's messages: shown in turn once it returns.
Core::importRuns::RunResult shown(Core::importRuns::RunResult r)
{
    Platform::showInTurn(r.told);
    return r;
}

double runOnce(const Files &f)
{
    const QString work = f.copy();
    Platform::ConnectionPtr con = openLayer(work, f.file.key);
    ClsLoadText text;
    text.LoadFR(f.importFile);
    ClsKOVAQEL lib;
    Platform::ScopedScriptedMessages msgs;
    const Start t0;
    const Core::importRuns::RunResult r = shown(Core::importRuns::importInvoices(
        con, lib, kOwnNpwp, text, {1, text.Lines() - 1}, {3, 2007, 0, false}));
    const double seconds = since(t0.wall);
    con->Close();
    if (r.imported != gLines || !r.finished)
        throw std::runtime_error("the run refused lines");
    f.checkRows(work);
    return seconds;
}

void directImport(sqlite3 *db, const QStringList &lines)
{
    Prepared begin(db, "BEGIN"), commit(db, "COMMIT");
    Prepared duplicates(db, "SELECT MsPjk, KdPmbtln FROM DAT_FAKTUR WHERE NPWP = ? AND NPWP_PARTNER = ? AND "
                             "KodeCabang = ? AND NoSeriFaktur = ? AND ThPjk = ? AND FlagSN = 0");
    Prepared insert(db, "INSERT INTO DAT_FAKTUR VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,0,0,0)");
    Prepared supersede(db, "UPDATE DAT_FAKTUR SET FlagSN = ? WHERE NoSeriFaktur = ? AND KodeCabang = ? AND "
                            "JnsDokumen = ? AND MsPjk = ? AND ThPjk = ? AND KdPmbtln < ? AND FlagSN = 0 AND NPWP = ? "
                            "AND NPWP_PARTNER = ?");
    Prepared partner(db, "SELECT 1 FROM PARTNER_INFO WHERE NPWP_PARTNER = ?");
    Prepared addPartner(db, "INSERT INTO PARTNER_INFO (NPWP_PARTNER, NAMA_WP_PARTNER, ALAMAT_PARTNER) VALUES (?, ?, '-')");
    const QByteArray own = kOwnNpwp.toUtf8();
    for (const QString &line : lines) {
        using namespace Core::fakturFile;
        using namespace FakturFields;
        const QStringList e = splitLine(line);
        const QByteArray npwp = e[NpwpLawan].toUtf8(), branch = e[KodeCabang].toUtf8(),
                         serial = (e[DigitTahun] + e[NoSeri]).toUtf8();
        const int corr = e[Pembetulan].toInt(), kind = e[KodeDokumen].toInt(), ms = e[MasaPajak].toInt(),
                  th = e[TahunPajak].toInt();
        duplicates.text(1, own);
        duplicates.text(2, npwp);
        duplicates.text(3, branch);
        duplicates.text(4, serial);
        duplicates.number(5, th);
        if (duplicates.run("duplicate test"))
            throw std::runtime_error("a duplicate on the direct side");
        const QByteArray date = QDate::fromString(e[TanggalFaktur], QStringLiteral("dd/MM/yyyy")).toString(Qt::ISODate).toUtf8();
        begin.run("BEGIN");
        int i = 1;
        for (const QByteArray &t : {own, npwp, e[NamaLawan].toUtf8(), branch, serial, date, QByteArray(), QByteArray()})
            insert.text(i++, t);
        for (long long n : {e[KodeLampiran].toLongLong(), e[KodeTransaksi].toLongLong()})
            insert.number(i++, n);
        insert.text(i++, "010");
        for (long long n : {static_cast<long long>(kind), static_cast<long long>(ms), static_cast<long long>(th),
                            static_cast<long long>(corr)})
            insert.number(i++, n);
        for (LineField f : {TanggalTagih, TanggalSetorPPN, TanggalSetorPPnBM})
            insert.text(i++, e[f].toUtf8());
        for (LineField f : {JumlahDPP, JumlahPPN, JumlahPPnBM})
            insert.number(i++, e[f].toLongLong());
        insert.run("insert");
        supersede.number(1, corr);
        supersede.text(2, serial);
        supersede.text(3, branch);
        supersede.number(4, kind);
        supersede.number(5, ms);
        supersede.number(6, th);
        supersede.number(7, corr);
        supersede.text(8, own);
        supersede.text(9, npwp);
        supersede.run("supersede");
        partner.text(1, npwp);
        if (!partner.run("counterparty look-up")) {
            addPartner.text(1, npwp);
            addPartner.text(2, e[NamaLawan].toUtf8());
            addPartner.run("counterparty insert");
        }
        commit.run("COMMIT");
    }
}

double directOnce(const Files &f, const QStringList &lines)
{
    const QString work = f.copy();
    sqlite3 *db = openDirect(work, f.file.key);
    double seconds = 0;
    try {
        Platform::RawSqlite::applyJournalSettings(db, 5000, 0x80004005, QStringLiteral("bench"));
        const Start t0;
        execDirect(db, "PRAGMA synchronous = NORMAL");
        directImport(db, lines);
        execDirect(db, "PRAGMA synchronous = FULL");
        if (countDirect(db, "PRAGMA wal_checkpoint(FULL)") != 0)
            throw std::runtime_error("the checkpoint was busy");
        seconds = since(t0.wall);
    } catch (...) {
        sqlite3_close(db);
        throw;
    }
    sqlite3_close(db);
    f.checkRows(work);
    return seconds;
}

std::string key(int base) { return "Run/" + std::to_string(base); }

void Run(benchmark::State &state)
{
    const int base = static_cast<int>(state.range(0));
    try {
        const Files &f = files(base);
        const QStringList lines = importLines();
        alternate(state, key(base), [&] { return runOnce(f); }, [&] { return directOnce(f, lines); });
    } catch (const std::exception &e) {
        state.SkipWithError(e.what());
    }
}

}  // namespace

int main(int argc, char **argv)
{
    return runMain(
        argc, argv, [](const char *arg) { return wholeNumber(arg, "--lines", 10, gLines); },
        [] {
            for (int base : kBases)
                paired(benchmark::RegisterBenchmark("Run", Run)->Arg(base));
        },
        [] {
            gFiles.reset();
            const std::string n = std::to_string(gLines);
            for (int base : kBases)
                printPairs(key(base), "(goal: within 1.2)",
                           "import run/direct, " + n + " lines, " + std::to_string(base) + " invoices");
            const PairSummary small = pairSummary(key(kBases.front())), large = pairSummary(key(kBases.back()));
            if (small.pairs && large.pairs)
                std::printf("growth %d -> %d invoices (medians): run x%.2f, direct x%.2f (goal: flat)\n",
                            kBases.front(), kBases.back(), large.projectMedian / small.projectMedian,
                            large.baselineMedian / small.baselineMedian);
        });
}

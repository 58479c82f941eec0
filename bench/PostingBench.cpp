// Posting one period as the posting dialog runs it (Core::posting::post
// through the data library and the form-data builder) against the one
// grouped aggregate query over the same rows on the sqlite3 C API, in the
// same run, in alternating pairs, on an encrypted database file made from
// the project's schema holding N invoices of one taxpayer and period.
//
//   PostingBench [--rows=N] [Google Benchmark flags]
//
//   Posting, measured in alternating pairs of the two sides:
//   project the whole posting of correction 0 of the period: the three sheet
//           look-ups, the gate, the three sheets read into their field
//           records, the sums, the three sheets written back and the commit.
//           The sheets exist already (a first posting before the timing made
//           them), so every iteration does the same work.
//   baseline the same grouped query ("SELECT CASE ... END, SUM(JmlDPP),
//           SUM(JmlPPN), SUM(JmlPPnBM) ... GROUP BY"), prepared once outside
//           the timing, its values bound and stepped with typed reads into the
//           nine sums rounded down, inside a transaction as the posting reads
//           inside its own (on this engine a statement run on its own in a
//           write-ahead-log file costs about a fifth more). One run before the
//           timing warms its page cache as the layer's first posting warms the
//           layer's.
//
// The invoices: a third each in part A, part B and attachment 2, some with
// fractions, a tenth of them superseded versions of a later correction and a
// few deletion markers, so the visibility rule has work to do. Only the work
// above is timed (manual timing): making the file, opening the connections
// (key derivation) and preparing the direct statement are not. The direct
// connection gets the layer's journal, page cache and sync settings. The sums of the
// sides are compared. At the end the pair ratios project/baseline (least
// and median) are printed (goal: within 2).

#include "BenchSupport.h"
#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "Platform/DataAccess.h"
#include "Platform/MessageService.h"
#include "Platform/RawSqlite.h"
#include "TestSupport.h"
#include "core/returns/Posting.h"

#include <benchmark/benchmark.h>
#include <sqlcipher/sqlite3.h>

#include <QString>
#include <QStringList>

#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace BenchSupport;
namespace posting = Core::posting;

int gRows = 100000;
const QString kNpwp = QStringLiteral("012345678901234");
const Platform::Period kPeriod{3, 2024, 0};

const char *const kSumSql =
    "SELECT CASE WHEN JnsLamp = 2 THEN 3 WHEN JnsTransaksi = 1 THEN 1 ELSE 2 END AS Grp, "
    "SUM(JmlDPP), SUM(JmlPPN), SUM(JmlPPnBM) FROM DAT_FAKTUR "
    "WHERE NPWP = ? AND MsPjk = ? AND ThPjk = ? "
    "AND (JnsLamp = 2 OR (JnsLamp = 1 AND JnsTransaksi IN (1, 2))) AND SPTFlag = 0 "
    "AND ((KdPmbtln < ? AND (FlagSN = 0 OR FlagSN > ?)) OR KdPmbtln = ?) GROUP BY Grp";

// ---------------------------------------------------------------- the file

// The file of N invoices, made once per process.
BenchFile &file()
{
    static BenchFile f([](sqlite3 *direct) {
        TestSupport::InvoiceBatch batch(direct);
        TestSupport::InvoiceRow row;
        row.NPWP(kNpwp).NPWP_PARTNER(QStringLiteral("123456782012000")).Nama_Partner(QStringLiteral("PT Mitra"))
            .KodeCabang(QStringLiteral("000")).TglFaktur(QStringLiteral("2024-03-15"))
            .KodeJnsFaktur(QStringLiteral("010")).JnsDokumen(1).MsPjk(3).ThPjk(2024).FlagMod(0);
        for (int i = 0; i < gRows; ++i) {
            const int group = i % 3;
            const bool later = i % 10 == 9;  // a version of correction 1, superseding nothing here
            const double dpp = 1000000 + (i % 997) * 1000 + (i % 7 == 0 ? 0.5 : 0);
            row.NoSeriFaktur(QStringLiteral("24%1").arg(10000000 + i))
                .JnsLamp(group == 2 ? 2 : 1)
                .JnsTransaksi(group == 2 ? 0 : group + 1)
                .KdPmbtln(later ? 1 : 0)
                .JmlDPP(dpp)
                .JmlPPN(dpp / 10)
                .JmlPPnBM(i % 5 == 0 ? dpp / 100 : 0)
                .SPTFlag(i % 101 == 0 ? 1 : 0)  // a few deletion markers
                .FlagSN(i % 10 == 8 ? 1 : 0);   // superseded in 1: still counts in 0
            batch.insert(row);
        }
        batch.finish();
    });
    return f;
}

// A direct connection with the layer's journal, page cache and sync settings.
sqlite3 *openDirectLikeLayer()
{
    BenchFile &f = file();
    sqlite3 *db = openDirect(f.path(), f.key);
    try {
        Platform::RawSqlite::applyJournalSettings(db, 0, Platform::hr::E_FAIL_, QStringLiteral("PostingBench"));
    } catch (...) {
        sqlite3_close(db);
        throw;
    }
    return db;
}

std::vector<long long> gLayerSums, gDirectSums;  // DPP, PPN, PPnBM of part A, part B, attachment 2

// The nine sums as the sheets hold them after a posting.
std::vector<long long> storedSums(const Platform::ConnectionPtr &con)
{
    std::vector<long long> out;
    for (const char *sheet : {"02", "03"}) {
        Platform::RecordsetPtr rs = Platform::Recordset::create();
        rs->Open(QStringLiteral("SELECT DAT_FORM FROM DS_FORM_INDUK WHERE JENIS_DOKUMEN = ?"), con,
                 {QString::fromLatin1(sheet)});
        const QStringList v = rs->Fields(0).toString().split(QLatin1Char(';'));
        for (int i = 4; i < (sheet[1] == '2' ? 10 : 7); ++i)
            out.push_back(v.at(i).toLongLong());
    }
    return out;
}

// ---------------------------------------------------------------- benchmarks

void Posting(benchmark::State &state)
{
    try {
        Platform::ConnectionPtr con = openLayer(file().path(), file().key);
        Platform::ScopedScriptedMessages msgs;
        ClsKOVAQEL lib;
        if (!posting::post(con, lib, kNpwp, kPeriod, true, {}).empty()) {  // makes the sheets
            state.SkipWithError("the first posting failed");
            return;
        }
        sqlite3 *db = openDirectLikeLayer();
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(db, kSumSql, -1, &st, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            throw std::runtime_error("prepare sums");
        }
        const QByteArray npwp = kNpwp.toLatin1();
        const auto floorOf = [](sqlite3_stmt *s, int column) -> long long {
            switch (sqlite3_column_type(s, column)) {
            case SQLITE_NULL: return 0;
            case SQLITE_INTEGER: return sqlite3_column_int64(s, column);
            default: return static_cast<long long>(std::floor(sqlite3_column_double(s, column)));
            }
        };
        const auto run = [&](std::vector<long long> &sums) {
            sqlite3_bind_text(st, 1, npwp.constData(), npwp.size(), SQLITE_STATIC);
            sqlite3_bind_int(st, 2, kPeriod.month);
            sqlite3_bind_int(st, 3, kPeriod.year);
            for (int i = 4; i <= 6; ++i)
                sqlite3_bind_int(st, i, kPeriod.corr);
            int rc;
            while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
                const int group = sqlite3_column_int(st, 0) - 1;
                for (int k = 0; k < 3; ++k)
                    sums[static_cast<size_t>(group * 3 + k)] = floorOf(st, k + 1);
            }
            sqlite3_reset(st);
            return rc;
        };
        std::vector<long long> warm(9, 0);
        run(warm);  // the page cache as warm as the layer's after its first posting
        const auto project = [&] {
            int last = 0;
            const Start t0;
            const bool posted = posting::post(con, lib, kNpwp, kPeriod, true, [&last](int v) { last = v; }).empty();
            const double seconds = since(t0.wall);
            if (!posted || last != 100)
                throw std::runtime_error("the posting did not finish");
            return seconds;
        };
        const auto baseline = [&] {
            const Start t0;
            std::vector<long long> sums(9, 0);
            execDirect(db, "BEGIN");
            const int rc = run(sums);
            execDirect(db, "COMMIT");
            const double seconds = since(t0.wall);
            if (rc != SQLITE_DONE)
                throw std::runtime_error("the direct query failed");
            gDirectSums = std::move(sums);
            return seconds;
        };
        alternate(state, "Posting", project, baseline);
        sqlite3_finalize(st);
        sqlite3_close(db);
        gLayerSums = storedSums(con);
        if (!msgs->messages().empty())
            state.SkipWithError("the engine or the library showed a message");
    } catch (const std::exception &e) {
        state.SkipWithError(e.what());
    }
}

}  // namespace

int main(int argc, char **argv)
{
    return runMain(
        argc, argv,
        [](const char *arg) { return wholeNumber(arg, "--rows", 1, gRows); },
        [] { paired(benchmark::RegisterBenchmark("Posting", &Posting)); },
        [] {
            std::printf("\ninvoices: %d\n", gRows);
            if (!gLayerSums.empty() && !gDirectSums.empty())
                std::printf("sums: %s\n", gLayerSums == gDirectSums ? "the same on both sides" : "DIFFERENT");
            printPairs("Posting", "(goal: within 2)", "posting/direct");
        });
}

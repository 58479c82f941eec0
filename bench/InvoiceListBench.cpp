// The invoice list opening a period and showing its first page, through the
// program's own code (Core::invoiceList::readPage and the rows' texts: the
// count for the labels and the 25 rows of page 1, each a statement through
// the data library), against the cheapest raw statements that give the same
// screen on the sqlite3 C API, measured in alternating pairs in the same
// run, on encrypted database files made from the project's schema whose
// period holds 10,000, 100,000 and 1,000,000 invoices.
//
//   InvoiceListBench [--largest=N] [Google Benchmark flags]
//
//   List/N    project: readPage for correction 0 of the period, then listRow
//             of each row (the texts the window puts into its list).
//             baseline: a count of the period's rows of the correction
//             from the period index alone, without the code tables (every
//             code of the file is in them, so the joins cannot change it
//             here): runs of equal correction and flags, each found by one
//             seek and counted over a range bound on all its columns, the
//             cheapest count known (a plain "count(*)" reads three columns
//             of every row); and the page's 25 rows with only the columns
//             shown. Both prepared once outside the timing, stepped with
//             typed reads, then the same texts.
//
// Only the work above is timed (manual timing): making the files, opening
// the connections (key derivation) and preparing the baseline's statements
// are not. The baseline's connection gets the layer's page cache. The pages
// of the sides are compared. At the end the pair ratios project/baseline are
// printed per size (goal: within 1.5), and how each side grows from the
// smallest file to the largest (both count the period's rows, which grows
// with it). --largest=N replaces the largest size (default 1,000,000).

#include "BenchSupport.h"
#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "Platform/DataAccess.h"
#include "Platform/MessageService.h"
#include "TestSupport.h"
#include "core/lists/InvoiceList.h"

#include <benchmark/benchmark.h>
#include <sqlcipher/sqlite3.h>

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace BenchSupport;
namespace il = Core::invoiceList;

const QString kNpwp = QStringLiteral("123456782012000");
constexpr long kPageSize = Core::kDefaultPageSize;
std::vector<int> gSizes = {10000, 100000, 1000000};

il::Criteria period()
{
    il::Criteria c;
    c.npwp = kNpwp;
    c.period = Platform::Period{3, 2007, 0};
    return c;
}

// ---------------------------------------------------------------- the files

// A file whose March 2007 holds `rows` invoices of every kind, with a tenth
// as many in April, so that the period is picked out of a larger table.
struct File {
    BenchFile file;

    explicit File(int rows)
        : file([rows](sqlite3 *db) {
              using TestSupport::InvoiceRow;
              const auto of = [](const QString &sql) { return InvoiceRow::ofRow(sql); };
              const QString kind = QStringLiteral(
                  "(CASE i % 9 WHEN 3 THEN 2 WHEN 4 THEN 3 WHEN 5 THEN 41 WHEN 6 THEN 42 WHEN 7 THEN 51 "
                  "WHEN 8 THEN 52 ELSE 1 END)");
              const QString sign = QStringLiteral("(CASE WHEN %1 = 2 THEN -1 ELSE 1 END)").arg(kind);
              InvoiceRow()
                  .NPWP(kNpwp)
                  .NPWP_PARTNER(of(QStringLiteral("printf('24%05d1034000', i % 20000)")))
                  .Nama_Partner(of(QStringLiteral("'PT Mitra Usaha ' || (i % 20000)")))
                  .KodeCabang(QStringLiteral("000"))
                  .NoSeriFaktur(of(QStringLiteral("printf('07%08d', i)")))
                  .TglFaktur(QStringLiteral("2007-03-10"))
                  .NoRetur(QStringLiteral("")).NoFPDiganti(QStringLiteral(""))
                  .JnsLamp(of(QStringLiteral("1 + i % 2"))).JnsTransaksi(1)
                  .KodeJnsFaktur(of(QStringLiteral("'0' || (1 + i % 9) || (CASE WHEN %1 > 50 THEN 1 ELSE 0 END)").arg(kind)))
                  .JnsDokumen(of(kind))
                  .MsPjk(of(QStringLiteral("CASE WHEN i < %1 THEN 3 ELSE 4 END").arg(rows))).ThPjk(2007).KdPmbtln(0)
                  .TglTagih(QStringLiteral("")).TglSetorPPN(QStringLiteral("07/04/2007")).TglSetorPPNBM(QStringLiteral(""))
                  .JmlDPP(of(sign + QStringLiteral(" * 1000 * i"))).JmlPPN(of(sign + QStringLiteral(" * 100 * i")))
                  .JmlPPnBM(0)
                  .insertSeries(db, rows + rows / 10);
          })
    {
    }
};

// The file of the size being measured; one at a time (the benchmarks of a
// size run one after the other). Let go in report(), while the settings it
// restores still exist.
std::unique_ptr<File> gFile;
int gFileRows = 0;

File &file(int rows)
{
    if (!gFile || gFileRows != rows) {
        gFile.reset();
        gFile = std::make_unique<File>(rows);
        gFileRows = rows;
    }
    return *gFile;
}

Platform::ConnectionPtr openLayer(int rows)
{
    const BenchFile &f = file(rows).file;
    return BenchSupport::openLayer(f.path(), f.key);
}

// A direct connection with the layer's page cache, so that the sides differ
// only in how they run the statements and hand out rows.
sqlite3 *openDirectLikeLayer(int rows)
{
    long long cacheSize = 0;
    {
        Platform::RecordsetPtr rs = Platform::Recordset::create();
        rs->Open(QStringLiteral("PRAGMA cache_size"), openLayer(rows));
        cacheSize = rs->Fields(0).toLongLong();
    }
    const BenchFile &f = file(rows).file;
    sqlite3 *db = openDirect(f.path(), f.key);
    execDirect(db, ("PRAGMA cache_size = " + std::to_string(cacheSize)).c_str());
    return db;
}

// ---------------------------------------------------------------- the direct side

QString text(sqlite3_stmt *st, int column)
{
    const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(st, column));
    return p ? QString::fromUtf8(p, sqlite3_column_bytes(st, column)) : QString();
}

// 'yyyy-MM-dd' as the list shows it.
QString dateText(sqlite3_stmt *st, int column)
{
    const QString iso = text(st, column);
    return iso.mid(8, 2) + QLatin1Char('/') + iso.mid(5, 2) + QLatin1Char('/') + iso.left(4);
}

// The baseline's count: the period's rows of the correction, from the period
// index alone. Its rows are taken in runs of equal (KdPmbtln, FlagSN,
// SPTFlag), the columns the correction's condition reads: each run is found
// by one seek and counted over an index range bound on all of its columns,
// so that no row's columns are read.
const char *const kCountSql =
    "WITH RECURSIVE g(r) AS ("
    "SELECT (SELECT rowid FROM DAT_FAKTUR WHERE NPWP = ?1 AND MsPjk = ?2 AND ThPjk = ?3 AND KdPmbtln IS NOT NULL "
    "ORDER BY KdPmbtln, FlagSN, SPTFlag LIMIT 1) "
    "UNION ALL SELECT COALESCE("
    "(SELECT x.rowid FROM DAT_FAKTUR AS x WHERE x.NPWP = ?1 AND x.MsPjk = ?2 AND x.ThPjk = ?3 "
    "AND x.KdPmbtln = p.KdPmbtln AND x.FlagSN = p.FlagSN AND x.SPTFlag > p.SPTFlag ORDER BY x.SPTFlag LIMIT 1), "
    "(SELECT x.rowid FROM DAT_FAKTUR AS x WHERE x.NPWP = ?1 AND x.MsPjk = ?2 AND x.ThPjk = ?3 "
    "AND x.KdPmbtln = p.KdPmbtln AND x.FlagSN > p.FlagSN ORDER BY x.FlagSN, x.SPTFlag LIMIT 1), "
    "(SELECT x.rowid FROM DAT_FAKTUR AS x WHERE x.NPWP = ?1 AND x.MsPjk = ?2 AND x.ThPjk = ?3 "
    "AND x.KdPmbtln > p.KdPmbtln ORDER BY x.KdPmbtln, x.FlagSN, x.SPTFlag LIMIT 1)) "
    "FROM g CROSS JOIN DAT_FAKTUR AS p ON p.rowid = g.r) "
    "SELECT COALESCE(SUM((SELECT count(*) FROM DAT_FAKTUR AS a WHERE a.NPWP = ?1 AND a.MsPjk = ?2 AND a.ThPjk = ?3 "
    "AND a.KdPmbtln = p.KdPmbtln AND a.FlagSN = p.FlagSN AND a.SPTFlag = p.SPTFlag)), 0) "
    "FROM g CROSS JOIN DAT_FAKTUR AS p ON p.rowid = g.r WHERE (p.SPTFlag = 0 OR p.SPTFlag = ?4) "
    "AND ((p.KdPmbtln < ?4 AND (p.FlagSN = 0 OR p.FlagSN > ?4)) OR p.KdPmbtln = ?4)";

// The baseline's page: the list's fields (il::selectList) of the period's
// first rows with their three names.
const QByteArray kPageSql =
    (il::selectList()
     + QStringLiteral(" FROM DAT_FAKTUR AS a CROSS JOIN REF_LAMP AS b CROSS JOIN REF_DOC AS c "
                      "CROSS JOIN REF_KODE_FAKTUR AS d WHERE a.NPWP = ? AND a.MsPjk = ? AND a.ThPjk = ? "
                      "AND (a.SPTFlag = 0 OR a.SPTFlag = ?) AND ((a.KdPmbtln < ? AND (a.FlagSN = 0 OR a.FlagSN > ?)) "
                      "OR a.KdPmbtln = ?) AND d.KD_FAKTUR = substr(a.KodeJnsFaktur, 1, 2) "
                      "AND c.ID_DOC = CAST(substr(a.JnsDokumen, 1, 1) AS INTEGER) AND b.ID_LAMP = a.JnsLamp "
                      "LIMIT ? OFFSET 0"))
        .toUtf8();

// Prepares a baseline statement and binds the period (taxpayer, month,
// year, then the correction: four times, or once as ?4).
void bindPeriod(Prepared &out)
{
    sqlite3_stmt *st = out.get();
    out.text(1, kNpwp);
    sqlite3_bind_int(st, 2, 3);
    sqlite3_bind_int(st, 3, 2007);
    const int markers = sqlite3_bind_parameter_count(st);
    for (int i = 4; i <= std::min(7, markers); ++i)
        sqlite3_bind_int(st, i, 0);
    if (markers == 8)
        sqlite3_bind_int64(st, 8, kPageSize);
}

// One row of the baseline's page: each field of the list's field table read
// into the member it fills, by its position.
il::InvoiceRow typedRow(sqlite3_stmt *st, long position)
{
    il::InvoiceRow r;
    r.position = position;
    for (const il::SelectFieldRow &f : il::kSelectFields) {
        switch (f.member.kind) {
        case il::RowMember::Text:
            r.*f.member.text = text(st, f.field);
            break;
        case il::RowMember::Date:
            r.*f.member.text = dateText(st, f.field);
            break;
        case il::RowMember::Number:
            r.*f.member.number = sqlite3_column_int(st, f.field);
            break;
        case il::RowMember::Amount:
            r.*f.member.amount = sqlite3_column_int64(st, f.field);
            break;
        }
    }
    r.shownCorr = r.ownCorr;
    return r;
}

// ---------------------------------------------------------------- benchmarks

std::map<int, std::vector<Core::ListRow>> gProjectPage, gBaselinePage;

std::string key(int rows) { return "List/" + std::to_string(rows); }

void List(benchmark::State &state)
{
    const int rows = static_cast<int>(state.range(0));
    try {
        Platform::ConnectionPtr con = openLayer(rows);
        sqlite3 *db = openDirectLikeLayer(rows);
        Platform::ScopedScriptedMessages msgs;
        ClsKOVAQEL lib;
        {
            Prepared count(db, kCountSql), page(db, kPageSql.constData());
            bindPeriod(count);
            bindPeriod(page);
            const auto project = [&] {
                const Start t0;
                const Platform::Result<il::Page> read = il::readPage(con, lib, period(), {}, 1, kPageSize);
                std::vector<Core::ListRow> shown;
                if (read.ok()) {
                    shown.reserve(read->rows.size());
                    for (const il::InvoiceRow &r : read->rows)
                        shown.push_back(il::listRow(r));
                }
                const double seconds = since(t0.wall);
                if (!read.ok() || read->records != rows || shown.size() != static_cast<size_t>(kPageSize))
                    throw std::runtime_error("the list did not count every invoice or show a full page");
                gProjectPage[rows] = std::move(shown);
                return seconds;
            };
            const auto baseline = [&] {
                const Start t0;
                const long long records = count.count();
                std::vector<Core::ListRow> shown;
                shown.reserve(static_cast<size_t>(kPageSize));
                while (sqlite3_step(page.get()) == SQLITE_ROW)
                    shown.push_back(il::listRow(typedRow(page.get(), static_cast<long>(shown.size()) + 1)));
                sqlite3_reset(page.get());
                const double seconds = since(t0.wall);
                if (records != rows)
                    throw std::runtime_error("the baseline's count is wrong");
                gBaselinePage[rows] = std::move(shown);
                return seconds;
            };
            alternate(state, key(rows), project, baseline);
        }
        sqlite3_close(db);
        if (!msgs->messages().empty())
            state.SkipWithError("the library showed a message");
    } catch (const std::exception &e) {
        state.SkipWithError(e.what());
    }
}

void report()
{
    gFile.reset();
    for (int rows : gSizes) {
        printPairs(key(rows), "(goal: within 1.5)", std::to_string(rows) + " invoices");
        if (gProjectPage.count(rows))
            std::printf("  pages %s\n", sameRows(gProjectPage[rows], gBaselinePage[rows]) ? "the same" : "DIFFERENT");
    }
    const PairSummary small = pairSummary(key(gSizes.front())), large = pairSummary(key(gSizes.back()));
    if (small.pairs && large.pairs)
        std::printf("growth %d -> %d invoices (medians): project x%.2f, baseline x%.2f\n", gSizes.front(),
                    gSizes.back(), large.projectMedian / small.projectMedian,
                    large.baselineMedian / small.baselineMedian);
}

}  // namespace

int main(int argc, char **argv)
{
    return runMain(
        argc, argv, [](const char *arg) { return wholeNumber(arg, "--largest", 1000, gSizes.back()); },
        [] {
            for (int rows : gSizes)
                paired(benchmark::RegisterBenchmark("List", &List)->Arg(rows));
        },
        report);
}

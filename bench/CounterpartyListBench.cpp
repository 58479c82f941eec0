// The first page of the counterparty list as the reference window fills it
// (Core::counterparty::listCount and readListPage of page 1 in number order,
// through the data library) against the cheapest
// statements that give the same screen on the sqlite3 C API, measured in
// alternating pairs in the same run, on an encrypted database file made
// from the project's schema holding N counterparties.
//
//   CounterpartyListBench [--rows=N] [Google Benchmark flags]
//
//   Page   project: the window's two core calls: the count of the list and
//          the 14 rows of page 1 (its ordered statement with LIMIT/OFFSET).
//          baseline: a "count(*)" for the page count and the shown columns
//          of the first 14 rows in number order ("... ORDER BY NPWP_PARTNER
//          LIMIT 14", through the number index), both prepared once outside
//          the timing, stepped with typed reads, then the same texts
//          (number formatted, name, invoice code; the number as the key).
//
// Only the work above is timed (manual timing): making the file, opening the
// connections (key derivation) and preparing the baseline's statements are
// not. The baseline's connection gets the layer's page cache and sync
// settings. The pages of the sides are compared. At the end the pair ratios
// project/baseline are printed.

#include "BenchSupport.h"
#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "Platform/DataAccess.h"
#include "Platform/MessageService.h"
#include "TestSupport.h"
#include "core/Rules.h"
#include "core/lists/Counterparty.h"

#include <benchmark/benchmark.h>
#include <sqlcipher/sqlite3.h>

#include <QString>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace BenchSupport;
namespace cp = Core::counterparty;

int gRows = 100000;
const char *const kCountSql = "SELECT count(*) FROM PARTNER_INFO";
const char *const kPageSql =
    "SELECT NPWP_PARTNER, NAMA_WP_PARTNER, KODE_FAKTUR_PARTNER FROM PARTNER_INFO ORDER BY NPWP_PARTNER LIMIT 14";

// The shown columns of one PARTNER_INFO row.
struct Partner {
    std::string number, name, invoiceCode;
};

std::string text(sqlite3_stmt *st, int column)
{
    const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(st, column));
    return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(st, column))) : std::string();
}

Core::ListRow listRow(const Partner &p, long position)
{
    const QString number = QString::fromStdString(p.number);
    return {{QString::number(position), Core::FormatNPWP(number), QString::fromStdString(p.name),
             QString::fromStdString(p.invoiceCode)},
            number};
}

// ---------------------------------------------------------------- the file

// The file of N counterparties, made once per process; numbers in a random
// order, so that the ordered query sorts.
BenchFile &file()
{
    static BenchFile f([](sqlite3 *direct) {
        std::vector<int> order(static_cast<size_t>(gRows));
        for (int i = 0; i < gRows; ++i)
            order[static_cast<size_t>(i)] = i;
        std::mt19937_64 rng(20240601);
        std::shuffle(order.begin(), order.end(), rng);
        static const char *const words[] = {"Sumber", "Makmur", "Jaya", "Abadi", "Sentosa", "Mitra", "Karya",
                                            "Cahaya", "Indah", "Prima", "Bintang", "Mega", "Sinar", "Tunas"};
        runEach(direct,
                "INSERT INTO PARTNER_INFO (NPWP_PARTNER, NAMA_WP_PARTNER, KODE_FAKTUR_PARTNER, ALAMAT_PARTNER, "
                "KODE_POS_PARTNER, TELEPON_PARTNER) VALUES (?, ?, ?, ?, ?, ?)",
                gRows, [&](sqlite3_stmt *st, int k) {
                    const int i = order[static_cast<size_t>(k)];
                    char number[32];
                    std::snprintf(number, sizeof number, "%09d%03d000", 10000000 + i, i % 1000);
                    const std::string name = std::string(i % 5 ? "PT " : "CV ") + words[rng() % 14] + ' '
                                             + words[rng() % 14] + ' ' + std::to_string(i);
                    const std::string code = i % 3 ? "ABCDE-" + std::string(number + 9, 3) : std::string();
                    const std::string address =
                        "Jl. " + std::string(words[rng() % 14]) + " No. " + std::to_string(i % 200);
                    sqlite3_bind_text(st, 1, number, 15, SQLITE_TRANSIENT);
                    sqlite3_bind_text(st, 2, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
                    sqlite3_bind_text(st, 3, code.data(), static_cast<int>(code.size()), SQLITE_TRANSIENT);
                    sqlite3_bind_text(st, 4, address.data(), static_cast<int>(address.size()), SQLITE_TRANSIENT);
                    sqlite3_bind_text(st, 5, "10110", 5, SQLITE_STATIC);
                    sqlite3_bind_text(st, 6, "0215551234", 10, SQLITE_STATIC);
                });
    });
    return f;
}

// A direct connection with the layer's settings that the file does not keep
// (its page cache, how commits are synced), so that the sides differ only in
// how they hold and hand out rows.
sqlite3 *openDirectLikeLayer()
{
    long long cacheSize = 0, synchronous = 0;
    {
        Platform::ConnectionPtr con = openLayer(file().path(), file().key);
        const auto pragma = [&](const char *name) {
            Platform::RecordsetPtr rs = Platform::Recordset::create();
            rs->Open(QStringLiteral("PRAGMA %1").arg(QLatin1String(name)), con);
            return rs->Fields(0).toLongLong();
        };
        cacheSize = pragma("cache_size");
        synchronous = pragma("synchronous");
    }
    sqlite3 *db = openDirect(file().path(), file().key);
    execDirect(db, ("PRAGMA cache_size = " + std::to_string(cacheSize)).c_str());
    execDirect(db, ("PRAGMA synchronous = " + std::to_string(synchronous)).c_str());
    return db;
}

std::vector<Core::ListRow> gProjectPage, gBaselinePage;

// ---------------------------------------------------------------- benchmarks

void Page(benchmark::State &state)
{
    try {
        Platform::ConnectionPtr con = openLayer(file().path(), file().key);
        Platform::ScopedScriptedMessages msgs;
        ClsKOVAQEL lib;
        sqlite3 *db = openDirectLikeLayer();
        {
            Prepared count(db, kCountSql), page(db, kPageSql);
            const auto project = [&] {
                const Start t0;
                const cp::ListQuery query;  // every counterparty by number, ascending
                const Platform::Result<long> records = cp::listCount(con, lib, query);
                Platform::Result<std::vector<Core::ListRow>> rows = cp::readListPage(con, lib, query, 1);
                const double seconds = since(t0.wall);
                if (records.valueOr(-1) != gRows || !rows.ok()
                    || rows->size() != static_cast<size_t>(cp::kListPageSize))
                    throw std::runtime_error("the list did not count every counterparty or give a full page");
                gProjectPage = std::move(*rows);
                return seconds;
            };
            const auto baseline = [&] {
                const Start t0;
                const long long records = count.count();
                std::vector<Core::ListRow> rows;
                rows.reserve(static_cast<size_t>(cp::kListPageSize));
                while (sqlite3_step(page.get()) == SQLITE_ROW) {
                    Partner p;
                    p.number = text(page.get(), 0);
                    p.name = text(page.get(), 1);
                    p.invoiceCode = text(page.get(), 2);
                    rows.push_back(listRow(p, static_cast<long>(rows.size()) + 1));
                }
                sqlite3_reset(page.get());
                const double seconds = since(t0.wall);
                if (records != gRows)
                    throw std::runtime_error("the count is wrong");
                gBaselinePage = std::move(rows);
                return seconds;
            };
            alternate(state, "Page", project, baseline);
        }
        sqlite3_close(db);
        if (!msgs->messages().empty())
            state.SkipWithError("the library showed a message");
    } catch (const std::exception &e) {
        state.SkipWithError(e.what());
    }
}

}  // namespace

int main(int argc, char **argv)
{
    return runMain(
        argc, argv,
        [](const char *arg) { return wholeNumber(arg, "--rows", static_cast<int>(cp::kListPageSize), gRows); },
        [] { paired(benchmark::RegisterBenchmark("Page", &Page)); },
        [] {
            std::printf("\ncounterparties: %d\n", gRows);
            if (!gProjectPage.empty() && !gBaselinePage.empty())
                std::printf("pages: %s\n", sameRows(gProjectPage, gBaselinePage) ? "the same" : "DIFFERENT");
            printPairs("Page", "", "counterparty list, first page");
        });
}

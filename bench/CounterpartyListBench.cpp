// The first page of the counterparty list as the reference window fills it
// (Core::counterparty::queryAll in number order through the data library,
// then Core::counterparty::listPage for page 1) against the same page read
// directly on the sqlite3 C API, in the same run, on an encrypted database
// file made from the project's schema holding N counterparties.
//
//   CounterpartyListBench [--rows=N] [Google Benchmark flags]
//
//   Layer   the window's two core calls: the ordered query (a static record
//           set holding the whole result, as the list pages through it
//           without querying again) and the 14 rows of page 1.
//   Direct  the same ordered statement ("SELECT * FROM PARTNER_INFO ORDER BY
//           NPWP_PARTNER"), prepared once outside the timing, stepped into a
//           reserved vector of typed rows (the whole result, as a static set
//           holds it: its count gives the page count), then page 1 made from
//           the first 14 rows as the same texts (number formatted, name,
//           invoice code; the number as the key).
//   DirectPage  for information only: what the page alone costs when nothing
//           is held, a prepared "count(*)" and "... LIMIT 14" (the list could
//           not page on without a new query each time).
//
// Only the work above is timed (manual timing): making the file, opening the
// connections (key derivation) and preparing the direct statements are not.
// The direct connections get the layer's page cache and sync settings.
// The pages of the sides are compared. At the end the ratio layer/direct of
// the mean wall times is printed (goal: within 2).

#include "BenchSupport.h"
#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "Platform/DataAccess.h"
#include "Platform/MessageService.h"
#include "TestSupport.h"
#include "UI/core/Rules.h"
#include "UI/core/lists/Counterparty.h"

#include <benchmark/benchmark.h>
#include <sqlcipher/sqlite3.h>

#include <QString>

#include <algorithm>
#include <cstdio>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace BenchSupport;
namespace cp = Core::counterparty;

int gRows = 100000;
const char *const kOrderedSql = "SELECT * FROM PARTNER_INFO ORDER BY NPWP_PARTNER";

// One PARTNER_INFO row with typed members, in table order.
struct Partner {
    std::string number, name, invoiceCode;
    int flagImport = 0;
    std::string address, postalCode, telephone, note;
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

std::vector<Core::ListRow> gLayerPage, gDirectPage, gDirectOnlyPage;

// ---------------------------------------------------------------- benchmarks

void Layer(benchmark::State &state)
{
    try {
        Platform::ConnectionPtr con = openLayer(file().path(), file().key);
        Platform::ScopedScriptedMessages msgs;
        ClsKOVAQEL lib;
        for (auto _ : state) {
            const Start t0;
            Platform::RecordsetPtr rs = cp::queryAll(con, lib, cp::ByNumber, false);
            std::vector<Core::ListRow> page = cp::listPage(*rs, 1);
            finish(state, "Layer", t0);
            if (rs->RecordCount() != gRows || page.size() != static_cast<size_t>(cp::kListPageSize)) {
                state.SkipWithError("the list did not hold every counterparty or a full page");
                break;
            }
            gLayerPage = std::move(page);
        }
        if (!msgs->messages().empty())
            state.SkipWithError("the library showed a message");
    } catch (const std::exception &e) {
        state.SkipWithError(e.what());
    }
}

void Direct(benchmark::State &state)
{
    try {
        sqlite3 *db = openDirectLikeLayer();
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(db, kOrderedSql, -1, &st, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            throw std::runtime_error("prepare select");
        }
        for (auto _ : state) {
            const Start t0;
            std::vector<Partner> rows;
            rows.reserve(static_cast<size_t>(gRows));
            int rc;
            while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
                Partner p;
                p.number = text(st, 0);
                p.name = text(st, 1);
                p.invoiceCode = text(st, 2);
                p.flagImport = sqlite3_column_int(st, 3);
                p.address = text(st, 4);
                p.postalCode = text(st, 5);
                p.telephone = text(st, 6);
                p.note = text(st, 7);
                rows.push_back(std::move(p));
            }
            sqlite3_reset(st);
            std::vector<Core::ListRow> page;
            const size_t n = std::min(rows.size(), static_cast<size_t>(cp::kListPageSize));
            page.reserve(n);
            for (size_t i = 0; i < n; ++i)
                page.push_back(listRow(rows[i], static_cast<long>(i) + 1));
            finish(state, "Direct", t0);
            if (rc != SQLITE_DONE || static_cast<int>(rows.size()) != gRows) {
                state.SkipWithError("the direct read did not read every row");
                break;
            }
            gDirectPage = std::move(page);
        }
        sqlite3_finalize(st);
        sqlite3_close(db);
    } catch (const std::exception &e) {
        state.SkipWithError(e.what());
    }
}

void DirectPage(benchmark::State &state)
{
    try {
        sqlite3 *db = openDirectLikeLayer();
        sqlite3_stmt *count = nullptr, *page = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT count(*) FROM PARTNER_INFO", -1, &count, nullptr) != SQLITE_OK
            || sqlite3_prepare_v2(db, "SELECT * FROM PARTNER_INFO ORDER BY NPWP_PARTNER LIMIT 14", -1, &page, nullptr)
                   != SQLITE_OK) {
            sqlite3_finalize(count);
            sqlite3_close(db);
            throw std::runtime_error("prepare page");
        }
        for (auto _ : state) {
            const Start t0;
            long long records = -1;
            if (sqlite3_step(count) == SQLITE_ROW)
                records = sqlite3_column_int64(count, 0);
            sqlite3_reset(count);
            std::vector<Core::ListRow> rows;
            rows.reserve(static_cast<size_t>(cp::kListPageSize));
            while (sqlite3_step(page) == SQLITE_ROW) {
                Partner p;
                p.number = text(page, 0);
                p.name = text(page, 1);
                p.invoiceCode = text(page, 2);
                rows.push_back(listRow(p, static_cast<long>(rows.size()) + 1));
            }
            sqlite3_reset(page);
            finish(state, "DirectPage", t0);
            if (records != gRows) {
                state.SkipWithError("the count is wrong");
                break;
            }
            gDirectOnlyPage = std::move(rows);
        }
        sqlite3_finalize(count);
        sqlite3_finalize(page);
        sqlite3_close(db);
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
        [] {
            timed(benchmark::RegisterBenchmark("Layer", &Layer));
            timed(benchmark::RegisterBenchmark("Direct", &Direct));
            timed(benchmark::RegisterBenchmark("DirectPage", &DirectPage));
        },
        [] {
            std::printf("\ncounterparties: %d\n", gRows);
            if (!gLayerPage.empty() && !gDirectPage.empty())
                std::printf("pages: %s\n", sameRows(gLayerPage, gDirectPage) && sameRows(gLayerPage, gDirectOnlyPage)
                                                ? "the same on every side"
                                                : "DIFFERENT");
            printRatio("layer/direct", "Layer", "Direct", "(goal: within 2)");
            printRatio("layer/direct page only", "Layer", "DirectPage", "(for information: no set held)");
        });
}

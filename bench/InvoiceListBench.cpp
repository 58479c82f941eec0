// The invoice list opening a period and showing its first page, through the
// program's own code (Core::invoiceList::readPage and the rows' texts: the
// count for the labels and the 25 rows of page 1, each a statement through
// the data library), against the same two statements on the sqlite3 C API,
// in the same run, on encrypted database files made from the project's
// schema whose period holds 10,000 and 100,000 invoices.
//
//   InvoiceListBench [Google Benchmark flags]
//
//   Layer/N   readPage for correction 0 of the period, then listRow of each
//             row (the texts the window puts into its list).
//   Direct/N  the count and the page statement as the list builds them
//             (same text, same bound values), prepared once outside the
//             timing, stepped with typed reads into the same rows, then the
//             same texts.
//   WholeResult/N  for information: the whole list statement as one static
//             record set, as the list would hold it without paging in the
//             query.
//
// Only the work above is timed (manual timing): making the files, opening
// the connections (key derivation) and preparing the direct statements are
// not. The direct connections get the layer's page cache. The pages of the
// sides are compared. At the end the ratio layer/direct of the mean wall
// times is printed per size (goal: within 2), and how each side grows from
// the smaller file to the larger (goal: flat; both count the period's rows,
// which grows with it).

#include "BenchSupport.h"
#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "Platform/DataAccess.h"
#include "Platform/MessageService.h"
#include "TestSupport.h"
#include "UI/core/lists/InvoiceList.h"

#include <benchmark/benchmark.h>
#include <sqlcipher/sqlite3.h>

#include <QString>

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
const std::vector<int> kSizes = {10000, 100000};

il::Criteria period()
{
    il::Criteria c;
    c.npwp = kNpwp;
    c.period = il::Period{3, 2007, 0};
    return c;
}

// ---------------------------------------------------------------- the files

// A file whose March 2007 holds `rows` invoices of every kind, with a tenth
// as many in April, so that the period is picked out of a larger table.
struct File {
    BenchFile file;

    explicit File(int rows)
    {
        Platform::ConnectionPtr con = file.db->open();
        static const int kinds[] = {1, 1, 1, 2, 3, 41, 42, 51, 52};
        con->BeginTrans();
        for (int i = 0; i < rows + rows / 10; ++i) {
            const int kind = kinds[i % 9];
            const qint64 sign = kind == 2 ? -1 : 1;
            con->Execute(QStringLiteral("INSERT INTO DAT_FAKTUR VALUES (?, ?, ?, '000', ?, '2007-03-10', '', '', ?, 1, "
                                        "?, ?, ?, 2007, 0, '', '07/04/2007', '', ?, ?, 0, 0, 0, 0)"),
                         {kNpwp, QStringLiteral("24%1").arg(i % 20000, 5, 10, QLatin1Char('0')) + QStringLiteral("1034000"),
                          QStringLiteral("PT Mitra Usaha %1").arg(i % 20000),
                          QStringLiteral("07%1").arg(i, 8, 10, QLatin1Char('0')), 1 + i % 2,
                          QStringLiteral("0%1%2").arg(1 + i % 9).arg(kind > 50 ? 1 : 0), kind, i < rows ? 3 : 4,
                          sign * 1000 * i, sign * 100 * i});
        }
        con->CommitTrans();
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

struct Prepared {
    sqlite3_stmt *st = nullptr;
    ~Prepared() { sqlite3_finalize(st); }
};

// Prepares a statement of the list and binds its values by their types.
void prepare(sqlite3 *db, const FakturRules::SqlFilter &f, Prepared &out)
{
    const QByteArray sql = f.sql.toUtf8();
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &out.st, nullptr) != SQLITE_OK)
        sqlFail(db, "prepare");
    for (int i = 0; i < f.params.size(); ++i) {
        const QVariant &v = f.params[i];
        if (v.typeId() == QMetaType::QString) {
            const QByteArray t = v.toString().toUtf8();
            sqlite3_bind_text(out.st, i + 1, t.constData(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
        } else {
            sqlite3_bind_int64(out.st, i + 1, v.toLongLong());
        }
    }
}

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

// One result row by column position: DAT_FAKTUR in physical order, then the
// attachment, kind and code names.
il::InvoiceRow typedRow(sqlite3_stmt *st, long position)
{
    il::InvoiceRow r;
    r.position = position;
    r.partner = text(st, 1);
    r.partnerName = text(st, 2);
    r.branch = text(st, 3);
    r.serial = text(st, 4);
    r.invoiceDate = dateText(st, 5);
    r.replaced = text(st, 7);
    r.invoiceCode = text(st, 10);
    r.kind = sqlite3_column_int(st, 11);
    r.month = sqlite3_column_int(st, 12);
    r.year = sqlite3_column_int(st, 13);
    r.ownCorr = r.shownCorr = sqlite3_column_int(st, 14);
    r.dpp = sqlite3_column_int64(st, 18);
    r.sptFlag = sqlite3_column_int(st, 21);
    r.flagSN = sqlite3_column_int(st, 22);
    r.flagMod = sqlite3_column_int(st, 23);
    r.attachmentName = text(st, 24);
    r.kindName = text(st, 25);
    r.invoiceCodeName = text(st, 26);
    return r;
}

// ---------------------------------------------------------------- benchmarks

std::map<int, std::vector<Core::ListRow>> gLayerPage, gDirectPage;

std::string key(const char *side, int rows) { return std::string(side) + "/" + std::to_string(rows); }

void Layer(benchmark::State &state)
{
    const int rows = static_cast<int>(state.range(0));
    try {
        Platform::ConnectionPtr con = openLayer(rows);
        Platform::ScopedScriptedMessages msgs;
        ClsKOVAQEL lib;
        for (auto _ : state) {
            const Start t0;
            const il::Page page = il::readPage(con, lib, period(), {}, 1, kPageSize);
            std::vector<Core::ListRow> shown;
            shown.reserve(page.rows.size());
            for (const il::InvoiceRow &r : page.rows)
                shown.push_back(il::listRow(r));
            finish(state, key("Layer", rows), t0);
            if (page.records != rows || shown.size() != static_cast<size_t>(kPageSize)) {
                state.SkipWithError("the list did not count every invoice or show a full page");
                break;
            }
            gLayerPage[rows] = std::move(shown);
        }
        if (!msgs->messages().empty())
            state.SkipWithError("the library showed a message");
    } catch (const std::exception &e) {
        state.SkipWithError(e.what());
    }
}

void Direct(benchmark::State &state)
{
    const int rows = static_cast<int>(state.range(0));
    try {
        sqlite3 *db = openDirectLikeLayer(rows);
        {
            Prepared count, page;
            prepare(db, il::countStatement(period()), count);
            prepare(db, il::pageStatement(period(), {}, 1, kPageSize), page);
            for (auto _ : state) {
                const Start t0;
                long long records = -1;
                if (sqlite3_step(count.st) == SQLITE_ROW)
                    records = sqlite3_column_int64(count.st, 0);
                sqlite3_reset(count.st);
                std::vector<Core::ListRow> shown;
                shown.reserve(static_cast<size_t>(kPageSize));
                while (sqlite3_step(page.st) == SQLITE_ROW)
                    shown.push_back(il::listRow(typedRow(page.st, static_cast<long>(shown.size()) + 1)));
                sqlite3_reset(page.st);
                finish(state, key("Direct", rows), t0);
                if (records != rows) {
                    state.SkipWithError("the count is wrong");
                    break;
                }
                gDirectPage[rows] = std::move(shown);
            }
        }
        sqlite3_close(db);
    } catch (const std::exception &e) {
        state.SkipWithError(e.what());
    }
}

// For information: the whole result as one static record set (the list
// without paging in the query), its first 25 rows' texts.
void WholeResult(benchmark::State &state)
{
    const int rows = static_cast<int>(state.range(0));
    try {
        Platform::ConnectionPtr con = openLayer(rows);
        Platform::ScopedScriptedMessages msgs;
        ClsKOVAQEL lib;
        for (auto _ : state) {
            const Start t0;
            const FakturRules::SqlFilter all = il::listStatement(period(), {});
            Platform::RecordsetPtr rs = lib.getRecordset(con, all.sql, all.params);
            const long records = rs->RecordCount();
            finish(state, key("WholeResult", rows), t0);
            if (records != rows) {
                state.SkipWithError("the record set did not hold every invoice");
                break;
            }
        }
    } catch (const std::exception &e) {
        state.SkipWithError(e.what());
    }
}

double meanOf(const std::string &k) { return mean(wallTimes(k)); }

void report()
{
    gFile.reset();
    for (int rows : kSizes) {
        const std::string l = key("Layer", rows), d = key("Direct", rows);
        if (wallTimes(l).empty() || wallTimes(d).empty()) {
            std::printf("%d invoices: n/a (run Layer and Direct)\n", rows);
            continue;
        }
        std::printf("%d invoices: layer/direct %.2f (goal: within 2; layer %.2f ms, direct %.2f ms), pages %s; "
                    "whole result for information %.2f ms\n",
                    rows, meanOf(l) / meanOf(d), meanOf(l) * 1e3, meanOf(d) * 1e3,
                    sameRows(gLayerPage[rows], gDirectPage[rows]) ? "the same" : "DIFFERENT",
                    meanOf(key("WholeResult", rows)) * 1e3);
    }
    const auto growth = [](const char *side) {
        const double small = meanOf(key(side, kSizes.front())), large = meanOf(key(side, kSizes.back()));
        return small > 0 ? large / small : 0.0;
    };
    std::printf("growth %d -> %d invoices: layer x%.2f, direct x%.2f; ratio %.2f -> %.2f\n", kSizes.front(),
                kSizes.back(), growth("Layer"), growth("Direct"),
                meanOf(key("Layer", kSizes.front())) / meanOf(key("Direct", kSizes.front())),
                meanOf(key("Layer", kSizes.back())) / meanOf(key("Direct", kSizes.back())));
}

}  // namespace

int main(int argc, char **argv)
{
    return runMain(
        argc, argv, [](const char *) { return Option::NotOurs; },
        [] {
            for (int rows : kSizes) {
                timed(benchmark::RegisterBenchmark("Layer", &Layer)->Arg(rows));
                timed(benchmark::RegisterBenchmark("Direct", &Direct)->Arg(rows));
                timed(benchmark::RegisterBenchmark("WholeResult", &WholeResult)->Arg(rows));
            }
        },
        report);
}

// The data access layer (Platform::Connection, Platform::Recordset) against
// the same work written directly on the sqlite3 C API, in the same run, on
// encrypted database files made from the project's schema.
//
//   DataAccessBench [--rows=N] [Google Benchmark flags]
//
//   Read/*    open "SELECT * FROM DAT_FAKTUR" over N rows (default 100000)
//             and page through it: pages of 50, every field of every row
//             read by index. Direct: prepare + step into a vector of rows of
//             std::variant cells, then the same paging over that.
//   Insert/*  N rows into an empty DAT_FAKTUR in one transaction. Layer:
//             BeginTrans, Execute(INSERT ... VALUES (?,...), params) per
//             row, CommitTrans. Direct: BEGIN, one prepared statement bound
//             with sqlite3_bind_* and stepped/reset per row, COMMIT.
//
// Only the work above is timed (manual timing): making the database files,
// opening connections (key derivation) and generating the row values are
// not. Every iteration of an insert benchmark starts on a fresh, empty file,
// and every timed iteration on a trimmed heap. The read benchmarks also
// report the time of their phases (load, pages, free). At the end the ratios
// layer/direct of the median wall times are printed.
//
// On a busy machine, pin the process and interleave repetitions, e.g.
//   taskset -c 2 DataAccessBench --benchmark_repetitions=3
//       --benchmark_enable_random_interleaving=true
// (the ratios then use every iteration of every repetition).

#include "BenchSupport.h"
#include "Platform/DataAccess.h"
#include "TestSupport.h"

#include <benchmark/benchmark.h>
#include <sqlcipher/sqlite3.h>

#include <QDate>
#include <QString>
#include <QVariant>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace {

using namespace BenchSupport;
using Cell = std::variant<std::monostate, int64_t, double, std::string>;
using RawRow = std::vector<Cell>;

int gRows = 100000;
constexpr long kPageSize = 50;
constexpr int kColumns = 24;
constexpr int kDateColumn = 5;  // TglFaktur

const char *const kSelectSql = "SELECT * FROM DAT_FAKTUR";

// Storage kinds of the DAT_FAKTUR columns, in table order.
enum class Kind { Text, Date, Small, Big };
constexpr Kind kKinds[kColumns] = {
    Kind::Text,  Kind::Text,  Kind::Text,  Kind::Text,  Kind::Text,  Kind::Date,   // NPWP .. TglFaktur
    Kind::Text,  Kind::Text,  Kind::Small, Kind::Small, Kind::Text,  Kind::Small,  // NoRetur .. JnsDokumen
    Kind::Small, Kind::Small, Kind::Small, Kind::Text,  Kind::Text,  Kind::Text,   // MsPjk .. TglSetorPPNBM
    Kind::Big,   Kind::Big,   Kind::Big,   Kind::Small, Kind::Small, Kind::Small,  // JmlDPP .. FlagMod
};

std::string insertSql()
{
    std::string sql = "INSERT INTO DAT_FAKTUR VALUES (";
    for (int i = 0; i < kColumns; ++i)
        sql += i ? ",?" : "?";
    return sql + ")";
}

// ---------------------------------------------------------------- row values

std::string digits(std::mt19937_64 &rng, int n)
{
    std::string s(n, '0');
    for (auto &c : s)
        c = static_cast<char>('0' + rng() % 10);
    return s;
}

std::string partnerName(std::mt19937_64 &rng)
{
    static const char *const forms[] = {"PT ", "PT ", "PT ", "CV ", "UD ", "KOPERASI "};
    static const char *const words[] = {"Sumber", "Makmur", "Jaya",   "Abadi",     "Sentosa", "Mitra",  "Karya",
                                        "Cahaya", "Indah",  "Prima",  "Bintang",   "Mega",    "Sinar",  "Tunas",
                                        "Harapan", "Utama", "Bersama", "Nusantara", "Agung",  "Lestari"};
    std::string s = forms[rng() % std::size(forms)];
    const int n = 2 + static_cast<int>(rng() % 3);
    for (int i = 0; i < n; ++i) {
        if (i)
            s += ' ';
        s += words[rng() % std::size(words)];
    }
    if (rng() % 5 == 0)
        s += " Tbk";
    return s;
}

std::string isoDate(const QDate &d) { return d.toString(Qt::ISODate).toStdString(); }

// Deterministic, realistic rows: 15-digit numbers as text, names, branch
// "000", invoice series numbers, dates, amounts beyond 32 bits, flags; the
// optional columns mostly empty (Null). The invoices go to a few thousand
// counterparties, in no particular order.
std::vector<RawRow> makeRows(int count)
{
    std::mt19937_64 rng(20210131);
    const std::string own = "013456789012000";
    std::vector<std::pair<std::string, std::string>> partners(2000);
    for (auto &p : partners)
        p = {digits(rng, 12) + (rng() % 4 ? "000" : digits(rng, 3)), partnerName(rng)};
    const QDate first(2021, 1, 1);
    std::vector<RawRow> rows;
    rows.reserve(count);
    for (int r = 0; r < count; ++r) {
        const QDate date = first.addDays(static_cast<qint64>(rng() % 365));
        const int64_t dpp = 1000000 + static_cast<int64_t>(rng() % 50000000000LL);  // up to 50 billion
        char series[32];
        std::snprintf(series, sizeof series, "010.%03d-21.%08d", static_cast<int>(rng() % 1000), r + 1);
        const bool replaces = rng() % 20 == 0;
        const bool returned = rng() % 25 == 0;
        const bool luxury = rng() % 10 == 0;

        RawRow row(kColumns);
        row[0] = own;
        const auto &partner = partners[rng() % partners.size()];
        row[1] = partner.first;
        row[2] = partner.second;
        row[3] = std::string("000");
        row[4] = std::string(series);
        row[5] = isoDate(date);
        if (returned)
            row[6] = "RET-" + std::to_string(2021) + "-" + digits(rng, 6);
        if (replaces) {
            char old[32];
            std::snprintf(old, sizeof old, "010.%03d-21.%08d", static_cast<int>(rng() % 1000),
                          static_cast<int>(rng() % 99999999));
            row[7] = std::string(old);
        }
        row[8] = int64_t(1 + rng() % 2);                      // JnsLamp
        row[9] = int64_t(1 + rng() % 3);                      // JnsTransaksi
        char code[4];
        std::snprintf(code, sizeof code, "%02d", static_cast<int>(1 + rng() % 9));
        row[10] = std::string(code);                          // KodeJnsFaktur
        row[11] = int64_t(1 + rng() % 2);                     // JnsDokumen
        row[12] = int64_t(date.month());                      // MsPjk
        row[13] = int64_t(date.year());                       // ThPjk
        row[14] = int64_t(rng() % 3);                         // KdPmbtln
        if (rng() % 4 == 0)
            row[15] = isoDate(date.addDays(30));              // TglTagih
        if (rng() % 3 == 0)
            row[16] = isoDate(date.addDays(static_cast<qint64>(rng() % 40)));  // TglSetorPPN
        if (luxury)
            row[17] = isoDate(date.addDays(static_cast<qint64>(rng() % 40)));  // TglSetorPPNBM
        row[18] = dpp;
        row[19] = dpp / 10;
        row[20] = luxury ? dpp / 5 : int64_t(0);
        row[21] = int64_t(0);
        row[22] = int64_t(rng() % 2);
        row[23] = int64_t(0);
        rows.push_back(std::move(row));
    }
    return rows;
}

// The same rows as the layer's callers hold them: texts as QString, the
// invoice date as QDate, small numbers as int, amounts as qlonglong.
std::vector<Platform::Params> toParams(const std::vector<RawRow> &rows)
{
    std::vector<Platform::Params> out;
    out.reserve(rows.size());
    for (const RawRow &row : rows) {
        Platform::Params p;
        p.reserve(kColumns);
        for (int i = 0; i < kColumns; ++i) {
            const Cell &c = row[i];
            if (std::holds_alternative<std::monostate>(c)) {
                p << QVariant();
            } else if (const auto *s = std::get_if<std::string>(&c)) {
                const QString text = QString::fromStdString(*s);
                if (kKinds[i] == Kind::Date)
                    p << QDate::fromString(text, Qt::ISODate);
                else
                    p << text;
            } else if (const auto *n = std::get_if<int64_t>(&c)) {
                if (kKinds[i] == Kind::Big)
                    p << static_cast<qlonglong>(*n);
                else
                    p << static_cast<int>(*n);
            } else {
                p << std::get<double>(c);
            }
        }
        out.push_back(std::move(p));
    }
    return out;
}

const std::vector<RawRow> &rawRows()
{
    static const std::vector<RawRow> rows = makeRows(gRows);
    return rows;
}

const std::vector<Platform::Params> &paramRows()
{
    static const std::vector<Platform::Params> rows = toParams(rawRows());
    return rows;
}

// ---------------------------------------------------------------- direct C API

void insertDirect(sqlite3 *db, const std::vector<RawRow> &rows)
{
    execDirect(db, "BEGIN");
    const std::string sql = insertSql();
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &st, nullptr) != SQLITE_OK)
        sqlFail(db, "prepare insert");
    for (const RawRow &row : rows) {
        for (int i = 0; i < kColumns; ++i) {
            const Cell &c = row[i];
            switch (c.index()) {
            case 0: sqlite3_bind_null(st, i + 1); break;
            case 1: sqlite3_bind_int64(st, i + 1, std::get<int64_t>(c)); break;
            case 2: sqlite3_bind_double(st, i + 1, std::get<double>(c)); break;
            default: {
                const std::string &s = std::get<std::string>(c);
                sqlite3_bind_text(st, i + 1, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
                break;
            }
            }
        }
        if (sqlite3_step(st) != SQLITE_DONE) {
            sqlite3_finalize(st);
            sqlFail(db, "insert");
        }
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    execDirect(db, "COMMIT");
}

long long countRows(sqlite3 *db) { return countDirect(db, "SELECT count(*) FROM DAT_FAKTUR"); }

// ---------------------------------------------------------------- reading

// What the reader does with each field; also a cross-check of the two reads.
struct Checksum {
    long long rows = 0;
    long long fields = 0;
    long long nulls = 0;
    long long ints = 0;
    long long chars = 0;  // characters of texts (dates counted as their 10)
    double reals = 0;
    bool operator==(const Checksum &o) const
    {
        return rows == o.rows && fields == o.fields && nulls == o.nulls && ints == o.ints && chars == o.chars &&
               reals == o.reals;
    }
};

inline void consume(const Platform::Value &v, Checksum &sum)
{
    ++sum.fields;
    if (Platform::isNull(v)) {
        ++sum.nulls;
        return;
    }
    switch (v.typeId()) {
    case QMetaType::LongLong: sum.ints += *static_cast<const qlonglong *>(v.constData()); break;
    case QMetaType::Int: sum.ints += *static_cast<const int *>(v.constData()); break;
    case QMetaType::Double: sum.reals += *static_cast<const double *>(v.constData()); break;
    case QMetaType::QString: sum.chars += static_cast<const QString *>(v.constData())->size(); break;
    case QMetaType::QDate: sum.chars += 10; break;
    default: break;
    }
}

inline void consume(const Cell &c, Checksum &sum)
{
    ++sum.fields;
    switch (c.index()) {
    case 0: ++sum.nulls; break;
    case 1: sum.ints += *std::get_if<int64_t>(&c); break;
    case 2: sum.reals += *std::get_if<double>(&c); break;
    default: sum.chars += static_cast<long long>(std::get_if<std::string>(&c)->size()); break;
    }
}

// Seconds spent in the three phases of one read.
struct Phases {
    double load = 0;   // the query run and every row held in memory
    double pages = 0;  // paging and reading every field
    double free = 0;   // the rows let go
};

Checksum readLayer(const Platform::ConnectionPtr &con, Phases &ph)
{
    Checksum sum;
    const auto t0 = Clock::now();
    Platform::RecordsetPtr rs = Platform::Recordset::create();
    rs->setPageSize(kPageSize);
    rs->Open(QString::fromLatin1(kSelectSql), con);
    const int fields = rs->FieldCount();
    const long pages = rs->PageCount();
    const auto t1 = Clock::now();
    for (long page = 1; page <= pages; ++page) {
        rs->setAbsolutePage(page);
        for (long r = 0; r < kPageSize && !rs->EOF_(); ++r) {
            for (int i = 0; i < fields; ++i)
                consume(rs->Fields(i).value(), sum);
            rs->MoveNext();
        }
    }
    sum.rows = rs->RecordCount();
    const auto t2 = Clock::now();
    rs->Close();
    rs.reset();
    const auto t3 = Clock::now();
    ph.load += std::chrono::duration<double>(t1 - t0).count();
    ph.pages += std::chrono::duration<double>(t2 - t1).count();
    ph.free += std::chrono::duration<double>(t3 - t2).count();
    return sum;
}

Checksum readDirect(sqlite3 *db, Phases &ph)
{
    const auto t0 = Clock::now();
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, kSelectSql, -1, &st, nullptr) != SQLITE_OK)
        sqlFail(db, "prepare select");
    const int columns = sqlite3_column_count(st);
    std::vector<RawRow> rows;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        RawRow row(columns);
        for (int i = 0; i < columns; ++i) {
            switch (sqlite3_column_type(st, i)) {
            case SQLITE_NULL: break;
            case SQLITE_INTEGER: row[i] = static_cast<int64_t>(sqlite3_column_int64(st, i)); break;
            case SQLITE_FLOAT: row[i] = sqlite3_column_double(st, i); break;
            case SQLITE_TEXT:
                row[i].emplace<std::string>(reinterpret_cast<const char *>(sqlite3_column_text(st, i)),
                                            static_cast<size_t>(sqlite3_column_bytes(st, i)));
                break;
            default:
                row[i].emplace<std::string>(static_cast<const char *>(sqlite3_column_blob(st, i)),
                                            static_cast<size_t>(sqlite3_column_bytes(st, i)));
                break;
            }
        }
        rows.push_back(std::move(row));
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE)
        sqlFail(db, "select");

    const auto t1 = Clock::now();
    Checksum sum;
    const long count = static_cast<long>(rows.size());
    const long pages = (count + kPageSize - 1) / kPageSize;
    for (long page = 1; page <= pages; ++page) {
        const long start = (page - 1) * kPageSize;
        const long end = std::min(start + kPageSize, count);
        for (long r = start; r < end; ++r)
            for (int i = 0; i < columns; ++i)
                consume(rows[r][i], sum);
    }
    sum.rows = count;
    const auto t2 = Clock::now();
    std::vector<RawRow>().swap(rows);
    const auto t3 = Clock::now();
    ph.load += std::chrono::duration<double>(t1 - t0).count();
    ph.pages += std::chrono::duration<double>(t2 - t1).count();
    ph.free += std::chrono::duration<double>(t3 - t2).count();
    return sum;
}

// ---------------------------------------------------------------- fixtures

// The N-row file of the read benchmarks, made once per process, with one
// connection of each kind kept open on it.
struct ReadFixture {
    std::unique_ptr<TestSupport::FreshDatabase> db;
    Platform::ConnectionPtr con;
    sqlite3 *direct = nullptr;
    Checksum expected;

    ReadFixture()
    {
        db = std::make_unique<TestSupport::FreshDatabase>();
        const QString path = db->databasePath();
        const QString key = db->key();
        direct = openDirect(path, key);
        insertDirect(direct, rawRows());
        con = db->open();
        // Warm both connections and check that they read the same.
        Phases unused;
        expected = readDirect(direct, unused);
        if (!(readLayer(con, unused) == expected))
            throw std::runtime_error("the layer and the direct read disagree on the fixture's rows");
        if (expected.rows != gRows)
            throw std::runtime_error("the fixture does not hold the expected number of rows");
    }
    ~ReadFixture()
    {
        if (con)
            con->Close();
        con.reset();
        sqlite3_close(direct);
        db.reset();
    }
};

std::unique_ptr<ReadFixture> gRead;

ReadFixture &readFixture()
{
    if (!gRead)
        gRead = std::make_unique<ReadFixture>();
    return *gRead;
}

std::map<std::string, std::vector<double>> gTimes;  // seconds per iteration, all runs of a benchmark

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Every timed iteration starts on a heap given back to the system: what one
// benchmark leaves in the allocator (long free lists, a fragmented heap) must
// not slow or speed up the next one.
void settleHeap() { malloc_trim(0); }

// The iterations of one run of a benchmark.
struct Run {
    const char *name;
    std::vector<double> seconds;
    Phases phases;
};

void finish(benchmark::State &state, Run &run, double seconds)
{
    state.SetIterationTime(seconds);
    run.seconds.push_back(seconds);
    gTimes[run.name].push_back(seconds);
}

void setCounters(benchmark::State &state, const Run &run, bool phases)
{
    if (run.seconds.empty())
        return;
    const double n = static_cast<double>(run.seconds.size());
    state.counters["rows"] = gRows;
    state.counters["us_per_row"] = mean(run.seconds) * 1e6 / gRows;
    if (phases) {
        state.counters["load_ms"] = run.phases.load * 1e3 / n;
        state.counters["pages_ms"] = run.phases.pages * 1e3 / n;
        state.counters["free_ms"] = run.phases.free * 1e3 / n;
    }
}

// ---------------------------------------------------------------- benchmarks

void ReadLayer(benchmark::State &state)
{
    try {
        ReadFixture &f = readFixture();
        Run run{"Read/Layer", {}, {}};
        for (auto _ : state) {
            settleHeap();
            const auto t0 = Clock::now();
            const Checksum sum = readLayer(f.con, run.phases);
            finish(state, run, since(t0));
            benchmark::DoNotOptimize(sum);
            if (!(sum == f.expected)) {
                state.SkipWithError("the layer read other values than expected");
                break;
            }
        }
        setCounters(state, run, true);
    } catch (const std::exception &e) {
        state.SkipWithError(e.what());
    }
}

void ReadDirect(benchmark::State &state)
{
    try {
        ReadFixture &f = readFixture();
        Run run{"Read/Direct", {}, {}};
        for (auto _ : state) {
            settleHeap();
            const auto t0 = Clock::now();
            const Checksum sum = readDirect(f.direct, run.phases);
            finish(state, run, since(t0));
            benchmark::DoNotOptimize(sum);
            if (!(sum == f.expected)) {
                state.SkipWithError("the direct read other values than expected");
                break;
            }
        }
        setCounters(state, run, true);
    } catch (const std::exception &e) {
        state.SkipWithError(e.what());
    }
}

void InsertLayer(benchmark::State &state)
{
    try {
        const std::vector<Platform::Params> &rows = paramRows();
        const QString sql = QString::fromStdString(insertSql());
        Run run{"Insert/Layer", {}, {}};
        for (auto _ : state) {
            TestSupport::FreshDatabase db;
            Platform::ConnectionPtr con = db.open();
            settleHeap();
            const auto t0 = Clock::now();
            con->BeginTrans();
            for (const Platform::Params &p : rows)
                con->Execute(sql, p);
            con->CommitTrans();
            finish(state, run, since(t0));
            con->Close();
            sqlite3 *check = openDirect(db.databasePath(), db.key());
            const long long n = countRows(check);
            sqlite3_close(check);
            if (n != gRows) {
                state.SkipWithError("the layer did not insert every row");
                break;
            }
        }
        setCounters(state, run, false);
    } catch (const std::exception &e) {
        state.SkipWithError(e.what());
    }
}

void InsertDirect(benchmark::State &state)
{
    try {
        const std::vector<RawRow> &rows = rawRows();
        Run run{"Insert/Direct", {}, {}};
        for (auto _ : state) {
            TestSupport::FreshDatabase db;
            sqlite3 *direct = openDirect(db.databasePath(), db.key());
            settleHeap();
            const auto t0 = Clock::now();
            try {
                insertDirect(direct, rows);
            } catch (...) {
                sqlite3_close(direct);
                throw;
            }
            finish(state, run, since(t0));
            const long long n = countRows(direct);
            sqlite3_close(direct);
            if (n != gRows) {
                state.SkipWithError("the direct insert did not insert every row");
                break;
            }
        }
        setCounters(state, run, false);
    } catch (const std::exception &e) {
        state.SkipWithError(e.what());
    }
}

// The ratio of the median wall times of the iterations (robust against a
// burst of load on the machine during one of them), with the mean ratio.
void printRatio(const char *what, const char *layer, const char *direct)
{
    const auto &a = gTimes[layer];
    const auto &b = gTimes[direct];
    if (a.empty() || b.empty()) {
        std::printf("%s ratio: n/a (run both %s and %s)\n", what, layer, direct);
        return;
    }
    const double la = median(a), di = median(b);
    std::printf("%s ratio: %.2f (target <= 1.5)   layer %.1f ms, direct %.1f ms (median of %zu/%zu iterations); "
                "ratio of means %.2f\n",
                what, la / di, la * 1e3, di * 1e3, a.size(), b.size(), mean(a) / mean(b));
}

}  // namespace

int main(int argc, char **argv)
{
    return runMain(
        argc, argv,
        [](const char *arg) {
            if (std::strncmp(arg, "--rows=", 7) != 0)
                return Option::NotOurs;
            gRows = std::atoi(arg + 7);
            if (gRows < 1) {
                std::fprintf(stderr, "--rows must be a positive number\n");
                return Option::Refused;
            }
            return Option::Taken;
        },
        [] {
            for (const auto &[name, fn] :
                 {std::pair{"Read/Layer", &ReadLayer}, std::pair{"Read/Direct", &ReadDirect},
                  std::pair{"Insert/Layer", &InsertLayer}, std::pair{"Insert/Direct", &InsertDirect}})
                timed(benchmark::RegisterBenchmark(name, fn));
        },
        [] {
            std::printf("\nrows: %d, page size %ld\n", gRows, kPageSize);
            printRatio("read", "Read/Layer", "Read/Direct");
            printRatio("insert", "Insert/Layer", "Insert/Direct");
            gRead.reset();
        });
}

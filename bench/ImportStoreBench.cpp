// The import store (ClsKOVAQEL::pCekFaktur + ImporDataFaktur, as the invoice
// import runs them for each line) against the same rows inserted directly on
// the sqlite3 C API with one transaction per row, in the same run, on
// encrypted database files made from the project's schema that already hold
// many invoices.
//
//   ImportStoreBench [--lines=N] [--base=A,B,...] [Google Benchmark flags]
//
//   Store/<base>   N invoice lines (default 10000) through the duplicate test
//                  and the store, on a copy of a file already holding <base>
//                  invoices (default 100000 and 10000). Most lines are new
//                  numbers; one in twenty is a new version (correction 1) of
//                  an invoice of the file, which the store supersedes; one in
//                  ten names a counterparty not recorded yet.
//   Direct/<base>  the same N rows as the store writes them, each inserted with
//                  BEGIN, one bound INSERT, COMMIT on a copy of the same file.
//
// Only the N lines are timed (manual timing): making the files, copying them,
// opening connections (key derivation) and building the lines are not. At the
// end the ratios store/direct per table size, and the growth of the per-line
// cost from the smallest to the largest table, are printed, with the query
// plans of the store's look-ups.

#include "BenchSupport.h"
#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "Platform/DataAccess.h"
#include "Platform/MessageService.h"
#include "TestSupport.h"

#include <benchmark/benchmark.h>
#include <sqlcipher/sqlite3.h>

#include <QDate>
#include <QFile>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace BenchSupport;

int gLines = 10000;
std::vector<int> gBases = {100000, 10000};
constexpr int kPartners = 2000;
constexpr int kMonth = 3;
constexpr int kYear = 2007;
const QString kOwnNpwp = QStringLiteral("013456789012000");

QString partnerNumber(int i) { return QStringLiteral("02%1000").arg(i, 10, 10, QLatin1Char('0')); }
QString newPartnerNumber(int i) { return QStringLiteral("03%1000").arg(i, 10, 10, QLatin1Char('0')); }
QString serial(int n) { return QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0')); }

// Rows of the file: row r is of month 1 + r % 12, and one in ten is a credit note.
bool isCreditNote(int r) { return r % 10 == 9; }
// Lines of the import: one in twenty is a new version of an invoice of the
// file, one in ten names a counterparty not recorded yet.
bool isNewVersion(int i) { return i % 20 == 5; }
bool isNewPartner(int i) { return i % 10 == 7; }
int newVersionCount() { return (gLines + 14) / 20; }

// ---------------------------------------------------------------- direct C API

// One DAT_FAKTUR row as bound values: texts, or whole numbers.
struct Cell {
    bool isText;
    std::string text;
    long long number;
};
using RawRow = std::vector<Cell>;

Cell T(const QString &s) { return {true, s.toStdString(), 0}; }
Cell N(long long n) { return {false, std::string(), n}; }

const char *const kInsertSql =
    "INSERT INTO DAT_FAKTUR VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)";

void bindRow(sqlite3_stmt *st, const RawRow &row)
{
    for (size_t i = 0; i < row.size(); ++i) {
        const Cell &c = row[i];
        if (c.isText)
            sqlite3_bind_text(st, static_cast<int>(i) + 1, c.text.data(), static_cast<int>(c.text.size()),
                              SQLITE_STATIC);
        else
            sqlite3_bind_int64(st, static_cast<int>(i) + 1, c.number);
    }
}

// ---------------------------------------------------------------- data

// The invoices a file holds before the import: one taxpayer, twelve months
// of 2007, counterparties from a pool, mostly standard invoices.
std::vector<RawRow> baseRows(int count)
{
    std::mt19937_64 rng(20070301);
    std::vector<RawRow> rows;
    rows.reserve(count);
    for (int r = 0; r < count; ++r) {
        const int month = 1 + r % 12;
        const QDate date(kYear, month, 1 + static_cast<int>(rng() % 28));
        const int kind = isCreditNote(r) ? 2 : 1;
        const long long dpp = 1000000 + static_cast<long long>(rng() % 5000000000LL);
        rows.push_back({T(kOwnNpwp), T(partnerNumber(r % kPartners)), T(QStringLiteral("PT Mitra %1").arg(r % kPartners)),
                        T(QStringLiteral("000")),
                        T(kind == 2 ? QStringLiteral("RET-%1").arg(r) : QStringLiteral("07") + serial(r + 1)),
                        T(date.toString(Qt::ISODate)), T(QString()), T(QString()), N(1 + static_cast<int>(rng() % 2)),
                        N(0), T(QStringLiteral("010")), N(kind), N(month), N(kYear), N(0), T(QString()),
                        T(QString()), T(QString()), N(dpp), N(dpp / 10), N(0), N(0), N(0), N(0)});
    }
    return rows;
}

// The invoice lines of the import, all of March 2007.
std::vector<QStringList> importLines(int base, int count)
{
    std::mt19937_64 rng(20070415);
    // The March invoices of the file, in a random order: each new version
    // takes the next one, so that no number is carried twice.
    std::vector<int> march;
    for (int r = kMonth - 1; r < base; r += 12)
        if (!isCreditNote(r))
            march.push_back(r);
    std::shuffle(march.begin(), march.end(), rng);
    if (static_cast<int>(march.size()) < newVersionCount())
        throw std::runtime_error("the file holds too few March invoices for the new versions of the import");
    size_t nextMarch = 0;

    std::vector<QStringList> lines;
    lines.reserve(count);
    for (int i = 0; i < count; ++i) {
        const int day = 1 + static_cast<int>(rng() % 28);
        const QString date = QStringLiteral("%1/03/2007").arg(day, 2, 10, QLatin1Char('0'));
        QString partner = partnerNumber(static_cast<int>(rng() % kPartners));
        QString number = serial(base + i + 1);
        QString corr = QStringLiteral("0");
        if (isNewVersion(i)) {
            const int r = march[nextMarch++];
            partner = partnerNumber(r % kPartners);
            number = serial(r + 1);
            corr = QStringLiteral("1");
        } else if (isNewPartner(i)) {
            partner = newPartnerNumber(i);
        }
        const long long dpp = 1000000 + static_cast<long long>(rng() % 500000000LL);
        lines.push_back({QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"), partner,
                         QStringLiteral("PT Impor %1").arg(i), QStringLiteral("000"), QStringLiteral("07"), number,
                         date, QString::number(kMonth), QString::number(kYear), corr, date, date, QString(),
                         QString::number(dpp), QString::number(dpp / 10), QStringLiteral("0")});
    }
    return lines;
}

// The row the store writes for a line.
RawRow storedRow(const QStringList &e)
{
    const QDate date = QDate::fromString(e[9], QStringLiteral("dd/MM/yyyy"));
    return {T(kOwnNpwp), T(e[4]), T(e[5]), T(e[6]), T(e[7] + e[8]), T(date.toString(Qt::ISODate)), T(QString()),
            T(QString()), N(e[0].toInt()), N(e[1].toInt()), T(QStringLiteral("010")), N(e[3].toInt()),
            N(e[10].toInt()), N(e[11].toInt()), N(e[12].toInt()), T(e[13]), T(e[14]), T(e[15]),
            N(e[16].toLongLong()), N(e[17].toLongLong()), N(e[18].toLongLong()), N(0), N(0), N(0)};
}

// ---------------------------------------------------------------- fixtures

// A file made by the project's database command holding `base` invoices and
// their counterparties, made once per process; each iteration works on a copy.
struct BaseFile {
    std::unique_ptr<TestSupport::FreshDatabase> db;
    QString key;  // kept: the settings of the environment made last answer for every file
    int base = 0;
    std::vector<QStringList> lines;
    std::vector<RawRow> rows;

    explicit BaseFile(int count) : base(count)
    {
        db = std::make_unique<TestSupport::FreshDatabase>();
        key = db->key();
        sqlite3 *direct = openDirect(db->databasePath(), key);
        try {
            execDirect(direct, "BEGIN");
            sqlite3_stmt *st = nullptr;
            if (sqlite3_prepare_v2(direct, kInsertSql, -1, &st, nullptr) != SQLITE_OK)
                sqlFail(direct, "prepare insert");
            for (const RawRow &row : baseRows(count)) {
                bindRow(st, row);
                if (sqlite3_step(st) != SQLITE_DONE) {
                    sqlite3_finalize(st);
                    sqlFail(direct, "insert");
                }
                sqlite3_reset(st);
            }
            sqlite3_finalize(st);
            if (sqlite3_prepare_v2(direct,
                                   "INSERT INTO PARTNER_INFO (NPWP_PARTNER, NAMA_WP_PARTNER, ALAMAT_PARTNER) "
                                   "VALUES (?, ?, '-')",
                                   -1, &st, nullptr) != SQLITE_OK)
                sqlFail(direct, "prepare partner");
            for (int p = 0; p < kPartners; ++p) {
                const std::string n = partnerNumber(p).toStdString();
                const std::string name = QStringLiteral("PT Mitra %1").arg(p).toStdString();
                sqlite3_bind_text(st, 1, n.data(), static_cast<int>(n.size()), SQLITE_STATIC);
                sqlite3_bind_text(st, 2, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
                if (sqlite3_step(st) != SQLITE_DONE) {
                    sqlite3_finalize(st);
                    sqlFail(direct, "insert partner");
                }
                sqlite3_reset(st);
            }
            sqlite3_finalize(st);
            execDirect(direct, "COMMIT");
        } catch (...) {
            sqlite3_close(direct);
            throw;
        }
        sqlite3_close(direct);
        lines = importLines(count, gLines);
        rows.reserve(lines.size());
        for (const QStringList &l : lines)
            rows.push_back(storedRow(l));
    }

    // A fresh copy of the file to work on.
    QString copy() const
    {
        const QString work = db->path(QStringLiteral("work.db"));
        QFile::remove(work);
        if (!QFile::copy(db->databasePath(), work))
            throw std::runtime_error("cannot copy the base file");
        return work;
    }
};

std::map<int, std::unique_ptr<BaseFile>> gFiles;

BaseFile &baseFile(int count)
{
    auto &f = gFiles[count];
    if (!f)
        f = std::make_unique<BaseFile>(count);
    return *f;
}

std::map<std::string, std::vector<double>> gTimes;  // wall seconds per iteration
std::map<std::string, std::vector<double>> gCpu;    // processor seconds of this thread per iteration

double cpuNow()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// The timed part of one iteration: wall and processor time.
struct Timer {
    Clock::time_point wall = Clock::now();
    double cpu = cpuNow();
};

void finish(benchmark::State &state, const std::string &name, const Timer &t)
{
    const double seconds = since(t.wall);
    gCpu[name].push_back(cpuNow() - t.cpu);
    state.SetIterationTime(seconds);
    gTimes[name].push_back(seconds);
}

void setCounters(benchmark::State &state, const std::string &name)
{
    const auto &t = gTimes[name];
    if (t.empty())
        return;
    state.counters["lines"] = gLines;
    state.counters["us_per_line"] = mean(t) * 1e6 / gLines;
    state.counters["cpu_us_per_line"] = mean(gCpu[name]) * 1e6 / gLines;
}

Platform::ConnectionPtr openLayer(const QString &path, const QString &key)
{
    Platform::ConnectionPtr con = Platform::Connection::create();
    con->setCursorLocation(Platform::CursorLocation::Client);
    con->OpenFile(path, key);
    return con;
}

// ---------------------------------------------------------------- benchmarks

void Store(benchmark::State &state, int base)
{
    const std::string name = "Store/" + std::to_string(base);
    try {
        BaseFile &f = baseFile(base);
        for (auto _ : state) {
            const QString work = f.copy();
            Platform::ConnectionPtr con = openLayer(work, f.key);
            Platform::ScopedScriptedMessages msgs;
            ClsKOVAQEL lib;
            int refused = 0;
            const Timer t0;
            for (QStringList line : f.lines) {
                QString &branch = line[6];
                const QString reason = lib.pCekFaktur(con, kOwnNpwp, line[7] + line[8], kMonth, kYear,
                                                      static_cast<short>(line[12].toInt()), branch,
                                                      static_cast<short>(line[3].toInt()), line[4]);
                if (!reason.isEmpty()) {
                    ++refused;
                    continue;
                }
                lib.ImporDataFaktur(con, kOwnNpwp, line);
            }
            finish(state, name, t0);
            con->Close();
            if (refused || !msgs->messages().empty()) {
                state.SkipWithError("the store refused lines or showed messages");
                break;
            }
            sqlite3 *check = openDirect(work, f.key);
            const long long n = countDirect(check, "SELECT count(*) FROM DAT_FAKTUR");
            const long long superseded = countDirect(check, "SELECT count(*) FROM DAT_FAKTUR WHERE FlagSN = 1");
            sqlite3_close(check);
            if (n != base + gLines || superseded != newVersionCount()) {
                state.SkipWithError("the store did not write what was expected");
                break;
            }
        }
        setCounters(state, name);
    } catch (const std::exception &e) {
        state.SkipWithError(e.what());
    }
}

void Direct(benchmark::State &state, int base)
{
    const std::string name = "Direct/" + std::to_string(base);
    try {
        BaseFile &f = baseFile(base);
        for (auto _ : state) {
            const QString work = f.copy();
            sqlite3 *db = openDirect(work, f.key);
            sqlite3_stmt *st = nullptr;
            if (sqlite3_prepare_v2(db, kInsertSql, -1, &st, nullptr) != SQLITE_OK) {
                sqlite3_close(db);
                throw std::runtime_error("prepare insert");
            }
            const Timer t0;
            try {
                for (const RawRow &row : f.rows) {
                    execDirect(db, "BEGIN");
                    bindRow(st, row);
                    if (sqlite3_step(st) != SQLITE_DONE)
                        sqlFail(db, "insert");
                    sqlite3_reset(st);
                    execDirect(db, "COMMIT");
                }
            } catch (...) {
                sqlite3_finalize(st);
                sqlite3_close(db);
                throw;
            }
            finish(state, name, t0);
            sqlite3_finalize(st);
            const long long n = countDirect(db, "SELECT count(*) FROM DAT_FAKTUR");
            sqlite3_close(db);
            if (n != base + gLines) {
                state.SkipWithError("the direct insert did not insert every row");
                break;
            }
        }
        setCounters(state, name);
    } catch (const std::exception &e) {
        state.SkipWithError(e.what());
    }
}

// The plans of the look-ups and the supersede that the store runs per line.
void printPlans(int base)
{
    BaseFile &f = baseFile(base);
    Platform::ConnectionPtr con = openLayer(f.db->databasePath(), f.key);
    const std::vector<std::pair<const char *, QString>> statements = {
        {"duplicate test",
         QStringLiteral("SELECT * FROM DAT_FAKTUR WHERE NPWP = ? AND NPWP_PARTNER = ? AND KodeCabang = ? AND "
                        "NoSeriFaktur = ? AND ThPjk = ? AND FlagSN = ?")},
        {"supersede",
         QStringLiteral("UPDATE DAT_FAKTUR SET FlagSN = ? WHERE NoSeriFaktur = ? AND KodeCabang = ? AND JnsDokumen = ? "
                        "AND MsPjk = ? AND ThPjk = ? AND KdPmbtln < ? AND FlagSN = ? AND NPWP = ? AND "
                        "NPWP_PARTNER = ?")},
        {"counterparty", QStringLiteral("SELECT NPWP_PARTNER FROM PARTNER_INFO WHERE NPWP_PARTNER = ?")},
        // Not timed here: the version copy and removal of one document.
        {"version delete",
         QStringLiteral("DELETE FROM DAT_FAKTUR WHERE NPWP = ? AND NPWP_PARTNER = ? AND KodeCabang = ? AND "
                        "NoSeriFaktur = ? AND MsPjk = ? AND ThPjk = ? AND KdPmbtln = ?")},
        {"version mark",
         QStringLiteral("UPDATE DAT_FAKTUR SET FlagSN = ? WHERE KodeCabang = ? AND NPWP_PARTNER = ? AND "
                        "NoSeriFaktur = ? AND MsPjk = ? AND ThPjk = ? AND KdPmbtln = ?")},
        {"replaced mark",
         QStringLiteral("UPDATE DAT_FAKTUR SET FlagSN = 0 WHERE NoSeriFaktur = ? AND NPWP_PARTNER = ? AND MsPjk = ? "
                        "AND ThPjk = ? AND FlagSN = ?")},
    };
    std::printf("query plans (%d invoices):\n", base);
    for (const auto &[what, sql] : statements) {
        auto rs = Platform::Recordset::create();
        rs->Open(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, con, Platform::Params(sql.count(QLatin1Char('?'))));
        for (; !rs->EOF_(); rs->MoveNext())
            std::printf("  %-15s %s\n", what, rs->Fields(rs->FieldCount() - 1).toString().toStdString().c_str());
    }
    con->Close();
}

void printRatio(const std::string &what, const std::string &a, const std::string &b, const char *target)
{
    const auto &ta = gTimes[a];
    const auto &tb = gTimes[b];
    if (ta.empty() || tb.empty()) {
        std::printf("%s: n/a (run both %s and %s)\n", what.c_str(), a.c_str(), b.c_str());
        return;
    }
    const double ma = mean(ta), mb = mean(tb);
    const double ca = mean(gCpu[a]), cb = mean(gCpu[b]);
    const double best = *std::min_element(ta.begin(), ta.end()) / *std::min_element(tb.begin(), tb.end());
    std::printf("%s: wall %.2f, processor %.2f %s\n"
                "    %s %.1f us/line (processor %.1f), %s %.1f us/line (processor %.1f); mean of %zu/%zu, "
                "best-of wall ratio %.2f\n",
                what.c_str(), ma / mb, ca / cb, target, a.c_str(), ma * 1e6 / gLines, ca * 1e6 / gLines, b.c_str(),
                mb * 1e6 / gLines, cb * 1e6 / gLines, ta.size(), tb.size(), best);
}

}  // namespace

int main(int argc, char **argv)
{
    return runMain(
        argc, argv,
        [](const char *arg) {
            if (std::strncmp(arg, "--lines=", 8) == 0) {
                gLines = std::atoi(arg + 8);
                if (gLines < 10) {
                    std::fprintf(stderr, "--lines must be at least 10\n");
                    return Option::Refused;
                }
                return Option::Taken;
            }
            if (std::strncmp(arg, "--base=", 7) == 0) {
                gBases.clear();
                for (const QString &s : QString::fromLocal8Bit(arg + 7).split(QLatin1Char(','), Qt::SkipEmptyParts))
                    gBases.push_back(s.toInt());
                if (gBases.empty() || std::any_of(gBases.begin(), gBases.end(), [](int b) { return b < 12; })) {
                    std::fprintf(stderr, "--base takes table sizes of at least 12, separated by commas\n");
                    return Option::Refused;
                }
                return Option::Taken;
            }
            return Option::NotOurs;
        },
        [] {
            for (int base : gBases) {
                for (const auto &[kind, fn] : {std::pair{"Store/", &Store}, std::pair{"Direct/", &Direct}})
                    timed(benchmark::RegisterBenchmark((kind + std::to_string(base)).c_str(), fn, base));
            }
        },
        [] {
            std::printf("\nlines: %d\n", gLines);
            for (int base : gBases)
                printRatio("store/direct, " + std::to_string(base) + " invoices", "Store/" + std::to_string(base),
                           "Direct/" + std::to_string(base), "");
            const int smallest = *std::min_element(gBases.begin(), gBases.end());
            const int largest = *std::max_element(gBases.begin(), gBases.end());
            if (smallest != largest) {
                printRatio("store per-line growth " + std::to_string(smallest) + " -> " + std::to_string(largest),
                           "Store/" + std::to_string(largest), "Store/" + std::to_string(smallest),
                           "(flat: about 1)");
                printRatio("direct per-line growth " + std::to_string(smallest) + " -> " + std::to_string(largest),
                           "Direct/" + std::to_string(largest), "Direct/" + std::to_string(smallest),
                           "(flat: about 1)");
            }
            printPlans(largest);
            gFiles.clear();
        });
}

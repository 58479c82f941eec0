/*
 * Shared helpers for the benchmark programs: thin wrappers over the sqlite3 C API that turn a
 * failing call into std::runtime_error through sqlFail, a database file filled in one transaction,
 * wall and thread processor clocks, and the pair timing with its reports. alternate appends each
 * pair's wall seconds to a process-wide map under one name, and finishPart appends processor
 * seconds to another under its own name. pairSummary and cpuPairSummary later match those entries
 * by index, so both sides must be recorded in pair order. runMain strips the program's own
 * options, runs the registered benchmarks and then calls the report, which reads these maps.
 */
#include "BenchSupport.h"

#include <sqlcipher/sqlite3.h>

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <string>

namespace BenchSupport {

void sqlFail(sqlite3 *db, const char *what)
{
    // A null handle means the open could not even allocate one, so there is no error message to
    // ask for.
    throw std::runtime_error(std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}

sqlite3 *openDirect(const QString &path, const QString &key)
{
    sqlite3 *db = nullptr;
    // sqlite3_open_v2 can hand back a handle even when it fails, so the handle is closed before
    // throwing.
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        const std::string msg = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        throw std::runtime_error("open: " + msg);
    }
    const QByteArray k = key.toUtf8();
    // The result of sqlite3_key is not checked; a wrong key only shows when the following read of
    // sqlite_master fails.
    sqlite3_key(db, k.constData(), k.size());
    if (sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK) {
        const std::string msg = sqlite3_errmsg(db);
        sqlite3_close(db);
        throw std::runtime_error("key check: " + msg);
    }
    return db;
}

void execDirect(sqlite3 *db, const char *sql)
{
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        sqlFail(db, sql);
}

long long countDirect(sqlite3 *db, const char *sql) { return Prepared(db, sql).count(); }

Prepared::Prepared(sqlite3 *db, const char *sql) : db_(db)
{
    // The SQL text itself becomes the message prefix of the error.
    if (sqlite3_prepare_v2(db, sql, -1, &st_, nullptr) != SQLITE_OK)
        sqlFail(db, sql);
}

Prepared::~Prepared() { sqlite3_finalize(st_); }

void Prepared::text(int i, const QByteArray &t)
{
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the temporaries built by the char* and
    // QString overloads may die after this call.
    sqlite3_bind_text(st_, i, t.constData(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
}

void Prepared::number(int i, long long n) { sqlite3_bind_int64(st_, i, n); }

bool Prepared::run(const char *what)
{
    // The result is whether the first step gave a row; any further rows are drained to reach
    // SQLITE_DONE.
    int rc = sqlite3_step(st_);
    const bool row = rc == SQLITE_ROW;
    while (rc == SQLITE_ROW)
        rc = sqlite3_step(st_);
    // Reset before the error check, so the statement can be run again even after sqlFail throws.
    sqlite3_reset(st_);
    if (rc != SQLITE_DONE)
        sqlFail(db_, what);
    return row;
}

long long Prepared::count()
{
    // A failing step also gives -1 rather than throwing.
    const long long n = sqlite3_step(st_) == SQLITE_ROW ? sqlite3_column_int64(st_, 0) : -1;
    sqlite3_reset(st_);
    return n;
}

void runEach(sqlite3 *db, const char *sql, int count, const std::function<void(sqlite3_stmt *, int)> &bind,
             const char *what)
{
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
        sqlFail(db, (std::string("prepare ") + what).c_str());
    // Run i gets bind(st, i) for i from 0 to count-1; the raw statement is finalized before
    // sqlFail throws.
    for (int i = 0; i < count; ++i) {
        bind(st, i);
        if (sqlite3_step(st) != SQLITE_DONE) {
            sqlite3_finalize(st);
            sqlFail(db, what);
        }
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
}

// ---------------------------------------------------------------- database files

BenchFile::BenchFile(const std::function<void(sqlite3 *direct)> &fill)
    : db(std::make_unique<TestSupport::FreshDatabase>()), key(db->key())
{
    // Without a fill, no direct connection is opened at all.
    if (!fill)
        return;
    sqlite3 *direct = openDirect(path(), key);
    // The raw handle is closed on any exception; closing with the transaction still open lets
    // SQLite roll the partial fill back.
    try {
        execDirect(direct, "BEGIN");
        fill(direct);
        execDirect(direct, "COMMIT");
    } catch (...) {
        sqlite3_close(direct);
        throw;
    }
    sqlite3_close(direct);
}

Platform::ConnectionPtr openLayer(const QString &path, const QString &key)
{
    Platform::ConnectionPtr con = Platform::Connection::create();
    con->setCursorLocation(Platform::CursorLocation::Client);
    con->OpenFile(path, key);
    return con;
}

// ---------------------------------------------------------------- timing

double since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

double cpuNow()
{
    timespec ts{};
    // CLOCK_THREAD_CPUTIME_ID counts only this thread's running time, not time spent waiting for a
    // processor; tv_sec 2 and tv_nsec 500000000 give 2.5.
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double mean(const std::vector<double> &v)
{
    return v.empty() ? 0 : std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
}

namespace {
// Processor seconds by name, in the order finishPart recorded them; operator[] creates an empty
// list for a new name.
std::map<std::string, std::vector<double>> gCpu;
}  // namespace

std::vector<double> &cpuTimes(const std::string &name) { return gCpu[name]; }

// ---------------------------------------------------------------- pairs

namespace {
struct PairTimes {
    std::vector<double> project, baseline;
};
std::map<std::string, PairTimes> gPairs;
}  // namespace

double finishPart(const std::string &name, const Start &start)
{
    const double seconds = since(start.wall);
    // Wall time is read first, so storing the processor figure does not count toward the returned
    // seconds.
    gCpu[name].push_back(cpuNow() - start.cpu);
    return seconds;
}

void alternate(benchmark::State &state, const std::string &what, const TimedPart &project,
               const TimedPart &baseline)
{
    // Entries accumulate across every run under the same name.
    PairTimes &times = gPairs[what];
    std::size_t pair = 0;
    try {
        for (auto _ : state) {
            double p = 0, b = 0;
            // Pair 0 runs the project first, pair 1 the baseline first, pair 2 the project first
            // again, and so on.
            if (pair++ % 2 == 0) {
                p = project();
                b = baseline();
            } else {
                b = baseline();
                p = project();
            }
            times.project.push_back(p);
            times.baseline.push_back(b);
            // Only the project side's time is reported to the library; the baseline is kept solely
            // for the ratios.
            state.SetIterationTime(p);
        }
    } catch (const std::exception &e) {
        // An exception ends the loop, but the pairs already recorded stay in gPairs.
        state.SkipWithError(e.what());
    }
}

void paired(benchmark::internal::Benchmark *b)
{
    // Iterations are fixed at kPairs so that every comparison has the same number of pairs.
    b->Unit(benchmark::kMillisecond)->Iterations(kPairs)->UseManualTime();
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    // For {3, 1, 2} the sorted middle is 2; for {4, 1, 3, 2} it is (2 + 3) / 2 = 2.5.
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

PairSummary pairSummary(const std::string &what)
{
    PairSummary s;
    const auto it = gPairs.find(what);
    if (it == gPairs.end())
        return s;
    const PairTimes &t = it->second;
    std::vector<double> ratios;
    // Pairs with a zero baseline are skipped, so pairs may be fewer than the recorded count, while
    // both medians below still use every entry.
    for (std::size_t i = 0; i < t.project.size() && i < t.baseline.size(); ++i)
        if (t.baseline[i] > 0)
            ratios.push_back(t.project[i] / t.baseline[i]);
    if (ratios.empty())
        return s;
    s.pairs = ratios.size();
    s.minRatio = *std::min_element(ratios.begin(), ratios.end());
    s.medianRatio = median(ratios);
    s.projectMedian = median(t.project);
    s.baselineMedian = median(t.baseline);
    return s;
}

void printPairs(const std::string &what, const char *note, const std::string &label)
{
    // A reference to whichever string is chosen; both outlive this call.
    const std::string &shown = label.empty() ? what : label;
    const PairSummary s = pairSummary(what);
    if (s.pairs == 0) {
        std::printf("%s: n/a (not run)\n", shown.c_str());
        return;
    }
    std::printf("%s: project/baseline min %.2f median %.2f %s (project median %.2f ms, baseline median %.2f ms, "
                "%zu pairs)\n",
                shown.c_str(), s.minRatio, s.medianRatio, note, s.projectMedian * 1e3, s.baselineMedian * 1e3, s.pairs);
}

PairSummary cpuPairSummary(const std::string &project, const std::string &baseline)
{
    PairSummary s;
    // operator[] here inserts empty lists for names never recorded, which then give no pairs.
    const std::vector<double> &p = gCpu[project];
    const std::vector<double> &b = gCpu[baseline];
    std::vector<double> ratios;
    for (std::size_t i = 0; i < p.size() && i < b.size(); ++i)
        if (b[i] > 0)
            ratios.push_back(p[i] / b[i]);
    if (ratios.empty())
        return s;
    s.pairs = ratios.size();
    s.minRatio = *std::min_element(ratios.begin(), ratios.end());
    s.medianRatio = median(ratios);
    s.projectMedian = median(p);
    s.baselineMedian = median(b);
    return s;
}

void printCpuPairs(const std::string &project, const std::string &baseline)
{
    const PairSummary s = cpuPairSummary(project, baseline);
    if (s.pairs == 0)
        return;
    std::printf("    processor: project/baseline min %.2f median %.2f (project median %.2f ms, baseline median %.2f ms, "
                "%zu pairs)\n",
                s.minRatio, s.medianRatio, s.projectMedian * 1e3, s.baselineMedian * 1e3, s.pairs);
}

void printCpuPairs(const std::string &what, const char *note, const std::string &label)
{
    // The two sides are looked up under what with the suffixes "/project" and "/baseline", as
    // finishPart was given them.
    const PairSummary s = cpuPairSummary(what + "/project", what + "/baseline");
    if (s.pairs == 0) {
        std::printf("%s: n/a (not run)\n", label.c_str());
        return;
    }
    std::printf("%s: project/baseline min %.2f median %.2f %s (project median %.2f ms, baseline median %.2f ms, "
                "%zu pairs)\n",
                label.c_str(), s.minRatio, s.medianRatio, note, s.projectMedian * 1e3, s.baselineMedian * 1e3, s.pairs);
}

// ---------------------------------------------------------------- memory

long long statusBytes(const char *key)
{
    // This file exists only on Linux; elsewhere the open fails and -1 is returned.
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

bool resetPeak()
{
    // On Linux, writing "5" to clear_refs resets the peak resident set size that VmHWM reports.
    FILE *f = std::fopen("/proc/self/clear_refs", "w");
    if (!f)
        return false;
    const bool ok = std::fputs("5", f) >= 0;
    return std::fclose(f) == 0 && ok;
}

// ---------------------------------------------------------------- main

Option wholeNumber(const char *arg, const char *name, int least, int &value)
{
    const size_t n = std::strlen(name);
    // The name must be followed directly by '=', so "--rowsx=3" and a bare "--rows" are NotOurs.
    if (std::strncmp(arg, name, n) != 0 || arg[n] != '=')
        return Option::NotOurs;
    // atoi gives 0 for text that is not a number, so "--rows=abc" is refused whenever least is
    // above 0.
    value = std::atoi(arg + n + 1);
    if (value < least) {
        std::fprintf(stderr, "%s must be at least %d\n", name, least);
        return Option::Refused;
    }
    return Option::Taken;
}

int runMain(int argc, char **argv, const std::function<Option(const char *arg)> &option,
            const std::function<void()> &registerAll, const std::function<void()> &report)
{
    // Held in an optional so the application lives until runMain returns; an application the
    // caller already made is reused.
    std::optional<QCoreApplication> app;
    if (!QCoreApplication::instance())
        app.emplace(argc, argv);

    // Our own options, taken out before the benchmark library sees the rest.
    std::vector<char *> args;
    for (int i = 0; i < argc; ++i) {
        // argv[0], the program name, is always passed on untouched.
        if (i > 0) {
            const Option o = option(argv[i]);
            if (o == Option::Refused)
                return 1;
            if (o == Option::Taken)
                continue;
        }
        args.push_back(argv[i]);
    }
    int count = static_cast<int>(args.size());
    // The terminating null follows argv's convention and is not included in count.
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    // Any flag left unknown to both this program and the library ends the run with exit code 1.
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;

    registerAll();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The report runs after Shutdown, when every pair and processor time is recorded.
    report();
    return 0;
}

}  // namespace BenchSupport

#pragma once

// What the benchmarks share: the database file of a run and the data layer's
// connection on it, the sqlite3 C API side of a comparison (opening an
// encrypted file, running and counting), the timing of a comparison in
// alternating pairs of project and baseline iterations with the least and
// the median of the pair ratios, the memory figures of the process, and the
// program's main with its QCoreApplication and own options.

#include "Platform/DataAccess.h"
#include "TestSupport.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QString>

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace BenchSupport {

using Clock = std::chrono::steady_clock;

// ---------------------------------------------------------------- direct C API

// Throws std::runtime_error "<what>: <message of db>".
[[noreturn]] void sqlFail(sqlite3 *db, const char *what);

// Opens an existing file as the layer does: read-write, keyed, and the key
// checked (the key derivation happens here, outside any timed part).
sqlite3 *openDirect(const QString &path, const QString &key);

void execDirect(sqlite3 *db, const char *sql);

// The one whole number a query such as "SELECT count(*) ..." gives; -1 for no row.
long long countDirect(sqlite3 *db, const char *sql);

// A statement prepared once (failing as sqlFail), finalized with the object:
// the baselines' statements, bound and stepped in the timed parts.
class Prepared {
public:
    Prepared(sqlite3 *db, const char *sql);
    ~Prepared();
    Prepared(const Prepared &) = delete;
    Prepared &operator=(const Prepared &) = delete;
    sqlite3_stmt *get() const { return st_; }

    void text(int i, const QByteArray &t);
    void text(int i, const char *t) { text(i, QByteArray(t)); }
    void text(int i, const QString &t) { text(i, t.toUtf8()); }
    void number(int i, long long n);
    // Steps to the end and resets; whether a row came. Throws "<what>: ..."
    // when a step fails.
    bool run(const char *what);
    // The whole number of its first row's first column (a count), reset for
    // the next run; -1 for no row.
    long long count();

private:
    sqlite3 *db_;
    sqlite3_stmt *st_ = nullptr;
};

// Prepares `sql` and runs it `count` times, the values of run i bound by
// `bind(statement, i)`; throws "<what>: ..." when a run fails.
void runEach(sqlite3 *db, const char *sql, int count, const std::function<void(sqlite3_stmt *, int)> &bind,
             const char *what = "insert");

// ---------------------------------------------------------------- database files

// A file made by the project's database command, filled (when `fill` is
// given) on a direct connection inside one transaction.
struct BenchFile {
    std::unique_ptr<TestSupport::FreshDatabase> db;
    QString key;

    explicit BenchFile(const std::function<void(sqlite3 *direct)> &fill = {});
    QString path() const { return db->databasePath(); }
};

// A connection of the data layer on an existing file, with the client-side
// cursor the programs use.
Platform::ConnectionPtr openLayer(const QString &path, const QString &key);

// ---------------------------------------------------------------- timing

double since(Clock::time_point t0);

// Processor seconds of this thread so far.
double cpuNow();

// The mean of the values; 0 for none.
double mean(const std::vector<double> &v);

// The start of a timed part: wall clock and processor time of this thread.
struct Start {
    Clock::time_point wall = Clock::now();
    double cpu = cpuNow();
};

// Processor seconds of the timed parts kept by finishPart, by name.
std::vector<double> &cpuTimes(const std::string &name);

// ---------------------------------------------------------------- pairs

// A comparison is measured in pairs: one project iteration and one baseline
// iteration right after each other, the project first in even pairs and the
// baseline first in odd ones, so that the drift of a shared machine falls
// on both sides of a pair alike. The result is the ratio project/baseline of
// each pair, of which the least and the median are printed.

// Pairs of every comparison.
constexpr int kPairs = 9;

// One timed iteration of a side: its untimed preparation done by itself, it
// gives the wall seconds of its timed part (since(start.wall) or finishPart).
using TimedPart = std::function<double()>;

// The wall seconds since `start`, also kept as processor time under `name`
// (for the comparisons that print it).
double finishPart(const std::string &name, const Start &start);

// The iterations of `state` as pairs of `project` and `baseline`; both times
// kept under `what`, the pair's project time being the iteration's time.
// A side that throws ends the benchmark with its message.
void alternate(benchmark::State &state, const std::string &what, const TimedPart &project,
               const TimedPart &baseline);

// A pair benchmark: kPairs iterations, manual timing in milliseconds.
void paired(benchmark::internal::Benchmark *b);

struct PairSummary {
    std::size_t pairs = 0;
    double minRatio = 0, medianRatio = 0;    // project/baseline of a pair
    double projectMedian = 0, baselineMedian = 0;  // seconds
};

// The pairs of `what`; pairs == 0 when it has not run.
PairSummary pairSummary(const std::string &what);

// Prints "<label>: project/baseline min <r> median <r> <note> (project median
// .. ms, baseline median .. ms, n pairs)", or "<label>: n/a (not run)"; the
// label is `what` unless given.
void printPairs(const std::string &what, const char *note, const std::string &label = {});

// The pairs of the processor times kept by finishPart under `project` and
// under `baseline`, the i-th time of each being one pair (as alternate runs
// them); pairs == 0 when there are none.
PairSummary cpuPairSummary(const std::string &project, const std::string &baseline);

// Prints "    processor: project/baseline min <r> median <r> (project median
// .. ms, baseline median .. ms, n pairs)" of cpuPairSummary, the line that goes
// beside printPairs' wall-clock one; nothing when there are no pairs.
void printCpuPairs(const std::string &project, const std::string &baseline);

// The median of the values; 0 for none.
double median(std::vector<double> v);

// The processor-time pairs of `what`, kept under "<what>/project" and
// "<what>/baseline" (finishPart) in the order of the pairs: printed as
// printPairs prints the wall ones, under `label`.
void printCpuPairs(const std::string &what, const char *note, const std::string &label);

// ---------------------------------------------------------------- memory

// A value in kB of /proc/self/status ("VmRSS", "VmHWM"), in bytes; -1 when missing.
long long statusBytes(const char *key);

// Resets the peak ("VmHWM") of the process; false when the system does not let it.
bool resetPeak();

// ---------------------------------------------------------------- main

// What the program's own option handler says of one argument.
enum class Option { NotOurs, Taken, Refused };

// A whole-number option "<name>=N" (name with its dashes) into `value`:
// NotOurs for another argument, Refused (with "<name> must be at least
// <least>") for a smaller number.
Option wholeNumber(const char *arg, const char *name, int least, int &value);

// Whether two lists of rows (texts and key) are the same.
template <class Row>
bool sameRows(const std::vector<Row> &a, const std::vector<Row> &b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].texts != b[i].texts || a[i].key != b[i].key)
            return false;
    }
    return true;
}

// The main of a benchmark program: a QCoreApplication for its life (unless
// the program has made its own application, such as a QApplication for
// windows and printing, before it calls this); the program's own options taken out by `option` (which prints why it refuses
// one) before the benchmark library sees the rest; then `registerAll`, the
// benchmarks run and `report`. Gives the exit code.
int runMain(int argc, char **argv, const std::function<Option(const char *arg)> &option,
            const std::function<void()> &registerAll, const std::function<void()> &report);

}  // namespace BenchSupport

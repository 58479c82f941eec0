#pragma once

// What the benchmarks share: the sqlite3 C API side of a comparison (opening
// an encrypted file, running and counting), the timing helpers, and the
// program's main with its QCoreApplication and own options.

#include <benchmark/benchmark.h>

#include <QString>

#include <chrono>
#include <functional>
#include <vector>

struct sqlite3;

namespace BenchSupport {

using Clock = std::chrono::steady_clock;

// Timed iterations of every benchmark.
constexpr int kIterations = 3;

// ---------------------------------------------------------------- direct C API

// Throws std::runtime_error "<what>: <message of db>".
[[noreturn]] void sqlFail(sqlite3 *db, const char *what);

// Opens an existing file as the layer does: read-write, keyed, and the key
// checked (the key derivation happens here, outside any timed part).
sqlite3 *openDirect(const QString &path, const QString &key);

void execDirect(sqlite3 *db, const char *sql);

// The one whole number a query such as "SELECT count(*) ..." gives; -1 for no row.
long long countDirect(sqlite3 *db, const char *sql);

// ---------------------------------------------------------------- timing

double since(Clock::time_point t0);

// The mean of the values; 0 for none.
double mean(const std::vector<double> &v);

// ---------------------------------------------------------------- main

// Manual timing in milliseconds over kIterations iterations.
void timed(benchmark::internal::Benchmark *b);

// What the program's own option handler says of one argument.
enum class Option { NotOurs, Taken, Refused };

// The main of a benchmark program: a QCoreApplication for its life; the
// program's own options taken out by `option` (which prints why it refuses
// one) before the benchmark library sees the rest; then `registerAll`, the
// benchmarks run and `report`. Gives the exit code.
int runMain(int argc, char **argv, const std::function<Option(const char *arg)> &option,
            const std::function<void()> &registerAll, const std::function<void()> &report);

}  // namespace BenchSupport

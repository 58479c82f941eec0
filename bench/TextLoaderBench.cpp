// The text loader of the data library (ClsLoadText::LoadFR, and Load) against
// std::getline on an std::ifstream plus a per-line Windows-1252 decode into a
// reserved std::vector<QString>, in the same run, on one generated
// Windows-1252 file of ";"-separated invoice lines (CR LF line ends, names and
// notes with bytes 0x80..0xFF). Every side ends with the text of every line
// made once, as an import run reads a file: the loader keeps the lines as
// bytes and makes the text of a line when Line is asked for it.
//
//   TextLoaderBench [--mb=N] [Google Benchmark flags]
//
//   Load/LoadFR    a new ClsLoadText, LoadFR of the file (lines from 0, split
//                  at CR LF, raising PercentDone and letting events run once),
//                  then Line of every line it holds, once each.
//   Load/Load      a new ClsLoadText, Load of the file with its block size as
//                  made (one block for this file): lines cut at CR, and
//                  pending events let run after every line, as the class
//                  does; then Line of every line once. For information: the
//                  target is that of LoadFR.
//   Load/Baseline  std::ifstream (binary) and std::getline into one reused
//                  std::string, the CR before the LF dropped, each line
//                  decoded into a QString of its exact length (Latin-1
//                  widening, which QString does with SIMD, then the bytes
//                  0x80..0x9F put right from the platform's Windows-1252
//                  table) and pushed into a std::vector<QString> reserved
//                  for the exact number of lines, which the baseline is told.
//
// Time: the load and the reading of the lines are timed (manual timing); the
// file is made once before (N MB, default 50, in the page cache for every
// side), each iteration starts on a trimmed heap and frees its lines after
// the timer stops. Once, untimed, every side's lines are checked equal to
// the baseline's.
//
// Memory: each side runs once more, the same work as timed, in a fresh
// process of this program (--memory-child=<side> --file=PATH --lines=N), so
// that no memory freed by earlier work is reused. The child resets its peak
// resident set (writing 5 to /proc/self/clear_refs), reads VmRSS, loads the
// file and reads every line, and with what the side holds still held (the
// loader, or the baseline's lines) reads VmHWM (the peak) and VmRSS again
// from /proc/self/status. Reported per side, as multiples of the file's
// size: the peak growth (VmHWM - VmRSS before) and what is still held after
// the work (VmRSS after - VmRSS before). Were the reset refused, the peak
// would be taken from process start, which only counts more.
//
// At the end the ratios side/baseline of the mean and of the best wall times,
// and of the processor time of the loading thread, are printed (target for
// LoadFR: at most 1.3), and the memory figures (target for LoadFR: a peak
// under 2x the file's size). On a busy machine, pin the process and
// interleave repetitions, e.g.
//   taskset -c 2 TextLoaderBench --benchmark_repetitions=5
//       --benchmark_enable_random_interleaving=true
// (the ratios then use every iteration of every repetition).

#include "BenchSupport.h"
#include "CLibKOVAQEL/ClsLoadText.h"
#include "Platform/TextFile.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <malloc.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace BenchSupport;

int gMegabytes = 50;

// ---------------------------------------------------------------- the file

struct TextFileFixture {
    std::unique_ptr<QTemporaryDir> dir;
    QString path;
    qint64 bytes = 0;
    long lines = 0;  // CR LF ended lines, the header included
};

TextFileFixture gFile;

// ";"-separated invoice lines as the invoice import reads them, each ended by
// CR LF, about `megabytes` MB in all.
void makeFile(int megabytes)
{
    gFile.dir = std::make_unique<QTemporaryDir>();
    if (!gFile.dir->isValid())
        throw std::runtime_error("cannot make a temporary folder");
    gFile.path = gFile.dir->filePath(QStringLiteral("faktur.csv"));

    // Windows-1252 bytes: e acute, u umlaut, O umlaut, S caron, curly
    // quotes, en dash, ellipsis, euro, trade mark, a with grave.
    const char *const names[] = {
        "PT Caf\xe9 Soci\xe9t\xe9 Indonesia", "CV M\xfcller & S\xf6hne",    "Toko \x93Sinar\x94 Jaya",
        "UD Sumber Rejeki \x96 Cabang Kota", "PT Ma\x8ajur Abadi\x85",     "PT Mitra Sejahtera Bersama",
        "Koperasi Karyawan Bina Usaha",      "PT \x80uro Trading\x99",     "CV Tani Makmur",
        "PT Bangun Pers\xe0" "da Nusantara",
    };
    const char *const notes[] = {"", "", "", "Retur \x93" "barang\x94 rusak", "Uang muka 30%", "Pelunasan \x96 termin 2"};

    std::mt19937_64 rng(20070331);
    const qint64 target = static_cast<qint64>(megabytes) * 1024 * 1024;
    std::string out;
    out.reserve(static_cast<size_t>(target) + 4096);
    out += "FK;KD_JENIS_TRANSAKSI;FG_PENGGANTI;NOMOR_FAKTUR;NPWP;NAMA;KD_CABANG;KODE;NOMOR;TANGGAL_FAKTUR;"
           "MASA_PAJAK;TAHUN_PAJAK;PEMBETULAN;TANGGAL_LAPOR;TANGGAL_TERIMA;REFERENSI;JUMLAH_DPP;JUMLAH_PPN;"
           "JUMLAH_PPNBM\r\n";
    long lines = 1;
    char buf[512];
    while (static_cast<qint64>(out.size()) < target) {
        const int day = 1 + static_cast<int>(rng() % 28);
        const long long dpp = 100000 + static_cast<long long>(rng() % 5000000000LL);
        const int n = std::snprintf(
            buf, sizeof buf, "1;%d;%d;%d;02%010llu000;%s %llu;000;07;%08ld;%02d/03/2007;3;2007;%d;%02d/03/2007;"
                             "%02d/04/2007;%s;%lld;%lld;0\r\n",
            1 + static_cast<int>(rng() % 9), static_cast<int>(rng() % 2), 1 + static_cast<int>(rng() % 3),
            static_cast<unsigned long long>(rng() % 10000000000ULL), names[rng() % std::size(names)],
            static_cast<unsigned long long>(rng() % 1000), lines, day, static_cast<int>(rng() % 2), day,
            1 + static_cast<int>(rng() % 28), notes[rng() % std::size(notes)], dpp, dpp / 10);
        out.append(buf, static_cast<size_t>(n));
        ++lines;
    }
    QFile f(gFile.path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        f.write(out.data(), static_cast<qint64>(out.size())) != static_cast<qint64>(out.size()))
        throw std::runtime_error("cannot write the text file");
    f.close();
    gFile.bytes = static_cast<qint64>(out.size());
    gFile.lines = lines;
}

// ---------------------------------------------------------------- the sides

// The characters of the bytes 0x80..0x9F, from the platform's table.
const std::array<char16_t, 32> &highCharacters()
{
    static const std::array<char16_t, 32> table = [] {
        QByteArray bytes(32, Qt::Uninitialized);
        for (int i = 0; i < 32; ++i)
            bytes[i] = static_cast<char>(0x80 + i);
        const QString text = Platform::Cp1252::decode(bytes);
        std::array<char16_t, 32> t{};
        for (int i = 0; i < 32; ++i)
            t[static_cast<size_t>(i)] = text.at(i).unicode();
        return t;
    }();
    return table;
}

std::vector<QString> baselineLoad(const QString &path, long lineCount)
{
    const auto &high = highCharacters();
    std::vector<QString> lines;
    lines.reserve(static_cast<size_t>(lineCount));
    std::ifstream in(QFile::encodeName(path).constData(), std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        size_t n = line.size();
        if (n > 0 && line[n - 1] == '\r')
            --n;
        QString text = QString::fromLatin1(line.data(), static_cast<qsizetype>(n));
        char16_t *d = nullptr;
        for (size_t i = 0; i < n; ++i) {
            const auto b = static_cast<unsigned char>(line[i]);
            if ((b & 0xE0) == 0x80) {
                if (!d)
                    d = reinterpret_cast<char16_t *>(text.data());
                d[i] = high[b - 0x80];
            }
        }
        lines.push_back(std::move(text));
    }
    return lines;
}

enum class Side { LoadFR, Load, Baseline };

const char *sideName(Side s)
{
    switch (s) {
    case Side::LoadFR: return "LoadFR";
    case Side::Load: return "Load";
    case Side::Baseline: return "Baseline";
    }
    return "";
}

// What a side holds after its work: the loader, or the baseline's lines;
// `characters` counts what the loader's Line gave, so that none of it is
// left out.
struct Loaded {
    std::unique_ptr<ClsLoadText> loader;
    std::vector<QString> lines;
    long long characters = 0;
};

Loaded runSide(Side side, const QString &path, long lineCount)
{
    Loaded out;
    if (side == Side::Baseline) {
        out.lines = baselineLoad(path, lineCount);
        return out;
    }
    out.loader = std::make_unique<ClsLoadText>();
    const int32_t first = side == Side::LoadFR ? 0 : 1;
    if (side == Side::LoadFR)
        out.loader->LoadFR(path);
    else
        out.loader->Load(path);
    // Every line the loader holds, once, as an import run reads them.
    const int32_t last = out.loader->Lines();
    for (int32_t i = first; i <= last; ++i) {
        const QString line = out.loader->Line(i);
        out.characters += line.size();
        benchmark::DoNotOptimize(line.constData());
    }
    return out;
}

// The lines of a side as the baseline numbers them (from 0, without the
// empty text after the file's last CR LF).
bool sameLines(Side side, const Loaded &got, const std::vector<QString> &expected)
{
    if (side == Side::Baseline)
        return got.lines == expected;
    const ClsLoadText &t = *got.loader;
    const int32_t first = side == Side::LoadFR ? 0 : 1;
    const int32_t count = t.Lines();
    if (count != static_cast<int32_t>(expected.size()) || t.ErrorNum() != 0)
        return false;
    for (int32_t i = 0; i < count; ++i)
        if (t.Line(first + i) != expected[static_cast<size_t>(i)])
            return false;
    return side != Side::LoadFR || t.Line(count).isEmpty();
}

// ---------------------------------------------------------------- memory

// The child: one load in this fresh process; prints "<peak> <held> <reset>".
int memoryChild(Side side, const QString &path, long lineCount)
{
    malloc_trim(0);
    const bool reset = resetPeak();
    const long long before = statusBytes("VmRSS");
    const Loaded loaded = runSide(side, path, lineCount);
    const long long peak = statusBytes("VmHWM");
    const long long after = statusBytes("VmRSS");
    std::printf("%lld %lld %d\n", peak - before, after - before, reset ? 1 : 0);
    return 0;
}

struct Memory {
    double peak = -1;  // multiples of the file's size
    double held = -1;
    bool reset = false;
};

std::map<Side, Memory> gMemory;

void measureMemory(Side side)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--memory-child=%1").arg(QString::fromLatin1(sideName(side))),
                 QStringLiteral("--file=%1").arg(gFile.path), QStringLiteral("--lines=%1").arg(gFile.lines)});
    if (!child.waitForFinished(600000) || child.exitCode() != 0) {
        std::fprintf(stderr, "memory run of %s failed\n", sideName(side));
        return;
    }
    const QList<QByteArray> f = child.readAllStandardOutput().trimmed().split(' ');
    if (f.size() != 3)
        return;
    const double size = static_cast<double>(gFile.bytes);
    gMemory[side] = {static_cast<double>(f[0].toLongLong()) / size, static_cast<double>(f[1].toLongLong()) / size,
                     f[2] == "1"};
}

// ---------------------------------------------------------------- benchmarks

std::vector<QString> gExpected;

void LoadBench(benchmark::State &state, Side side)
{
    try {
        if (gExpected.empty())
            gExpected = baselineLoad(gFile.path, gFile.lines);
        {
            const Loaded check = runSide(side, gFile.path, gFile.lines);
            if (!sameLines(side, check, gExpected)) {
                state.SkipWithError("the lines differ from the baseline's");
                return;
            }
        }
        for (auto _ : state) {
            malloc_trim(0);
            const Start t0;
            Loaded loaded = runSide(side, gFile.path, gFile.lines);
            finish(state, sideName(side), t0);
            benchmark::DoNotOptimize(loaded);
        }
        state.counters["MB"] = static_cast<double>(gFile.bytes) / (1024.0 * 1024.0);
        state.counters["lines"] = static_cast<double>(gFile.lines);
    } catch (const std::exception &e) {
        state.SkipWithError(e.what());
    }
}

void report()
{
    std::printf("\nfile: %lld bytes, %ld lines\n", static_cast<long long>(gFile.bytes), gFile.lines);
    const auto &base = wallTimes(sideName(Side::Baseline));
    for (Side side : {Side::LoadFR, Side::Load}) {
        const auto &t = wallTimes(sideName(side));
        if (t.empty() || base.empty()) {
            std::printf("time %s/baseline: n/a (run both)\n", sideName(side));
            continue;
        }
        const auto &c = cpuTimes(sideName(side));
        const auto &cb = cpuTimes(sideName(Side::Baseline));
        std::printf("time %s/baseline: wall mean %.2f, best-of %.2f; processor mean %.2f, best-of %.2f%s\n"
                    "    %s %.1f ms (processor %.1f), baseline %.1f ms (processor %.1f); mean of %zu/%zu\n",
                    sideName(side), mean(t) / mean(base),
                    *std::min_element(t.begin(), t.end()) / *std::min_element(base.begin(), base.end()),
                    mean(c) / mean(cb), *std::min_element(c.begin(), c.end()) / *std::min_element(cb.begin(), cb.end()),
                    side == Side::LoadFR ? "  (target: at most 1.3)" : "", sideName(side), mean(t) * 1e3,
                    mean(c) * 1e3, mean(base) * 1e3, mean(cb) * 1e3, t.size(), base.size());
    }
    for (Side side : {Side::LoadFR, Side::Load, Side::Baseline})
        measureMemory(side);
    for (Side side : {Side::LoadFR, Side::Load, Side::Baseline}) {
        const auto it = gMemory.find(side);
        if (it == gMemory.end()) {
            std::printf("memory %s: n/a\n", sideName(side));
            continue;
        }
        std::printf("memory %-8s peak growth %.2fx the file, held after the load %.2fx, peak above held %.2fx%s%s\n",
                    sideName(side), it->second.peak, it->second.held, it->second.peak - it->second.held,
                    side == Side::LoadFR ? "  (target: peak under 2)" : "",
                    it->second.reset ? "" : "  [peak not reset: counted from process start]");
    }
}

Side sideOf(const char *name)
{
    for (Side s : {Side::LoadFR, Side::Load, Side::Baseline})
        if (std::strcmp(name, sideName(s)) == 0)
            return s;
    throw std::runtime_error("unknown side");
}

}  // namespace

int main(int argc, char **argv)
{
    // A memory run: one side in this fresh process, nothing else.
    if (argc == 4 && std::strncmp(argv[1], "--memory-child=", 15) == 0 && std::strncmp(argv[2], "--file=", 7) == 0 &&
        std::strncmp(argv[3], "--lines=", 8) == 0) {
        QCoreApplication app(argc, argv);
        return memoryChild(sideOf(argv[1] + 15), QString::fromLocal8Bit(argv[2] + 7), std::atol(argv[3] + 8));
    }
    return runMain(
        argc, argv,
        [](const char *arg) { return wholeNumber(arg, "--mb", 1, gMegabytes); },
        [] {
            makeFile(gMegabytes);
            for (Side side : {Side::Baseline, Side::LoadFR, Side::Load})
                timed(benchmark::RegisterBenchmark((std::string("Load/") + sideName(side)).c_str(), LoadBench, side));
        },
        [] {
            report();
            gExpected.clear();
            gFile.dir.reset();
        });
}

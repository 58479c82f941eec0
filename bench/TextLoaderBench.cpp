// The text loader of the data library (ClsLoadText::LoadFR, and Load) against
// a plain read of the file whose lines are kept as bytes (as the loader keeps
// them) and decoded from Windows-1252 when read, measured in alternating
// pairs in the same run, on one generated Windows-1252 file of
// ";"-separated invoice lines (CR LF line ends, names and notes with bytes
// 0x80..0xFF). Every side ends with the text of every line made once, as an
// import run reads a file.
//
//   TextLoaderBench [--mb=N] [Google Benchmark flags]
//
//   Load/LoadFR    project: a new ClsLoadText, LoadFR of the file (lines
//                  from 0, split at CR LF, raising PercentDone and letting
//                  events run once), then Line of every line it holds, once
//                  each.
//   Load/Load      project: a new ClsLoadText, Load of the file with its
//                  block size as made (one block for this file): lines cut
//                  at CR, and pending events let run after every line, as
//                  the class does; then Line of every line once. For
//                  information: the target is that of LoadFR.
//   baseline (both): the whole file read (read(2)) into one byte buffer, the start
//                  and length of each line (the CR before the LF dropped)
//                  kept in a vector reserved for the exact number of lines,
//                  which the baseline is told; then each line decoded once
//                  into a QString of its exact length (Latin-1 widening,
//                  which QString does with SIMD, then the bytes 0x80..0x9F
//                  put right from the platform's Windows-1252 table).
//
// Time: the load and the reading of the lines are timed (manual timing); the
// file is made once before (N MB, default 50, in the page cache for every
// side), each iteration starts on a trimmed heap and frees what it holds
// after the timer stops. Once, untimed, every side's lines are checked equal
// to the baseline's.
//
// Memory: each side runs once more, the same work as timed, in a fresh
// process of this program (--memory-child=<side> --file=PATH --lines=N), so
// that no memory freed by earlier work is reused. The child resets its peak
// resident set (writing 5 to /proc/self/clear_refs), reads VmRSS, loads the
// file and reads every line, and with what the side holds still held (the
// loader, or the baseline's bytes) reads VmHWM (the peak) and VmRSS again
// from /proc/self/status. Reported per side, as multiples of the file's
// size: the peak growth (VmHWM - VmRSS before) and what is still held after
// the work (VmRSS after - VmRSS before). Were the reset refused, the peak
// would be taken from process start, which only counts more.
//
// At the end the pair ratios side/baseline (least and median) are printed
// (target for LoadFR: at most 1.3), with the processor times, and the memory
// figures (target for LoadFR: a peak under 2x the file's size).

#include "BenchSupport.h"
#include "CLibKOVAQEL/ClsLoadText.h"
#include "Platform/TextFile.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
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

// The baseline's file: its bytes and where each line lies in them.
struct BaselineLines {
    std::unique_ptr<char[]> bytes;  // not cleared before the read
    size_t size = 0;
    std::vector<std::pair<size_t, size_t>> lines;  // start, length without CR LF
};

BaselineLines baselineLoad(const QString &path, long lineCount)
{
    BaselineLines out;
    out.lines.reserve(static_cast<size_t>(lineCount));
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0) {
        if (fd >= 0)
            ::close(fd);
        throw std::runtime_error("cannot read the text file");
    }
    out.size = static_cast<size_t>(st.st_size);
    out.bytes.reset(new char[out.size]);
    size_t got = 0;
    while (got < out.size) {
        const ssize_t n = ::read(fd, out.bytes.get() + got, out.size - got);
        if (n <= 0)
            break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    if (got != out.size)
        throw std::runtime_error("cannot read the text file");
    const char *const data = out.bytes.get();
    const size_t n = out.size;
    size_t start = 0;
    while (start < n) {
        const void *lf = std::memchr(data + start, '\n', n - start);
        const size_t end = lf ? static_cast<size_t>(static_cast<const char *>(lf) - data) : n;
        const size_t length = end > start && data[end - 1] == '\r' ? end - start - 1 : end - start;
        out.lines.emplace_back(start, length);
        start = end + 1;
    }
    return out;
}

// The text of line `i` of the baseline's file.
QString baselineLine(const BaselineLines &file, size_t i)
{
    const char16_t *const high = Platform::Cp1252::kHighCharacters;
    const char *const line = file.bytes.get() + file.lines[i].first;
    const size_t n = file.lines[i].second;
    QString text = QString::fromLatin1(line, static_cast<qsizetype>(n));
    // Most lines are plain ASCII: eight bytes at a time, the first byte from
    // 0x80 on is looked for before any byte is looked at one by one.
    size_t first = 0;
    for (; first + 8 <= n; first += 8) {
        std::uint64_t word;
        std::memcpy(&word, line + first, 8);
        if (word & 0x8080808080808080ULL)
            break;
    }
    char16_t *d = nullptr;
    for (size_t k = first; k < n; ++k) {
        const auto b = static_cast<unsigned char>(line[k]);
        if ((b & 0xE0) == 0x80) {
            if (!d)
                d = reinterpret_cast<char16_t *>(text.data());
            d[k] = high[b - 0x80];
        }
    }
    return text;
}

// Every line of the baseline's file as text, for the checks.
std::vector<QString> baselineTexts(const QString &path, long lineCount)
{
    const BaselineLines file = baselineLoad(path, lineCount);
    std::vector<QString> out;
    out.reserve(file.lines.size());
    for (size_t i = 0; i < file.lines.size(); ++i)
        out.push_back(baselineLine(file, i));
    return out;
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

// What a side holds after its work: the loader, or the baseline's bytes;
// `characters` counts what the texts of the lines gave, so that none of it
// is left out.
struct Loaded {
    std::unique_ptr<ClsLoadText> loader;
    BaselineLines file;
    long long characters = 0;
};

Loaded runSide(Side side, const QString &path, long lineCount)
{
    Loaded out;
    if (side == Side::Baseline) {
        out.file = baselineLoad(path, lineCount);
        // Every line once, as the loader's sides read them.
        for (size_t i = 0; i < out.file.lines.size(); ++i) {
            const QString line = baselineLine(out.file, i);
            out.characters += line.size();
            benchmark::DoNotOptimize(line.constData());
        }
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
    if (side == Side::Baseline) {
        if (got.file.lines.size() != expected.size())
            return false;
        for (size_t i = 0; i < expected.size(); ++i)
            if (baselineLine(got.file, i) != expected[i])
                return false;
        return true;
    }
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

// One timed iteration of a side.
double once(Side side)
{
    malloc_trim(0);
    const Start t0;
    Loaded loaded = runSide(side, gFile.path, gFile.lines);
    const double seconds = finishPart(sideName(side), t0);
    benchmark::DoNotOptimize(loaded);
    return seconds;
}

void LoadBench(benchmark::State &state, Side side)
{
    try {
        if (gExpected.empty())
            gExpected = baselineTexts(gFile.path, gFile.lines);
        for (Side checked : {side, Side::Baseline}) {
            const Loaded check = runSide(checked, gFile.path, gFile.lines);
            if (!sameLines(checked, check, gExpected)) {
                state.SkipWithError("the lines differ from the baseline's");
                return;
            }
        }
        alternate(state, sideName(side), [side] { return once(side); }, [] { return once(Side::Baseline); });
        state.counters["MB"] = static_cast<double>(gFile.bytes) / (1024.0 * 1024.0);
        state.counters["lines"] = static_cast<double>(gFile.lines);
    } catch (const std::exception &e) {
        state.SkipWithError(e.what());
    }
}

void report()
{
    std::printf("\nfile: %lld bytes, %ld lines\n", static_cast<long long>(gFile.bytes), gFile.lines);
    for (Side side : {Side::LoadFR, Side::Load}) {
        printPairs(sideName(side), side == Side::LoadFR ? "(target: at most 1.3)" : "",
                   std::string("time ") + sideName(side) + "/baseline");
        if (pairSummary(sideName(side)).pairs)
            std::printf("    processor median: %s %.1f ms, baseline %.1f ms\n", sideName(side),
                        median(cpuTimes(sideName(side))) * 1e3, median(cpuTimes(sideName(Side::Baseline))) * 1e3);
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
            for (Side side : {Side::LoadFR, Side::Load})
                paired(benchmark::RegisterBenchmark((std::string("Load/") + sideName(side)).c_str(), LoadBench, side));
        },
        [] {
            report();
            gExpected.clear();
            gFile.dir.reset();
        });
}

// The invoice export as the export window runs it (Core::fakturExport::
// exportInvoices through the statement layer, with a progress: the rows
// counted, then read one by one, each line made and encoded as it is read,
// the file written through a temporary file that is synced and replaces the
// target) against writing the same bytes with plain buffered writes from
// the sqlite3 C API, synced, in the same run in alternating pairs, on an
// encrypted database file made from the project's schema holding N invoices
// of one taxpayer and period.
//
//   ExportBench [--rows=N] [Google Benchmark flags]
//
//   Export  project: one export of correction 0 of the period into a file
//           (the lines made from the columns read typed).
//           baseline: the same statement (the text of Core::fakturExport::rowsQuery),
//           prepared once outside the timing, its values bound and stepped
//           with typed reads; each line made by the same rules into one
//           reserved buffer, UTF-8 turned into Windows-1252 on the way, the
//           buffer written into an owner-only file beside the target, synced
//           (fsync), renamed over the target and the rename synced (fsync of
//           the folder): the durable replacement the project side makes.
//
// The invoices: every exported kind (1, 2, 3, 41, 42, 52), both attachments,
// in the forms the program stores (absent dates and the missing number of a
// credit note as empty texts, the invoice date as a date, numbers whole),
// names outside ASCII, and a few rows that cannot be written (a ";" in the
// name). Only the work above
// is timed (manual timing): making the file, opening the connections (key
// derivation) and preparing the direct statement are not. One run of each
// side before the timing warms the page cache. The files of the sides are
// compared byte for byte. At the end the pair ratios project/baseline
// (least and median) are printed for wall and for processor time (goal:
// within 1.3).

#include "BenchSupport.h"
#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "Platform/DataAccess.h"
#include "Platform/MessageService.h"
#include "Platform/RawSqlite.h"
#include "core/interchange/FakturExport.h"
#include "core/interchange/FakturFile.h"

#include <benchmark/benchmark.h>
#include <sqlcipher/sqlite3.h>

#include <QFile>
#include <QFileInfo>
#include <QString>

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <fcntl.h>
#include <unistd.h>

namespace {

using namespace BenchSupport;
namespace ex = Core::fakturExport;

int gRows = 100000;
const QString kNpwp = QStringLiteral("012345678901234");
const Platform::Period kPeriod{3, 2024, 0};
const int kKinds[] = {1, 1, 1, 2, 3, 41, 42, 52};

// The rows in the forms the program stores them (ClsKOVAQEL::importFaktur,
// Core::entry's store and the library's copy of versions into a correction),
// each form named beside its column.
BenchFile &file()
{
    static BenchFile f([](sqlite3 *direct) {
        TestSupport::InvoiceBatch batch(direct);
        TestSupport::InvoiceRow row;
        row.NPWP(kNpwp).period(3, 2024, 0);  // texts; whole numbers
        const QString none;                  // an absent text or date: stored as the empty text
        for (int i = 0; i < gRows; ++i) {
            const int kind = kKinds[i % 8];
            const bool free = kind == 2 || kind == 3 || kind == 42;
            const int lamp = i % 3 == 2 ? 2 : 1;
            const int day = 10 + i % 18;
            const QString paid = QStringLiteral("%1/03/2024").arg(day);
            const QString name = i % 997 == 0  ? QStringLiteral("PT Rusak; Tbk")
                                 : i % 50 == 0 ? QStringLiteral("CV Sumber Rezeki M\u00fcller \u20ac")
                                               : QStringLiteral("PT Mitra Usaha Bersama %1").arg(i);
            const QString serial =
                free ? QStringLiteral("NR-%1/III/2024").arg(i) : QStringLiteral("24%1").arg(10000000 + i);
            const long long dpp = (kind == 2 ? -1 : 1) * (1000000LL + (i % 997) * 1000);
            row.NPWP_PARTNER(QStringLiteral("0%1").arg(10000000000000LL + i))  // text
                .Nama_Partner(name)                                           // text, UTF-8
                // text: the file's three characters, else "000"
                .KodeCabang(free ? QStringLiteral("000") : QStringLiteral("00%1").arg(i % 10))
                // text: year digits and serial, or a free number; a credit note without one: empty
                .NoSeriFaktur(kind == 2 && i % 20 == 3 ? none : serial)
                .TglFaktur(QDate(2024, 3, day))  // a date: the text "yyyy-MM-dd" in a DATE column
                .JnsLamp(lamp)                   // whole numbers
                .JnsTransaksi(1 + i % 2)
                .KodeJnsFaktur(i % 4 == 0 ? QStringLiteral("070") : QStringLiteral("010"))  // text
                .JnsDokumen(kind)
                .TglTagih(lamp == 1 ? paid : none)  // text "dd/MM/yyyy"; attachment 2: empty
                .TglSetorPPN(i % 7 == 0 ? none : paid)  // text "dd/MM/yyyy"; none entered: empty
                .TglSetorPPNBM(i % 5 == 0 ? paid : none)  // text "dd/MM/yyyy"; no luxury tax: empty
                .JmlDPP(dpp)  // whole numbers
                .JmlPPN(dpp / 10)
                .JmlPPnBM(i % 5 == 0 ? dpp / 100 : 0);
            batch.insert(row);
        }
        batch.finish();
    });
    return f;
}

QString outPath(const char *name) { return file().db->path(QString::fromLatin1(name)); }

// ---------------------------------------------------------------- the direct side

// The bytes 0x80 to 0x9F of Windows-1252 by their code points (the five
// undefined ones as the C1 control of the same number).
const char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Appends UTF-8 text as Windows-1252; false for a separator, a line end or
// a character without a byte.
bool appendText(std::string &out, const unsigned char *p, int n)
{
    for (int k = 0; k < n;) {
        const unsigned char c = p[k];
        if (c < 0x80) {
            if (c == ';' || c == '\r' || c == '\n')
                return false;
            out += static_cast<char>(c);
            ++k;
            continue;
        }
        char32_t cp;
        int len;
        if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F, len = 2;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F, len = 3;
        } else {
            return false;  // outside the basic plane, or no UTF-8
        }
        if (k + len > n)
            return false;
        for (int j = 1; j < len; ++j)
            cp = (cp << 6) | (p[k + j] & 0x3F);
        k += len;
        if (cp >= 0xA0 && cp <= 0xFF) {
            out += static_cast<char>(cp);
            continue;
        }
        int b = 0;
        while (b < 32 && kHigh[b] != cp)
            ++b;
        if (b == 32)
            return false;
        out += static_cast<char>(0x80 + b);
    }
    return true;
}

// One row of the statement as its line; false when it cannot be written.
bool appendRow(std::string &out, sqlite3_stmt *st)
{
    const auto isNull = [st](int c) { return sqlite3_column_type(st, c) == SQLITE_NULL; };
    const auto whole = [&](int c) {
        if (isNull(c))
            return false;
        out += std::to_string(sqlite3_column_int64(st, c));
        return true;
    };
    const auto textOf = [&](int c, bool optional) {
        if (isNull(c))
            return optional;
        return appendText(out, sqlite3_column_text(st, c), sqlite3_column_bytes(st, c));
    };
    const auto sep = [&out] { out += ';'; };
    if (isNull(0) || isNull(3))
        return false;
    const long long lamp = sqlite3_column_int64(st, 0), kind = sqlite3_column_int64(st, 3);
    const bool free = kind == 2 || kind == 3 || kind == 42;
    out += std::to_string(lamp);
    sep();
    if (lamp != 2 && !whole(1))
        return false;
    sep();
    const unsigned char *code = sqlite3_column_text(st, 2);
    if (!code || !(code[0] >= '0' && code[0] <= '9') || !(code[1] >= '0' && code[1] <= '9'))
        return false;
    out += std::to_string((code[0] - '0') * 10 + (code[1] - '0'));
    sep();
    out += std::to_string(kind == 41 ? 4 : kind);
    sep();
    if (!textOf(4, false))
        return false;
    sep();
    if (!textOf(5, false))
        return false;
    sep();
    if (free) {
        out += ";;";
        if (!textOf(7, kind == 2))
            return false;
    } else {
        if (!textOf(6, false) || isNull(7))
            return false;
        sep();
        const unsigned char *serial = sqlite3_column_text(st, 7);
        const int n = sqlite3_column_bytes(st, 7);
        if (!appendText(out, serial, std::min(n, 2)))
            return false;
        sep();
        if (n > 2 && !appendText(out, serial + 2, std::min(n - 2, 8)))
            return false;
    }
    sep();
    const unsigned char *date = sqlite3_column_text(st, 8);
    if (!date || sqlite3_column_bytes(st, 8) != 10)
        return false;
    out.append(reinterpret_cast<const char *>(date) + 8, 2).append(1, '/');
    out.append(reinterpret_cast<const char *>(date) + 5, 2).append(1, '/');
    out.append(reinterpret_cast<const char *>(date), 4);
    for (int c : {9, 10}) {
        sep();
        if (!whole(c))
            return false;
    }
    sep();
    out += std::to_string(kPeriod.corr);
    for (int c : {11, 12, 13}) {
        sep();
        if (!textOf(c, true))
            return false;
    }
    for (int c : {14, 15, 16}) {
        sep();
        if (!whole(c))
            return false;
    }
    out += "\r\n";
    return true;
}

// ---------------------------------------------------------------- benchmarks

long long gLayerLines = -1, gDirectLines = -1, gByValues = -1;

void Export(benchmark::State &state)
{
    try {
        Platform::ConnectionPtr con = openLayer(file().path(), file().key);
        Platform::ScopedScriptedMessages msgs;
        ClsKOVAQEL lib;
        const QString layerPath = outPath("layer.csv");
        // The window's progress: the bar's maximum and value.
        qint64 shownDone = 0, shownTotal = 0;
        const ex::Progress progress = [&](qint64 done, qint64 total) {
            shownTotal = total;
            shownDone = done;
        };
        const auto exportOnce = [&] { return ex::exportInvoices(con, lib, kNpwp, kPeriod, layerPath, progress); };
        exportOnce();  // warms the page cache

        sqlite3 *db = openDirect(file().path(), file().key);
        Platform::RawSqlite::applyJournalSettings(db, 0, Platform::hr::E_FAIL_, QStringLiteral("ExportBench"));
        const ex::Query query = ex::rowsQuery(kNpwp, kPeriod);
        const QByteArray sql = query.sql.toUtf8();
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
            sqlFail(db, "prepare export");
        const QByteArray header = Core::fakturFile::headerLine().toLatin1() + "\r\n";
        const QByteArray path = outPath("direct.csv").toLocal8Bit();
        const QByteArray temporary = outPath(".direct.csv.new").toLocal8Bit();
        const QByteArray folder = QFileInfo(outPath("direct.csv")).absolutePath().toLocal8Bit();
        std::string buffer;
        buffer.reserve(static_cast<size_t>(gRows) * 160 + 4096);
        const auto run = [&]() -> long long {
            buffer.clear();
            buffer.append(header.constData(), static_cast<size_t>(header.size()));
            const QByteArray npwp = kNpwp.toLatin1();
            sqlite3_bind_text(st, 1, npwp.constData(), npwp.size(), SQLITE_STATIC);
            sqlite3_bind_int(st, 2, kPeriod.month);
            sqlite3_bind_int(st, 3, kPeriod.year);
            for (int i = 4; i <= 6; ++i)
                sqlite3_bind_int(st, i, kPeriod.corr);
            long long lines = 0;
            int rc;
            while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
                const size_t mark = buffer.size();
                if (appendRow(buffer, st))
                    ++lines;
                else
                    buffer.resize(mark);
            }
            sqlite3_reset(st);
            if (rc != SQLITE_DONE)
                return -1;
            // A durable replacement: an owner-only file beside the target,
            // written, synced, renamed over the target, and the rename synced.
            const int out = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            if (out < 0)
                return -1;
            bool written = true;
            for (size_t at = 0; written && at < buffer.size();) {
                const ssize_t n = ::write(out, buffer.data() + at, buffer.size() - at);
                written = n > 0;
                at += written ? static_cast<size_t>(n) : 0;
            }
            written = written && ::fsync(out) == 0;
            if (::close(out) != 0 || !written || ::rename(temporary.constData(), path.constData()) != 0)
                return -1;
            const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            const bool synced = dir >= 0 && ::fsync(dir) == 0;
            if (dir >= 0)
                ::close(dir);
            return synced ? lines : -1;
        };
        run();  // warms the page cache

        const auto project = [&] {
            const Start t0;
            const Platform::Result<ex::Exported> o = exportOnce();
            const double seconds = finishPart("Export/project", t0);
            if (!o.ok() || shownDone != shownTotal)
                throw std::runtime_error("the export failed");
            gLayerLines = o->lines;
            gByValues = o->byValues;
            return seconds;
        };
        const auto baseline = [&] {
            const Start t0;
            const long long lines = run();
            const double seconds = finishPart("Export/baseline", t0);
            if (lines < 0)
                throw std::runtime_error("the direct export failed");
            gDirectLines = lines;
            return seconds;
        };
        alternate(state, "Export", project, baseline);
        sqlite3_finalize(st);
        sqlite3_close(db);
        if (!msgs->messages().empty())
            state.SkipWithError("the export showed a message");
    } catch (const std::exception &e) {
        state.SkipWithError(e.what());
    }
}

QByteArray contentOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

int main(int argc, char **argv)
{
    return runMain(
        argc, argv, [](const char *arg) { return wholeNumber(arg, "--rows", 1, gRows); },
        [] { paired(benchmark::RegisterBenchmark("Export", &Export)); },
        [] {
            std::printf("\ninvoices: %d, lines written: %lld (layer), %lld (direct); rows judged by their values "
                        "(not by the typed read): %lld\n",
                        gRows, gLayerLines, gDirectLines, gByValues);
            if (gLayerLines >= 0 && gDirectLines >= 0) {
                const QByteArray a = contentOf(outPath("layer.csv")), b = contentOf(outPath("direct.csv"));
                std::printf("files: %s (%lld bytes)\n", a == b && !a.isEmpty() ? "the same on both sides" : "DIFFERENT",
                            static_cast<long long>(a.size()));
            }
            printPairs("Export", "(goal: within 1.3)", "export/direct wall");
            printCpuPairs("Export", "(goal: within 1.3)", "export/direct processor");
        });
}

// The data access layer (Platform::Connection, Platform::Recordset) against
// the same work written directly on the sqlite3 C API, in the same run in
// alternating pairs (Read and Insert: a layer iteration and a direct one
// each), on encrypted database files made from the project's schema.
//
//   DataAccessBench [--rows=N] [Google Benchmark flags]
//
//   Read/Layer    open "SELECT * FROM DAT_FAKTUR" over N rows (default
//                 100000) as a record set and page through it: pages of 50,
//                 every field of every row read by index (Fields(i).value()).
//   Read/Direct   the same rows read as a good engineer would without the
//                 layer: the statement prepared once (outside the timing, as
//                 the layer's statement cache keeps it), stepped into a
//                 std::vector<Invoice> reserved for the N rows (the reader is
//                 told the count), one struct of typed members per row:
//                 texts as std::string (UTF-8 as stored; short ones stay in
//                 the string itself), SMALLINT as int, BIGINT as qint64, the
//                 DATE column TglFaktur as QDate read from its ISO text with
//                 the same digit conversion the layer does, and one bit per
//                 column for Null. Then the same paging over that vector,
//                 every member read.
//   Insert/Layer  N rows into an empty DAT_FAKTUR in one transaction:
//                 BeginTrans, Execute(INSERT ... VALUES (?,...), params) per
//                 row, CommitTrans; the parameters are the rows as the
//                 layer's callers hold them (QString, QDate, int, qlonglong).
//   Insert/Direct the same rows from the same typed structs: BEGIN, one
//                 prepared statement bound member by member (texts without a
//                 copy, the date as its ISO text) and stepped/reset per row,
//                 COMMIT.
//
// Both sides use connections set up alike: the direct connections are given
// the layer's page cache size and sync setting (read from a layer
// connection on the same file; the journal mode is kept in the file), so
// that what differs is only how the rows are held and handed out.
//
// Time: only the work above is timed (manual timing): making the database
// files, opening connections (key derivation) and generating the row values
// are not. Every iteration of an insert benchmark starts on a fresh, empty
// file, and every timed iteration on a trimmed heap. The read benchmarks also
// report the time of their phases (load, pages, free). Both reads are checked
// to read the same values (a checksum of every field). At the end the pair
// ratios layer/direct (least and median) are printed, and the ratio of the
// medians of the processor time of the benchmark's thread (which a busy
// machine disturbs less: time spent waiting for a processor is not counted).
//
// Peak memory of the reads: after the timed runs, each read side runs once
// more in a fresh process of this program (--memory-child=Layer|Direct
// --db=PATH with the connection settings; the key given on standard input),
// so that no memory freed by earlier work is reused. The child opens its
// connection, trims the heap,
// resets its peak resident set (writing 5 to /proc/self/clear_refs) and reads
// VmRSS; then opens and pages through the rows, and with the rows still held
// reads VmHWM (the peak) and VmRSS again from /proc/self/status. The peak
// growth (VmHWM - VmRSS before) of each side and their ratio are printed,
// with what is still held after the read (VmRSS after - VmRSS before). Both
// sides count the same SQLite page cache. Were the reset refused, the peak
// would be counted from the process start, which is said beside the figure.
//
#include "BenchSupport.h"
#include "Platform/DataAccess.h"
#include "Platform/IsoDate.h"
#include "TestSupport.h"

#include <benchmark/benchmark.h>
#include <sqlcipher/sqlite3.h>

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QVariant>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using namespace BenchSupport;

int gRows = 100000;
constexpr long kPageSize = 50;
constexpr int kColumns = 24;

const char *const kSelectSql = "SELECT * FROM DAT_FAKTUR";

std::string insertSql()
{
    std::string sql = "INSERT INTO DAT_FAKTUR VALUES (";
    for (int i = 0; i < kColumns; ++i)
        sql += i ? ",?" : "?";
    return sql + ")";
}

// ---------------------------------------------------------------- the rows

// One DAT_FAKTUR row with typed members, in table order.
struct Invoice {
    std::string npwp, npwpPartner, namaPartner, kodeCabang, noSeriFaktur;
    QDate tglFaktur;
    std::string noRetur, noFPDiganti;
    int jnsLamp = 0, jnsTransaksi = 0;
    std::string kodeJnsFaktur;
    int jnsDokumen = 0, msPjk = 0, thPjk = 0, kdPmbtln = 0;
    std::string tglTagih, tglSetorPPN, tglSetorPPNBM;
    qint64 jmlDPP = 0, jmlPPN = 0, jmlPPnBM = 0;
    int sptFlag = 0, flagSN = 0, flagMod = 0;
    quint32 nulls = 0;  // bit i: column i is Null

    bool isNull(int column) const { return nulls >> column & 1u; }
};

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

std::string isoText(const QDate &d) { return d.toString(Qt::ISODate).toStdString(); }

// Deterministic, realistic rows: 15-digit numbers as text, names, branch
// "000", invoice series numbers, dates, amounts beyond 32 bits, flags; the
// optional columns mostly empty (Null). The invoices go to a few thousand
// counterparties, in no particular order.
std::vector<Invoice> makeRows(int count)
{
    std::mt19937_64 rng(20210131);
    const std::string own = "013456789012000";
    std::vector<std::pair<std::string, std::string>> partners(2000);
    for (auto &p : partners)
        p = {digits(rng, 12) + (rng() % 4 ? "000" : digits(rng, 3)), partnerName(rng)};
    const QDate first(2021, 1, 1);
    std::vector<Invoice> rows;
    rows.reserve(count);
    for (int r = 0; r < count; ++r) {
        const QDate date = first.addDays(static_cast<qint64>(rng() % 365));
        const qint64 dpp = 1000000 + static_cast<qint64>(rng() % 50000000000LL);  // up to 50 billion
        char series[32];
        std::snprintf(series, sizeof series, "010.%03d-21.%08d", static_cast<int>(rng() % 1000), r + 1);
        const bool replaces = rng() % 20 == 0;
        const bool returned = rng() % 25 == 0;
        const bool luxury = rng() % 10 == 0;

        Invoice v;
        v.npwp = own;
        const auto &partner = partners[rng() % partners.size()];
        v.npwpPartner = partner.first;
        v.namaPartner = partner.second;
        v.kodeCabang = "000";
        v.noSeriFaktur = series;
        v.tglFaktur = date;
        if (returned)
            v.noRetur = "RET-" + std::to_string(2021) + "-" + digits(rng, 6);
        else
            v.nulls |= 1u << 6;
        if (replaces) {
            char old[32];
            std::snprintf(old, sizeof old, "010.%03d-21.%08d", static_cast<int>(rng() % 1000),
                          static_cast<int>(rng() % 99999999));
            v.noFPDiganti = old;
        } else {
            v.nulls |= 1u << 7;
        }
        v.jnsLamp = static_cast<int>(1 + rng() % 2);
        v.jnsTransaksi = static_cast<int>(1 + rng() % 3);
        char code[4];
        std::snprintf(code, sizeof code, "%02d", static_cast<int>(1 + rng() % 9));
        v.kodeJnsFaktur = code;
        v.jnsDokumen = static_cast<int>(1 + rng() % 2);
        v.msPjk = date.month();
        v.thPjk = date.year();
        v.kdPmbtln = static_cast<int>(rng() % 3);
        if (rng() % 4 == 0)
            v.tglTagih = isoText(date.addDays(30));
        else
            v.nulls |= 1u << 15;
        if (rng() % 3 == 0)
            v.tglSetorPPN = isoText(date.addDays(static_cast<qint64>(rng() % 40)));
        else
            v.nulls |= 1u << 16;
        if (luxury)
            v.tglSetorPPNBM = isoText(date.addDays(static_cast<qint64>(rng() % 40)));
        else
            v.nulls |= 1u << 17;
        v.jmlDPP = dpp;
        v.jmlPPN = dpp / 10;
        v.jmlPPnBM = luxury ? dpp / 5 : 0;
        v.sptFlag = 0;
        v.flagSN = static_cast<int>(rng() % 2);
        v.flagMod = 0;
        rows.push_back(std::move(v));
    }
    return rows;
}

// The same rows as the layer's callers hold them: texts as QString, the
// invoice date as QDate, small numbers as int, amounts as qlonglong.
std::vector<Platform::Params> toParams(const std::vector<Invoice> &rows)
{
    std::vector<Platform::Params> out;
    out.reserve(rows.size());
    for (const Invoice &v : rows) {
        const auto text = [&](int i, const std::string &s) {
            return v.isNull(i) ? QVariant() : QVariant(QString::fromStdString(s));
        };
        out.push_back(TestSupport::InvoiceRow()
                          .NPWP(text(0, v.npwp)).NPWP_PARTNER(text(1, v.npwpPartner))
                          .Nama_Partner(text(2, v.namaPartner)).KodeCabang(text(3, v.kodeCabang))
                          .NoSeriFaktur(text(4, v.noSeriFaktur)).TglFaktur(v.tglFaktur).NoRetur(text(6, v.noRetur))
                          .NoFPDiganti(text(7, v.noFPDiganti)).JnsLamp(v.jnsLamp).JnsTransaksi(v.jnsTransaksi)
                          .KodeJnsFaktur(text(10, v.kodeJnsFaktur)).JnsDokumen(v.jnsDokumen)
                          .period(v.msPjk, v.thPjk, v.kdPmbtln).TglTagih(text(15, v.tglTagih))
                          .TglSetorPPN(text(16, v.tglSetorPPN)).TglSetorPPNBM(text(17, v.tglSetorPPNBM))
                          .JmlDPP(static_cast<qlonglong>(v.jmlDPP)).JmlPPN(static_cast<qlonglong>(v.jmlPPN))
                          .JmlPPnBM(static_cast<qlonglong>(v.jmlPPnBM)).SPTFlag(v.sptFlag).FlagSN(v.flagSN)
                          .FlagMod(v.flagMod)
                          .values());
    }
    return out;
}

const std::vector<Invoice> &invoices()
{
    static const std::vector<Invoice> rows = makeRows(gRows);
    return rows;
}

const std::vector<Platform::Params> &paramRows()
{
    static const std::vector<Platform::Params> rows = toParams(invoices());
    return rows;
}

// ---------------------------------------------------------------- direct C API

// "yyyy-MM-dd" of a date into `out` (10 characters).
void isoDigits(const QDate &d, char *out)
{
    int y = 0, m = 0, day = 0;
    d.getDate(&y, &m, &day);
    const auto put = [](char *p, int v, int n) {
        for (int k = n - 1; k >= 0; --k, v /= 10)
            p[k] = static_cast<char>('0' + v % 10);
    };
    put(out, y, 4);
    out[4] = '-';
    put(out + 5, m, 2);
    out[7] = '-';
    put(out + 8, day, 2);
}

void insertDirect(sqlite3 *db, const std::vector<Invoice> &rows)
{
    execDirect(db, "BEGIN");
    const std::string sql = insertSql();
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &st, nullptr) != SQLITE_OK)
        sqlFail(db, "prepare insert");
    for (const Invoice &v : rows) {
        const auto text = [&](int i, const std::string &s) {
            if (v.isNull(i))
                sqlite3_bind_null(st, i + 1);
            else
                sqlite3_bind_text(st, i + 1, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
        };
        const auto number = [&](int i, qint64 n) { sqlite3_bind_int64(st, i + 1, n); };
        text(0, v.npwp);
        text(1, v.npwpPartner);
        text(2, v.namaPartner);
        text(3, v.kodeCabang);
        text(4, v.noSeriFaktur);
        char date[10];
        if (v.isNull(5)) {
            sqlite3_bind_null(st, 6);
        } else {
            isoDigits(v.tglFaktur, date);
            sqlite3_bind_text(st, 6, date, 10, SQLITE_STATIC);
        }
        text(6, v.noRetur);
        text(7, v.noFPDiganti);
        number(8, v.jnsLamp);
        number(9, v.jnsTransaksi);
        text(10, v.kodeJnsFaktur);
        number(11, v.jnsDokumen);
        number(12, v.msPjk);
        number(13, v.thPjk);
        number(14, v.kdPmbtln);
        text(15, v.tglTagih);
        text(16, v.tglSetorPPN);
        text(17, v.tglSetorPPNBM);
        number(18, v.jmlDPP);
        number(19, v.jmlPPN);
        number(20, v.jmlPPnBM);
        number(21, v.sptFlag);
        number(22, v.flagSN);
        number(23, v.flagMod);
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

// The connection settings of the layer that are not kept in the file (its
// page cache, how commits are synced), read from one of its connections and
// given to a direct one, so that the two sides differ only in how they hold
// and hand out rows. The journal mode is kept in the file.
struct Settings {
    long long cacheSize = 0;
    long long synchronous = 0;
};

Settings layerSettings(const Platform::ConnectionPtr &con)
{
    const auto pragma = [&](const char *name) {
        Platform::RecordsetPtr rs = Platform::Recordset::create();
        rs->Open(QStringLiteral("PRAGMA %1").arg(QLatin1String(name)), con);
        return rs->Fields(0).toLongLong();
    };
    return {pragma("cache_size"), pragma("synchronous")};
}

void applySettings(sqlite3 *db, const Settings &s)
{
    execDirect(db, ("PRAGMA cache_size = " + std::to_string(s.cacheSize)).c_str());
    execDirect(db, ("PRAGMA synchronous = " + std::to_string(s.synchronous)).c_str());
}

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

// Every member of one row, as the layer's side reads every field.
inline void consume(const Invoice &v, Checksum &sum)
{
    int column = 0;
    const auto text = [&](const std::string &s) {
        ++sum.fields;
        if (v.isNull(column++))
            ++sum.nulls;
        else
            sum.chars += static_cast<long long>(s.size());
    };
    const auto number = [&](qint64 n) {
        ++sum.fields;
        if (v.isNull(column++))
            ++sum.nulls;
        else
            sum.ints += n;
    };
    text(v.npwp);
    text(v.npwpPartner);
    text(v.namaPartner);
    text(v.kodeCabang);
    text(v.noSeriFaktur);
    ++sum.fields;
    if (v.isNull(column++))
        ++sum.nulls;
    else if (v.tglFaktur.isValid())
        sum.chars += 10;
    text(v.noRetur);
    text(v.noFPDiganti);
    number(v.jnsLamp);
    number(v.jnsTransaksi);
    text(v.kodeJnsFaktur);
    number(v.jnsDokumen);
    number(v.msPjk);
    number(v.thPjk);
    number(v.kdPmbtln);
    text(v.tglTagih);
    text(v.tglSetorPPN);
    text(v.tglSetorPPNBM);
    number(v.jmlDPP);
    number(v.jmlPPN);
    number(v.jmlPPnBM);
    number(v.sptFlag);
    number(v.flagSN);
    number(v.flagMod);
}

// Seconds spent in the three phases of one read.
struct Phases {
    double load = 0;   // the query run and every row held in memory
    double pages = 0;  // paging and reading every field
    double free = 0;   // the rows let go
};

// Called with the rows still held, after the paging (the memory runs).
using WhileHeld = void (*)();

Checksum readLayer(const Platform::ConnectionPtr &con, Phases &ph, WhileHeld whileHeld = nullptr)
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
    if (whileHeld)
        whileHeld();
    rs->Close();
    rs.reset();
    const auto t3 = Clock::now();
    ph.load += std::chrono::duration<double>(t1 - t0).count();
    ph.pages += std::chrono::duration<double>(t2 - t1).count();
    ph.free += std::chrono::duration<double>(t3 - t2).count();
    return sum;
}

// The direct reader: its statement, prepared once, reset after each read.
struct DirectReader {
    sqlite3 *db = nullptr;
    sqlite3_stmt *st = nullptr;

    explicit DirectReader(sqlite3 *d) : db(d)
    {
        if (sqlite3_prepare_v2(db, kSelectSql, -1, &st, nullptr) != SQLITE_OK)
            sqlFail(db, "prepare select");
        if (sqlite3_column_count(st) != kColumns)
            throw std::runtime_error("DAT_FAKTUR has not the columns the reader knows");
    }
    ~DirectReader() { sqlite3_finalize(st); }
    DirectReader(const DirectReader &) = delete;
    DirectReader &operator=(const DirectReader &) = delete;

    // Every row into `rows`, reserved for `expected` of them.
    void read(std::vector<Invoice> &rows, size_t expected)
    {
        rows.reserve(expected);
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            Invoice &v = rows.emplace_back();
            int column = 0;
            const auto text = [&](std::string &out) {
                const int i = column++;
                if (sqlite3_column_type(st, i) == SQLITE_NULL)
                    v.nulls |= 1u << i;
                else
                    out.assign(reinterpret_cast<const char *>(sqlite3_column_text(st, i)),
                               static_cast<size_t>(sqlite3_column_bytes(st, i)));
            };
            const auto number = [&](auto &out) {
                const int i = column++;
                if (sqlite3_column_type(st, i) == SQLITE_NULL)
                    v.nulls |= 1u << i;
                else
                    out = static_cast<std::remove_reference_t<decltype(out)>>(sqlite3_column_int64(st, i));
            };
            text(v.npwp);
            text(v.npwpPartner);
            text(v.namaPartner);
            text(v.kodeCabang);
            text(v.noSeriFaktur);
            {
                const int i = column++;
                if (sqlite3_column_type(st, i) == SQLITE_NULL)
                    v.nulls |= 1u << i;
                else
                    v.tglFaktur = Platform::isoDate(reinterpret_cast<const char *>(sqlite3_column_text(st, i)),
                                          sqlite3_column_bytes(st, i));
            }
            text(v.noRetur);
            text(v.noFPDiganti);
            number(v.jnsLamp);
            number(v.jnsTransaksi);
            text(v.kodeJnsFaktur);
            number(v.jnsDokumen);
            number(v.msPjk);
            number(v.thPjk);
            number(v.kdPmbtln);
            text(v.tglTagih);
            text(v.tglSetorPPN);
            text(v.tglSetorPPNBM);
            number(v.jmlDPP);
            number(v.jmlPPN);
            number(v.jmlPPnBM);
            number(v.sptFlag);
            number(v.flagSN);
            number(v.flagMod);
        }
        sqlite3_reset(st);
        if (rc != SQLITE_DONE)
            sqlFail(db, "select");
    }
};

Checksum readDirect(DirectReader &reader, Phases &ph, WhileHeld whileHeld = nullptr)
{
    const auto t0 = Clock::now();
    std::vector<Invoice> rows;
    reader.read(rows, static_cast<size_t>(gRows));
    const auto t1 = Clock::now();
    Checksum sum;
    const long count = static_cast<long>(rows.size());
    const long pages = (count + kPageSize - 1) / kPageSize;
    for (long page = 1; page <= pages; ++page) {
        const long start = (page - 1) * kPageSize;
        const long end = std::min(start + kPageSize, count);
        for (long r = start; r < end; ++r)
            consume(rows[static_cast<size_t>(r)], sum);
    }
    sum.rows = count;
    const auto t2 = Clock::now();
    if (whileHeld)
        whileHeld();
    std::vector<Invoice>().swap(rows);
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
    std::unique_ptr<DirectReader> reader;
    Settings settings;
    Checksum expected;

    ReadFixture()
    {
        db = std::make_unique<TestSupport::FreshDatabase>();
        con = db->open();
        settings = layerSettings(con);
        direct = openDirect(db->databasePath(), db->key());
        applySettings(direct, settings);
        insertDirect(direct, invoices());
        reader = std::make_unique<DirectReader>(direct);
        // Warm both connections and check that they read the same.
        Phases unused;
        expected = readDirect(*reader, unused);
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
        reader.reset();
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

double finish(Run &run, const Start &start)
{
    const double seconds = finishPart(run.name, start);
    run.seconds.push_back(seconds);
    return seconds;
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

// ---------------------------------------------------------------- memory

long long gPeakBytes = -1;
long long gHeldBytes = -1;
long long gBeforeBytes = -1;

void notePeak()
{
    gPeakBytes = statusBytes("VmHWM");
    gHeldBytes = statusBytes("VmRSS");
}

// The child: one read of one side in this fresh process; prints
// "<peak growth> <held> <reset> <rows>".
int memoryChild(const std::string &side, const QString &path, const Settings &settings)
{
    std::string key;
    std::getline(std::cin, key);
    Checksum sum;
    Phases unused;
    bool reset = false;
    const auto start = [&] {
        malloc_trim(0);
        reset = resetPeak();
        gBeforeBytes = statusBytes("VmRSS");
    };
    if (side == "Layer") {
        Platform::ConnectionPtr con = Platform::Connection::create();
        con->OpenFile(path, QString::fromStdString(key));
        start();
        sum = readLayer(con, unused, &notePeak);
        con->Close();
    } else if (side == "Direct") {
        sqlite3 *db = openDirect(path, QString::fromStdString(key));
        applySettings(db, settings);
        {
            DirectReader reader(db);
            start();
            sum = readDirect(reader, unused, &notePeak);
        }
        sqlite3_close(db);
    } else {
        std::fprintf(stderr, "unknown side %s\n", side.c_str());
        return 1;
    }
    std::printf("%lld %lld %d %lld\n", gPeakBytes - gBeforeBytes, gHeldBytes - gBeforeBytes, reset ? 1 : 0, sum.rows);
    return 0;
}

struct Memory {
    long long peak = -1;  // bytes
    long long held = -1;
    bool reset = false;
};

// Runs one side in a fresh process on the fixture's file.
bool measureMemory(const char *side, Memory &out)
{
    ReadFixture &f = readFixture();
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--memory-child=%1").arg(QString::fromLatin1(side)),
                 QStringLiteral("--db=%1").arg(f.db->databasePath()),
                 QStringLiteral("--cache-size=%1").arg(f.settings.cacheSize),
                 QStringLiteral("--synchronous=%1").arg(f.settings.synchronous)});
    if (!child.waitForStarted(60000))
        return false;
    child.write(f.db->key().toUtf8() + '\n');
    child.closeWriteChannel();
    if (!child.waitForFinished(600000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
        std::fprintf(stderr, "memory run of %s failed\n", side);
        return false;
    }
    const QList<QByteArray> v = child.readAllStandardOutput().trimmed().split(' ');
    if (v.size() != 4 || v[3].toLongLong() != gRows)
        return false;
    out = {v[0].toLongLong(), v[1].toLongLong(), v[2] == "1"};
    return true;
}

// ---------------------------------------------------------------- benchmarks

void Read(benchmark::State &state)
{
    try {
        ReadFixture &f = readFixture();
        Run layer{"Read/Layer", {}, {}}, direct{"Read/Direct", {}, {}};
        const auto project = [&] {
            settleHeap();
            const Start t0;
            const Checksum sum = readLayer(f.con, layer.phases);
            const double seconds = finish(layer, t0);
            benchmark::DoNotOptimize(sum);
            if (!(sum == f.expected))
                throw std::runtime_error("the layer read other values than expected");
            return seconds;
        };
        const auto baseline = [&] {
            settleHeap();
            const Start t0;
            const Checksum sum = readDirect(*f.reader, direct.phases);
            const double seconds = finish(direct, t0);
            benchmark::DoNotOptimize(sum);
            if (!(sum == f.expected))
                throw std::runtime_error("the direct read other values than expected");
            return seconds;
        };
        alternate(state, "Read", project, baseline);
        setCounters(state, layer, true);
    } catch (const std::exception &e) {
        state.SkipWithError(e.what());
    }
}

void Insert(benchmark::State &state)
{
    try {
        const std::vector<Platform::Params> &params = paramRows();
        const std::vector<Invoice> &rows = invoices();
        const QString &sql = TestSupport::InvoiceRow::insertSql();
        Run layer{"Insert/Layer", {}, {}}, direct{"Insert/Direct", {}, {}};
        const auto project = [&] {
            TestSupport::FreshDatabase db;
            Platform::ConnectionPtr con = db.open();
            settleHeap();
            const Start t0;
            con->BeginTrans();
            for (const Platform::Params &p : params)
                con->Execute(sql, p);
            con->CommitTrans();
            const double seconds = finish(layer, t0);
            con->Close();
            sqlite3 *check = openDirect(db.databasePath(), db.key());
            const long long n = countRows(check);
            sqlite3_close(check);
            if (n != gRows)
                throw std::runtime_error("the layer did not insert every row");
            return seconds;
        };
        const auto baseline = [&] {
            TestSupport::FreshDatabase db;
            const Settings settings = layerSettings(db.open());
            sqlite3 *target = openDirect(db.databasePath(), db.key());
            applySettings(target, settings);
            settleHeap();
            const Start t0;
            try {
                insertDirect(target, rows);
            } catch (...) {
                sqlite3_close(target);
                throw;
            }
            const double seconds = finish(direct, t0);
            const long long n = countRows(target);
            sqlite3_close(target);
            if (n != gRows)
                throw std::runtime_error("the direct insert did not insert every row");
            return seconds;
        };
        alternate(state, "Insert", project, baseline);
        setCounters(state, layer, false);
    } catch (const std::exception &e) {
        state.SkipWithError(e.what());
    }
}

// The pair ratios layer/direct, with the medians of the processor time of
// each side.
void printPairRatio(const char *what, const char *layer, const char *direct)
{
    printPairs(what, "(target <= 1.5)", std::string(what) + " layer/direct");
    if (!pairSummary(what).pairs)
        return;
    const double ca = median(cpuTimes(layer)), cd = median(cpuTimes(direct));
    std::printf("    processor time of the thread: ratio %.2f, layer %.1f ms, direct %.1f ms (medians)\n", ca / cd,
                ca * 1e3, cd * 1e3);
}

// The peak memory of the two reads, each in a fresh process (only when the
// read benchmarks ran).
void printMemory()
{
    if (!pairSummary("Read").pairs)
        return;
    Memory layer, direct;
    if (!measureMemory("Layer", layer) || !measureMemory("Direct", direct)) {
        std::printf("read peak memory: n/a (a memory run failed)\n");
        return;
    }
    const auto mib = [](long long b) { return static_cast<double>(b) / (1024.0 * 1024.0); };
    std::printf("read peak memory ratio: %.2f (target <= 1.5)   layer peak %.1f MiB (held %.1f), direct peak %.1f MiB "
                "(held %.1f); per row %.0f / %.0f bytes%s\n",
                static_cast<double>(layer.peak) / static_cast<double>(direct.peak), mib(layer.peak), mib(layer.held),
                mib(direct.peak), mib(direct.held), static_cast<double>(layer.peak) / gRows,
                static_cast<double>(direct.peak) / gRows,
                layer.reset && direct.reset ? "" : "  [peak not reset: counted from process start]");
}

}  // namespace

int main(int argc, char **argv)
{
    // A memory run: one read side in this fresh process, nothing else.
    if (argc == 5 && std::strncmp(argv[1], "--memory-child=", 15) == 0 && std::strncmp(argv[2], "--db=", 5) == 0 &&
        std::strncmp(argv[3], "--cache-size=", 13) == 0 && std::strncmp(argv[4], "--synchronous=", 14) == 0) {
        QCoreApplication app(argc, argv);
        try {
            return memoryChild(argv[1] + 15, QString::fromLocal8Bit(argv[2] + 5),
                               {std::atoll(argv[3] + 13), std::atoll(argv[4] + 14)});
        } catch (const std::exception &e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        }
    }
    return runMain(
        argc, argv,
        [](const char *arg) { return wholeNumber(arg, "--rows", 1, gRows); },
        [] {
            paired(benchmark::RegisterBenchmark("Read", &Read));
            paired(benchmark::RegisterBenchmark("Insert", &Insert));
        },
        [] {
            std::printf("\nrows: %d, page size %ld\n", gRows, kPageSize);
            printPairRatio("Read", "Read/Layer", "Read/Direct");
            printMemory();
            printPairRatio("Insert", "Insert/Layer", "Insert/Direct");
            gRead.reset();
        });
}

// The import store (ClsKOVAQEL::pCekFaktur + ImporDataFaktur, as the invoice
// import runs them for each line) against the same work written directly on
// the sqlite3 C API, in the same run, on encrypted database files made from
// the project's schema that already hold many invoices, under the journal
// settings named.
//
//   ImportStoreBench [--lines=N] [--base=A,B,...] [--journal=J,K,...] [Google Benchmark flags]
//
//   Pair/<journal>/<base>  pairs of the two sides, alternating which runs
//                  first, on copies of a file already holding <base>
//                  invoices (default 100000 and 10000):
//     project      N invoice lines (default 10000) through the duplicate
//                  test and the store. Most lines are new numbers; one in
//                  twenty is a new version (correction 1) of an invoice of
//                  the file, which the store supersedes; one in ten names a
//                  counterparty not recorded yet.
//     baseline     the same work per line with statements prepared once:
//                  the line's values converted, the duplicate test (outside
//                  the transaction, as the import runs it), then BEGIN, the
//                  insert, the supersede of older versions, the look-up of
//                  the counterparty and its insert when it is new, COMMIT.
//                  One transaction per line, as the store.
//
//   Journal settings (both sides of a pair run under the same ones, checked
//   on their connections):
//     layer       those every connection of the data layer gets
//                 (Platform::RawSqlite::applyJournalSettings: write-ahead
//                 log, synchronous FULL, a larger page cache)
//     batch       the layer's settings, the run of lines inside a
//                 Platform::CommitBatch (synchronous NORMAL for the run, then
//                 FULL and a full checkpoint, which syncs the log and copies
//                 it into the file, inside the timed part); the direct side
//                 does the same with its own statements
//     wal-normal  the layer's settings with synchronous NORMAL and nothing
//                 synced at the end (no sync per commit; not what the
//                 programs use: a power loss can take the last commits)
//     rollback    the settings before the log: rollback journal (DELETE),
//                 synchronous FULL, the library's default page cache
//   Default: rollback,layer,batch.
//
// Only the N lines are timed (manual timing), with the batch's begin and end
// under "batch": making the files, copying them, opening connections (key
// derivation), applying the settings and building the lines are not. The
// settings are checked again after the timed part, and both sides must leave
// the same rows (counted after each iteration). At the end the pair ratios
// store/direct (least and median) per setting and table size, the medians
// of each setting against rollback (batch: at most 0.25), and the growth of
// the per-line cost from the smallest to the largest table are printed, with
// the query plans of the store's look-ups.

#include "BenchSupport.h"
#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "Platform/CommitBatch.h"
#include "Platform/DataAccess.h"
#include "Platform/MessageService.h"
#include "Platform/RawSqlite.h"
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
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace BenchSupport;

int gLines = 10000;
std::vector<int> gBases = {100000, 10000};
std::vector<std::string> gJournals = {"rollback", "layer", "batch"};
int gDefaultCacheSize = 0;  // the library's own, read from a fresh connection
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

const char *const kInsertSql =
    "INSERT INTO DAT_FAKTUR VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)";

// ---------------------------------------------------------------- data

// The invoices a file holds before the import: one taxpayer, twelve months
// of 2007, counterparties from a pool, mostly standard invoices.
std::vector<TestSupport::InvoiceRow> baseRows(int count)
{
    std::mt19937_64 rng(20070301);
    const QString empty = QStringLiteral("");
    std::vector<TestSupport::InvoiceRow> rows;
    rows.reserve(count);
    for (int r = 0; r < count; ++r) {
        const int month = 1 + r % 12;
        const QDate date(kYear, month, 1 + static_cast<int>(rng() % 28));
        const int kind = isCreditNote(r) ? 2 : 1;
        const long long dpp = 1000000 + static_cast<long long>(rng() % 5000000000LL);
        const int lamp = 1 + static_cast<int>(rng() % 2);
        rows.push_back(TestSupport::InvoiceRow()
                           .NPWP(kOwnNpwp).NPWP_PARTNER(partnerNumber(r % kPartners))
                           .Nama_Partner(QStringLiteral("PT Mitra %1").arg(r % kPartners))
                           .KodeCabang(QStringLiteral("000"))
                           .NoSeriFaktur(kind == 2 ? QStringLiteral("RET-%1").arg(r)
                                                   : QStringLiteral("07") + serial(r + 1))
                           .TglFaktur(date.toString(Qt::ISODate)).NoRetur(empty).NoFPDiganti(empty).JnsLamp(lamp)
                           .JnsTransaksi(0).KodeJnsFaktur(QStringLiteral("010")).JnsDokumen(kind)
                           .period(month, kYear, 0)
                           .TglTagih(empty).TglSetorPPN(empty).TglSetorPPNBM(empty).JmlDPP(dpp).JmlPPN(dpp / 10)
                           .JmlPPnBM(0));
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

// ---------------------------------------------------------------- fixtures

// A file made by the project's database command holding `base` invoices and
// their counterparties, made once per process; each iteration works on a copy.
struct BaseFile {
    BenchFile file;  // its key kept: the settings of the environment made last answer for every file
    int base = 0;
    std::vector<QStringList> lines;

    explicit BaseFile(int count)
        : file([count](sqlite3 *direct) {
              TestSupport::InvoiceBatch batch(direct);
              for (const TestSupport::InvoiceRow &row : baseRows(count))
                  batch.insert(row);
              batch.finish();
              runEach(
                  direct, "INSERT INTO PARTNER_INFO (NPWP_PARTNER, NAMA_WP_PARTNER, ALAMAT_PARTNER) VALUES (?, ?, '-')",
                  kPartners,
                  [](sqlite3_stmt *st, int p) {
                      const std::string n = partnerNumber(p).toStdString();
                      const std::string name = QStringLiteral("PT Mitra %1").arg(p).toStdString();
                      sqlite3_bind_text(st, 1, n.data(), static_cast<int>(n.size()), SQLITE_TRANSIENT);
                      sqlite3_bind_text(st, 2, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
                  },
                  "insert partner");
          }),
          base(count),
          lines(importLines(count, gLines))
    {
    }

    // A fresh copy of the file to work on.
    QString copy() const
    {
        const QString work = file.db->path(QStringLiteral("work.db"));
        for (const char *suffix : {"", "-journal", "-wal", "-shm"})
            QFile::remove(work + QLatin1String(suffix));
        if (!QFile::copy(file.path(), work))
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

// ---------------------------------------------------------------- journal settings

std::string textOf(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
        sqlFail(db, sql);
    std::string text;
    if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0))
        text = reinterpret_cast<const char *>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    return text;
}

// What the settings named must read on a connection: journal mode,
// synchronous (1 NORMAL, 2 FULL), cache size.
struct Settings {
    std::string journalMode;
    long long synchronous;
    long long cacheSize;
    bool operator==(const Settings &o) const
    {
        return journalMode == o.journalMode && synchronous == o.synchronous && cacheSize == o.cacheSize;
    }
};

Settings expected(const std::string &journal)
{
    if (journal == "rollback")
        return {"delete", 2, gDefaultCacheSize};
    return {"wal", journal == "wal-normal" ? 1 : 2, -Platform::RawSqlite::kCacheSizeKiB};
}

Settings settingsOf(sqlite3 *db)
{
    return {textOf(db, "PRAGMA journal_mode"), countDirect(db, "PRAGMA synchronous"),
            countDirect(db, "PRAGMA cache_size")};
}

// Checks that the journal settings named hold on a connection.
void checkJournal(sqlite3 *db, const std::string &journal)
{
    if (!(settingsOf(db) == expected(journal)))
        throw std::runtime_error("the journal settings " + journal + " do not hold on the connection");
}

// Inside a batch a connection commits under synchronous NORMAL.
void checkInBatch(sqlite3 *db)
{
    if (countDirect(db, "PRAGMA synchronous") != 1)
        throw std::runtime_error("the batch does not hold on the connection");
}

// Puts an open connection (of either side) under the journal settings named,
// and checks that they hold.
void applyJournal(sqlite3 *db, const std::string &journal)
{
    if (journal == "rollback") {
        textOf(db, "PRAGMA journal_mode = DELETE");
        execDirect(db, "PRAGMA synchronous = FULL");
        execDirect(db, ("PRAGMA cache_size = " + std::to_string(gDefaultCacheSize)).c_str());
    } else {
        Platform::RawSqlite::applyJournalSettings(db, 0, Platform::hr::E_FAIL_, QStringLiteral("ImportStoreBench"));
        if (journal == "wal-normal")
            execDirect(db, "PRAGMA synchronous = NORMAL");
    }
    checkJournal(db, journal);
}

// ---------------------------------------------------------------- direct side

// The store's work for one line at a time, on the C API.
class DirectImport {
public:
    explicit DirectImport(sqlite3 *db)
        : db_(db),
          begin_(db, "BEGIN"),
          commit_(db, "COMMIT"),
          // The duplicate test of the numbered kinds (1, 4, 5): by branch and serial.
          duplicates_(db, "SELECT MsPjk, KdPmbtln FROM DAT_FAKTUR WHERE NPWP = ? AND NPWP_PARTNER = ? AND "
                          "KodeCabang = ? AND NoSeriFaktur = ? AND ThPjk = ? AND FlagSN = 0"),
          insert_(db, kInsertSql),
          supersede_(db, "UPDATE DAT_FAKTUR SET FlagSN = ? WHERE NoSeriFaktur = ? AND KodeCabang = ? AND "
                         "JnsDokumen = ? AND MsPjk = ? AND ThPjk = ? AND KdPmbtln < ? AND FlagSN = 0 AND NPWP = ? "
                         "AND NPWP_PARTNER = ?"),
          partner_(db, "SELECT 1 FROM PARTNER_INFO WHERE NPWP_PARTNER = ?"),
          addPartner_(db, "INSERT INTO PARTNER_INFO (NPWP_PARTNER, NAMA_WP_PARTNER, ALAMAT_PARTNER) "
                          "VALUES (?, ?, '-')"),
          own_(kOwnNpwp.toUtf8())
    {
    }

    // Stores one line of the period month/year; false when it is refused as
    // a duplicate.
    bool store(const QStringList &e, int month, int year)
    {
        const int kind = e[3].toInt();
        if (kind != 1 && kind != 4 && kind != 5)
            throw std::runtime_error("the direct side tests the numbered kinds only");
        const int corr = e[12].toInt();
        const QByteArray partner = e[4].toUtf8();
        const QByteArray branch = e[6].trimmed().size() == 3 ? e[6].toUtf8() : QByteArray("000");
        const QByteArray serial = (e[7] + e[8]).toUtf8();

        // The duplicate test: any active version in another month of the
        // year, or in this month from this correction on.
        duplicates_.text(1, own_);
        duplicates_.text(2, partner);
        duplicates_.text(3, branch);
        duplicates_.text(4, serial);
        duplicates_.number(5, year);
        bool duplicate = false;
        int rc;
        while ((rc = sqlite3_step(duplicates_.get())) == SQLITE_ROW) {
            const int ms = sqlite3_column_int(duplicates_.get(), 0);
            const int kd = sqlite3_column_int(duplicates_.get(), 1);
            duplicate = duplicate || ms != month || kd >= corr;
        }
        sqlite3_reset(duplicates_.get());
        if (rc != SQLITE_DONE)
            sqlFail(db_, "duplicate test");
        if (duplicate)
            return false;

        const QDate date = QDate::fromString(e[9], QStringLiteral("dd/MM/yyyy"));
        if (!date.isValid())
            throw std::runtime_error("a line with an invalid invoice date");
        const int ms = e[10].toInt();
        const int th = e[11].toInt();
        const QByteArray name = e[5].toUtf8();

        begin_.run("BEGIN");
        try {
            int i = 0;
            insert_.text(++i, own_);
            insert_.text(++i, partner);
            insert_.text(++i, name);
            insert_.text(++i, branch);
            insert_.text(++i, serial);
            insert_.text(++i, date.toString(Qt::ISODate).toLatin1());
            insert_.text(++i, QByteArray(""));
            insert_.text(++i, QByteArray(""));
            insert_.number(++i, e[0].toInt());
            insert_.number(++i, e[1].isEmpty() ? 0 : e[1].toInt());
            insert_.text(++i, QStringLiteral("%1").arg(e[2].toInt(), 2, 10, QLatin1Char('0'))
                                  + QLatin1Char(kind == 5 ? '1' : '0'));
            insert_.number(++i, kind);
            insert_.number(++i, ms);
            insert_.number(++i, th);
            insert_.number(++i, corr);
            insert_.text(++i, e[0] == QLatin1String("1") ? e[13] : QString(QLatin1String("")));
            insert_.text(++i, e[14]);
            insert_.text(++i, e[15]);
            insert_.number(++i, e[16].toLongLong());
            insert_.number(++i, e[17].toLongLong());
            insert_.number(++i, e[18].toLongLong());
            insert_.number(++i, 0);
            insert_.number(++i, 0);
            insert_.number(++i, 0);
            insert_.run("insert");

            supersede_.number(1, corr);
            supersede_.text(2, serial);
            supersede_.text(3, branch);
            supersede_.number(4, kind);
            supersede_.number(5, ms);
            supersede_.number(6, th);
            supersede_.number(7, corr);
            supersede_.text(8, own_);
            supersede_.text(9, partner);
            supersede_.run("supersede");

            partner_.text(1, partner);
            const int found = sqlite3_step(partner_.get());
            sqlite3_reset(partner_.get());
            if (found != SQLITE_ROW && found != SQLITE_DONE)
                sqlFail(db_, "counterparty look-up");
            if (found == SQLITE_DONE) {
                addPartner_.text(1, partner);
                addPartner_.text(2, name);
                addPartner_.run("counterparty insert");
            }
            commit_.run("COMMIT");
        } catch (...) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
        return true;
    }

private:
    sqlite3 *db_;
    Prepared begin_, commit_, duplicates_, insert_, supersede_, partner_, addPartner_;
    QByteArray own_;
};

// ---------------------------------------------------------------- benchmarks

std::string nameOf(const char *side, const std::string &journal, int base)
{
    return std::string(side) + journal + "/" + std::to_string(base);
}

// What an iteration left: invoices, superseded versions, counterparties.
struct Outcome {
    long long invoices, superseded, partners;
    bool operator==(const Outcome &o) const
    {
        return invoices == o.invoices && superseded == o.superseded && partners == o.partners;
    }
};
std::map<std::string, Outcome> gOutcomes;  // per journal and base, of the side that ran first

// Counts the rows of the file and compares them with what is expected and
// with what the other side left; throws when they differ.
void checkOutcome(const QString &work, const QString &key, const std::string &journal, int base)
{
    sqlite3 *check = openDirect(work, key);
    const Outcome o{countDirect(check, "SELECT count(*) FROM DAT_FAKTUR"),
                    countDirect(check, "SELECT count(*) FROM DAT_FAKTUR WHERE FlagSN = 1"),
                    countDirect(check, "SELECT count(*) FROM PARTNER_INFO")};
    sqlite3_close(check);
    if (o.invoices != base + gLines || o.superseded != newVersionCount())
        throw std::runtime_error("the lines were not stored as expected");
    const std::string k = journal + "/" + std::to_string(base);
    const auto it = gOutcomes.find(k);
    if (it == gOutcomes.end())
        gOutcomes[k] = o;
    else if (!(it->second == o))
        throw std::runtime_error("the store and the direct side left different rows");
}

// One iteration of the project's side: the lines through the library's
// duplicate test and store.
double storeOnce(const std::string &journal, int base)
{
    BaseFile &f = baseFile(base);
    const QString work = f.copy();
    Platform::ConnectionPtr con = openLayer(work, f.file.key);
    applyJournal(con->handle(), journal);
    Platform::ScopedScriptedMessages msgs;
    ClsKOVAQEL lib;
    int refused = 0;
    const Start t0;
    std::optional<Platform::CommitBatch> batch;
    if (journal == "batch") {
        batch.emplace(con);
        checkInBatch(con->handle());
    }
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
    if (batch)
        batch->finish();
    const double seconds = finishPart(nameOf("Store/", journal, base), t0);
    checkJournal(con->handle(), journal);
    con->Close();
    if (refused || !msgs->messages().empty())
        throw std::runtime_error("the store refused lines or showed messages");
    checkOutcome(work, f.file.key, journal, base);
    return seconds;
}

// One iteration of the baseline: the same lines through the direct statements.
double directOnce(const std::string &journal, int base)
{
    BaseFile &f = baseFile(base);
    const QString work = f.copy();
    sqlite3 *db = openDirect(work, f.file.key);
    int refused = 0;
    double seconds = 0;
    try {
        applyJournal(db, journal);
        DirectImport import(db);
        const bool batch = journal == "batch";
        const Start t0;
        if (batch) {
            execDirect(db, "PRAGMA synchronous = NORMAL");
            checkInBatch(db);
        }
        for (const QStringList &line : f.lines)
            refused += import.store(line, kMonth, kYear) ? 0 : 1;
        if (batch) {
            execDirect(db, "PRAGMA synchronous = FULL");
            // Its first column: 1 when the log could not all be copied.
            if (countDirect(db, "PRAGMA wal_checkpoint(FULL)") != 0)
                throw std::runtime_error("the checkpoint at the end of the batch was busy");
        }
        seconds = finishPart(nameOf("Direct/", journal, base), t0);
        checkJournal(db, journal);
    } catch (...) {
        sqlite3_close(db);
        throw;
    }
    if (sqlite3_close(db) != SQLITE_OK)
        throw std::runtime_error("the direct side left a statement open");
    if (refused)
        throw std::runtime_error("the direct side refused lines");
    checkOutcome(work, f.file.key, journal, base);
    return seconds;
}

void Pair(benchmark::State &state, const std::string &journal, int base)
{
    alternate(
        state, nameOf("", journal, base), [&] { return storeOnce(journal, base); },
        [&] { return directOnce(journal, base); });
    const PairSummary p = pairSummary(nameOf("", journal, base));
    if (p.pairs) {
        state.counters["lines"] = gLines;
        state.counters["store_us_per_line"] = p.projectMedian * 1e6 / gLines;
        state.counters["direct_us_per_line"] = p.baselineMedian * 1e6 / gLines;
    }
}

// The plans of the look-ups and the supersede that the store runs per line.
void printPlans(int base)
{
    BaseFile &f = baseFile(base);
    Platform::ConnectionPtr con = openLayer(f.file.path(), f.file.key);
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

// The pair ratios store/direct of one setting and table size, with the
// medians per line and the processor time of each side.
void printPairLines(const std::string &journal, int base)
{
    const std::string what = "store/direct, " + journal + ", " + std::to_string(base) + " invoices";
    printPairs(nameOf("", journal, base), "", what);
    const PairSummary p = pairSummary(nameOf("", journal, base));
    if (!p.pairs)
        return;
    std::printf("    store %.1f us/line (processor %.1f), direct %.1f us/line (processor %.1f)\n",
                p.projectMedian * 1e6 / gLines, median(cpuTimes(nameOf("Store/", journal, base))) * 1e6 / gLines,
                p.baselineMedian * 1e6 / gLines, median(cpuTimes(nameOf("Direct/", journal, base))) * 1e6 / gLines);
}

// For information, between comparisons measured apart: the ratio of the
// median times per line of one side in two of them.
void printMedianRatio(const std::string &what, const std::string &a, const std::string &b, bool project,
                      const char *target)
{
    const PairSummary pa = pairSummary(a), pb = pairSummary(b);
    if (!pa.pairs || !pb.pairs) {
        std::printf("%s: n/a (run both %s and %s)\n", what.c_str(), a.c_str(), b.c_str());
        return;
    }
    const double ta = project ? pa.projectMedian : pa.baselineMedian;
    const double tb = project ? pb.projectMedian : pb.baselineMedian;
    std::printf("%s: %.2f of the medians %s\n", what.c_str(), ta / tb, target);
}

bool knownJournal(const std::string &j)
{
    return j == "layer" || j == "batch" || j == "wal-normal" || j == "rollback";
}

}  // namespace

int main(int argc, char **argv)
{
    return runMain(
        argc, argv,
        [](const char *arg) {
            if (const Option o = wholeNumber(arg, "--lines", 10, gLines); o != Option::NotOurs)
                return o;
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
            if (std::strncmp(arg, "--journal=", 10) == 0) {
                gJournals.clear();
                for (const QString &s : QString::fromLocal8Bit(arg + 10).split(QLatin1Char(','), Qt::SkipEmptyParts))
                    gJournals.push_back(s.toStdString());
                if (gJournals.empty() || !std::all_of(gJournals.begin(), gJournals.end(), knownJournal)) {
                    std::fprintf(stderr,
                                 "--journal takes layer, batch, wal-normal and rollback, separated by commas\n");
                    return Option::Refused;
                }
                return Option::Taken;
            }
            return Option::NotOurs;
        },
        [] {
            // The library's own page cache size, for the settings before the log.
            {
                TestSupport::FreshDatabase probe;
                sqlite3 *db = openDirect(probe.databasePath(), probe.key());
                gDefaultCacheSize = static_cast<int>(countDirect(db, "PRAGMA cache_size"));
                sqlite3_close(db);
            }
            for (int base : gBases) {
                for (const std::string &journal : gJournals) {
                    paired(benchmark::RegisterBenchmark(nameOf("Pair/", journal, base).c_str(),
                                                        [journal, base](benchmark::State &state) {
                                                            Pair(state, journal, base);
                                                        }));
                }
            }
        },
        [] {
            std::printf("\nlines: %d; library's page cache %d, the layer's %d\n", gLines, gDefaultCacheSize,
                        -Platform::RawSqlite::kCacheSizeKiB);
            for (int base : gBases) {
                const std::string b = std::to_string(base);
                for (const std::string &journal : gJournals)
                    printPairLines(journal, base);
                for (const std::string &journal : gJournals) {
                    if (journal == "rollback")
                        continue;
                    for (const bool project : {true, false})
                        printMedianRatio(std::string(project ? "store " : "direct ") + journal + " / rollback, " + b
                                             + " invoices",
                                         nameOf("", journal, base), nameOf("", "rollback", base), project,
                                         project && journal == "batch"
                                             ? "(at most 0.25: four times faster than before the log)"
                                             : "");
                }
            }
            const int smallest = *std::min_element(gBases.begin(), gBases.end());
            const int largest = *std::max_element(gBases.begin(), gBases.end());
            if (smallest != largest) {
                for (const std::string &journal : gJournals) {
                    for (const bool project : {true, false})
                        printMedianRatio(std::string(project ? "store" : "direct") + " per-line growth " + journal + " "
                                             + std::to_string(smallest) + " -> " + std::to_string(largest),
                                         nameOf("", journal, largest), nameOf("", journal, smallest), project,
                                         "(flat: about 1)");
                }
            }
            printPlans(largest);
            gFiles.clear();
        });
}

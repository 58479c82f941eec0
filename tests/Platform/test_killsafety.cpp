// A writer process killed at random moments loses no commit it was told is
// done, and leaves a database that opens with its key and passes the
// integrity check. The writer (killsafety/KillSafetyWriter.cpp) commits
// numbered rows one transaction at a time through the data access layer and
// reports each commit after CommitTrans has returned; this side kills it
// with SIGKILL, reopens the database and checks every reported number.
// Every other writer runs its commits inside a CommitBatch (synchronous
// NORMAL, never finished), so that both settings are proven.
//
// What this proves is the durability against a killed program. A power loss
// or a crash of the operating system cannot be made here; against those the
// connections' settings rely on the sync of every commit (RawSqlite.h), and
// a batch on the sync of the whole run by CommitBatch::finish().

#include "Platform/DataAccess.h"
#include "TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <random>
#include <set>
#include <string>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#ifndef KILL_SAFETY_WRITER
#error "KILL_SAFETY_WRITER names the writer program"
#endif

namespace {

using TestSupport::FreshDatabase;

const QString kTaxpayer = QStringLiteral("099999999999000");

// Kills per run: few enough for the whole suite on a small machine (each
// round opens the database twice, and each open derives the key). For a
// longer proof, ZEMBRA_KILL_TEST_KILLS=500 (or any number) runs as many.
int killCount()
{
    const char *text = std::getenv("ZEMBRA_KILL_TEST_KILLS");
    const int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : 30;
}

// One run of the writer (inside a CommitBatch when `batch`): started,
// killed at a random moment, reaped. Gives the numbers it acknowledged.
class Writer {
public:
    Writer(const QString &database, const QString &key, bool batch)
    {
        int in[2], out[2];
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe");
        const QByteArray program = KILL_SAFETY_WRITER;
        const QByteArray path = QFile::encodeName(database);
        const QByteArray batchOption = "--batch";
        pid_ = ::fork();
        if (pid_ < 0)
            throw std::runtime_error("fork");
        if (pid_ == 0) {
            ::dup2(in[0], STDIN_FILENO);
            ::dup2(out[1], STDOUT_FILENO);
            char *const plain[] = {const_cast<char *>(program.constData()), const_cast<char *>(path.constData()),
                                   nullptr};
            char *const batched[] = {const_cast<char *>(program.constData()),
                                     const_cast<char *>(batchOption.constData()),
                                     const_cast<char *>(path.constData()), nullptr};
            ::execv(program.constData(), batch ? batched : plain);
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        out_ = out[0];
        const QByteArray line = key.toUtf8() + '\n';
        if (::write(in[1], line.constData(), static_cast<size_t>(line.size())) != line.size())
            throw std::runtime_error("cannot give the writer its key");
        ::close(in[1]);
    }
    ~Writer()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0)
            ::close(out_);
    }

    // Reads what the writer has reported, waiting up to `ms`; false when it
    // has ended (end of its output).
    bool read(int ms)
    {
        pollfd p{out_, POLLIN, 0};
        const int ready = ::poll(&p, 1, ms);
        if (ready <= 0)
            return true;
        char buffer[4096];
        const ssize_t n = ::read(out_, buffer, sizeof buffer);
        if (n <= 0)
            return n < 0 && errno == EINTR;
        for (ssize_t i = 0; i < n; ++i) {
            if (buffer[i] == '\n') {
                acknowledged.insert(std::stoll(pending_));
                pending_.clear();
            } else {
                pending_ += buffer[i];
            }
        }
        return true;
    }

    // Kills the writer; what it reported before it died is read to the end.
    // Gives whether it was still running (it must never stop by itself).
    bool kill()
    {
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        while (read(1000)) {
        }
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

    std::set<long long> acknowledged;

private:
    pid_t pid_ = -1;
    int out_ = -1;
    std::string pending_;
};

std::set<long long> numbersOf(const Platform::ConnectionPtr &con, const QString &sql, const Platform::Params &params)
{
    std::set<long long> numbers;
    auto rs = Platform::Recordset::create();
    rs->Open(sql, con, params);
    for (; !rs->EOF_(); rs->MoveNext())
        numbers.insert(rs->Fields(0).toLongLong());
    return numbers;
}

TEST(KillSafety, NoAcknowledgedCommitIsLostWhenTheWriterIsKilledAtRandom)
{
    FreshDatabase db;
    const int kills = killCount();
    std::mt19937 random(std::random_device{}());
    std::set<long long> acknowledged;
    size_t acknowledgedInBatch = 0;
    long long lost = 0;
    long long stored = 0;  // the highest number in the database at the last check
    for (int round = 0; round < kills; ++round) {
        // The rounds go in pairs of the same kind of kill: the first writer
        // of a pair commits under the connection's own settings, the second
        // inside a batch. Every eighth pair finds a database of the rollback
        // journal, as they were made before the log, and moves it to the log.
        const int pair = round / 2;
        const bool batch = round % 2 == 1;
        const bool fromRollbackJournal = pair % 8 == 7;
        if (fromRollbackJournal) {
            auto con = Platform::Connection::create();
            con->OpenFile(db.databasePath(), db.key());
            con->Execute(QStringLiteral("PRAGMA journal_mode = DELETE"));
        }

        Writer writer(db.databasePath(), db.key(), batch);
        // Mostly while it commits; one pair in four at any moment from its
        // start, its open (and the recovery of the kill before) included.
        if (pair % 4 == 0 || fromRollbackJournal) {
            const auto until = std::chrono::steady_clock::now()
                               + std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 250)(random));
            while (std::chrono::steady_clock::now() < until && writer.read(5)) {
            }
        } else {
            // Up to the first commit (a loaded machine can take long to
            // start a program), then a random while.
            for (int waited = 0; writer.acknowledged.empty() && waited < 60000; waited += 50)
                ASSERT_TRUE(writer.read(50)) << "the writer ended by itself in round " << round;
            ASSERT_FALSE(writer.acknowledged.empty()) << "the writer committed nothing in round " << round;
            const auto until = std::chrono::steady_clock::now()
                               + std::chrono::microseconds(std::uniform_int_distribution<int>(0, 60000)(random));
            while (std::chrono::steady_clock::now() < until && writer.read(1)) {
            }
        }
        ASSERT_TRUE(writer.kill()) << "the writer ended by itself in round " << round;
        acknowledged.insert(writer.acknowledged.begin(), writer.acknowledged.end());
        if (batch)
            acknowledgedInBatch += writer.acknowledged.size();

        auto con = Platform::Connection::create();
        con->OpenFile(db.databasePath(), db.key());
        auto check = Platform::Recordset::create();
        check->Open(QStringLiteral("PRAGMA integrity_check"), con);
        ASSERT_EQ(check->RecordCount(), 1) << "round " << round;
        ASSERT_EQ(check->Fields(0).toString(), QStringLiteral("ok")) << "round " << round;
        check->Close();
        const std::set<long long> invoices = numbersOf(
            con, QStringLiteral("SELECT CAST(NoSeriFaktur AS INTEGER) FROM DAT_FAKTUR WHERE NPWP = ?"), {kTaxpayer});
        const std::set<long long> partners = numbersOf(
            con, QStringLiteral("SELECT CAST(substr(NPWP_PARTNER, 2) AS INTEGER) FROM PARTNER_INFO "
                                "WHERE NPWP_PARTNER LIKE 'K%'"),
            {});
        for (long long n : acknowledged)
            lost += invoices.count(n) == 0 || partners.count(n) == 0;
        // Each commit whole or not at all, in order: 1 .. the last one
        // reported, and at most the one under way when the kill came beyond
        // what was there before (a commit done but not yet reported when an
        // earlier writer was killed counts as there).
        EXPECT_EQ(invoices, partners) << "round " << round;
        const long long last = acknowledged.empty() ? 0 : *acknowledged.rbegin();
        ASSERT_FALSE(invoices.empty() && last > 0) << "round " << round;
        if (!invoices.empty()) {
            EXPECT_EQ(*invoices.begin(), 1) << "round " << round;
            EXPECT_EQ(static_cast<long long>(invoices.size()), *invoices.rbegin()) << "round " << round;
            EXPECT_GE(*invoices.rbegin(), last) << "round " << round;
            EXPECT_LE(*invoices.rbegin(), std::max(last, stored) + 1) << "round " << round;
            stored = *invoices.rbegin();
        }
        ASSERT_EQ(lost, 0) << "round " << round;
    }
    EXPECT_GT(acknowledged.size(), static_cast<size_t>(kills));
    std::cout << lost << " acknowledged commits lost over " << kills << " kills (" << acknowledged.size()
              << " acknowledged commits, " << acknowledgedInBatch << " of them inside a batch)" << std::endl;
    // The database is left in the log's mode and whole.
    {
        auto con = Platform::Connection::create();
        con->OpenFile(db.databasePath(), db.key());
        auto mode = Platform::Recordset::create();
        mode->Open(QStringLiteral("PRAGMA journal_mode"), con);
        EXPECT_EQ(mode->Fields(0).toString(), QStringLiteral("wal"));
    }
    EXPECT_FALSE(QFileInfo::exists(db.databasePath() + QStringLiteral("-wal")));
}

}  // namespace

// A save of the invoice entry dialog that is killed half way leaves the
// database as it was before it. The writer (EntrySaveWriter.cpp) saves
// standard invoices and replacements of them through the dialog's store and
// acknowledges each save after it returned Done; this side kills it with
// SIGKILL at random moments, reopens the database and checks that it is
// whole, that every acknowledged save is there, and that every save it holds
// is there with all it writes: no placeholder row, each replacement with its
// superseded invoice and its own-period row, the running number at the
// highest serial saved.

#include "Platform/DataAccess.h"
#include "TestSupport.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QString>

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <random>
#include <set>

#ifndef ENTRY_SAVE_WRITER
#error "ENTRY_SAVE_WRITER names the writer program"
#endif

namespace {

// Kills per run; ZEMBRA_KILL_TEST_KILLS=500 (or any number) for a longer proof.
int killCount()
{
    const char *text = std::getenv("ZEMBRA_KILL_TEST_KILLS");
    const int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : 20;
}

// The serials a writer acknowledged, read from its output.
class Acknowledged {
public:
    void take(const QByteArray &output)
    {
        pending_ += output;
        for (qsizetype end; (end = pending_.indexOf('\n')) >= 0; pending_.remove(0, end + 1))
            serials.insert(pending_.left(end).toLongLong());
    }
    std::set<long long> serials;

private:
    QByteArray pending_;
};

// The serial of a stored number: the eight digits after the year.
long long serialOf(const QString &number) { return number.mid(2).toLongLong(); }

// What the database holds, checked for whole saves; gives the serials saved.
std::set<long long> checkSaves(const Platform::ConnectionPtr &con, int round)
{
    SCOPED_TRACE(testing::Message() << "round " << round);
    const auto open = [&](const QString &sql) {
        auto rs = Platform::Recordset::create();
        rs->Open(sql, con);
        return rs;
    };
    auto rs = open(QStringLiteral("PRAGMA integrity_check"));
    EXPECT_EQ(rs->Fields(0).toString(), QStringLiteral("ok"));

    // Every row is a saved invoice, replacement or own-period row, with its
    // counterparty and amounts: no placeholder, no row half written.
    std::map<long long, int> invoices;          // serial -> FlagSN
    std::map<long long, QString> replacements;  // serial -> replaced number
    std::map<long long, QString> ownRows;
    for (rs = open(QStringLiteral("SELECT NoSeriFaktur, JnsDokumen, KdPmbtln, FlagSN, FlagMod, NoFPDiganti, MsPjk, "
                                  "NPWP_PARTNER, JmlDPP FROM DAT_FAKTUR"));
         !rs->EOF_(); rs->MoveNext()) {
        const QString number = rs->Fields(0).toString();
        const int kind = rs->Fields(1).toInt(), corr = rs->Fields(2).toInt(), flagMod = rs->Fields(4).toInt();
        EXPECT_NE(rs->Fields(7).toString(), QStringLiteral("-")) << number.toStdString();
        if (kind == 1 && corr == 0 && flagMod == 0) {
            invoices[serialOf(number)] = rs->Fields(3).toInt();
            EXPECT_EQ(rs->Fields(8).toLongLong(), 1000000);
        } else if (kind == 51 && corr == 2 && flagMod == 1) {
            replacements[serialOf(number)] = rs->Fields(5).toString();
            EXPECT_EQ(rs->Fields(8).toLongLong(), 1000000);
        } else if (kind == 5 && corr == 0 && flagMod == 2 && rs->Fields(6).toInt() == 2) {
            EXPECT_TRUE(ownRows.emplace(serialOf(number), rs->Fields(5).toString()).second) << "second own-period row";
        } else {
            ADD_FAILURE() << "a row no save writes: " << number.toStdString() << " kind " << kind;
        }
    }
    // Each replacement with its own-period row and its invoice superseded,
    // and an invoice superseded only by its replacement.
    EXPECT_EQ(ownRows, replacements);
    std::set<long long> superseded;
    for (const auto &[serial, replaced] : replacements) {
        const long long invoice = serialOf(replaced.mid(6));
        EXPECT_EQ(replaced.left(6), QStringLiteral("010000"));
        EXPECT_TRUE(invoices.count(invoice) && invoices.at(invoice) == 2) << "invoice " << invoice;
        superseded.insert(invoice);
    }
    for (const auto &[serial, flagSN] : invoices)
        EXPECT_EQ(flagSN, superseded.count(serial) ? 2 : 0) << "invoice " << serial;

    // The serials run from 1 without a gap, and the running number stands
    // at the highest one.
    std::set<long long> saved;
    for (const auto &entry : invoices)
        saved.insert(entry.first);
    for (const auto &entry : replacements)
        EXPECT_TRUE(saved.insert(entry.first).second) << "serial " << entry.first << " saved twice";
    const long long highest = saved.empty() ? 0 : *saved.rbegin();
    EXPECT_EQ(static_cast<long long>(saved.size()), highest);
    rs = open(QStringLiteral("SELECT NoFktr FROM SETTING_FAKTUR"));
    EXPECT_EQ(rs->Fields(0).toString(), QStringLiteral("%1").arg(highest, 8, 10, QLatin1Char('0')));
    return saved;
}

TEST(EntrySaveKill, ASaveKilledAtRandomLeavesTheDatabaseAsItWasBeforeIt)
{
    TestSupport::FreshDatabase db;
    const int kills = killCount();
    std::mt19937 random(std::random_device{}());
    std::set<long long> acknowledged;
    long long stored = 0;  // the highest serial at the last check
    for (int round = 0; round < kills; ++round) {
        QProcess writer;
        writer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        writer.start(QStringLiteral(ENTRY_SAVE_WRITER), {db.databasePath()});
        ASSERT_TRUE(writer.waitForStarted(60000));
        writer.write(db.key().toUtf8() + '\n');
        writer.closeWriteChannel();
        Acknowledged reported;
        const auto readFor = [&](int ms) {
            QElapsedTimer t;
            t.start();
            while (t.elapsed() < ms && writer.state() == QProcess::Running) {
                writer.waitForReadyRead(static_cast<int>(std::max<qint64>(1, ms - t.elapsed())));
                reported.take(writer.readAllStandardOutput());
            }
        };
        // One round in four at any moment from its start (its open and the
        // recovery of the kill before included); the others while it saves.
        if (round % 4 == 0) {
            readFor(std::uniform_int_distribution<int>(0, 250)(random));
        } else {
            for (QElapsedTimer t; reported.serials.empty() && writer.state() == QProcess::Running;) {
                if (!t.isValid())
                    t.start();
                ASSERT_LT(t.elapsed(), 60000) << "the writer saved nothing in round " << round;
                readFor(50);
            }
            readFor(std::uniform_int_distribution<int>(0, 60)(random));
        }
        ASSERT_EQ(writer.state(), QProcess::Running) << "the writer ended by itself in round " << round;
        writer.kill();
        writer.waitForFinished(60000);
        reported.take(writer.readAllStandardOutput());
        acknowledged.insert(reported.serials.begin(), reported.serials.end());

        auto con = Platform::Connection::create();
        con->OpenFile(db.databasePath(), db.key());
        const std::set<long long> saved = checkSaves(con, round);
        for (long long serial : acknowledged)
            ASSERT_TRUE(saved.count(serial)) << "acknowledged save " << serial << " lost in round " << round;
        // At most the save under way when the kill came beyond what was there.
        const long long last = acknowledged.empty() ? 0 : *acknowledged.rbegin();
        const long long highest = saved.empty() ? 0 : *saved.rbegin();
        EXPECT_LE(highest, std::max(last, stored) + 1) << "round " << round;
        stored = highest;
        if (HasFailure())
            return;
    }
    EXPECT_GT(acknowledged.size(), static_cast<size_t>(kills / 2));
}

}  // namespace

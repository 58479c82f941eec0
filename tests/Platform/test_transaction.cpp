// The transaction guard and the go-on-after-an-error step.

#include "TestSupport.h"

#include "Platform/ComError.h"
#include "Platform/ResumeNext.h"
#include "Platform/Transaction.h"

#include <stdexcept>

namespace {

// con comes from DatabaseTest, and SetUp adds table t to it. add inserts a row through con. count
// reads the row count through a new recordset, so it sees whatever the open transaction or
// savepoint currently holds.
class TransactionTest : public TestSupport::DatabaseTest {
protected:
    void SetUp() override
    {
        // The base SetUp must run first because it provides con.
        DatabaseTest::SetUp();
        con->Execute(QStringLiteral("CREATE TABLE t (v INTEGER)"));
    }
    void add(int v) { con->Execute(QStringLiteral("INSERT INTO t (v) VALUES (?)"), {v}); }
    long long count()
    {
        Platform::RecordsetPtr rs = Platform::Recordset::create();
        rs->Open(QStringLiteral("SELECT count(*) FROM t"), con);
        // count(*) yields one row of one column, so Fields(0) is read straight after Open.
        return rs->Fields(0).toLongLong();
    }
};

TEST_F(TransactionTest, OnItsOwnItCommitsOrRollsBackAWholeTransaction)
{
    {
        // No transaction is open yet, so the guard begins a real one and isNested is false.
        Platform::Transaction unit(con, QStringLiteral("unit"));
        EXPECT_FALSE(unit.isNested());
        EXPECT_TRUE(con->inTransaction());
        add(1);
        unit.commit();
        EXPECT_FALSE(unit.isOpen());
    }
    EXPECT_FALSE(con->inTransaction());
    EXPECT_EQ(count(), 1);
    try {
        // The throw unwinds unit before any commit, and the guard rolls back on destruction, so
        // row 2 is gone and the count stays 1.
        Platform::Transaction unit(con, QStringLiteral("unit"));
        add(2);
        throw std::runtime_error("step failed");
    } catch (const std::runtime_error &) {
    }
    EXPECT_FALSE(con->inTransaction());
    EXPECT_EQ(count(), 1);
}

TEST_F(TransactionTest, InsideAnOpenTransactionItIsASavepointOfIt)
{
    con->BeginTrans();
    add(1);
    {
        // Inside the caller's BeginTrans the guard is a savepoint, and leaving the block without
        // commit undoes only the work done since it.
        Platform::Transaction inner(con, QStringLiteral("inner"));
        EXPECT_TRUE(inner.isNested());
        add(2);
    }  // rolled back to the savepoint: the caller's row stays
    EXPECT_TRUE(con->inTransaction());
    EXPECT_EQ(count(), 1);
    {
        Platform::Transaction inner(con, QStringLiteral("inner"));
        add(3);
        inner.commit();
    }
    EXPECT_EQ(count(), 2);
    // Committing the savepoint moved row 3 into the caller's transaction, so this rollback removes
    // both rows.
    con->RollbackTrans();  // the caller decides for all of it
    EXPECT_EQ(count(), 0);
}

TEST_F(TransactionTest, AUnitThatCannotBeginThrowsAndTouchesNothing)
{
    // A null connection fails in the constructor with ADO_CONNECTION_CLOSED.
    EXPECT_EQ(TestSupport::errorOf([] { Platform::Transaction unit(nullptr, QStringLiteral("u")); }),
              Platform::hr::ADO_CONNECTION_CLOSED);
    con->BeginTrans();
    // The name is refused with ADO_ARGUMENT, and the caller's transaction stays open, as the next
    // line checks.
    EXPECT_EQ(TestSupport::errorOf([&] { Platform::Transaction unit(con, QStringLiteral("no name; DROP")); }),
              Platform::hr::ADO_ARGUMENT);
    EXPECT_TRUE(con->inTransaction());
    con->RollbackTrans();
}

TEST_F(TransactionTest, CommittedWithinTheUnitAroundItARefusedCommitUndoesTheSavepointAlone)
{
    // A deferred reference is checked at the commit: a dangling one makes
    // the engine refuse the commit and keep the transaction open.
    con->Execute(QStringLiteral("PRAGMA foreign_keys = ON"));
    con->Execute(QStringLiteral("CREATE TABLE parent (id INTEGER PRIMARY KEY)"));
    con->Execute(QStringLiteral("CREATE TABLE child (p INTEGER REFERENCES parent(id) DEFERRABLE INITIALLY DEFERRED)"));
    // The first pass makes outer a real transaction, the second a savepoint inside con's
    // BeginTrans, so commitWithin is tested at both levels.
    for (const bool outerNested : {false, true}) {
        SCOPED_TRACE(outerNested ? "outer unit a savepoint" : "outer unit a transaction");
        if (outerNested)
            con->BeginTrans();
        Platform::Transaction outer(con, QStringLiteral("outer"));
        add(1);
        {
            Platform::Transaction inner(con, QStringLiteral("inner"));
            add(2);
            con->Execute(QStringLiteral("INSERT INTO child (p) VALUES (7)"));
            // The refused commit is only tried when outer is the real transaction: the test
            // expects an error, both units still open and neither lost.
            if (!outerNested) {
                EXPECT_NE(TestSupport::errorOf([&] { inner.commitWithin(outer); }), 0u);
                EXPECT_TRUE(inner.isOpen());
                EXPECT_TRUE(outer.isOpen());
                EXPECT_FALSE(inner.isLost());
            }
        }  // rolled back to its savepoint: the outer unit's row stays
        // Row 2 and the dangling child row went with inner's savepoint, so only row 1 is left and
        // the next inner commits with no dangling reference.
        EXPECT_EQ(count(), 1);
        Platform::Transaction inner(con, QStringLiteral("inner"));
        add(3);
        // commitWithin ends both inner and outer, as the next checks show; in the nested pass
        // con's own transaction stays open until CommitTrans.
        inner.commitWithin(outer);
        EXPECT_FALSE(inner.isOpen());
        EXPECT_FALSE(outer.isOpen());
        EXPECT_EQ(con->inTransaction(), outerNested);
        if (outerNested)
            con->CommitTrans();
        EXPECT_EQ(count(), 2);
        // Empties t so the second pass starts from zero rows.
        con->Execute(QStringLiteral("DELETE FROM t"));
    }
}

TEST_F(TransactionTest, CommitWithinNeedsAnOpenSavepointInsideAnotherOpenUnit)
{
    Platform::Transaction outer(con, QStringLiteral("outer"));
    // commitWithin needs a different unit: a unit committed within itself, or a rolled-back inner,
    // fails with ADO_ARGUMENT and leaves outer open.
    EXPECT_EQ(TestSupport::errorOf([&] { outer.commitWithin(outer); }), Platform::hr::ADO_ARGUMENT);
    Platform::Transaction inner(con, QStringLiteral("inner"));
    EXPECT_EQ(TestSupport::errorOf([&] { inner.commitWithin(inner); }), Platform::hr::ADO_ARGUMENT);
    inner.rollback();
    EXPECT_EQ(TestSupport::errorOf([&] { inner.commitWithin(outer); }), Platform::hr::ADO_ARGUMENT);
    EXPECT_TRUE(outer.isOpen());
}

TEST_F(TransactionTest, AUnitWhoseTransactionTheEngineEndedIsLost)
{
    // RAISE(ROLLBACK) makes the engine end the whole transaction when v = 9 is inserted, beneath
    // both guards.
    con->Execute(QStringLiteral("CREATE TEMP TRIGGER give_up BEFORE INSERT ON t WHEN NEW.v = 9 "
                                "BEGIN SELECT RAISE(ROLLBACK, 'given up'); END"));
    Platform::Transaction outer(con, QStringLiteral("outer"));
    Platform::Transaction inner(con, QStringLiteral("inner"));
    add(1);
    EXPECT_FALSE(inner.isLost());
    EXPECT_NE(TestSupport::errorOf([&] { add(9); }), 0u);
    // Both guards now report lost, and committing inner within outer fails.
    EXPECT_TRUE(inner.isLost());
    EXPECT_TRUE(outer.isLost());
    EXPECT_NE(TestSupport::errorOf([&] { inner.commitWithin(outer); }), 0u);
    // Rolling back inner, then outer, ends both guards; row 1 went with the engine's rollback, so
    // the count is 0.
    inner.rollback();
    outer.rollback();
    EXPECT_FALSE(outer.isLost());  // ended
    EXPECT_FALSE(con->inTransaction());
    EXPECT_EQ(count(), 0);
}

TEST(ResumeNext, AFailingStepEndsOnlyItselfAndItsFailureGoesToTheHandler)
{
    std::vector<std::string> seen;
    // note records each failure's what() text in order.
    const Platform::StepErrorHandler note = [&](const std::exception &e) { seen.push_back(e.what()); };
    int ran = 0;
    EXPECT_TRUE(Platform::resumeNext([&] { ++ran; }, note));
    EXPECT_FALSE(Platform::resumeNext([&] { throw Platform::ComError(0x80004005, QStringLiteral("refused")); }, note));
    // A thrown value that is no std::exception still reaches the handler, with the what() text
    // "Unknown error", as seen[1] checks.
    EXPECT_FALSE(Platform::resumeNext([] { throw 42; }, note));
    EXPECT_FALSE(Platform::resumeNext([] { throw std::runtime_error("quiet"); }));  // no handler: dropped
    // A handler that fails itself is dropped as well.
    EXPECT_FALSE(Platform::resumeNext([] { throw std::runtime_error("x"); },
                                      [](const std::exception &) { throw std::runtime_error("handler"); }));
    EXPECT_EQ(ran, 1);
    // Only the ComError and the int are recorded: the other two failures have no handler or a
    // handler that throws before recording anything.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1], "Unknown error");
}

TEST(ResumeNext, AKeptFailureIsTheBoxThePlainHandlerShows)
{
    const std::function<void()> steps[] = {
        [] { throw Platform::ComError(0x800A000D, QStringLiteral("Type mismatch"), QStringLiteral("lib")); },
        [] { throw std::runtime_error("plain"); },
        [] { throw 42; },
    };
    Platform::Messages kept;
    // Records what showStepError would display instead of showing it, so the shown boxes can be
    // compared with the kept ones.
    Platform::ScopedScriptedMessages shown;
    for (const auto &step : steps) {
        // Each step runs once with each handler, so kept[i] and shown message i come from the same
        // failure.
        EXPECT_FALSE(Platform::resumeNext(step, Platform::keepStepError(kept)));
        EXPECT_FALSE(Platform::resumeNext(step, Platform::showStepError));
    }
    EXPECT_TRUE(Platform::resumeNext([] {}, Platform::keepStepError(kept)));  // keeps nothing
    ASSERT_EQ(kept.size(), 3u);
    ASSERT_EQ(shown->messages().size(), 3u);
    for (std::size_t i = 0; i < kept.size(); ++i) {
        EXPECT_EQ(kept[i].text, shown->messages()[i].text);
        EXPECT_EQ(kept[i].style, shown->messages()[i].style);
        EXPECT_EQ(kept[i].title, shown->messages()[i].title);
    }
    EXPECT_EQ(kept[0].number, 0x800A000Du);
    EXPECT_EQ(kept[2].text, QStringLiteral("Unknown error"));
}

TEST(ResumeNext, AReturnedFailureReachesTheHandlerAsTheErrorOfItsNumberTextAndSource)
{
    // The same number, text and source are given both as a returned Failure and as a thrown
    // ComError.
    const Platform::Failure failure =
        Platform::Failure::error(QStringLiteral("Type mismatch"), 0x800A000D, QStringLiteral("lib"));
    const std::function<void()> thrown = [] {
        throw Platform::ComError(0x800A000D, QStringLiteral("Type mismatch"), QStringLiteral("lib"));
    };
    const std::function<Platform::Outcome()> returned = [&failure] { return Platform::Outcome(failure); };
    std::vector<uint32_t> numbers;
    std::vector<QString> sources;
    const Platform::StepErrorHandler inspect = [&](const std::exception &e) {
        const auto *c = dynamic_cast<const Platform::ComError *>(&e);
        numbers.push_back(c ? c->number() : 0);
        sources.push_back(c ? c->source() : QString());
    };
    Platform::Messages kept;
    Platform::ScopedScriptedMessages shown;
    for (const Platform::StepErrorHandler &handler :
         {Platform::keepStepError(kept), Platform::StepErrorHandler(Platform::showStepError), inspect}) {
        EXPECT_FALSE(Platform::resumeNext(thrown, handler));
        EXPECT_FALSE(Platform::resumeNext(returned, handler));
    }
    // A step that returns success ran to its end and tells nothing.
    EXPECT_TRUE(Platform::resumeNext([]() -> Platform::Outcome { return {}; }, Platform::keepStepError(kept)));
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[1].text, kept[0].text);
    EXPECT_EQ(kept[1].number, kept[0].number);
    EXPECT_EQ(kept[1].source, kept[0].source);
    EXPECT_EQ(kept[1].style, kept[0].style);
    EXPECT_EQ(kept[1].title, kept[0].title);
    ASSERT_EQ(shown->messages().size(), 2u);
    EXPECT_EQ(shown->messages()[1].text, shown->messages()[0].text);
    EXPECT_EQ(shown->messages()[1].style, shown->messages()[0].style);
    EXPECT_EQ(shown->messages()[1].title, shown->messages()[0].title);
    // inspect found a ComError with the right number and source both times, so the returned
    // Failure reached the handler as a ComError.
    EXPECT_EQ(numbers, (std::vector<uint32_t>{0x800A000D, 0x800A000D}));
    EXPECT_EQ(sources, (std::vector<QString>{QStringLiteral("lib"), QStringLiteral("lib")}));
}

}  // namespace

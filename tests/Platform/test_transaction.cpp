// The transaction guard and the go-on-after-an-error step.

#include "TestSupport.h"

#include "Platform/ComError.h"
#include "Platform/ResumeNext.h"
#include "Platform/Transaction.h"

#include <stdexcept>

namespace {

class TransactionTest : public TestSupport::DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        con->Execute(QStringLiteral("CREATE TABLE t (v INTEGER)"));
    }
    void add(int v) { con->Execute(QStringLiteral("INSERT INTO t (v) VALUES (?)"), {v}); }
    long long count()
    {
        Platform::RecordsetPtr rs = Platform::Recordset::create();
        rs->Open(QStringLiteral("SELECT count(*) FROM t"), con);
        return rs->Fields(0).toLongLong();
    }
};

TEST_F(TransactionTest, OnItsOwnItCommitsOrRollsBackAWholeTransaction)
{
    {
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
    con->RollbackTrans();  // the caller decides for all of it
    EXPECT_EQ(count(), 0);
}

TEST_F(TransactionTest, AUnitThatCannotBeginThrowsAndTouchesNothing)
{
    EXPECT_EQ(TestSupport::errorOf([] { Platform::Transaction unit(nullptr, QStringLiteral("u")); }),
              Platform::hr::ADO_CONNECTION_CLOSED);
    con->BeginTrans();
    EXPECT_EQ(TestSupport::errorOf([&] { Platform::Transaction unit(con, QStringLiteral("no name; DROP")); }),
              Platform::hr::ADO_ARGUMENT);
    EXPECT_TRUE(con->inTransaction());
    con->RollbackTrans();
}

TEST(ResumeNext, AFailingStepEndsOnlyItselfAndItsFailureGoesToTheHandler)
{
    std::vector<std::string> seen;
    const Platform::StepErrorHandler note = [&](const std::exception &e) { seen.push_back(e.what()); };
    int ran = 0;
    EXPECT_TRUE(Platform::resumeNext([&] { ++ran; }, note));
    EXPECT_FALSE(Platform::resumeNext([&] { throw Platform::ComError(0x80004005, QStringLiteral("refused")); }, note));
    EXPECT_FALSE(Platform::resumeNext([] { throw 42; }, note));
    EXPECT_FALSE(Platform::resumeNext([] { throw std::runtime_error("quiet"); }));  // no handler: dropped
    // A handler that fails itself is dropped as well.
    EXPECT_FALSE(Platform::resumeNext([] { throw std::runtime_error("x"); },
                                      [](const std::exception &) { throw std::runtime_error("handler"); }));
    EXPECT_EQ(ran, 1);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1], "Unknown error");
}

}  // namespace

// Which invoice versions belong to a correction, and how the uses group the
// document kinds, on a real database.

#include "CLibKOVAQEL/FakturRules.h"

#include "FakturFixture.h"

#include <set>

using namespace FakturFixture;
using FakturRules::KindUse;
using Platform::Params;

namespace {

class FakturRulesTest : public TestSupport::DatabaseTest {
protected:
    std::set<int> select(const QString &conditions, const Params &params)
    {
        auto rs = Platform::Recordset::create();
        rs->Open(QStringLiteral("SELECT F.JnsLamp FROM DAT_FAKTUR F WHERE F.NPWP = ? AND F.MsPjk = ? AND F.ThPjk = ? "
                                "AND ") + conditions,
                 con, Params{kNpwp, 3, 2007} + params);
        std::set<int> tags;
        for (; !rs->EOF_(); rs->MoveNext())
            tags.insert(rs->Fields(0).toInt());
        return tags;
    }
};

// Each row is tagged through JnsLamp, so a selection reads as a set of tags.
struct Version {
    int tag, kdp, flagSN, sptFlag;
    std::set<int> visibleIn;  // of corrections 0 to 3, by the rule alone
};

const std::vector<Version> kVersions = {
    {1, 0, 0, 0, {0, 1, 2, 3}},  // active from correction 0 on
    {2, 0, 2, 0, {0, 1}},        // superseded in 2
    {3, 2, 0, 0, {2, 3}},        // made in 2
    {4, 2, 3, 0, {2}},           // made in 2, superseded in 3
    {5, 2, 2, 0, {2}},           // made in 2 and superseded in 2: still its own correction's
    {6, 2, 0, 2, {2, 3}},        // deletion marker of correction 2
    {7, 1, 1, 0, {1}},
};

TEST_F(FakturRulesTest, VisibilityOfEachVersionInCorrectionsZeroToThree)
{
    for (const Version &v : kVersions) {
        InvoiceRow r = invoiceRow();
        r.JnsLamp(v.tag);
        r.NoSeriFaktur(QStringLiteral("07%1").arg(v.tag, 8, 10, QLatin1Char('0')));
        r.KdPmbtln(v.kdp);
        r.FlagSN(v.flagSN);
        r.SPTFlag(v.sptFlag);
        r.insert(con);
    }
    for (int c = 0; c <= 3; ++c) {
        SCOPED_TRACE(c);
        std::set<int> expected, counted, listed;
        for (const Version &v : kVersions) {
            const bool visible = v.visibleIn.count(c) > 0;
            EXPECT_EQ(FakturRules::isVisibleInCorrection(v.kdp, v.flagSN, c), visible) << "tag " << v.tag;
            if (!visible)
                continue;
            expected.insert(v.tag);
            if (v.sptFlag == 0)
                counted.insert(v.tag);
            if (v.sptFlag == 0 || v.sptFlag == c)
                listed.insert(v.tag);
        }
        // The rule alone (export, package), with and without a table alias.
        const auto vis = FakturRules::CorrVisibilityFilter(c, QStringLiteral("F"));
        EXPECT_EQ(select(vis.sql, vis.params), expected);
        const auto bare = FakturRules::CorrVisibilityFilter(c);
        EXPECT_EQ(select(bare.sql, bare.params), expected);
        // Sums, views and printed lists never count a deletion marker.
        const auto marker = FakturRules::notDeletionMarker(QStringLiteral("F"));
        EXPECT_EQ(select(vis.sql + QStringLiteral(" AND ") + marker.sql, vis.params), counted);
        // The invoice list shows a marker only in the correction that made it.
        const auto list = FakturRules::listedInCorrection(c, QStringLiteral("F"));
        EXPECT_EQ(select(list.sql, list.params), listed);
    }
    // The marker of correction 2: listed (as deleted) in 2, not at all in 3.
    const auto in2 = FakturRules::listedInCorrection(2);
    const auto in3 = FakturRules::listedInCorrection(3);
    EXPECT_EQ(select(in2.sql, in2.params).count(6), 1u);
    EXPECT_EQ(select(in3.sql, in3.params).count(6), 0u);
}

TEST(FakturRules, NullMarksCompareAsTheStatementDoes)
{
    EXPECT_FALSE(FakturRules::isVisibleInCorrection(0, std::nullopt, 1));
    EXPECT_TRUE(FakturRules::isVisibleInCorrection(1, std::nullopt, 1));
    EXPECT_FALSE(FakturRules::isVisibleInCorrection(std::nullopt, 0, 1));
}

TEST(FakturRules, AnAliasMustBeAnIdentifier)
{
    EXPECT_THROW(FakturRules::CorrVisibilityFilter(1, QStringLiteral("F; DROP TABLE x")), std::invalid_argument);
}

TEST(FakturRules, KindGroupingsOfEachUse)
{
    struct Case {
        KindUse use;
        std::set<int> byNumber;
    };
    const std::vector<Case> cases = {
        {KindUse::EntryLoad, {1, 4, 41, 5, 51}},
        {KindUse::VersionCopy, {1, 4, 5, 51}},
        {KindUse::ListDelete, {1, 4, 5, 51}},
        {KindUse::ImportCheck, {1, 4, 5}},
    };
    for (const Case &c : cases) {
        for (int kind : {1, 2, 3, 4, 41, 42, 5, 51, 52})
            EXPECT_EQ(FakturRules::byBranchAndSerial(c.use, kind), c.byNumber.count(kind) > 0)
                << "use " << static_cast<int>(c.use) << ", kind " << kind;
    }
    for (int kind : {1, 2, 3, 4, 41, 42, 5, 51, 52}) {
        EXPECT_EQ(FakturRules::isNumberedKind(kind), kind == 1 || kind == 4 || kind == 41 || kind == 5 || kind == 51);
        EXPECT_EQ(FakturRules::importStoresSerialOnly(kind), kind == 2 || kind == 3 || kind == 42);
        EXPECT_EQ(FakturRules::exportLeavesOut(kind), kind == 5);
    }
    EXPECT_EQ(FakturRules::exportKind(41), 4);
    EXPECT_EQ(FakturRules::exportKind(42), 42);
}

TEST_F(FakturRulesTest, DocumentNumberFindsTheVersionsEachUseAddresses)
{
    InvoiceRow cancel = invoiceRow();  // a cancellation of a standard invoice, made in a correction
    cancel.JnsDokumen(41);
    cancel.JnsLamp(1);
    cancel.insert(con);
    InvoiceRow note = invoiceRow();  // a credit note with a free number
    note.JnsDokumen(2);
    note.JnsLamp(2);
    note.KodeCabang(QStringLiteral("001"));
    note.NoSeriFaktur(QStringLiteral("RET/2007/15"));
    note.insert(con);

    const auto find = [&](KindUse use, const InvoiceRow &r) {
        const auto f = FakturRules::documentNumber(use, r.JnsDokumen().toInt(), r.KodeCabang().toString(),
                                                   r.NoSeriFaktur().toString(), QStringLiteral("F"));
        return select(f.sql, f.params);
    };
    // The entry dialog finds a kind-41 row by branch code and serial alone.
    EXPECT_EQ(find(KindUse::EntryLoad, cancel), std::set<int>{1});
    EXPECT_EQ(find(KindUse::VersionCopy, cancel), std::set<int>{1});
    // Free numbers go with their kind; the version copy keeps the branch code.
    EXPECT_EQ(find(KindUse::ImportCheck, note), std::set<int>{2});
    InvoiceRow otherBranch = note;
    otherBranch.KodeCabang(QStringLiteral("000"));
    EXPECT_EQ(find(KindUse::ImportCheck, otherBranch), std::set<int>{2});
    EXPECT_TRUE(find(KindUse::VersionCopy, otherBranch).empty());
    InvoiceRow otherKind = note;
    otherKind.JnsDokumen(3);
    EXPECT_TRUE(find(KindUse::ImportCheck, otherKind).empty());
}

}  // namespace

// One document's version carried into a correction and removed again, on a
// real database.

#include "FakturFixture.h"
#include "CLibKOVAQEL/FakturRules.h"
#include "CLibKOVAQEL/LibSupport.h"

using namespace FakturFixture;
using Platform::Value;

namespace {

// A replacement numbered 0700000009 of the invoice `replaced` names, made in
// correction `kdp`.
InvoiceRow replacementOf(const QString &replaced, int kdp)
{
    return invoiceRow()
        .JnsDokumen(51).KodeJnsFaktur(QStringLiteral("011")).NoSeriFaktur(QStringLiteral("0700000009"))
        .NoFPDiganti(replaced).KdPmbtln(kdp).FlagMod(1);
}

// Each test gets a fresh database through DatabaseTest; the helpers below read DAT_FAKTUR with
// their own SQL instead of through `lib`, so a check does not depend on the code it checks.
class VersionCopyTest : public TestSupport::DatabaseTest {
protected:
    ClsKOVAQEL lib;

    // Messages recorded during the test, in order; the refusal tests expect exactly one, and the
    // other tests expect none.
    const std::vector<Platform::ScriptedMessages::Message> &messages() { return (*msgs)->messages(); }

    // The rowid of the one row of a number in a correction, 0 when there is none.
    qlonglong rowOf(const InvoiceRow &r, int kdp)
    {
        auto rs = Platform::Recordset::create();
        // A version is keyed by number, period month and correction, so this finds at most one row
        // per correction.
        rs->Open(QStringLiteral("SELECT rowid FROM DAT_FAKTUR WHERE NoSeriFaktur = ? AND MsPjk = ? AND KdPmbtln = ?"),
                 con, {r.NoSeriFaktur(), r.MsPjk(), kdp});
        // A second row in one correction fails the test, but the first row's rowid is still
        // returned so the remaining checks run.
        EXPECT_LE(rs->RecordCount(), 1);
        return rs->RecordCount() ? rs->Fields(0).toLongLong() : 0;
    }

    // Every column of a row, in physical order, as text.
    QStringList columns(qlonglong rowid)
    {
        auto rs = Platform::Recordset::create();
        // SELECT * gives the columns in table order, so two rows can be compared index by index.
        rs->Open(QStringLiteral("SELECT * FROM DAT_FAKTUR WHERE rowid = ?"), con, {rowid});
        QStringList out;
        for (int i = 0; i < rs->FieldCount(); ++i)
            out << (rs->Fields(i).isNull() ? QStringLiteral("<null>") : rs->Fields(i).toString());
        return out;
    }

    // Versions of the number that correction c shows.
    std::vector<int> visibleIn(const InvoiceRow &r, int c)
    {
        // The filter brings its own SQL fragment and parameters; they are appended after the
        // number and month parameters because the placeholders are bound by position.
        const auto vis = FakturRules::CorrVisibilityFilter(c);
        auto rs = Platform::Recordset::create();
        rs->Open(QStringLiteral("SELECT KdPmbtln FROM DAT_FAKTUR WHERE NoSeriFaktur = ? AND MsPjk = ? AND ") + vis.sql +
                     QStringLiteral(" ORDER BY KdPmbtln"),
                 con, Platform::Params{r.NoSeriFaktur(), r.MsPjk()} + vis.params);
        std::vector<int> out;
        for (; !rs->EOF_(); rs->MoveNext())
            out.push_back(rs->Fields(0).toInt());
        return out;
    }
};

TEST_F(VersionCopyTest, CopyGivesTheDocumentItsVersionInTheCorrection)
{
    InvoiceRow r = invoiceRow();
    r.NoRetur(Value());  // Null: stored as empty text in the copy
    r.TglTagih(QStringLiteral("12/03/2007"));
    // 25,000,000,000 is beyond the 32-bit range, so the column comparison below also shows that
    // the amount is carried whole.
    r.JmlDPP(25000000000LL);
    r.FlagMod(1);
    const qlonglong v0 = r.insert(con);

    auto rs = versions(lib, con, r);
    EXPECT_TRUE(lib.CopyFakturForCor(con, rs, 2, false));
    EXPECT_TRUE(messages().empty());

    const qlonglong v2 = rowOf(r, 2);
    ASSERT_NE(v2, 0);
    // Marks are read in the order KdPmbtln, FlagSN, SPTFlag, FlagMod: version 0 now has FlagSN 2,
    // the correction that superseded it, and the new row has KdPmbtln 2 with FlagSN 0.
    EXPECT_EQ(marks(con, v0), (Marks{0, 2, 0, 1}));
    EXPECT_EQ(marks(con, v2), (Marks{2, 0, 0, 1}));
    // Every other column is the old version's.
    QStringList before = columns(v0), after = columns(v2);
    // Column 6 is the one set to Null above; in the copy it is empty text.
    EXPECT_EQ(before[6], QStringLiteral("<null>"));
    EXPECT_EQ(after[6], QString());
    // Once these three indexes are cleared on both sides, the remaining columns must match one for
    // one.
    for (int i : {6, 14, 22}) {
        before[i].clear();
        after[i].clear();
    }
    EXPECT_EQ(after, before);
    // Correction 1 still shows version 0, correction 2 its own.
    EXPECT_EQ(visibleIn(r, 1), std::vector<int>{0});
    EXPECT_EQ(visibleIn(r, 2), std::vector<int>{2});
}

TEST_F(VersionCopyTest, CopyOfAReplacementLeavesTheInvoiceItReplacesAsTheEarlierCorrectionsSeeIt)
{
    struct Case {
        QString replaced;
        int replacedFlagSN;
    };
    // Whether the number names the invoice (16 characters: code, branch,
    // serial) or not (an older-format text), the invoice stays superseded
    // where the replacement was made: corrections 1 and 2 keep listing the
    // replacement alone.
    const std::vector<Case> cases = {{QStringLiteral("0100000700000001"), 1},
                                     {QStringLiteral("010.000-0700000001"), 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.replaced.toStdString());
        // The table is emptied for each case, so rowids and visibility come only from that case's
        // rows.
        con->Execute(QStringLiteral("DELETE FROM DAT_FAKTUR"));
        InvoiceRow invoice = invoiceRow();
        invoice.FlagSN(1);
        const qlonglong x = invoice.insert(con);
        const InvoiceRow replacement = replacementOf(c.replaced, 1);
        const qlonglong r1 = replacement.insert(con);

        // The fourth argument is left at its default; the copy goes from correction 1 to
        // correction 3.
        EXPECT_TRUE(lib.CopyFakturForCor(con, versions(lib, con, replacement), 3));
        // The replaced invoice keeps the FlagSN 1 it was inserted with; the copy does not move it
        // to 3.
        EXPECT_EQ(marks(con, x)->flagSN, c.replacedFlagSN);
        EXPECT_EQ(marks(con, r1), (Marks{1, 3, 0, 1}));
        EXPECT_EQ(marks(con, rowOf(replacement, 3)), (Marks{3, 0, 0, 1}));
        // Inside the loop, `c` is a correction number and hides the case of the same name.
        for (int c : {1, 2})
            EXPECT_TRUE(visibleIn(invoice, c).empty()) << "correction " << c;
    }
}

TEST_F(VersionCopyTest, CopyOfARowWithAReturnNumberSupersedesOnlyThatReturn)
{
    InvoiceRow invoice = invoiceRow();  // named by the copied row's 16-character number
    invoice.FlagSN(1);
    const qlonglong x = invoice.insert(con);
    InvoiceRow note = invoiceRow();
    note.JnsDokumen(2);
    note.NoSeriFaktur(QStringLiteral("RET-15"));
    note.NoRetur(QStringLiteral("R-1"));
    note.NoFPDiganti(QStringLiteral("0100000700000001"));
    note.KdPmbtln(1);
    const qlonglong n1 = note.insert(con);
    InvoiceRow other = note;
    other.NoRetur(QStringLiteral("R-2"));
    const qlonglong n2 = other.insert(con);

    // Only the R-1 row is handed to the copy, through a record set of its rowid, even though R-2
    // shares its number.
    auto rs = lib.getRecordset(con, QStringLiteral("SELECT * FROM DAT_FAKTUR WHERE rowid = ?"), {n1});
    EXPECT_TRUE(lib.CopyFakturForCor(con, rs, 2));
    // Only the copied row becomes superseded by 2; the R-2 row and the invoice that the shared
    // NoFPDiganti names keep their flags.
    EXPECT_EQ(marks(con, n1)->flagSN, 2);
    EXPECT_EQ(marks(con, n2)->flagSN, 0);
    EXPECT_EQ(marks(con, x)->flagSN, 1);
}

TEST_F(VersionCopyTest, CopyLeavesADocumentThatHasItsVersionAlone)
{
    InvoiceRow r = invoiceRow();
    r.KdPmbtln(2);
    r.insert(con);
    EXPECT_TRUE(lib.CopyFakturForCor(con, versions(lib, con, r), 2, false));
    // A version 2 already exists, so nothing is added and the count stays at one row.
    EXPECT_EQ(count(con, QStringLiteral("DAT_FAKTUR")), 1);
}

TEST_F(VersionCopyTest, RemovalInACorrection)
{
    struct Case {
        const char *what;
        int kind;
        std::vector<int> made;            // corrections of the document's versions
        std::vector<Marks> after;         // every row afterwards, by KdPmbtln then SPTFlag
    };
    // Expected rows are sorted by correction, then SPTFlag. Removing version 2 of an invoice
    // deletes it and restores version 0 to FlagSN 0. A credit note instead ends with a version 0
    // superseded by 2 and a correction-2 row with SPTFlag 2, even when only version 0 existed. A
    // document made in correction 2 leaves no row.
    const std::vector<Case> cases = {
        {"invoice with versions 2 and 0", 1, {0, 2}, {{0, 0, 0, 0}}},
        {"credit note with versions 2 and 0", 2, {0, 2}, {{0, 2, 0, 0}, {2, 0, 2, 0}}},
        {"credit note with version 0 only", 2, {0}, {{0, 2, 0, 0}, {2, 0, 2, 0}}},
        {"invoice made in 2", 1, {2}, {}},
        {"credit note made in 2", 2, {2}, {}},
        {"invoice of correction 0 only", 1, {0}, {{0, 0, 0, 0}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        con->Execute(QStringLiteral("DELETE FROM DAT_FAKTUR"));
        InvoiceRow r = invoiceRow();
        r.JnsDokumen(c.kind);
        if (c.kind == 2)
            r.NoSeriFaktur(QStringLiteral("RET/2007/3"));
        for (int kdp : c.made) {
            r.KdPmbtln(kdp);
            // Version 0 is marked as superseded by 2 only when a later version is inserted too, as
            // a copy would leave it.
            r.FlagSN(c.made.size() > 1 && kdp == 0 ? 2 : 0);
            r.insert(con);
        }
        auto rs = c.kind == 2 ? versionsOfKind(lib, con, r) : versions(lib, con, r);
        // The last argument true asks for removal of the correction's version rather than a copy.
        EXPECT_TRUE(lib.CopyFakturForCor(con, rs, 2, true));

        auto all = Platform::Recordset::create();
        all->Open(QStringLiteral("SELECT KdPmbtln, FlagSN, SPTFlag, FlagMod FROM DAT_FAKTUR ORDER BY KdPmbtln, SPTFlag"),
                  con);
        std::vector<Marks> rows;
        for (; !all->EOF_(); all->MoveNext())
            rows.push_back({all->Fields(0).toInt(), all->Fields(1).toInt(), all->Fields(2).toInt(),
                            all->Fields(3).toInt()});
        EXPECT_EQ(rows, c.after);
    }
    EXPECT_TRUE(messages().empty());
}

TEST_F(VersionCopyTest, RemovalLeavesTheRecordSetOnTheVersionItRestored)
{
    InvoiceRow r = invoiceRow();
    r.FlagSN(2);
    r.insert(con);
    r.KdPmbtln(2);
    r.FlagSN(0);
    r.insert(con);
    auto rs = versions(lib, con, r);
    EXPECT_TRUE(lib.CopyFakturForCor(con, rs, 2, true));
    // The caller's record set is read after the call; it must be left at position 2, not at its
    // start or end.
    EXPECT_EQ(rs->AbsolutePosition(), 2);
    // Correction 2 shows version 0 again.
    EXPECT_EQ(visibleIn(r, 2), std::vector<int>{0});
}

TEST_F(VersionCopyTest, RemovalOfAReplacementRestoresTheInvoiceAndDeletesItsOwnPeriodRow)
{
    InvoiceRow invoice = invoiceRow();  // replaced in correction 2
    invoice.FlagSN(2);
    const qlonglong x = invoice.insert(con);
    InvoiceRow replacement = replacementOf(QStringLiteral("0100000700000001"), 2);
    // A February date gives the replacement its own period, month 2, apart from the correction's
    // period.
    replacement.TglFaktur(QDate(2007, 2, 15));  // its own period is February
    replacement.insert(con);
    InvoiceRow own = replacement;  // the own-period row of February
    // JnsDokumen 5 and FlagMod 2 mark the own-period row; the February row below differs from it
    // only by FlagMod 0. That difference alone decides which of the two is deleted.
    own.JnsDokumen(5);
    own.MsPjk(2);
    own.KdPmbtln(0);
    own.FlagMod(2);
    const qlonglong o = own.insert(con);
    InvoiceRow february = own;  // an ordinary row of February with the same number
    february.FlagMod(0);
    const qlonglong f = february.insert(con);

    EXPECT_TRUE(lib.CopyFakturForCor(con, versions(lib, con, replacement), 2, true));
    EXPECT_EQ(rowOf(replacement, 2), 0);
    EXPECT_EQ(marks(con, x)->flagSN, 0);
    // The own-period row is deleted, while the ordinary February row with the same number stays.
    EXPECT_FALSE(marks(con, o).has_value());
    EXPECT_TRUE(marks(con, f).has_value());
}

TEST_F(VersionCopyTest, RemovalInTheReplacementsOwnPeriodKeepsItsFirstVersion)
{
    InvoiceRow invoice = invoiceRow();
    const qlonglong x = invoice.insert(con);
    InvoiceRow replacement = invoiceRow();  // made in correction 0 of its own period, changed in 2
    replacement.JnsDokumen(51);
    replacement.NoSeriFaktur(QStringLiteral("0700000009"));
    replacement.NoFPDiganti(QStringLiteral("0100000700000001"));
    replacement.FlagMod(1);
    replacement.FlagSN(2);
    // Version 0 is marked as superseded by 2 before version 2 is inserted.
    const qlonglong r0 = replacement.insert(con);
    replacement.KdPmbtln(2);
    replacement.FlagSN(0);
    replacement.insert(con);

    EXPECT_TRUE(lib.CopyFakturForCor(con, versions(lib, con, replacement), 2, true));
    EXPECT_EQ(rowOf(replacement, 2), 0);
    // Version 0 is kept and becomes current again, with FlagSN 0; the invoice it names is left
    // with all marks 0.
    EXPECT_EQ(marks(con, r0), (Marks{0, 0, 0, 1}));
    EXPECT_EQ(marks(con, x), (Marks{0, 0, 0, 0}));
    EXPECT_EQ(visibleIn(replacement, 2), std::vector<int>{0});
}

TEST_F(VersionCopyTest, NothingToWorkOnChangesNothing)
{
    InvoiceRow r = invoiceRow();
    r.insert(con);
    InvoiceRow absent = invoiceRow();
    absent.NoSeriFaktur(QStringLiteral("0799999999"));
    // Each of these inputs has no row to work on: an unknown number, an empty record set and a
    // null pointer. Each is tried for both copy and removal, and each must return false with no
    // message.
    for (bool del : {false, true}) {
        EXPECT_FALSE(lib.CopyFakturForCor(con, versions(lib, con, absent), 1, del));
        EXPECT_FALSE(lib.CopyFakturForCor(con, Platform::Recordset::create(), 1, del));
        EXPECT_FALSE(lib.CopyFakturForCor(con, nullptr, 1, del));
    }
    EXPECT_EQ(count(con, QStringLiteral("DAT_FAKTUR")), 1);
    // Rowid 1 is the single row inserted above, the test's first.
    EXPECT_EQ(marks(con, 1), (Marks{0, 0, 0, 0}));
    EXPECT_TRUE(messages().empty());
}

TEST_F(VersionCopyTest, RefusedStatementUndoesTheRemoval)
{
    InvoiceRow r = invoiceRow();
    r.FlagSN(2);
    const qlonglong v0 = r.insert(con);
    r.KdPmbtln(2);
    r.FlagSN(0);
    const qlonglong v2 = r.insert(con);
    // The trigger refuses any update of FlagSN, so the removal fails at the step that restores
    // version 0.
    refuse(con, QStringLiteral("TR_Refuse"), QStringLiteral("BEFORE UPDATE OF FlagSN ON DAT_FAKTUR"));

    EXPECT_FALSE(lib.CopyFakturForCor(con, versions(lib, con, r), 2, true));
    // The version of correction 2 is still there and still the one shown.
    EXPECT_EQ(marks(con, v2), (Marks{2, 0, 0, 0}));
    EXPECT_EQ(marks(con, v0), (Marks{0, 2, 0, 0}));
    // The removal opened and rolled back its own transaction; no transaction may stay open after
    // the failure.
    EXPECT_FALSE(con->inTransaction());
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].text, LibSupport::kChangeRefused);
    EXPECT_EQ(messages()[0].title, QStringLiteral("Konfirmasi"));
}

TEST_F(VersionCopyTest, RefusedStatementInsideTheCallersTransactionUndoesOnlyTheCopy)
{
    InvoiceRow r = invoiceRow();
    const qlonglong v0 = r.insert(con);
    refuse(con, QStringLiteral("TR_Refuse"), QStringLiteral("BEFORE UPDATE OF FlagSN ON DAT_FAKTUR"));
    // The caller's transaction is open before the call. It must still be open afterwards, so the
    // failure undoes only the copy's work.
    con->BeginTrans();
    EXPECT_FALSE(lib.CopyFakturForCor(con, versions(lib, con, r), 1));
    EXPECT_TRUE(con->inTransaction());
    // No second version without its predecessor superseded.
    EXPECT_EQ(count(con, QStringLiteral("DAT_FAKTUR")), 1);
    EXPECT_EQ(marks(con, v0), (Marks{0, 0, 0, 0}));
    // The test ends the transaction it opened.
    con->RollbackTrans();
}

}  // namespace

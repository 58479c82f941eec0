// The invoice entry dialog's database work: its unit of work, the opening of
// a new or edited row and the all-or-nothing save with the running number
// and the version marks of a replacement.

#include "EntryTestSupport.h"

#include "CLibKOVAQEL/FakturRules.h"
#include "CLibKOVAQEL/LibSupport.h"
#include "Platform/Regional.h"
#include "Platform/Transaction.h"
#include "core/entry/EntryStore.h"

#include <QVariantMap>

#include <functional>

namespace {

using namespace Core::entry;

// What a row that did not open told, for a failing assertion.
std::string why(const Opened &o) { return EntryTest::texts(o.told).join(QStringLiteral(" | ")).toStdString(); }
using Platform::Params;

// These are references to the shared constants, so the rows added here use the same taxpayer and
// counterparty as EntryTest::invoice().
const QString &kTaxpayer = EntryTest::kOwn;
const QString &kPartner = EntryTest::kPartner;
// The 16-digit number of the invoice that the replacements name: code 010,
// branch 012, serial 0700000123.
const QString kReplaced = QStringLiteral("0100120700000123");
// It has the same code and branch as kReplaced but a different serial: the second document that a
// replacement is switched to.
const QString kOtherReplaced = QStringLiteral("0100120700000200");

// The save of the values as the checks hand them over: their invoice, or
// the failure that keeps it from being made, told as a failed save is.
Saved save(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const EntryValues &v, Platform::Transaction *work)
{
    // invoiceOf can refuse the values before the database is touched. That refusal becomes a
    // Failed save with nothing told.
    const Platform::Result<Invoice> invoice = invoiceOf(v);
    if (!invoice.ok())
        return Saved{Saved::Failed, invoice.failure(), {}};
    // The qualified name calls the core save and not this wrapper of the same name and signature.
    return Core::entry::save(con, lib, *invoice, work);
}

class CoreEntryStoreTest : public EntryTest::EntryDatabaseTest {
protected:
    void SetUp() override
    {
        EntryDatabaseTest::SetUp();
        // The running number starts at 00000004, so an automatically numbered entry gets serial
        // 0700000005 and moves the counter to 00000005.
        con->Execute(QStringLiteral("UPDATE SETTING_FAKTUR SET NoFktr = '00000004'"));
    }

    // A committed DAT_FAKTUR row of the taxpayer and counterparty in 3/2007;
    // gives its rowid.
    long long addRow(const QString &branch, const QString &serial, int kind, int corr, int flagSN = 0,
                     const QString &replaced = QString(), int month = 3)
    {
        // Every row gets the same amounts (100, 10, 0), date 5 March 2007, code 010, attachment 2
        // and transaction 0. Only keys, kind, correction, mark, replaced number and month vary.
        return TestSupport::InvoiceRow()
            .NPWP(kTaxpayer).NPWP_PARTNER(kPartner).Nama_Partner(QStringLiteral("PT Lama")).KodeCabang(branch)
            .NoSeriFaktur(serial).TglFaktur(QStringLiteral("2007-03-05")).NoFPDiganti(replaced).JnsLamp(2)
            .JnsTransaksi(0).KodeJnsFaktur(QStringLiteral("010")).JnsDokumen(kind).period(month, 2007, corr)
            .JmlDPP(100).JmlPPN(10).JmlPPnBM(0).FlagSN(flagSN)
            .insert(con);
    }

    QVariant at(const QString &sql, const Params &p = {})
    {
        Platform::RecordsetPtr rs = Platform::Recordset::create();
        rs->Open(sql, con, p);
        // When nothing matches, an invalid QVariant is returned. Callers' toString then gives an
        // empty string and toLongLong gives 0.
        return rs->RecordCount() > 0 ? rs->Fields(0).value() : QVariant();
    }
    long long count(const QString &where = QStringLiteral("1"), const Params &p = {})
    {
        // The default condition "1" counts every row.
        return at(QStringLiteral("SELECT count(*) FROM DAT_FAKTUR WHERE ") + where, p).toLongLong();
    }
    // The columns of the first row that matches.
    QVariantMap row(const QString &where, const Params &p = {})
    {
        Platform::RecordsetPtr rs = Platform::Recordset::create();
        // Ordering by rowid makes "first" mean the earliest inserted row.
        rs->Open(QStringLiteral("SELECT * FROM DAT_FAKTUR WHERE ") + where + QStringLiteral(" ORDER BY rowid"), con, p);
        QVariantMap out;
        if (rs->RecordCount() > 0)
            for (int i = 0; i < rs->FieldCount(); ++i)
                out.insert(rs->Fields(i).Name(), rs->Fields(i).value());
        return out;
    }
    QVariantMap rowAt(long long rowId) { return row(QStringLiteral("rowid = ?"), {rowId}); }
    QString counter() { return at(QStringLiteral("SELECT NoFktr FROM SETTING_FAKTUR")).toString(); }
    // FlagSN of the versions of correction 0 and 1 of a number, as "01".
    QString marksOf(const QString &serial, int kind = 1)
    {
        QString out;
        for (int corr : {0, 1})
            out += at(QStringLiteral("SELECT FlagSN FROM DAT_FAKTUR WHERE NoSeriFaktur = ? AND JnsDokumen = ? "
                                     "AND KdPmbtln = ? AND MsPjk = 3"),
                      {serial, kind, corr})
                       .toString();
        return out;
    }
    // A snapshot of every row and the counter, to compare before and after.
    QString everything()
    {
        Platform::RecordsetPtr rs = Platform::Recordset::create();
        rs->Open(QStringLiteral("SELECT rowid, * FROM DAT_FAKTUR ORDER BY rowid"), con);
        // NULLs print as <null>, and the counter is appended, so a change in any row or in the
        // counter shows in the comparison.
        return rs->GetString(-1, QStringLiteral(";"), QStringLiteral("\n"), QStringLiteral("<null>")) + counter();
    }

    // A new standard invoice of 3/2007, automatically numbered with the
    // serial after the stored one, on the open row `rowId`.
    static EntryValues invoice(long long rowId, int corr = 0)
    {
        EntryValues v = EntryTest::invoice();
        v.period.corr = corr;
        // Amounts are given as the box shows them, with dot thousands separators. They are stored
        // as the integers 1500000 and 150000.
        v.dpp = QStringLiteral("1.500.000");
        v.ppn = QStringLiteral("150.000");
        v.rowId = rowId;
        return v;
    }
    // The same as a replacement (kind 5) of a standard invoice, or of a
    // treated document when `treated`.
    static EntryValues replacement(long long rowId, int corr, const QString &replaced, bool treated = false)
    {
        // The replacement is dated 10 April, after the 3/2007 period. A treated replacement has a
        // free serial PGT-1 with no year digits, no mask and branch 012.
        EntryValues v =
            EntryTest::asReplacement(invoice(rowId, corr), replaced, treated ? ReplacedTreated : ReplacedStandard);
        v.invoiceDate = QDate(2007, 4, 10);
        if (treated) {
            v.yearDigits.clear();
            v.serial = QStringLiteral("PGT-1");
            v.replacedMasked = false;
            v.branch = QStringLiteral("012");
        }
        return v;
    }

    // The replacement 000.07-00000005 of the counterparty edited in
    // correction `corr` (its version there, copied when it has none) and
    // saved naming `replaced`, in one unit of work.
    Saved editReplacement(int corr, const QString &replaced)
    {
        // The key is "number;kind;counterparty": branch 000 with serial 0700000005, and kind 51.
        const QString key = QStringLiteral("0000700000005;51;") + kPartner;
        auto work = beginWork(con);
        // In a correction without its own version, openEdit copies one in. Because this runs
        // inside the work, the copy goes if the work rolls back.
        const Opened o = openEdit(con, lib, kTaxpayer, {3, 2007, corr}, splitKey(key));
        EXPECT_TRUE(o.value.has_value()) << why(o);
        const FakturRow row = o.value.value_or(FakturRow());
        EntryValues v = replacement(row.rowId, corr, replaced);
        v.keyInput = key;
        // The loaded fields carry what the opened row held. The save can then tell which replaced
        // number, serial and date the edit started from.
        v.openRowReplaced = v.loadedReplaced = row.NoFPDiganti.toString();
        v.loadedSerial = row.NoSeriFaktur.toString();
        v.loadedDate = Platform::Regional::formatDate(row.TglFaktur.toDate());
        return save(con, lib, v, work.get());
    }
    // The taxpayer's rows of 3/2007 that correction c lists by the
    // correction rule, as "branch-serial@correction of the version".
    QString listedIn(int c)
    {
        const FakturRules::SqlFilter visible = FakturRules::CorrVisibilityFilter(c);
        Platform::RecordsetPtr rs = Platform::Recordset::create();
        rs->Open(QStringLiteral("SELECT KodeCabang || '-' || NoSeriFaktur || '@' || KdPmbtln FROM DAT_FAKTUR "
                                "WHERE NPWP = ? AND MsPjk = 3 AND ThPjk = 2007 AND ") +
                     visible.sql + QStringLiteral(" ORDER BY 1"),
                 con, Params{kTaxpayer} + visible.params);
        QStringList out;
        for (; !rs->EOF_(); rs->MoveNext())
            out << rs->Fields(0).toString();
        return out.join(QLatin1Char(' '));
    }

    // A new entry saved through its own unit of work, on the row `opened`.
    long long opened = 0;
    Saved saveNew(const std::function<void(EntryValues &)> &fill, int corr = 0)
    {
        auto work = beginWork(con);
        // The placeholder is opened inside the work, so a failed save can roll it back together
        // with everything else.
        const Opened o = openNew(con, lib, kTaxpayer, {3, 2007, corr});
        EXPECT_TRUE(o.value.has_value()) << why(o);
        opened = o.value.value_or(FakturRow()).rowId;
        EntryValues v = invoice(opened, corr);
        // fill may replace v entirely. replacement() takes v.rowId, which must stay the opened row
        // for the save to find it.
        fill(v);
        return save(con, lib, v, work.get());
    }
};

// ------------------------------------------------------------------ opening

TEST_F(CoreEntryStoreTest, ANewEntryOpensItsOwnPlaceholderWhichTheRollbackTakesAway)
{
    // An older placeholder with the same keys, left behind: never the one opened.
    const long long old = addRow(QStringLiteral("000"), QStringLiteral("-"), 0, 0);
    // The older row gets serial and counterparty '-' with branch 000, the same keys that a fresh
    // placeholder shows, to tempt a lookup by keys.
    con->Execute(QStringLiteral("UPDATE DAT_FAKTUR SET NPWP_PARTNER = '-' WHERE rowid = ?"), {old});
    // The same check runs both with the work as the outermost transaction and nested inside one
    // that is already open.
    for (const bool inOpenTransaction : {false, true}) {
        SCOPED_TRACE(inOpenTransaction ? "inside another window's transaction" : "its own transaction");
        if (inOpenTransaction)
            con->BeginTrans();
        auto work = beginWork(con);
        ASSERT_TRUE(work);
        // isNested reports whether beginWork found a transaction already open.
        EXPECT_EQ(work->isNested(), inOpenTransaction);
        const Opened o = openNew(con, lib, kTaxpayer, {3, 2007, 0});
        ASSERT_TRUE(o.value.has_value()) << why(o);
        EXPECT_NE(o.value->rowId, old);
        EXPECT_EQ(o.value->NoSeriFaktur.toString(), kNewEntryKey);
        EXPECT_EQ(o.value->NPWP_PARTNER.toString(), kNewEntryKey);
        EXPECT_EQ(o.value->KodeCabang.toString(), QStringLiteral("000"));
        EXPECT_FALSE(o.value->Nama_Partner.isValid());
        EXPECT_FALSE(o.value->TglFaktur.isValid());
        const QVariantMap r = rowAt(o.value->rowId);
        EXPECT_EQ(r.value("NPWP").toString(), kTaxpayer);
        EXPECT_EQ(r.value("MsPjk").toInt(), 3);
        EXPECT_EQ(r.value("ThPjk").toInt(), 2007);
        // The placeholder belongs to correction 0 and carries no marks of any kind.
        for (const char *zero : {"KdPmbtln", "SPTFlag", "FlagSN", "FlagMod"})
            EXPECT_EQ(r.value(QString::fromLatin1(zero)), QVariant(0LL)) << zero;
        // Releasing the work undoes the placeholder. Only the old row remains, and an outer
        // transaction stays open for its owner to end.
        work.reset();
        EXPECT_EQ(count(), 1);
        EXPECT_EQ(con->inTransaction(), inOpenTransaction);
        if (inOpenTransaction)
            con->RollbackTrans();
    }
    // Without a connection, no work is begun and a null is returned.
    EXPECT_FALSE(beginWork(nullptr));
}

TEST_F(CoreEntryStoreTest, APlaceholderThatCannotBeStoredOrReadBackOpensNothing)
{
    addRow(QStringLiteral("000"), QStringLiteral("-"), 0, 0);
    // The insert is refused: openNew reports the engine's text and opens nothing.
    con->Execute(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE INSERT ON DAT_FAKTUR "
                                "BEGIN SELECT RAISE(ABORT, 'insert refused'); END"));
    Opened o = openNew(con, lib, kTaxpayer, {3, 2007, 0});
    EXPECT_FALSE(o.value.has_value());
    ASSERT_EQ(o.told.size(), 1u);
    EXPECT_TRUE(o.told[0].text.contains(QStringLiteral("insert refused"))) << why(o);
    con->Execute(QStringLiteral("DROP TRIGGER refuse"));
    // Stored and at once taken away again: the older placeholder is not a stand-in.
    con->Execute(QStringLiteral("CREATE TEMP TRIGGER vanish AFTER INSERT ON DAT_FAKTUR "
                                "BEGIN DELETE FROM DAT_FAKTUR WHERE rowid = NEW.rowid; END"));
    // The insert succeeds but the row is gone when read back. openNew reports kRowNotFound instead
    // of falling back to the older row.
    o = openNew(con, lib, kTaxpayer, {3, 2007, 0});
    EXPECT_FALSE(o.value.has_value());
    ASSERT_EQ(o.told.size(), 1u);
    EXPECT_EQ(o.told[0].text, kRowNotFound);
    EXPECT_TRUE((*msgs)->messages().empty());
}

TEST_F(CoreEntryStoreTest, AnEditOpensTheVersionOfItsCorrectionTheFirstByRowid)
{
    const long long first = addRow(QStringLiteral("012"), QStringLiteral("0700000123"), 1, 0);
    // The kind-41 row shares branch and serial. Since numbered kinds are matched without the kind,
    // the kind-1 key still opens the earliest of them by rowid.
    addRow(QStringLiteral("012"), QStringLiteral("0700000123"), 41, 0);  // numbered kinds: matched without the kind
    const long long credit = addRow(QStringLiteral("000"), QStringLiteral("RET-01"), 2, 0);
    addRow(QStringLiteral("000"), QStringLiteral("RET-01"), 3, 0);  // other kinds: by number and kind
    // This snapshot shows that opening in correction 0, and failing to open in correction 2,
    // writes nothing.
    const QString before = everything();

    // Key 0120700000123 is branch 012 and serial 0700000123, with kind 1.
    Opened o = openEdit(con, lib, kTaxpayer, {3, 2007, 0}, splitKey(QStringLiteral("0120700000123;1;") + kPartner));
    ASSERT_TRUE(o.value.has_value()) << why(o);
    EXPECT_EQ(o.value->rowId, first);
    EXPECT_EQ(o.value->KodeCabang.toString(), QStringLiteral("012"));
    EXPECT_EQ(o.value->NoSeriFaktur.toString(), QStringLiteral("0700000123"));
    EXPECT_EQ(o.value->KodeJnsFaktur.toString(), QStringLiteral("010"));
    EXPECT_EQ(o.value->JnsDokumen.toInt(), 1);
    EXPECT_EQ(o.value->JnsTransaksi.toInt(), 0);
    EXPECT_EQ(o.value->JmlDPP.toLongLong(), 100);
    EXPECT_EQ(o.value->TglFaktur.toDate(), QDate(2007, 3, 5));
    EXPECT_EQ(o.value->Nama_Partner.toString(), QStringLiteral("PT Lama"));

    // RET-01 exists as kinds 2 and 3. The key's kind 2 picks the kind-2 row.
    o = openEdit(con, lib, kTaxpayer, {3, 2007, 0}, splitKey(QStringLiteral("RET-01;2;") + kPartner));
    ASSERT_TRUE(o.value.has_value());
    EXPECT_EQ(o.value->rowId, credit);

    // No version at all: nothing copied, nothing opened.
    for (const char *key : {"0120700000999;1;", "RET-01;52;", "RET-01;x;"}) {
        o = openEdit(con, lib, kTaxpayer, {3, 2007, 2}, splitKey(QString::fromLatin1(key) + kPartner));
        EXPECT_FALSE(o.value.has_value()) << key;
        ASSERT_EQ(o.told.size(), 1u) << key;
        EXPECT_EQ(o.told[0].text, kRowNotFound) << key;
    }
    EXPECT_EQ(everything(), before);
}

TEST_F(CoreEntryStoreTest, AnEditInALaterCorrectionOpensACopyThatTheRollbackTakesAway)
{
    const long long original = addRow(QStringLiteral("012"), QStringLiteral("0700000123"), 1, 0);
    auto work = beginWork(con);
    // Correction 2 has no version, so a copy with KdPmbtln 2 is made. The correction-0 original is
    // marked FlagSN 2.
    const Opened o = openEdit(con, lib, kTaxpayer, {3, 2007, 2}, splitKey(QStringLiteral("0120700000123;1;") + kPartner));
    ASSERT_TRUE(o.value.has_value()) << why(o);
    EXPECT_NE(o.value->rowId, original);
    EXPECT_EQ(rowAt(o.value->rowId).value("KdPmbtln").toInt(), 2);
    EXPECT_EQ(rowAt(original).value("FlagSN").toInt(), 2);
    // Rolling back removes the copy and restores the original's mark to 0.
    work.reset();
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(rowAt(original).value("FlagSN").toInt(), 0);
}

// A version that cannot be copied into the correction is told first, as the
// library tells it, then why nothing opened; the core shows nothing.
TEST_F(CoreEntryStoreTest, AVersionThatCannotBeCopiedIsToldBeforeTheMissingRow)
{
    addRow(QStringLiteral("012"), QStringLiteral("0700000123"), 1, 0);
    const QString before = everything();
    con->Execute(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE INSERT ON DAT_FAKTUR "
                                "BEGIN SELECT RAISE(ABORT, 'copy refused'); END"));
    // The copy into correction 2 is refused by the trigger. The library's refusal comes first,
    // then the missing row, and the snapshot is unchanged.
    const Opened o = openEdit(con, lib, kTaxpayer, {3, 2007, 2}, splitKey(QStringLiteral("0120700000123;1;") + kPartner));
    ASSERT_FALSE(o.value.has_value());
    ASSERT_EQ(o.told.size(), 2u);
    EXPECT_EQ(o.told[0].text, LibSupport::kChangeRefused);
    EXPECT_EQ(o.told[0].style, Platform::mb::Critical);
    EXPECT_EQ(o.told[0].title, LibSupport::kChangeRefusedTitle);
    EXPECT_EQ(o.told[1].text, kRowNotFound);
    EXPECT_EQ(o.told[1].style, Platform::mb::OKOnly);
    EXPECT_EQ(everything(), before);
    EXPECT_TRUE((*msgs)->messages().empty());
}

// ------------------------------------------------------------------ saving

TEST_F(CoreEntryStoreTest, EachKindIsStoredWithItsColumnsAndOnlyTheOwnSerialsMoveTheCounter)
{
    struct Case {
        const char *what;
        std::function<void(EntryValues &)> fill;
        int kind;
        const char *serial, *invoiceCode, *replaced;  // replaced: nullptr for Null
        int flagMod;
        long long dpp;
        const char *billing, *counter;
    };
    // For kinds numbered freely, the serial is typed by hand, up to 30 characters, with no year
    // digits.
    const auto freeNumber = [](EntryValues &v, const char *kind, const char *number) {
        v.kind = QString::fromLatin1(kind);
        v.yearDigits.clear();
        v.serial = QString::fromLatin1(number);
        v.serialMaxLength = 30;
    };
    // Kind "4" is stored as 41 (standard) or 42 (treated), and replacements as 51 or 52 with code
    // 011 and FlagMod 1. Only 1, 41 and 51 take the running serial 0700000005 and move the
    // counter. A parenthesised DPP is stored negative. TglTagih is filled only when billing is
    // enabled.
    const Case cases[] = {
        {"standard invoice", [](EntryValues &) {}, 1, "0700000005", "010", "", 0, 1500000, "", "00000005"},
        {"credit note",
         [&](EntryValues &v) {
             freeNumber(v, "2", "RET-01");
             v.dpp = QStringLiteral("(1.500.000)");
         },
         2, "RET-01", "010", "", 0, -1500000, "", "00000004"},
        {"treated document",
         [&](EntryValues &v) {
             freeNumber(v, "3", "DOK-77");
             v.attachment = QStringLiteral("1");
             v.transaction = QStringLiteral("2");
             v.billingEnabled = true;
             v.billingClip = QStringLiteral("15032007");
             v.billingShown = QStringLiteral("15/03/2007");
         },
         3, "DOK-77", "010", "", 0, 1500000, "15/03/2007", "00000004"},
        {"cancelled invoice",
         [](EntryValues &v) {
             v.kind = QStringLiteral("4");
             v.replacedIndex = ReplacedStandard;
         },
         41, "0700000005", "010", nullptr, 0, 1500000, "", "00000005"},
        {"cancelled treated document",
         [&](EntryValues &v) {
             freeNumber(v, "4", "BTL-1");
             v.replacedIndex = ReplacedTreated;
             v.billingEnabled = false;
             v.billingClip = QStringLiteral("15032007");
         },
         42, "BTL-1", "010", nullptr, 0, 1500000, "", "00000004"},
        {"replacement", [](EntryValues &v) { v = replacement(v.rowId, 0, kReplaced); }, 51, "0700000005", "011",
         "0100120700000123", 1, 1500000, "", "00000005"},
        {"replacement of a treated document",
         [](EntryValues &v) { v = replacement(v.rowId, 0, QStringLiteral("DOK-9"), true); }, 52, "PGT-1", "011",
         "DOK-9", 1, 1500000, "", "00000004"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        con->Execute(QStringLiteral("DELETE FROM DAT_FAKTUR"));
        con->Execute(QStringLiteral("UPDATE SETTING_FAKTUR SET NoFktr = '00000004'"));
        // The documents the replacements name: in correction 0 nothing touches them.
        addRow(QStringLiteral("012"), QStringLiteral("0700000123"), 1, 0);
        addRow(QStringLiteral("000"), QStringLiteral("DOK-9"), 3, 0);
        // Both replaced documents are present, yet a save in correction 0 neither marks them nor
        // copies them.
        const QString others = everything();

        const Saved s = saveNew(c.fill);
        ASSERT_EQ(s.state, Saved::Done) << s.failure.text.toStdString();
        // The save commits its own work, so no transaction remains.
        EXPECT_FALSE(con->inTransaction());
        // Three rows: the two named documents and the saved one. Correction 0 adds no own-period
        // row.
        EXPECT_EQ(count(), 3);  // no own-period row in correction 0
        const QVariantMap r = rowAt(opened);
        EXPECT_EQ(r.value("JnsDokumen").toInt(), c.kind);
        EXPECT_EQ(r.value("NoSeriFaktur").toString(), QString::fromLatin1(c.serial));
        EXPECT_EQ(r.value("KodeJnsFaktur").toString(), QString::fromLatin1(c.invoiceCode));
        // Cancellations store NULL for NoFPDiganti. Every other kind stores the empty string or
        // the replaced number.
        EXPECT_EQ(r.value("NoFPDiganti"), c.replaced ? QVariant(QString::fromLatin1(c.replaced)) : QVariant());
        EXPECT_EQ(r.value("FlagMod").toInt(), c.flagMod);
        EXPECT_EQ(r.value("JmlDPP").typeId(), QMetaType::LongLong);
        EXPECT_EQ(r.value("JmlDPP").toLongLong(), c.dpp);
        EXPECT_EQ(r.value("JmlPPN").toLongLong(), 150000);
        EXPECT_EQ(r.value("JnsTransaksi").toInt(), c.kind == 3 ? 2 : 0);
        EXPECT_EQ(r.value("TglTagih").toString(), QString::fromLatin1(c.billing));
        // In every case here a March invoice gets 15/04/2007 as TglSetorPPN, while TglSetorPPNBM
        // stays empty.
        EXPECT_EQ(r.value("TglSetorPPN").toString(), QStringLiteral("15/04/2007"));
        EXPECT_EQ(r.value("TglSetorPPNBM").toString(), QString());
        // Replacements carry their own date of 10 April; the others keep 10 March.
        EXPECT_EQ(r.value("TglFaktur").toDate(), c.kind >= 51 ? QDate(2007, 4, 10) : QDate(2007, 3, 10));
        // The date is stored as ISO text in the column, which is what the typed read-back
        // converts.
        EXPECT_EQ(at(QStringLiteral("SELECT TglFaktur FROM DAT_FAKTUR WHERE rowid = ?"), {opened}).toString(),
                  r.value("TglFaktur").toDate().toString(Qt::ISODate));
        EXPECT_EQ(r.value("NPWP_PARTNER").toString(), kPartner);
        EXPECT_EQ(r.value("Nama_Partner").toString(), QStringLiteral("PT Mitra"));
        EXPECT_EQ(r.value("SPTFlag").toInt() + r.value("FlagSN").toInt() + r.value("KdPmbtln").toInt(), 0);
        EXPECT_EQ(counter(), QString::fromLatin1(c.counter));
        EXPECT_EQ(count(QStringLiteral("FlagSN <> 0")), 0);
        // No row is marked superseded and no placeholder is left behind after the save.
        EXPECT_EQ(count(QStringLiteral("NoSeriFaktur = '-'")), 0);
    }
}

TEST_F(CoreEntryStoreTest, AnAmountWithAFractionIsStoredInWholeRupiahAsTheBoxShowsIt)
{
    const Saved s = saveNew([](EntryValues &v) {
        v.dpp = QStringLiteral("1.500.000,5");
        v.ppn = QStringLiteral("150.000,4");
        v.ppnbm = QStringLiteral("-0,5");
    });
    ASSERT_EQ(s.state, Saved::Done) << s.failure.text.toStdString();
    const QVariantMap r = rowAt(opened);
    for (const char *column : {"JmlDPP", "JmlPPN", "JmlPPnBM"})
        EXPECT_EQ(r.value(column).typeId(), QMetaType::LongLong) << column;
    // Rounding goes half away from zero: 1.500.000,5 becomes 1500001, 150.000,4 becomes 150000,
    // and -0,5 becomes -1.
    EXPECT_EQ(r.value("JmlDPP").toLongLong(), 1500001);
    EXPECT_EQ(r.value("JmlPPN").toLongLong(), 150000);
    EXPECT_EQ(r.value("JmlPPnBM").toLongLong(), -1);
}

TEST_F(CoreEntryStoreTest, ManualNumberingAndEditsLeaveTheRunningNumber)
{
    // A manual serial is stored as typed and leaves the counter at 00000004.
    Saved s = saveNew([](EntryValues &v) {
        v.autoNumbering = false;
        v.serial = QStringLiteral("00000777");
    });
    ASSERT_EQ(s.state, Saved::Done);
    EXPECT_EQ(counter(), QStringLiteral("00000004"));

    // An edit of a cancellation keeps the replaced number the row has, and
    // is saved without a unit of work of the dialog's own.
    const long long edited = addRow(QStringLiteral("012"), QStringLiteral("0700000123"), 41, 0, 0, kReplaced);
    // The kind-41 key opens the cancellation that addRow stored with kReplaced.
    const Opened o = openEdit(con, lib, kTaxpayer, {3, 2007, 0}, splitKey(QStringLiteral("0120700000123;41;") + kPartner));
    ASSERT_TRUE(o.value.has_value());
    EntryValues v = invoice(o.value->rowId);
    v.keyInput = QStringLiteral("0120700000123;41;") + kPartner;
    v.kind = QStringLiteral("4");
    v.replacedIndex = ReplacedStandard;
    v.branch = QStringLiteral("012");
    v.serial = QStringLiteral("00000123");
    v.partnerName = QStringLiteral("PT Diubah");
    // With no work given, the save runs on its own and leaves no transaction open.
    s = save(con, lib, v, nullptr);
    ASSERT_EQ(s.state, Saved::Done) << s.failure.text.toStdString();
    EXPECT_FALSE(con->inTransaction());
    EXPECT_EQ(counter(), QStringLiteral("00000004"));
    EXPECT_EQ(rowAt(edited).value("Nama_Partner").toString(), QStringLiteral("PT Diubah"));
    // NoFPDiganti keeps the row's kReplaced, although the values only set the standard replaced
    // kind.
    EXPECT_EQ(rowAt(edited).value("NoFPDiganti").toString(), kReplaced);
}

TEST_F(CoreEntryStoreTest, AReplacementInACorrectionSupersedesAndWritesItsOwnPeriodRowOnce)
{
    // The replaced invoice: its version of correction 0, superseded in 1 by
    // the version of 1; a namesake in another month stays as it is.
    addRow(QStringLiteral("012"), QStringLiteral("0700000123"), 1, 0, 1);
    // This is the correction-1 version of the replaced invoice. The correction-0 version above is
    // already marked 1.
    addRow(QStringLiteral("012"), QStringLiteral("0700000123"), 1, 1);
    const long long namesake = addRow(QStringLiteral("012"), QStringLiteral("0700000123"), 1, 0, 0, QString(), 2);
    addRow(QStringLiteral("012"), QStringLiteral("0700000200"), 1, 0);

    // A new replacement in correction 2: it takes serial 0700000005 and supersedes the replaced
    // invoice.
    Saved s = saveNew([](EntryValues &v) { v = replacement(v.rowId, 2, kReplaced); }, 2);
    ASSERT_EQ(s.state, Saved::Done) << s.failure.text.toStdString();
    // Version 0, superseded in 1 already, keeps its mark: correction 1 lists version 1 alone.
    EXPECT_EQ(marksOf(QStringLiteral("0700000123")), QStringLiteral("12"));
    EXPECT_EQ(rowAt(namesake).value("FlagSN").toInt(), 0);
    EXPECT_EQ(counter(), QStringLiteral("00000005"));
    // The replacement's own row in correction 2 is kind 51 with FlagMod 1.
    const QVariantMap saved = row(QStringLiteral("KdPmbtln = 2"));
    EXPECT_EQ(saved.value("JnsDokumen").toInt(), 51);
    EXPECT_EQ(saved.value("FlagMod").toInt(), 1);
    // Exactly one own-period row is written. The expectations below show it in month 4 (the April
    // date), correction 0, kind 5, branch 000, with every amount and payment date NULL.
    ASSERT_EQ(count(QStringLiteral("FlagMod = 2")), 1);
    QVariantMap own = row(QStringLiteral("FlagMod = 2"));
    EXPECT_EQ(own.value("NPWP").toString(), kTaxpayer);
    EXPECT_EQ(own.value("MsPjk").toInt(), 4);
    EXPECT_EQ(own.value("ThPjk").toInt(), 2007);
    EXPECT_EQ(own.value("KdPmbtln").toInt(), 0);
    EXPECT_EQ(own.value("JnsDokumen").toInt(), 5);
    EXPECT_EQ(own.value("NoSeriFaktur").toString(), QStringLiteral("0700000005"));
    EXPECT_EQ(own.value("KodeCabang").toString(), QStringLiteral("000"));
    EXPECT_EQ(own.value("NoFPDiganti").toString(), kReplaced);
    EXPECT_EQ(own.value("KodeJnsFaktur").toString(), QStringLiteral("011"));
    EXPECT_EQ(own.value("JnsTransaksi").toInt(), 0);
    EXPECT_EQ(own.value("TglFaktur").toDate(), QDate(2007, 4, 10));
    for (const char *none : {"JmlDPP", "JmlPPN", "JmlPPnBM", "TglSetorPPN", "TglSetorPPNBM", "TglTagih"})
        EXPECT_FALSE(own.value(QString::fromLatin1(none)).isValid()) << none;

    // Edited again with another replaced number and a May date.
    const QString key = QStringLiteral("0000700000005;51;") + kPartner;
    // The replacement is edited again in correction 2 to name kOtherReplaced, with a May date.
    auto work = beginWork(con);
    const Opened o = openEdit(con, lib, kTaxpayer, {3, 2007, 2}, splitKey(key));
    ASSERT_TRUE(o.value.has_value());
    EntryValues v = replacement(o.value->rowId, 2, kOtherReplaced);
    v.keyInput = key;
    v.serial = QStringLiteral("00000005");
    v.invoiceDate = QDate(2007, 5, 12);
    v.openRowReplaced = v.loadedReplaced = kReplaced;
    v.loadedSerial = QStringLiteral("0700000005");
    v.loadedDate = QStringLiteral("10/04/2007");
    s = save(con, lib, v, work.get());
    ASSERT_EQ(s.state, Saved::Done) << s.failure.text.toStdString();
    // Y's only version gets mark 2. X's version 1 is given back to 0, while version 0 keeps 1:
    // "10".
    EXPECT_EQ(marksOf(QStringLiteral("0700000200")), QStringLiteral("2"));
    EXPECT_EQ(marksOf(QStringLiteral("0700000123")), QStringLiteral("10"));
    EXPECT_EQ(counter(), QStringLiteral("00000005"));
    // The own-period row is still single, moved to month 5 and now naming Y.
    ASSERT_EQ(count(QStringLiteral("FlagMod = 2")), 1);
    own = row(QStringLiteral("FlagMod = 2"));
    EXPECT_EQ(own.value("MsPjk").toInt(), 5);
    EXPECT_EQ(own.value("NoFPDiganti").toString(), kOtherReplaced);
}

TEST_F(CoreEntryStoreTest, AReplacementFirstSavedInCorrectionZeroGetsItsOwnPeriodRowWhenEditedInALaterOne)
{
    // Its versions in the tax period carry the keys of the own-period
    // update: they must stay the replacement's.
    addRow(QStringLiteral("012"), QStringLiteral("0700000123"), 1, 0);
    // The correction-0 version, marked 2 by the correction-2 version below, already has FlagMod 1
    // and the replacement's own date.
    const long long first = addRow(QStringLiteral("000"), QStringLiteral("0700000005"), 51, 0, 2, kReplaced);
    con->Execute(QStringLiteral("UPDATE DAT_FAKTUR SET FlagMod = 1, TglFaktur = '2007-03-10' WHERE rowid = ?"),
                 {first});
    const long long version = addRow(QStringLiteral("000"), QStringLiteral("0700000005"), 51, 2, 0, kReplaced);
    con->Execute(QStringLiteral("UPDATE DAT_FAKTUR SET FlagMod = 1, TglFaktur = '2007-03-10' WHERE rowid = ?"),
                 {version});

    // An edit of the correction-2 version, saved without a work, keeps the 10 March date.
    EntryValues v = replacement(version, 2, kReplaced);
    v.keyInput = QStringLiteral("0000700000005;51;") + kPartner;
    v.loadedReplaced = kReplaced;
    v.loadedSerial = QStringLiteral("0700000005");
    v.loadedDate = QStringLiteral("10/03/2007");
    v.invoiceDate = QDate(2007, 3, 10);
    const Saved s = save(con, lib, v, nullptr);
    ASSERT_EQ(s.state, Saved::Done) << s.failure.text.toStdString();
    // The correction-0 version is untouched: its FlagMod and amount stay.
    EXPECT_EQ(rowAt(first).value("FlagMod").toInt(), 1);
    EXPECT_EQ(rowAt(first).value("JmlDPP").toLongLong(), 100);
    EXPECT_EQ(rowAt(version).value("JnsDokumen").toInt(), 51);
    // One own-period row is added in 3/2007 correction 0, following the 10 March date.
    EXPECT_EQ(count(QStringLiteral("FlagMod = 2 AND KdPmbtln = 0 AND MsPjk = 3")), 1);
}

TEST_F(CoreEntryStoreTest, AReplacementOfATreatedDocumentSupersedesOnlyThatKind)
{
    addRow(QStringLiteral("000"), QStringLiteral("DOK-9"), 3, 0);
    // A kind-2 row shares the number DOK-9 with the kind-3 document being replaced.
    addRow(QStringLiteral("000"), QStringLiteral("DOK-9"), 2, 0);
    const Saved s =
        saveNew([](EntryValues &v) { v = replacement(v.rowId, 2, QStringLiteral("DOK-9"), true); }, 2);
    ASSERT_EQ(s.state, Saved::Done) << s.failure.text.toStdString();
    // Only the kind-3 version is marked 2. The kind-2 row stays at 0.
    EXPECT_EQ(marksOf(QStringLiteral("DOK-9"), 3), QStringLiteral("2"));
    EXPECT_EQ(marksOf(QStringLiteral("DOK-9"), 2), QStringLiteral("0"));
    // The free serial PGT-1 leaves the counter unchanged.
    EXPECT_EQ(counter(), QStringLiteral("00000004"));
    // The replacement keeps branch 012, while its own-period row is stored with branch 000, kind
    // 52 and month 4.
    EXPECT_EQ(row(QStringLiteral("KdPmbtln = 2")).value("KodeCabang").toString(), QStringLiteral("012"));
    const QVariantMap own = row(QStringLiteral("FlagMod = 2"));
    EXPECT_EQ(own.value("JnsDokumen").toInt(), 52);
    EXPECT_EQ(own.value("KodeCabang").toString(), QStringLiteral("000"));
    EXPECT_EQ(own.value("NoSeriFaktur").toString(), QStringLiteral("PGT-1"));
    EXPECT_EQ(own.value("MsPjk").toInt(), 4);
}

TEST_F(CoreEntryStoreTest, EveryEarlierCorrectionListsWhatItListedBeforeAReplacementIsSavedInALaterOne)
{
    // X (kReplaced) and Y (kOtherReplaced) are invoices of correction 0; the
    // replacement is 000-0700000005.
    const auto invoices = [this] {
        addRow(QStringLiteral("012"), QStringLiteral("0700000123"), 1, 0);
        addRow(QStringLiteral("012"), QStringLiteral("0700000200"), 1, 0);
    };
    // This saves a new replacement of X in correction corr, in its own work.
    const auto replacedIn = [this](int corr) {
        const Saved s = saveNew([corr](EntryValues &v) { v = replacement(v.rowId, corr, kReplaced); }, corr);
        ASSERT_EQ(s.state, Saved::Done) << s.failure.text.toStdString();
    };
    struct Case {
        const char *what;
        std::function<void()> before;  // what stands before correction c
        int c;
        std::function<Saved()> inC;    // the copy and the save in correction c
        const char *listedInC;
    };
    // Each case builds a history, then copies and saves in correction c. The listing of correction
    // c is given as "branch-serial@correction of the version".
    const Case cases[] = {
        {"X replaced in 1, the replacement edited in 3", [&] { invoices(); replacedIn(1); }, 3,
         [&] { return editReplacement(3, kReplaced); }, "000-0700000005@3 012-0700000200@0"},
        {"X replaced in 1, the replacement made to replace Y in 3: X counts again from 3 on",
         [&] { invoices(); replacedIn(1); }, 3, [&] { return editReplacement(3, kOtherReplaced); },
         "000-0700000005@3 012-0700000123@3"},
        {"X replaced in 1, edited to replace Y in 1 and again to replace X in 3",
         [&] { invoices(); replacedIn(1); ASSERT_EQ(editReplacement(1, kOtherReplaced).state, Saved::Done); }, 3,
         [&] { return editReplacement(3, kReplaced); }, "000-0700000005@3 012-0700000200@3"},
        {"X replaced in 1, made to replace Y in 3, then its version of 3 removed: 3 lists as before",
         [&] { invoices(); replacedIn(1); }, 3,
         [&] {
             const Saved saved = editReplacement(3, kOtherReplaced);
             const Platform::RecordsetPtr versions =
                 lib.getRecordset(con,
                                  QStringLiteral("SELECT * FROM DAT_FAKTUR WHERE NPWP = ? AND NPWP_PARTNER = ? "
                                                 "AND KodeCabang = '000' AND NoSeriFaktur = '0700000005' "
                                                 "AND MsPjk = 3 AND ThPjk = 2007 ORDER BY KdPmbtln DESC"),
                                  {kTaxpayer, kPartner});
             // The library call in this case must succeed before the listings are compared.
             EXPECT_TRUE(lib.CopyFakturForCor(con, versions, 3, true));
             return saved;
         },
         "000-0700000005@1 012-0700000200@0"},
        {"X changed in 1, replaced in 2",
         [&] {
             invoices();
             addRow(QStringLiteral("012"), QStringLiteral("0700000123"), 1, 1);
             // X changed in 1: version 0 is marked 1, as a correction-1 version now stands for it.
             con->Execute(QStringLiteral("UPDATE DAT_FAKTUR SET FlagSN = 1 WHERE NoSeriFaktur = '0700000123' "
                                         "AND KdPmbtln = 0"));
         },
         2,
         [&] {
             return saveNew([](EntryValues &v) { v = replacement(v.rowId, 2, kReplaced); }, 2);
         },
         "000-0700000005@2 012-0700000200@0"},
        {"X replaced in 2, edited to replace Y in 2", [&] { invoices(); replacedIn(2); }, 2,
         [&] { return editReplacement(2, kOtherReplaced); }, "000-0700000005@2 012-0700000123@0"},
    };
    // Each case starts from an empty DAT_FAKTUR. It records the listings of the corrections below
    // c before the save, and compares them afterwards.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        con->Execute(QStringLiteral("DELETE FROM DAT_FAKTUR"));
        c.before();
        std::vector<QString> before;
        for (int k = 0; k < c.c; ++k)
            before.push_back(listedIn(k));
        const Saved s = c.inC();
        ASSERT_EQ(s.state, Saved::Done) << s.failure.text.toStdString();
        for (int k = 0; k < c.c; ++k)
            EXPECT_EQ(listedIn(k).toStdString(), before[k].toStdString()) << "correction " << k;
        EXPECT_EQ(listedIn(c.c).toStdString(), c.listedInC);
    }
    EXPECT_TRUE((*msgs)->messages().empty());
}

// A document given back whose version cannot be copied into the correction
// undoes the save: the library's message of the copy comes back before the
// save's own failure.
TEST_F(CoreEntryStoreTest, AGivenBackDocumentThatCannotBeCopiedUndoesTheSave)
{
    addRow(QStringLiteral("012"), QStringLiteral("0700000123"), 1, 0);
    addRow(QStringLiteral("012"), QStringLiteral("0700000200"), 1, 0);
    // X is replaced in correction 1 first, so a later switch to Y must give X a version again.
    const Saved first = saveNew([](EntryValues &v) { v = replacement(v.rowId, 1, kReplaced); }, 1);
    ASSERT_EQ(first.state, Saved::Done) << first.failure.text.toStdString();
    const QString before = everything();
    // Only inserts of X's serial are refused, so the copy that gives X back is the step that
    // fails.
    con->Execute(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE INSERT ON DAT_FAKTUR "
                                "WHEN NEW.NoSeriFaktur = '0700000123' BEGIN SELECT RAISE(ABORT, 'copy refused'); END"));
    // Editing in correction 3 to replace Y needs X copied into 3, which the trigger refuses.
    const Saved s = editReplacement(3, kOtherReplaced);
    EXPECT_EQ(s.state, Saved::Failed);
    ASSERT_EQ(s.told.size(), 1u);
    EXPECT_EQ(s.told[0].text, LibSupport::kChangeRefused);
    EXPECT_EQ(s.told[0].style, Platform::mb::Critical);
    EXPECT_EQ(s.failure.text, QStringLiteral("The replaced document could not be given its version."));
    EXPECT_EQ(s.failure.style, Platform::mb::OKOnly);
    // The whole save is undone: rows and counter match the snapshot from before the edit.
    EXPECT_EQ(everything(), before);
    EXPECT_TRUE((*msgs)->messages().empty());
}

TEST_F(CoreEntryStoreTest, AReplacementTouchesOnlyTheDocumentsOfItsTaxpayerAndCounterparty)
{
    // Y is replaced in 2 first, then the replacement is changed to replace X:
    // X is superseded, Y given back. Namesakes of another counterparty or
    // another taxpayer (superseded in 2 by versions of their own) are not.
    const QString otherTaxpayer = QStringLiteral("987654321098000");
    // add files a kind-1 version under the given taxpayer and counterparty and returns its rowid.
    const auto add = [this](const QString &serial, int corr, int flagSN, const QString &npwp,
                            const QString &partner) {
        const long long id = addRow(QStringLiteral("012"), serial, 1, corr, flagSN);
        con->Execute(QStringLiteral("UPDATE DAT_FAKTUR SET NPWP = ?, NPWP_PARTNER = ? WHERE rowid = ?"),
                     {npwp, partner, id});
        return id;
    };
    const QString x = QStringLiteral("0700000123"), y = QStringLiteral("0700000200");
    const long long x0 = add(x, 0, 0, kTaxpayer, kPartner);
    const long long y0 = add(y, 0, 0, kTaxpayer, kPartner);
    struct Namesake {
        const char *what;
        long long row;
        int flagSN;
    };
    const Namesake namesakes[] = {
        {"X of another counterparty", add(x, 0, 0, kTaxpayer, EntryTest::kOtherPartner), 0},
        {"X of another taxpayer", add(x, 0, 0, otherTaxpayer, kPartner), 0},
        {"Y of another counterparty, superseded in 2", add(y, 0, 2, kTaxpayer, EntryTest::kOtherPartner), 2},
        {"Y of another taxpayer, superseded in 2", add(y, 0, 2, otherTaxpayer, kPartner), 2},
    };
    // Y is replaced first, in correction 2.
    Saved s = saveNew([&](EntryValues &v) { v = replacement(v.rowId, 2, kOtherReplaced); }, 2);
    ASSERT_EQ(s.state, Saved::Done) << s.failure.text.toStdString();
    EXPECT_EQ(rowAt(y0).value("FlagSN").toInt(), 2);
    // The replacement is then switched to X: X is marked 2 and Y is given back to 0.
    s = editReplacement(2, kReplaced);
    ASSERT_EQ(s.state, Saved::Done) << s.failure.text.toStdString();
    EXPECT_EQ(rowAt(x0).value("FlagSN").toInt(), 2);
    EXPECT_EQ(rowAt(y0).value("FlagSN").toInt(), 0);
    // The namesakes keep the marks they were given.
    for (const Namesake &n : namesakes)
        EXPECT_EQ(rowAt(n.row).value("FlagSN").toInt(), n.flagSN) << n.what;
}

// ------------------------------------------------------------------ failures

TEST_F(CoreEntryStoreTest, AFailingStepUndoesTheWholeSaveAndLeavesTheWorkOpenForAnotherTry)
{
    // The richest save: row update, counter, supersede, own-period row.
    struct Case {
        const char *what;
        const char *trigger;  // created on the test connection, dropped before the retry
        std::function<void(EntryValues &)> breakValues;
        const char *error;
    };
    const auto none = [](EntryValues &) {};
    // Four triggers each refuse one step: the placeholder's update, the counter, the FlagSN
    // update, and the own-period insert. Two broken values fail without a trigger: a rowid that
    // matches no row, and an amount that does not parse.
    const Case cases[] = {
        {"row update", "BEFORE UPDATE ON DAT_FAKTUR WHEN OLD.rowid = NEW.rowid AND OLD.NoSeriFaktur = '-'",
         none, "row refused"},
        {"counter", "BEFORE UPDATE ON SETTING_FAKTUR", none, "row refused"},
        {"supersede", "BEFORE UPDATE OF FlagSN ON DAT_FAKTUR", none, "row refused"},
        {"own-period row", "BEFORE INSERT ON DAT_FAKTUR", none, "row refused"},
        {"open row gone", nullptr, [](EntryValues &v) { v.rowId += 1000; }, "Data faktur tidak ditemukan"},
        {"amount that is no number", nullptr, [](EntryValues &v) { v.ppn = QStringLiteral("1.5x"); },
         "Type mismatch"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        con->Execute(QStringLiteral("DELETE FROM DAT_FAKTUR"));
        addRow(QStringLiteral("012"), QStringLiteral("0700000123"), 1, 0);
        const QString before = everything();
        auto work = beginWork(con);
        // Opening in correction 2 makes the save run every step, from row update through
        // own-period row.
        const Opened o = openNew(con, lib, kTaxpayer, {3, 2007, 2});
        ASSERT_TRUE(o.value.has_value());
        // This snapshot after the open is the state that a failed save must return to.
        const QString opened = everything();
        if (c.trigger)
            con->Execute(QStringLiteral("CREATE TEMP TRIGGER fail_step ") + QString::fromLatin1(c.trigger) +
                         QStringLiteral(" BEGIN SELECT RAISE(ABORT, 'row refused'); END"));
        EntryValues v = replacement(o.value->rowId, 2, kReplaced);
        EntryValues broken = v;
        c.breakValues(broken);

        // After a failure the work and the transaction stay open, and the rows are exactly as
        // after the open.
        Saved s = save(con, lib, broken, work.get());
        EXPECT_EQ(s.state, Saved::Failed);
        EXPECT_TRUE(s.failure.text.contains(QString::fromLatin1(c.error))) << s.failure.text.toStdString();
        EXPECT_TRUE(work->isOpen());
        EXPECT_TRUE(con->inTransaction());
        EXPECT_EQ(everything(), opened);

        if (c.trigger)
            con->Execute(QStringLiteral("DROP TRIGGER fail_step"));
        // The intact values saved on the same work then succeed.
        s = save(con, lib, v, work.get());
        ASSERT_EQ(s.state, Saved::Done) << s.failure.text.toStdString();
        EXPECT_NE(everything(), before);
        EXPECT_EQ(count(QStringLiteral("FlagMod = 2")), 1);
        EXPECT_EQ(count(QStringLiteral("NoSeriFaktur = '-' OR NPWP_PARTNER = '-'")), 0);
        // The counter is reset for the next case, since the successful save moved it.
        con->Execute(QStringLiteral("UPDATE SETTING_FAKTUR SET NoFktr = '00000004'"));
    }
    EXPECT_TRUE((*msgs)->messages().empty());
}

TEST_F(CoreEntryStoreTest, ARefusedCommitUndoesTheSaveAloneAndTheWorkCanCommitLater)
{
    // A dangling deferred reference, written by the row update, makes the
    // engine refuse the commit and keep the transaction open.
    con->Execute(QStringLiteral("PRAGMA foreign_keys = ON"));
    con->Execute(QStringLiteral("CREATE TABLE guard_parent (id INTEGER PRIMARY KEY)"));
    con->Execute(QStringLiteral("CREATE TABLE guard_child (p INTEGER REFERENCES guard_parent(id) "
                                "DEFERRABLE INITIALLY DEFERRED)"));
    con->Execute(QStringLiteral("CREATE TEMP TRIGGER dangling AFTER UPDATE ON DAT_FAKTUR "
                                "BEGIN INSERT INTO guard_child (p) VALUES (42); END"));
    auto work = beginWork(con);
    const Opened o = openNew(con, lib, kTaxpayer, {3, 2007, 0});
    ASSERT_TRUE(o.value.has_value());
    const QString opened = everything();
    // The commit is refused. The save's own steps are undone, while the work and its placeholder
    // stay.
    Saved s = save(con, lib, invoice(o.value->rowId), work.get());
    EXPECT_EQ(s.state, Saved::Failed);
    EXPECT_TRUE(s.failure.text.contains(QStringLiteral("FOREIGN KEY"))) << s.failure.text.toStdString();
    EXPECT_TRUE(work->isOpen());
    EXPECT_EQ(everything(), opened);
    // The dangling child row was undone along with the save.
    EXPECT_EQ(at(QStringLiteral("SELECT count(*) FROM guard_child")).toInt(), 0);

    con->Execute(QStringLiteral("DROP TRIGGER dangling"));
    // Without the trigger, the same work commits.
    s = save(con, lib, invoice(o.value->rowId), work.get());
    ASSERT_EQ(s.state, Saved::Done) << s.failure.text.toStdString();
    EXPECT_FALSE(con->inTransaction());
    EXPECT_EQ(count(QStringLiteral("NoSeriFaktur = '0700000005'")), 1);
}

TEST_F(CoreEntryStoreTest, AWorkThatTheEngineEndedIsReportedLostAndNothingIsStored)
{
    // RAISE(ROLLBACK) ends the whole transaction, the placeholder included, not just the failing
    // step.
    con->Execute(QStringLiteral("CREATE TEMP TRIGGER give_up BEFORE UPDATE ON DAT_FAKTUR "
                                "BEGIN SELECT RAISE(ROLLBACK, 'given up'); END"));
    auto work = beginWork(con);
    const Opened o = openNew(con, lib, kTaxpayer, {3, 2007, 0});
    ASSERT_TRUE(o.value.has_value());
    Saved s = save(con, lib, invoice(o.value->rowId), work.get());
    EXPECT_EQ(s.state, Saved::WorkLost);
    EXPECT_TRUE(s.failure.text.contains(QStringLiteral("given up"))) << s.failure.text.toStdString();
    EXPECT_TRUE(work->isLost());
    // Nothing remains, not even the placeholder.
    EXPECT_EQ(count(), 0);
    // A second try on the lost work stores nothing either.
    EXPECT_EQ(save(con, lib, invoice(o.value->rowId), work.get()).state, Saved::WorkLost);
    EXPECT_EQ(counter(), QStringLiteral("00000004"));

    // Opened again in a new unit, it saves.
    work.reset();
    con->Execute(QStringLiteral("DROP TRIGGER give_up"));
    // A fresh work and a fresh placeholder are needed after the loss.
    work = beginWork(con);
    const Opened again = openNew(con, lib, kTaxpayer, {3, 2007, 0});
    ASSERT_TRUE(again.value.has_value());
    s = save(con, lib, invoice(again.value->rowId), work.get());
    ASSERT_EQ(s.state, Saved::Done) << s.failure.text.toStdString();
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(counter(), QStringLiteral("00000005"));
}

}  // namespace

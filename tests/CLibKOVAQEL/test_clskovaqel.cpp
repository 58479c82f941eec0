// The statement runner and the sheet values of the data library, on a real
// database.

#include "SheetRow.h"
#include "CLibKOVAQEL/ClsKOVAQEL.h"

#include "Platform/ComError.h"
#include "TestSupport.h"

using Platform::ComError;
using Platform::Params;
using Platform::Recordset;
using Platform::RecordsetPtr;
using Platform::Value;
using TestSupport::errorOf;
namespace mb = Platform::mb;
namespace hr = Platform::hr;

namespace {

// The box getRecordset shows when a query names a table that does not exist.
const QString kConnectionFailed = QStringLiteral(
    "Koneksi ke Database Gagal, Silahkan Cek Kembali Koneksi / Database Yang Anda Gunakan !");
// The box exeQuery shows when the database aborts a change.
const QString kChangeRefused = QStringLiteral("Data tersebut tidak bisa diubah karena telah dipakai oleh data SPT anda !");

const QString kNpwp = QStringLiteral("010000000000000");

// Each test runs against a real database connection `con`; `msgs` collects the boxes the library
// shows, and messages() reads them.
class LibTest : public TestSupport::DatabaseTest {
protected:
    ClsKOVAQEL lib;

    const std::vector<Platform::ScriptedMessages::Message> &messages() { return (*msgs)->messages(); }

    // The error the layer itself gives for a statement.
    QString directError(const QString &sql, const Params &params = {})
    {
        try {
            Recordset::create()->Open(sql, con, params);
        } catch (const ComError &e) {
            return e.description();
        }
        return QString();
    }

    // Inserts a DS_FORM_INDUK row for kNpwp, March 2007, correction `corr`. A default Value stores
    // a Null DAT_FORM.
    void addSheet(const QString &kind, const QString &key, int corr, const Value &datForm)
    {
        TestSupport::SheetRow()
            .NPWP(kNpwp).KD_FORM(key).JENIS_DOKUMEN(kind).period(3, 2007, corr).DAT_FORM(datForm)
            .TGL_REKAM(QStringLiteral("25/03/2007")).TGL_UBAH(QString()).NIP(QString())
            .insert(con);
    }

    // Ordered by correction number, so the first record is the lowest correction.
    RecordsetPtr sheetRows(const QString &kind)
    {
        return lib.getRecordset(con,
                                QStringLiteral("SELECT * FROM DS_FORM_INDUK WHERE NPWP = ? AND JENIS_DOKUMEN = ? AND "
                                               "MS_PAJAK = ? AND TH_PAJAK = ? AND KD_JENIS_PAJAK = ? "
                                               "ORDER BY KD_PEMBETULAN_KE"),
                                {kNpwp, kind, 3, 2007, QStringLiteral("132")});
    }

    // Matches on kind and correction only, so each test keeps one row per pair.
    QString storedForm(const QString &kind, int corr)
    {
        auto rs = Recordset::create();
        rs->Open(QStringLiteral("SELECT DAT_FORM FROM DS_FORM_INDUK WHERE JENIS_DOKUMEN = ? AND KD_PEMBETULAN_KE = ?"),
                 con, {kind, corr});
        return rs->Fields(0).toString();
    }

    // Exactly one box, OKOnly, with no title.
    void expectPlainMessage(const QString &text)
    {
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_EQ(messages().front().text, text);
        EXPECT_EQ(messages().front().style, mb::OKOnly);
        EXPECT_TRUE(messages().front().title.isEmpty());
    }
};

// The stored text of a new main sheet of correction `corr`.
QString initialMainSheet(int corr)
{
    QStringList v = {kNpwp, QStringLiteral("3"), QStringLiteral("2007"), QString::number(corr)};
    for (int i = 0; i < 16; ++i)
        v << QStringLiteral("0");
    for (int i = 0; i < 10; ++i)
        v << QString() << QStringLiteral("0");
    v << QStringLiteral("1") << QStringLiteral("25/03/2007");
    return v.join(QLatin1Char(';'));
}

}  // namespace

// A name holding quotes, a semicolon and "--" goes in as a parameter and is found again exactly as
// stored.
TEST_F(LibTest, StatementsCarryTheirValuesAsParameters)
{
    const QString name = QStringLiteral("O'Brien; Toko \"Maju\" -- 100%");
    const QString number = QStringLiteral("020000000000000");
    EXPECT_TRUE(lib.exeQuery(con,
                             QStringLiteral("INSERT INTO PARTNER_INFO (NPWP_PARTNER, NAMA_WP_PARTNER, ALAMAT_PARTNER) "
                                            "VALUES (?, ?, ?)"),
                             {number, name, QStringLiteral("Jl. A'B; 5")}));

    // The lookup is by the same odd name, so any change to the text would make RecordCount 0.
    const RecordsetPtr rs = lib.getRecordset(
        con, QStringLiteral("SELECT * FROM PARTNER_INFO WHERE NAMA_WP_PARTNER = ?"), {name});
    ASSERT_TRUE(rs->isOpen());
    ASSERT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->Fields(QStringLiteral("NPWP_PARTNER")).toString(), number);
    EXPECT_EQ(rs->Fields(QStringLiteral("ALAMAT_PARTNER")).toString(), QStringLiteral("Jl. A'B; 5"));

    // The record set is the caller's and writes its changes back.
    rs->Fields(QStringLiteral("TELEPON_PARTNER")).setValue(QStringLiteral("021555"));
    rs->Update();
    const RecordsetPtr again = lib.getRecordset(
        con, QStringLiteral("SELECT TELEPON_PARTNER FROM PARTNER_INFO WHERE NPWP_PARTNER = ?"), {number});
    EXPECT_EQ(again->Fields(0).toString(), QStringLiteral("021555"));

    // A search typed in small letters finds the name as stored.
    const RecordsetPtr like = lib.getRecordset(
        con, QStringLiteral("SELECT * FROM PARTNER_INFO WHERE NAMA_WP_PARTNER LIKE ?"), {QStringLiteral("%o'brien;%")});
    // The lowercase pattern with a quote and a semicolon finds the one row stored in mixed case.
    EXPECT_EQ(like->RecordCount(), 1);
    EXPECT_TRUE(messages().empty());
}

// A missing table gives a not-null but closed record set, and the connection box is the only
// message.
TEST_F(LibTest, MissingTableShowsTheConnectionMessageAndGivesAClosedSet)
{
    const RecordsetPtr rs = lib.getRecordset(con, QStringLiteral("SELECT * FROM DAT_TIDAK_ADA WHERE NPWP = ?"), {kNpwp});
    ASSERT_TRUE(rs);
    EXPECT_FALSE(rs->isOpen());
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages().front().text, kConnectionFailed);
    EXPECT_EQ(messages().front().style, mb::Critical);
    EXPECT_EQ(messages().front().title, QStringLiteral("CONNECTION ERRROR"));

    // The caller's next use fails in the caller.
    EXPECT_EQ(errorOf([&] { rs->RecordCount(); }), hr::ADO_OBJECT_CLOSED);
    EXPECT_EQ(errorOf([&] { rs->EOF_(); }), hr::ADO_OBJECT_CLOSED);
    EXPECT_EQ(errorOf([&] { rs->Fields(QStringLiteral("NPWP")); }), hr::ADO_OBJECT_CLOSED);
}

// A syntax error, a missing parameter and an unknown column each show the layer's own description
// in a plain box, and the set comes back closed.
TEST_F(LibTest, OtherQueryFailuresShowTheirDescriptionInAPlainBox)
{
    struct Case {
        QString sql;
        Params params;
    };
    const Case cases[] = {
        {QStringLiteral("SELEC * FROM PROFILE"), {}},
        {QStringLiteral("SELECT * FROM PROFILE WHERE NPWP = ?"), {}},
        {QStringLiteral("SELECT * FROM PROFILE WHERE NOCOLUMN = ?"), {kNpwp}},
    };
    for (const auto &c : cases) {
        (*msgs)->clear();
        const QString expected = directError(c.sql, c.params);
        ASSERT_FALSE(expected.isEmpty());
        const RecordsetPtr rs = lib.getRecordset(con, c.sql, c.params);
        ASSERT_TRUE(rs);
        EXPECT_FALSE(rs->isOpen());
        expectPlainMessage(expected);
    }

    (*msgs)->clear();
    // A null connection still returns a record set object (closed) and a plain box.
    const RecordsetPtr none = lib.getRecordset(nullptr, QStringLiteral("SELECT * FROM PROFILE"));
    EXPECT_FALSE(none->isOpen());
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages().front().style, mb::OKOnly);

    (*msgs)->clear();
    // A closed connection behaves the same: plain box, no title.
    con->Close();
    const RecordsetPtr closed = lib.getRecordset(con, QStringLiteral("SELECT * FROM PROFILE"));
    EXPECT_FALSE(closed->isOpen());
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages().front().style, mb::OKOnly);
    EXPECT_TRUE(messages().front().title.isEmpty());
}

// A statement that matches zero rows still counts as run: exeQuery returns true and shows nothing.
TEST_F(LibTest, UpdateThatMatchesNoRowHasRun)
{
    EXPECT_TRUE(lib.exeQuery(con, QStringLiteral("UPDATE PARTNER_INFO SET NAMA_WP_PARTNER = ? WHERE NPWP_PARTNER = ?"),
                             {QStringLiteral("X"), QStringLiteral("099999999999999")}));
    EXPECT_TRUE(lib.exeQuery(con, QStringLiteral("DELETE FROM DAT_FAKTUR WHERE NPWP = ?"), {kNpwp}));
    EXPECT_TRUE(messages().empty());
}

// The trigger aborts the delete. exeQuery returns false, shows the in-use box, and the row stays.
TEST_F(LibTest, RefusedChangeShowsTheInUseMessage)
{
    // A counterparty that the database refuses to let go, as a relation with
    // enforced integrity would.
    con->Execute(QStringLiteral("INSERT INTO PARTNER_INFO (NPWP_PARTNER, NAMA_WP_PARTNER) VALUES (?, ?)"),
                 {QStringLiteral("020000000000000"), QStringLiteral("PT MAJU")});
    con->Execute(QStringLiteral("CREATE TRIGGER partner_in_use BEFORE DELETE ON PARTNER_INFO "
                                "BEGIN SELECT RAISE(ABORT, 'in use'); END"));

    EXPECT_FALSE(lib.exeQuery(con, QStringLiteral("DELETE FROM PARTNER_INFO WHERE NPWP_PARTNER = ?"),
                              {QStringLiteral("020000000000000")}));
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages().front().text, kChangeRefused);
    EXPECT_EQ(messages().front().style, mb::Critical);
    EXPECT_EQ(messages().front().title, QStringLiteral("Konfirmasi"));
    EXPECT_EQ(lib.getRecordset(con, QStringLiteral("SELECT * FROM PARTNER_INFO"))->RecordCount(), 1);
}

// Unlike getRecordset, exeQuery shows no box for a missing table, a typo, a missing parameter,
// empty SQL or a null or closed connection; it only returns false.
TEST_F(LibTest, OtherStatementFailuresAreSilent)
{
    struct Case {
        QString sql;
        Params params;
    };
    const Case cases[] = {
        {QStringLiteral("DELETE FROM DAT_TIDAK_ADA WHERE NPWP = ?"), {kNpwp}},
        {QStringLiteral("UPDAT PARTNER_INFO SET NAMA_WP_PARTNER = ?"), {QStringLiteral("X")}},
        {QStringLiteral("UPDATE PARTNER_INFO SET NAMA_WP_PARTNER = ? WHERE NPWP_PARTNER = ?"), {QStringLiteral("X")}},
        {QString(), {}},
    };
    for (const auto &c : cases)
        EXPECT_FALSE(lib.exeQuery(con, c.sql, c.params)) << c.sql.toStdString();
    EXPECT_FALSE(lib.exeQuery(nullptr, QStringLiteral("DELETE FROM DATSSP")));
    con->Close();
    EXPECT_FALSE(lib.exeQuery(con, QStringLiteral("DELETE FROM DATSSP")));
    EXPECT_TRUE(messages().empty());
}

// A failed statement leaves the caller's transaction open, so the rollback also undoes the insert
// that succeeded before it.
TEST_F(LibTest, FailedStatementLeavesTheCallersTransactionOpen)
{
    con->BeginTrans();
    EXPECT_TRUE(lib.exeQuery(con, QStringLiteral("INSERT INTO PARTNER_INFO (NPWP_PARTNER, NAMA_WP_PARTNER) VALUES (?, ?)"),
                             {QStringLiteral("020000000000000"), QStringLiteral("PT MAJU")}));
    EXPECT_FALSE(lib.exeQuery(con, QStringLiteral("INSERT INTO DAT_TIDAK_ADA VALUES (?)"), {1}));
    EXPECT_TRUE(con->inTransaction());
    con->RollbackTrans();
    EXPECT_EQ(lib.getRecordset(con, QStringLiteral("SELECT * FROM PARTNER_INFO"))->RecordCount(), 0);
}

// getDataForm splits DAT_FORM into 42 fields. Update stores the edits in the form, and pUpdate
// joins them back into the text.
TEST_F(LibTest, SheetValuesGoThroughTheFieldRecordAndBack)
{
    addSheet(QStringLiteral("01"), QStringLiteral("KOVAQEL"), 0, initialMainSheet(0));
    const RecordsetPtr hdr = sheetRows(QStringLiteral("01"));
    const RecordsetPtr form = lib.getDataForm(con, QStringLiteral("KOVAQEL"), hdr);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->FieldCount(), 42);
    EXPECT_EQ(form->Fields(QStringLiteral("NPWP")).toString(), kNpwp);

    // 0 + 15000000000.0 is written as "15000000000" and -2500.0 as "-2500": whole numbers, with no
    // exponent or decimals.
    form->Fields(QStringLiteral("JmlA11")).setValue(form->Fields(QStringLiteral("JmlA11")).toDouble() + 15000000000.0);
    form->Fields(QStringLiteral("jmlb3")).setValue(-2500.0);
    form->Fields(QStringLiteral("chkLamp3Ket")).setValue(QStringLiteral("Surat Kuasa Khusus"));
    form->Update();
    lib.pUpdate(hdr, form);
    EXPECT_TRUE(messages().empty());

    // The indices follow initialMainSheet: 4 is JmlA11, 12 is jmlb3 and 20 is chkLamp3Ket.
    QStringList expected = initialMainSheet(0).split(QLatin1Char(';'));
    expected[4] = QStringLiteral("15000000000");
    expected[12] = QStringLiteral("-2500");
    expected[20] = QStringLiteral("Surat Kuasa Khusus");
    EXPECT_EQ(storedForm(QStringLiteral("01"), 0), expected.join(QLatin1Char(';')));

    // The second call uses the same builder and reads what the first stored.
    const RecordsetPtr again = lib.getDataForm(con, QStringLiteral("KOVAQEL"), sheetRows(QStringLiteral("01")));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Fields(QStringLiteral("JmlA11")).toDouble(), 15000000000.0);
    EXPECT_EQ(again->Fields(QStringLiteral("chkLamp3Ket")).toString(), QStringLiteral("Surat Kuasa Khusus"));
}

// The form holds one record per correction. The edit sits on its last record (correction 1), but
// the text is written to the header's first record (correction 0), even after MoveLast.
TEST_F(LibTest, UpdateWritesTheFirstRecordOfTheHeader)
{
    addSheet(QStringLiteral("03"), QStringLiteral("KOVALamp2"), 0, QStringLiteral("010000000000000;3;2007;0;0;0;0"));
    addSheet(QStringLiteral("03"), QStringLiteral("KOVALamp2"), 1, QStringLiteral("010000000000000;3;2007;1;0;0;0"));
    const RecordsetPtr hdr = sheetRows(QStringLiteral("03"));
    ASSERT_EQ(hdr->RecordCount(), 2);
    const RecordsetPtr form = lib.getDataForm(con, QStringLiteral("KOVALamp2"), hdr);
    ASSERT_TRUE(form);
    ASSERT_EQ(form->RecordCount(), 2);
    form->Fields(QStringLiteral("JmlDPP")).setValue(1000.0);  // on the last record, correction 1
    form->Update();

    hdr->MoveLast();
    lib.pUpdate(hdr, form);
    EXPECT_TRUE(messages().empty());
    // The written text is the last form record, so its correction value 1 replaces the 0 in
    // correction 0's key.
    EXPECT_EQ(storedForm(QStringLiteral("03"), 0), QStringLiteral("010000000000000;3;2007;1;1000;0;0"));
    EXPECT_EQ(storedForm(QStringLiteral("03"), 1), QStringLiteral("010000000000000;3;2007;1;0;0;0"));
}

// A stored number equal to kNpwp without its leading zero is written back as kNpwp. Only the last
// value changes, from 7 to 8.
TEST_F(LibTest, ASheetKeyWithTheShortTaxpayerNumberIsWrittenBackWhole)
{
    struct Case {
        QString stored, written;
    };
    const Case cases[] = {
        {QStringLiteral("10000000000000;3;2007;0;5;6;7"), QStringLiteral("010000000000000;3;2007;0;5;6;8")},
        {QStringLiteral("010000000000000;3;2007;0;5;6;7"), QStringLiteral("010000000000000;3;2007;0;5;6;8")},
        // Another number stays as it is.
        {QStringLiteral("20000000000000;3;2007;0;5;6;7"), QStringLiteral("20000000000000;3;2007;0;5;6;8")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        con->Execute(QStringLiteral("DELETE FROM DS_FORM_INDUK"));
        addSheet(QStringLiteral("03"), QStringLiteral("KOVALamp2"), 0, c.stored);
        const RecordsetPtr hdr = sheetRows(QStringLiteral("03"));
        const RecordsetPtr form = lib.getDataForm(con, QStringLiteral("KOVALamp2"), hdr);
        ASSERT_TRUE(form);
        form->Fields(QStringLiteral("JmlPPNBM")).setValue(8.0);
        form->Update();
        lib.pUpdate(hdr, form);
        EXPECT_EQ(storedForm(QStringLiteral("03"), 0), c.written);
    }
    EXPECT_TRUE(messages().empty());
}

TEST_F(LibTest, FailedUpdateShowsItsDescriptionAndStoresNothing)
{
    const QString stored = QStringLiteral("010000000000000;3;2007;0;5;6;7");
    addSheet(QStringLiteral("03"), QStringLiteral("KOVALamp2"), 0, stored);

    // No record in the header.
    {
        // The empty header, not the form, causes this error.
        const RecordsetPtr empty = lib.getRecordset(con, QStringLiteral("SELECT * FROM DS_FORM_INDUK WHERE NPWP = ?"),
                                                    {QStringLiteral("099999999999999")});
        const RecordsetPtr form = lib.getDataForm(con, QStringLiteral("KOVALamp2"), sheetRows(QStringLiteral("03")));
        lib.pUpdate(empty, form);
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_EQ(messages().front().style, mb::OKOnly);
        EXPECT_TRUE(messages().front().text.startsWith(QStringLiteral("Either BOF or EOF is True")));
    }
    // A field record that is missing or has no current record never wipes the values.
    {
        (*msgs)->clear();
        const RecordsetPtr hdr = sheetRows(QStringLiteral("03"));
        // A null form writes nothing; its message is a plain box.
        lib.pUpdate(hdr, nullptr);
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_EQ(messages().front().text, QStringLiteral("Object variable or With block variable not set"));

        (*msgs)->clear();
        // A form built from a null header has no current record, and DAT_FORM keeps its stored
        // text.
        const RecordsetPtr noRecord = lib.getDataForm(con, QStringLiteral("KOVALamp2"), nullptr);
        ASSERT_TRUE(noRecord);
        lib.pUpdate(hdr, noRecord);
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_TRUE(messages().front().text.startsWith(QStringLiteral("Either BOF or EOF is True")));
        EXPECT_EQ(storedForm(QStringLiteral("03"), 0), stored);
    }
    // The row changed by someone else since it was read: refused, and the
    // header keeps what the database holds.
    {
        (*msgs)->clear();
        const RecordsetPtr hdr = sheetRows(QStringLiteral("03"));
        const RecordsetPtr form = lib.getDataForm(con, QStringLiteral("KOVALamp2"), hdr);
        ASSERT_TRUE(form);
        const QString theirs = QStringLiteral("010000000000000;3;2007;0;9;9;9");
        // The row changes after the form was read. The update is refused, the database keeps their
        // text, and the header returns to its stored value and leaves edit mode.
        con->Execute(QStringLiteral("UPDATE DS_FORM_INDUK SET DAT_FORM = ?"), {theirs});
        form->Fields(QStringLiteral("JmlDPP")).setValue(1.0);
        form->Update();
        lib.pUpdate(hdr, form);
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_EQ(messages().front().style, mb::OKOnly);
        EXPECT_TRUE(messages().front().title.isEmpty());
        EXPECT_EQ(storedForm(QStringLiteral("03"), 0), theirs);
        hdr->MoveFirst();
        EXPECT_EQ(hdr->Fields(QStringLiteral("DAT_FORM")).toString(), stored);
        EXPECT_EQ(hdr->editMode(), Platform::EditMode::None);
    }
    // An unopened header from a failed query.
    {
        (*msgs)->clear();
        const RecordsetPtr form = lib.getDataForm(con, QStringLiteral("KOVALamp2"), sheetRows(QStringLiteral("03")));
        // A record set that was never opened gives the closed-object message.
        lib.pUpdate(Recordset::create(), form);
        expectPlainMessage(QStringLiteral("Operation is not allowed when the object is closed."));
    }
}

// The semicolon-joined text cannot hold ";" inside a value. The update is refused, its message
// names the field, and no value is written, not even JmlA11.
TEST_F(LibTest, AValueTheSheetTextCannotHoldIsRefusedAndNothingIsStored)
{
    addSheet(QStringLiteral("01"), QStringLiteral("KOVAQEL"), 0, initialMainSheet(0));
    const RecordsetPtr hdr = sheetRows(QStringLiteral("01"));
    const RecordsetPtr form = lib.getDataForm(con, QStringLiteral("KOVAQEL"), hdr);
    ASSERT_TRUE(form);
    form->Fields(QStringLiteral("JmlA11")).setValue(1234.0);
    form->Fields(QStringLiteral("chkLamp3Ket")).setValue(QStringLiteral("Surat Kuasa; Khusus"));
    form->Update();
    lib.pUpdate(hdr, form);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages().front().style, mb::OKOnly);
    EXPECT_TRUE(messages().front().text.contains(QStringLiteral("chkLamp3Ket"))) << messages().front().text.toStdString();
    EXPECT_EQ(storedForm(QStringLiteral("01"), 0), initialMainSheet(0));  // not even the number was written
    hdr->MoveFirst();
    EXPECT_EQ(hdr->editMode(), Platform::EditMode::None);
}

// An unknown key gives nullptr and a plain box. A Null DAT_FORM gives nullptr with no box. A
// dropped schema table shows the database's own error text.
TEST_F(LibTest, FieldRecordFailures)
{
    addSheet(QStringLiteral("01"), QStringLiteral("KOVAQEL"), 0, initialMainSheet(0));

    // No schema for the key: the description in a plain box, nothing returned.
    EXPECT_EQ(lib.getDataForm(con, QStringLiteral("KOVALamp9"), sheetRows(QStringLiteral("01"))), nullptr);
    expectPlainMessage(QStringLiteral("No form schema is stored for \"KOVALamp9\"."));

    // A row whose DAT_FORM holds no value: nothing, without a message.
    (*msgs)->clear();
    addSheet(QStringLiteral("02"), QStringLiteral("KOVALamp1"), 0, Value());
    EXPECT_EQ(lib.getDataForm(con, QStringLiteral("KOVALamp1"), sheetRows(QStringLiteral("02"))), nullptr);
    EXPECT_TRUE(messages().empty());

    // The schema table missing: the builder's error, shown as a description.
    con->Execute(QStringLiteral("DROP TABLE refschForm"));
    EXPECT_EQ(lib.getDataForm(con, QStringLiteral("KOVAQEL"), sheetRows(QStringLiteral("01"))), nullptr);
    expectPlainMessage(QStringLiteral("no such table: refschForm"));
}

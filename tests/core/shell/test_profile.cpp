// The taxpayer profile: its checks, reading the row and the all-or-nothing
// save.

#include "TestSupport.h"

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "Platform/Transaction.h"
#include "core/shell/Profile.h"

namespace {

namespace profile = Core::profile;
namespace mb = Platform::mb;

// A draft that passes every check (the number typed: a valid one).
profile::Draft goodDraft()
{
    profile::Draft d;
    d.boxes[profile::Npwp] = QStringLiteral("12.345.678.2-000.000");
    d.boxes[profile::Nama] = QStringLiteral("PT Maju; Jaya");
    d.boxes[profile::Nppkp] = QStringLiteral("12.345.678.2-000.000");
    d.boxes[profile::Alamat] = QStringLiteral("Jl. Merdeka 1");
    d.boxes[profile::Telepon] = QStringLiteral("021-555");
    d.boxes[profile::Kota] = QStringLiteral("Jakarta");
    d.boxes[profile::NamaPejabat] = QStringLiteral("Budi");
    d.boxes[profile::Usaha] = QStringLiteral("Dagang");
    d.boxes[profile::JabatanPejabat] = QStringLiteral("Direktur");
    d.boxes[profile::Klu] = QStringLiteral("12345");
    // Stored joined with KodeFakturAngka as "ABCDE-000".
    d.boxes[profile::KodeFaktur] = QStringLiteral("ABCDE");
    d.boxes[profile::KodeFakturAngka] = QStringLiteral("000");
    // Day, month and year as eight digits; the save stores the text as given.
    d.pengukuhan = QStringLiteral("01022007");
    // The save stores nomor 0 as "01" and nomor 1 as "10", as the save tests read back.
    d.nomor = 0;
    d.kps = 1;
    d.sentral = 1;
    return d;
}

TEST(CoreProfileRules, TheChecksRunInTheirOrderAndNameTheBoxToFocus)
{
    struct Case {
        const char *what;
        int box;
        const char *value;
        bool npwpTyped;
        const char *message;  // nullptr: accepted
    };
    // A box of -1 leaves the good draft unchanged. "1234 " is five characters but is still refused
    // as a five-digit KLU. Blanks count as a name, and an empty invoice code is accepted while
    // four characters are not.
    const Case cases[] = {
        {"good", -1, nullptr, true, nullptr},
        {"short number", profile::Npwp, "12.345.678.2-000.00", true, "Pengisian NPWP Harus 15 Digit"},
        {"no check digit", profile::Npwp, "123456783000000", true, "NPWP Yang Anda Masukkan Tidak Valid !"},
        {"number not typed", profile::Npwp, "", false, nullptr},
        {"name", profile::Nama, "", true, "Kolom Nama Wajib Pajak Belum Terisi"},
        {"blanks are content", profile::Nama, "  ", true, nullptr},
        {"address", profile::Alamat, "", true, "Kolom Alamat Belum Terisi"},
        {"telephone", profile::Telepon, "", true, "Kolom Telepon Belum Terisi"},
        {"city", profile::Kota, "", true, "Kolom Kota Belum Terisi"},
        {"signer", profile::NamaPejabat, "", true, "Kolom Nama Penandatangan Belum Terisi"},
        {"business", profile::Usaha, "", true, "Kolom Usaha Belum Terisi"},
        {"signer's position", profile::JabatanPejabat, "", true, "Kolom Jabatan Penandatangan Belum Terisi"},
        {"KLU", profile::Klu, "", true, "Kolom KLU Belum Terisi"},
        {"KLU of four", profile::Klu, "1234 ", true, "KLU Harus 5 Digit"},
        {"no invoice code", profile::KodeFaktur, "", true, nullptr},
        {"invoice code of four", profile::KodeFaktur, "ABCD", true, "Kode Faktur Harus 5 Digit"},
    };
    for (const Case &c : cases) {
        profile::Draft d = goodDraft();
        // The boxes are indexed by std::size_t, so the int box is cast after the -1 case has been
        // excluded.
        if (c.box >= 0)
            d.boxes[static_cast<std::size_t>(c.box)] = QString::fromLatin1(c.value);
        const Core::Verdict v = profile::validate(d, c.npwpTyped);
        if (!c.message) {
            EXPECT_TRUE(v.ok()) << c.what << ": " << v.failure().text.toStdString();
            continue;
        }
        ASSERT_FALSE(v.ok()) << c.what;
        EXPECT_EQ(v.failure().text, QString::fromLatin1(c.message)) << c.what;
        EXPECT_EQ(v.failure().style, mb::Critical) << c.what;
        EXPECT_EQ(v.failure().title, QStringLiteral("INFORMASI PROFILE")) << c.what;
        // Each failure names the box that failed as the one to focus.
        EXPECT_EQ(v.failure().focus, c.box) << c.what;
    }
    // The first failing check speaks: an empty name before an empty city.
    profile::Draft d = goodDraft();
    d.boxes[profile::Kota].clear();
    d.boxes[profile::Nama].clear();
    EXPECT_EQ(profile::validate(d, true).failure().focus, profile::Nama);
}

TEST(CoreProfileRules, TheDateOfConfirmationIsCheckedOnlyWhenADigitIsTyped)
{
    struct Case {
        const char *shown;
        bool accepted;
    };
    const Case cases[] = {
        {"__/__/____", true}, {"01/02/2007", true}, {"29/02/2008", true}, {"30/02/2007", false},
        {"01/13/2007", false}, {"1_/02/2007", false}, {"__/__/2007", false},
    };
    for (const Case &c : cases) {
        const Core::Verdict v = profile::validatePengukuhan(QString::fromLatin1(c.shown));
        EXPECT_EQ(v.ok(), c.accepted) << c.shown;
        if (!v.ok()) {
            EXPECT_EQ(v.failure().text, QStringLiteral("Pengisian Tanggal Pengukuhan Salah !"));
            EXPECT_EQ(v.failure().title, QStringLiteral("Profil Perusahaan"));
            EXPECT_EQ(v.failure().focus, profile::Pengukuhan);
        }
    }
}

class CoreProfileTest : public TestSupport::DatabaseTest {
protected:
    ClsKOVAQEL lib;
    // Counts the PROFILE rows, so a test can tell an insert from an update.
    long rows()
    {
        Platform::RecordsetPtr rs = Platform::Recordset::create();
        rs->Open(QStringLiteral("SELECT count(*) FROM PROFILE"), con);
        return static_cast<long>(rs->Fields(0).toLongLong());
    }
};

TEST_F(CoreProfileTest, AFirstSaveCreatesTheRowAndALaterOneChangesIt)
{
    con->Execute(QStringLiteral("DELETE FROM PROFILE"));
    EXPECT_FALSE(profile::load(con, lib).stored.hasRow);

    // An empty list of messages means the save succeeded.
    ASSERT_TRUE(profile::save(con, lib, goodDraft()).empty());
    ASSERT_EQ(rows(), 1);
    profile::Stored s = profile::load(con, lib).stored;
    ASSERT_TRUE(s.hasRow);
    EXPECT_EQ(s.columns[profile::Npwp], QStringLiteral("123456782000000"));
    EXPECT_EQ(s.columns[profile::Nppkp], QStringLiteral("123456782000000"));
    EXPECT_EQ(s.columns[profile::Nama], QStringLiteral("PT Maju; Jaya"));
    EXPECT_EQ(s.columns[profile::Klu], QStringLiteral("12345"));
    EXPECT_EQ(s.columns[profile::Fax], QString());
    EXPECT_EQ(s.kodeFaktur, QStringLiteral("ABCDE-000"));
    EXPECT_EQ(s.tglPengukuhan, QStringLiteral("01022007"));
    EXPECT_EQ(s.optNomor, QStringLiteral("01"));
    EXPECT_EQ(s.sentral, 1);

    // Without an invoice code the stored one stays.
    profile::Draft d = goodDraft();
    d.boxes[profile::Alamat] = QStringLiteral("Jl. Sudirman 2");
    // Blanks only count as no invoice code, so the stored "ABCDE-000" remains.
    d.boxes[profile::KodeFaktur] = QStringLiteral("   ");
    d.nomor = 1;
    d.kps = 0;
    d.sentral = 0;
    ASSERT_TRUE(profile::save(con, lib, d).empty());
    EXPECT_EQ(rows(), 1);
    s = profile::load(con, lib).stored;
    EXPECT_EQ(s.columns[profile::Alamat], QStringLiteral("Jl. Sudirman 2"));
    EXPECT_EQ(s.kodeFaktur, QStringLiteral("ABCDE-000"));
    // nomor 1 is stored as "10".
    EXPECT_EQ(s.optNomor, QStringLiteral("10"));
    EXPECT_EQ(s.sentral, 0);
    EXPECT_TRUE((**msgs).messages().empty());
}

TEST_F(CoreProfileTest, FieldsLeftEmptyAreStoredAsEmptyTextsNotNull)
{
    con->Execute(QStringLiteral("DELETE FROM PROFILE"));
    profile::Draft d = goodDraft();
    d.boxes[profile::Fax] = QString();  // never typed into
    d.boxes[profile::NamaKuasa] = QString();
    d.boxes[profile::KodeFaktur] = QString();
    d.boxes[profile::KodeFakturAngka] = QString();
    d.pengukuhan = QString();
    ASSERT_TRUE(profile::save(con, lib, d).empty());
    Platform::RecordsetPtr rs = Platform::Recordset::create();
    rs->Open(QStringLiteral("SELECT * FROM PROFILE"), con);
    ASSERT_FALSE(rs->EOF_());
    for (int i = 0; i < rs->FieldCount(); ++i)
        EXPECT_FALSE(rs->Fields(i).isNull()) << rs->Fields(i).Name().toStdString();
    // An empty invoice code is stored as an empty text, not Null.
    EXPECT_EQ(rs->Fields(QStringLiteral("KODE_FAKTUR")).value(), QVariant(QString()));
    EXPECT_EQ(rs->Fields(QStringLiteral("NoFax")).toString(), QString());

    // A stored invoice code still stays when the box is left empty.
    con->Execute(QStringLiteral("UPDATE PROFILE SET KODE_FAKTUR = 'ABCDE-001'"));
    ASSERT_TRUE(profile::save(con, lib, d).empty());
    EXPECT_EQ(profile::load(con, lib).stored.kodeFaktur, QStringLiteral("ABCDE-001"));
}

TEST_F(CoreProfileTest, ARefusedWriteLeavesNothingBehindAndSaysWhy)
{
    con->Execute(QStringLiteral("DELETE FROM PROFILE"));
    // The trigger fires on UPDATE only, yet no row remains afterwards. The save's insert and its
    // later update therefore run in one transaction, which is rolled back.
    con->Execute(QStringLiteral(
        "CREATE TRIGGER refuse_profile BEFORE UPDATE ON PROFILE BEGIN SELECT RAISE(ABORT, 'profile is locked'); END"));
    const Platform::Messages told = profile::save(con, lib, goodDraft());
    ASSERT_EQ(told.size(), 1u);
    const Platform::Failure &v = told.front();
    EXPECT_TRUE(v.text.startsWith(QStringLiteral("Data Gagal Disimpan\n\n"))) << v.text.toStdString();
    EXPECT_TRUE(v.text.contains(QStringLiteral("profile is locked"))) << v.text.toStdString();
    EXPECT_EQ(v.style, mb::Critical);
    EXPECT_EQ(v.title, QStringLiteral("Konfirmasi"));
    EXPECT_EQ(rows(), 0);  // the row inserted first is gone with the rest
    // The save's own transaction is closed after the failure.
    EXPECT_FALSE(con->inTransaction());
}

TEST_F(CoreProfileTest, InsideAnOpenTransactionTheSaveIsPartOfIt)
{
    con->Execute(QStringLiteral("DELETE FROM PROFILE"));
    {
        // Within the caller's transaction the save commits nothing itself; leaving the scope
        // without a commit removes the row.
        Platform::Transaction outer(con, QStringLiteral("outer"));
        ASSERT_TRUE(profile::save(con, lib, goodDraft()).empty());
        EXPECT_TRUE(con->inTransaction());
        EXPECT_EQ(rows(), 1);
    }  // the caller rolls back
    EXPECT_EQ(rows(), 0);
}

// What a read or a save tells when a statement fails, in order; nothing is
// shown here and nothing is left behind.
TEST_F(CoreProfileTest, AFailingStatementIsToldInItsOrder)
{
    const QString closed = QStringLiteral("Operation is not allowed when the object is closed.");
    const QString refused = QStringLiteral("Data tersebut tidak bisa diubah karena telah dipakai oleh data SPT anda !");
    struct Case {
        const char *what;
        const char *setUp;
        // "*" stands for any message titled with the connection title, whatever its text.
        QStringList load;  // texts told by a read ("*": the library's connection message)
        QStringList save;
    };
    const Case cases[] = {
        {"a refused insert",
         "CREATE TRIGGER t BEFORE INSERT ON PROFILE BEGIN SELECT RAISE(ABORT, 'no'); END",
         {},
         {refused, "Data Gagal Disimpan"}},
        // Only a refused change is told; the save says it failed.
        {"an insert failing otherwise",
         "CREATE TRIGGER t BEFORE INSERT ON PROFILE BEGIN INSERT INTO NO_SUCH_TABLE VALUES (1); END",
         {},
         {"Data Gagal Disimpan"}},
        {"an insert that stores no row", "CREATE TRIGGER t BEFORE INSERT ON PROFILE BEGIN SELECT RAISE(IGNORE); END",
         {},
         {"Data Gagal Disimpan"}},
        {"no table", "DROP TABLE PROFILE", {"*", closed}, {"*", "Data Gagal Disimpan"}},
    };
    const auto texts = [](const Platform::Messages &told) {
        QStringList out;
        for (const Platform::Failure &f : told)
            out << (f.title == QStringLiteral("CONNECTION ERRROR") ? QStringLiteral("*") : f.text);
        return out;
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        con->Execute(QStringLiteral("DELETE FROM PROFILE"));
        con->Execute(QString::fromLatin1(c.setUp));
        const profile::Loaded loaded = profile::load(con, lib);
        EXPECT_EQ(texts(loaded.told), c.load);
        // A read counts the rows only when it tells nothing.
        EXPECT_EQ(loaded.counted, c.load.isEmpty());
        const Platform::Messages told = profile::save(con, lib, goodDraft());
        EXPECT_EQ(texts(told), c.save);
        for (const Platform::Failure &f : told)
            EXPECT_EQ(f.style & 0xF0, mb::Critical) << f.text.toStdString();
        EXPECT_FALSE(con->inTransaction());
        EXPECT_TRUE((**msgs).messages().empty());
        // IF EXISTS is needed because the "no table" case creates no trigger.
        con->Execute(QStringLiteral("DROP TRIGGER IF EXISTS t"));
    }
    // A row whose values cannot be read: counted, then the error in a plain box.
    con->Execute(QStringLiteral("CREATE TABLE PROFILE (NPWP VARCHAR(15))"));
    con->Execute(QStringLiteral("INSERT INTO PROFILE VALUES ('123456782000000')"));
    const profile::Loaded loaded = profile::load(con, lib);
    EXPECT_TRUE(loaded.counted);
    EXPECT_TRUE(loaded.stored.hasRow);
    ASSERT_EQ(loaded.told.size(), 1u);
    // That read error comes as a plain OKOnly box with no title.
    EXPECT_EQ(loaded.told[0].style, mb::OKOnly);
    EXPECT_EQ(loaded.told[0].title, QString());
}

TEST_F(CoreProfileTest, WithoutAConnectionNothingIsSaved)
{
    // Without a connection the save tells a single failure and stores nothing.
    const Platform::Messages told = profile::save(nullptr, lib, goodDraft());
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(told.front().text.startsWith(QStringLiteral("Data Gagal Disimpan")));
}

}  // namespace

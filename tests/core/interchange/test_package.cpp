// The tax-office package: the plain text of a fixture return line by line,
// the sheet values, the file name, the password and what it depends on, the
// envelope written and read back, and every refusal, each leaving an older
// package byte-identical.

#include "SheetRow.h"
#include "TestSupport.h"

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "Platform/TextFile.h"
#include "Platform/crypto/EncryptedData.h"
#include "core/interchange/Package.h"
#include "core/interchange/PackageCheck.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

namespace package = Core::package;
namespace crypto = Platform::crypto;

// The taxpayer number used for the profile, every sheet, note and invoice. Some sheet keys store
// it without its leading zero, and the package gives it back in full.
const QString kNpwp = QStringLiteral("012345678901234");
// Passed as the stamp to plainText and write; it becomes the fourth field of the header line,
// right after "3.0".
const QString kStamp = QStringLiteral("08032007");
// March 2007, correction 1. This is the return packaged throughout. sheet() and note() default to
// its correction, and the package's key fields read "0303;2007;1".
const Platform::Period kPeriod{3, 2007, 1};

// Joins every message text with " | " so a failed count can show what was told. For example, the
// messages "a" and "b" give "a | b | ".
std::string summary(const Platform::Messages &told)
{
    std::string out;
    for (const auto &m : told)
        out += m.text.toStdString() + " | ";
    return out;
}

// A file that cannot be opened reads as "<missing>" rather than empty bytes. A vanished package
// therefore never passes a byte comparison with an earlier one as an empty file.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Fills the database with one profile, sheets and notes of correction 1 plus decoys of corrections
// 0 and 2, and invoices of every case the package filters. write() wraps package::write and
// records in told what the window would show afterwards.
class CorePackageTest : public TestSupport::DatabaseTest {
protected:
    ClsKOVAQEL lib;
    // Holds the package written by write(). Several tests require it to end up holding that file
    // alone.
    QTemporaryDir folder;

    void SetUp() override
    {
        DatabaseTest::SetUp();
        // Clears any existing profile first, so the package finds exactly this one row for kNpwp.
        con->Execute(QStringLiteral("DELETE FROM PROFILE"));
        con->Execute(QStringLiteral(
            "INSERT INTO PROFILE (NPWP, NAMA_WP_PROFILE, NPPKP, ALAMAT, TELEPON, NoFax, KODE_POS, KOTA_WP, NAMAPEJABAT, "
            "JABATANPEJABAT, NAMAKUASA, JABATANKUASA, MEREK_USAHA, KLU, KODE_FAKTUR, TGL_PENGUKUHAN) VALUES "
            "(?, 'PT Maju Jaya', ?, 'Jl. Merdeka 1', '021-555', '021-556', '10110', 'Jakarta', 'Budi', 'Direktur', "
            "'', '', 'Dagang', '51420', 'ABCDE-000', '01022007')"),
            {kNpwp, kNpwp});
        // The main sheet of 42 values and attachment 1 of 13 (their keys
        // with the number's leading zero dropped, as sheets stored earlier
        // carry it), attachment 2 of 7 values (its key with all 15 digits).
        QStringList main = {QStringLiteral("12345678901234"), QStringLiteral("3"), QStringLiteral("2007"),
                            QStringLiteral("1"), QStringLiteral("1.234.567"), QStringLiteral("12,75"),
                            QStringLiteral("03"), QStringLiteral("-0,5"), QString(15, QLatin1Char('0')),
                            QString(13, QLatin1Char('0')), QString(), QStringLiteral("31/03/2007"),
                            QStringLiteral(" 5 "), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("0"),
                            QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0")};
        // The twenty values x19 to x38 fill positions 19 to 38. The expected line of kind 01 has
        // 22 values: the first 19 and the last three, so these are the ones dropped.
        for (int i = 19; i <= 38; ++i)
            main << QStringLiteral("x%1").arg(i);
        main << QStringLiteral("1") << QStringLiteral("0") << QStringLiteral("31/03/2007");
        // The conversions traced in the expected line: "1.234.567" gives 1234567, "12,75" gives
        // 12, "03" gives 3, "-0,5" gives -1, thirteen zeros give 0, and " 5 " gives 5. The short
        // key "12345678901234;3;2007" comes back as "012345678901234;0303;2007".
        sheet(QStringLiteral("01"), main.join(QLatin1Char(';')));
        sheet(QStringLiteral("02"), QStringLiteral("12345678901234;3;2007;1;100;10;0;200;20;0;300;30;0"));
        // "1,5" comes back as 1 in the expected line of kind 03, and the already full key is
        // written the same way as the short ones.
        sheet(QStringLiteral("03"), QStringLiteral("012345678901234;3;2007;1;-5;1,5;0"));
        // The expected text holds a single line of kind 01, so this sheet of correction 0 stays
        // out of the package of correction 1.
        sheet(QStringLiteral("01"), QStringLiteral("12345678901234;3;2007;0"), 0);  // another correction
        note(3, QStringLiteral("Surat Kuasa Khusus"));
        note(4, QStringLiteral("Fotokopi SSP"));
        // Notes 3 and 4 of correction 1 come out as the two lines of kind 04. This note of
        // correction 0 does not.
        note(5, QStringLiteral("Correction 0"), 0);

        // Attachment 1, ordered by transaction kind, code and number.
        invoice({"023456789012345", "PT Satu", "000", "0700000001", "31/03/2007", {}, 1, 2, "010", 1, 0, 0, 0,
                 "15/03/2007", {}, {}, 1000000, 100000, 0});
        // The expected line shows kind 51 written as 5 and the branch "001" put before the number:
        // "0010700000002". Kinds 1 and 41 get the same prefix "000". The document of kind 3 and
        // the credit note keep their numbers as stored.
        invoice({"034567890123456", "CV Dua", "001", "0700000002", "20/03/2007", "0100000700000001", 1, 1, "010", 51,
                 1, 0, 0, {}, "05/04/2007", {}, 2000000, 200000, 50000});
        invoice({"045678901234567", "UD Tiga", "000", "DOK/03/2007", "21/03/2007", {}, 1, 1, "070", 3, 0, 0, 0, {},
                 {}, {}, 300000, 30000, 0});
        // a deletion marker of correction 1: still in the package
        invoice({"056789012345678", "PT Hapus", "000", "0700000009", "22/03/2007", {}, 1, 1, "010", 1, 1, 0, 1, {},
                 {}, {}, 400000, 40000, 0});
        // superseded in correction 1, and one of correction 2: not in it
        invoice({"067890123456789", "PT Lama", "000", "0700000002", "20/03/2007", {}, 1, 1, "010", 1, 0, 1, 0, {}, {},
                 {}, 9, 9, 9});
        // Both rows have the same partner as PT Lama. The first is flagged superseded (flagSN 1)
        // in correction 0, the second belongs to correction 2. Neither name appears in the
        // expected lines.
        invoice({"067890123456789", "PT Nanti", "000", "0700000010", "20/03/2007", {}, 1, 1, "010", 1, 2, 0, 0, {},
                 {}, {}, 9, 9, 9});
        // Attachment 2: a credit note and a cancellation.
        invoice({"078901234567890", "PT Retur", "000", "RET-01", "25/03/2007", {}, 2, 0, "010", 2, 1, 0, 0, {},
                 "10/04/2007", "11/04/2007", -500000, -50000, 0});
        // Kind 41 comes out as 4 on a line of attachment 2. Zero amounts are written as 0, not
        // left empty.
        invoice({"089012345678901", "PT Batal", "000", "0700000005", "26/03/2007", {}, 2, 0, "011", 41, 0, 0, 0, {}, {},
                 {}, 0, 0, 0});
    }

    // Stores one row of return sheet values for kNpwp, March 2007, under kind `kind`. The
    // correction defaults to that of kPeriod.
    void sheet(const QString &kind, const QString &values, int corr = kPeriod.corr)
    {
        TestSupport::SheetRow()
            .NPWP(kNpwp).KD_FORM(QStringLiteral("K")).JENIS_DOKUMEN(kind).period(3, 2007, corr).DAT_FORM(values)
            .insert(con);
    }
    // Inserts into Detail_Lampiran by position: number, month 3, year 2007, correction, code,
    // text. The text is a QVariant so a test can store Null.
    void note(int kode, const QVariant &text, int corr = kPeriod.corr)
    {
        con->Execute(QStringLiteral("INSERT INTO Detail_Lampiran VALUES (?, 3, 2007, ?, ?, ?)"),
                     {kNpwp, corr, kode, text});
    }
    // Fields in the order the brace lists in SetUp give them. The QVariant members let {} stand
    // for an absent replaced number or date.
    struct Invoice {
        const char *partner, *name, *branch, *number, *date;
        QVariant replaced;
        int lamp, trans;
        const char *code;
        int kind, corr, flagSN, sptFlag;
        QVariant tagih, setorPPN, setorPPnBM;
        qint64 dpp, ppn, ppnbm;
    };
    void invoice(const Invoice &i)
    {
        TestSupport::InvoiceRow()
            .NPWP(kNpwp).NPWP_PARTNER(i.partner).Nama_Partner(i.name).KodeCabang(i.branch).NoSeriFaktur(i.number)
            .TglFaktur(i.date).NoFPDiganti(i.replaced).JnsLamp(i.lamp).JnsTransaksi(i.trans).KodeJnsFaktur(i.code)
            .JnsDokumen(i.kind).period(3, 2007, i.corr).FlagSN(i.flagSN).SPTFlag(i.sptFlag).TglTagih(i.tagih)
            .TglSetorPPN(i.setorPPN).TglSetorPPNBM(i.setorPPnBM).JmlDPP(i.dpp).JmlPPN(i.ppn).JmlPPnBM(i.ppnbm)
            .insert(con);
    }
    QString target() const
    {
        // The package's path in the temporary folder for kNpwp, March 2007, correction "1". It is
        // the default path of write().
        return package::fullFileName(folder.path(), package::fileName(kNpwp, {3, 2007}, QStringLiteral("1")));
    }
    // The package written; `told` what the window tells after it (the
    // package itself shows nothing).
    bool write(const QString &path = QString())
    {
        // An empty path means the package of kPeriod at target().
        const Platform::Outcome o = package::write(con, lib, kNpwp, kPeriod, path.isEmpty() ? target() : path, kStamp);
        // As the window would: the closing box on success, the failure otherwise. told keeps
        // growing across calls until a test resets it.
        told.add(o.ok() ? package::doneBox(path.isEmpty() ? target() : path) : o.failure());
        // Checks that the package code itself queued nothing in the shared message list;
        // everything shown goes through told.
        EXPECT_TRUE((**msgs).messages().empty());
        return o.ok();
    }
    Platform::Messages told;
};

TEST_F(CorePackageTest, ThePlainPackageOfAReturnLineByLine)
{
    const Platform::Result<QString> plain = package::plainText(con, lib, kNpwp, kPeriod, kStamp);
    ASSERT_TRUE(plain.ok()) << plain.failure().text.toStdString();
    // Header, sheets 01 to 03, the notes as kind 04, then attachment 1 lines ("132;1;") and
    // attachment 2 lines ("132;2;"). No line comes from corrections 0 or 2 unless a row of
    // correction 0 is still current, as PT Satu, UD Tiga and PT Batal are.
    const QStringList expected = {
        "132;00;3.0;08032007;012345678901234;PT Maju Jaya;01022007;Jl. Merdeka 1;10110;021-555;Dagang;51420;"
        "ABCDE-000;;Budi;Jakarta;021-556;Direktur;;",
        "132;01;012345678901234;0303;2007;1;1234567;12;3;-1;000000000000000;0;;31/03/2007;5;0;1;0;1;0;0;1;0;"
        "31/03/2007;",
        "132;02;012345678901234;0303;2007;1;100;10;0;200;20;0;300;30;0;",
        "132;03;012345678901234;0303;2007;1;-5;1;0;",
        "132;04;Surat Kuasa Khusus;",
        "132;04;Fotokopi SSP;",
        "132;1;1;5;CV Dua;034567890123456;010;0010700000002;20/03/2007;0100000700000001;2000000;200000;50000;;"
        "05/04/2007;;",
        "132;1;1;1;PT Hapus;056789012345678;010;0000700000009;22/03/2007;;400000;40000;0;;;;",
        "132;1;1;3;UD Tiga;045678901234567;070;DOK/03/2007;21/03/2007;;300000;30000;0;;;;",
        "132;1;2;1;PT Satu;023456789012345;010;0000700000001;31/03/2007;;1000000;100000;0;15/03/2007;;;",
        "132;2;2;PT Retur;078901234567890;010;RET-01;25/03/2007;;-500000;-50000;0;10/04/2007;11/04/2007;",
        "132;2;4;PT Batal;089012345678901;011;0000700000005;26/03/2007;;0;0;0;;;",
    };
    ASSERT_TRUE(plain->endsWith(QStringLiteral("\r\n")));
    // Drops the final CR LF before splitting, so the split gives no empty last element and the
    // count matches the expected list exactly.
    const QStringList lines = plain->left(plain->size() - 2).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), expected.size()) << plain->toStdString();
    for (qsizetype i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].toStdString(), expected[i].toStdString()) << "line " << i;
    // Pins the exact code page bytes of the whole text, which the line comparison alone would not
    // catch, such as the separators between lines.
    EXPECT_EQ(QCryptographicHash::hash(Platform::Cp1252::encode(*plain), QCryptographicHash::Sha256)
                  .toHex()
                  .toStdString(),
              "60aa35e462956de22150f3ac45c5dab1fb3b527f10d1e46b2b72be80d45acec2");
}

// What a reader of the envelope accepts: the plain package of the return
// its name names, and nothing that differs from it in form or return.
TEST_F(CorePackageTest, APlainTextIsAcceptedOnlyAsAWellFormedPackageOfTheNamedReturn)
{
    const Platform::Result<QString> plain = package::plainText(con, lib, kNpwp, kPeriod, kStamp);
    ASSERT_TRUE(plain.ok());
    // The correction in the name ("1") is what plainTextFault must find in every line. The four
    // checks below confirm the name decodes back to kNpwp and kPeriod.
    const std::optional<Platform::ReturnKey> named =
        package::namedReturn(package::fileName(kNpwp, {3, 2007}, QStringLiteral("1")));
    ASSERT_TRUE(named);
    EXPECT_EQ(named->npwp, kNpwp);
    EXPECT_EQ(named->period.month, 3);
    EXPECT_EQ(named->period.year, 2007);
    EXPECT_EQ(named->period.corr, 1);
    EXPECT_EQ(package::plainTextFault(*plain, *named), QString());
    // A header whose profile part is empty ends with the stamp.
    QString bare = *plain;
    // Cuts the header after the stamp, up to the first CR. A header of just its four leading
    // fields must still pass.
    bare.replace(QRegularExpression(QStringLiteral("^132;00;3.0;08032007;[^\r]*")), QStringLiteral("132;00;3.0;08032007"));
    EXPECT_EQ(package::plainTextFault(bare, *named), QString());

    // Changes only the first occurrence of `from` in a fresh copy of the package, and fails the
    // test if `from` is absent, so no case passes by leaving the text unchanged.
    const auto replaced = [&](const QString &from, const QString &to) {
        QString t = *plain;
        EXPECT_TRUE(t.contains(from)) << from.toStdString();
        return t.replace(t.indexOf(from), from.size(), to);
    };
    // The whole sheet line of kind 02 with its CR LF. The last two cases move it behind the
    // invoice lines and then repeat it, so order and duplicates are both tested.
    const QString sheet2 = QStringLiteral("132;02;012345678901234;0303;2007;1;100;10;0;200;20;0;300;30;0;\r\n");
    const struct {
        QString text;
        const char *fault;
    } cases[] = {
        {QString(), "the package is empty"},
        {plain->chopped(2), "does not end with CR LF"},
        {replaced(QStringLiteral("PT Satu"), QStringLiteral("PT \u4E00tu")), "line 10: a character outside the code page"},
        {replaced(QStringLiteral("UD Tiga"), QStringLiteral("UD\nTiga")), "line 9: a control character"},
        {replaced(QStringLiteral("132;04;Fotokopi"), QStringLiteral("133;04;Fotokopi")), "line 6: the line does not begin"},
        {replaced(QStringLiteral("132;04;Fotokopi"), QStringLiteral("132;05;Fotokopi")), "line 6: unknown line kind \"05\""},
        {replaced(QStringLiteral("012345678901234;PT Maju"), QStringLiteral("012345678901299;PT Maju")),
         "line 1: the taxpayer number 012345678901299 differs"},
        {replaced(QStringLiteral("132;03;012345678901234;0303"), QStringLiteral("132;03;012345678901234;0404")),
         "line 4: the period 0404 2007 differs"},
        {replaced(QStringLiteral("132;02;012345678901234;0303;2007;1;"), QStringLiteral("132;02;012345678901234;0303;2007;0;")),
         "line 3: the correction 0 differs"},
        {replaced(QStringLiteral("PT Hapus;"), QStringLiteral("PT;Hapus;")), "line 8: 17 fields where a line of kind 1 has 16"},
        {replaced(QStringLiteral(";400000;"), QStringLiteral(";4OOOOO;")), "line 8: field 11 is not a whole number"},
        {replaced(QStringLiteral("Surat Kuasa Khusus;"), QStringLiteral("Surat Kuasa Khusus")), "line 5: 2 fields"},
        {replaced(sheet2, QString()) + sheet2, "line 12: a line of kind 02 after one of kind 2"},
        {replaced(sheet2, sheet2 + sheet2), "line 4: a line of kind 02 after one of kind 02"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.fault);
        const QString fault = package::plainTextFault(c.text, *named);
        EXPECT_TRUE(fault.contains(QString::fromUtf8(c.fault))) << fault.toStdString();
    }
    // The same text is no package of another return.
    for (const QString &other : {package::fileName(QStringLiteral("012345678901299"), {3, 2007}, QStringLiteral("1")),
                                 package::fileName(kNpwp, {4, 2007}, QStringLiteral("1")),
                                 package::fileName(kNpwp, {3, 2008}, QStringLiteral("1")),
                                 package::fileName(kNpwp, {3, 2007}, QStringLiteral("2"))}) {
        // Each of these names differs from the text in one respect: number, month, year or
        // correction. Each must decode as a name and still be refused for this text.
        const std::optional<Platform::ReturnKey> another = package::namedReturn(other);
        ASSERT_TRUE(another) << other.toStdString();
        EXPECT_NE(package::plainTextFault(*plain, *another), QString()) << other.toStdString();
    }
    // Names that are no package's name.
    for (const char *name : {"012345678901234030420071F907105.csv", "01234567890123403032007F907105.csv",
                             "012345678901234131320071F907105.csv", "012345678901234030320071F907105.txt",
                             "x012345678901234030320071F907105.csv", "012345678901234030320071"})
        EXPECT_FALSE(package::namedReturn(QString::fromLatin1(name))) << name;
}

TEST_F(CorePackageTest, SheetValuesAreTakenAndConvertedAsTheReaderExpects)
{
    struct Case {
        const char *kind, *values, *line;
    };
    const Case cases[] = {
        // leading empty values leave no separators; blanks only count as empty
        {"02", ";; 7;8", "132;02;7;8;"},
        {"03", " ;;x", "132;03;x;"},
        {"02", "", "132;02;;"},
        // a key elsewhere in the values is rewritten too; another month is not
        {"03", "1;012345678901234;3;2007;4", "132;03;1;012345678901234;0303;2007;4;"},
        {"03", "012345678901234;4;2007;1", "132;03;012345678901234;4;2007;1;"},
        // a key stored with the short number carries the whole number
        {"03", "12345678901234;3;2007;1;5", "132;03;012345678901234;0303;2007;1;5;"},
        {"03", "12345678901234", "132;03;012345678901234;"},
        {"03", "22345678901234;3;2007;1", "132;03;22345678901234;3;2007;1;"},
        // a main sheet shorter than 22 values keeps them all
        {"01", "1;2;3", "132;01;1;2;3;"},
        {"02", "9.999.999.999,99;-1,01;abc 1", "132;02;9999999999;-2;abc 1;"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(package::sheetLine(QStringLiteral("132"), QString::fromLatin1(c.kind), QString::fromLatin1(c.values),
                                     kNpwp, kPeriod)
                      .toStdString(),
                  c.line)
            << c.values;
    }
}

TEST_F(CorePackageTest, TheFileNameAndThePasswordItGives)
{
    EXPECT_EQ(package::fileName(kNpwp, {3, 2007}, QStringLiteral("0")),
              QStringLiteral("012345678901234030320070F907105.csv"));
    // 15 digits of the number, 4 of the month, 4 of the year, 1 of the correction, and
    // "F907105.csv" of 11: 35 characters.
    EXPECT_EQ(package::fileName(kNpwp, {3, 2007}, QStringLiteral("0")).size(), 35);
    EXPECT_EQ(package::fullFileName(QStringLiteral("/data/spt"), QStringLiteral("a.csv")),
              QStringLiteral("/data/spt/a.csv"));

    const QString name = package::fileName(kNpwp, {3, 2007}, QStringLiteral("0"));
    // The password is computed from the file name alone. The folder is ignored, as the next checks
    // show.
    const QString password = package::password(QStringLiteral("/home/wp/") + name);
    EXPECT_EQ(password, QStringLiteral("2CCB1CF04EE84EB4"));
    // The 22 characters after the first two of the name: "2345678901234" followed by "030320070".
    EXPECT_EQ(password, crypto::passwordOf(QStringLiteral("2345678901234030320070")));
    // Neither the folder nor the first two digits of the number change it.
    EXPECT_EQ(package::password(QStringLiteral("/srv/other folder/") + name), password);
    EXPECT_EQ(package::password(QStringLiteral("99") + name.mid(2)), password);
    // The rest of the number, the month, the year and the correction do.
    for (const QString &other : {package::fileName(QStringLiteral("012345678901235"), {3, 2007}, QStringLiteral("0")),
                                 package::fileName(kNpwp, {4, 2007}, QStringLiteral("0")),
                                 package::fileName(kNpwp, {3, 2008}, QStringLiteral("0")),
                                 package::fileName(kNpwp, {3, 2007}, QStringLiteral("1"))})
        EXPECT_NE(package::password(QStringLiteral("/home/wp/") + other), password) << other.toStdString();
    // A name shorter than 33 characters gives its first 22.
    EXPECT_EQ(package::password(QStringLiteral("short.csv")), crypto::passwordOf(QStringLiteral("short.csv")));
}

TEST_F(CorePackageTest, ThePackageIsItsEnvelopeAloneAndOpensWithThePasswordOfItsName)
{
    // One success box, with the fixed text followed by the path written.
    ASSERT_TRUE(write());
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].text, QStringLiteral("Paket data pelaporan SPT berhasil dibuat.\n") + target());
    EXPECT_EQ(told[0].style, Platform::mb::Information);
    EXPECT_EQ(told[0].title, QStringLiteral("Konfirmasi"));

    const QByteArray file = readAll(target());
    // No line prefix in the file shows that the plain text was not written alongside the envelope.
    EXPECT_FALSE(file.contains("132;")) << "plain text in the file";
    // Every byte belongs to the base64 alphabet, its padding, or a line break.
    for (char c : file)
        ASSERT_TRUE(QByteArray("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=\r\n").contains(c));
    EXPECT_TRUE(file.endsWith("\r\n"));
    const QString plain = package::plainText(con, lib, kNpwp, kPeriod, kStamp).valueOr(QString());
    // The envelope opens with the password of the file's own name and gives back exactly the plain
    // text of the same return and stamp.
    EXPECT_EQ(crypto::decrypt(file, package::password(target())), plain);
    // Only the package is left in the folder, readable by its owner.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{package::fileName(kNpwp, {3, 2007}, QStringLiteral("1"))});
    EXPECT_TRUE(QFile(target()).permissions() & QFileDevice::ReadOwner);

    // Written again: replaced without a question, and never the same bytes.
    ASSERT_TRUE(write());
    const QByteArray again = readAll(target());
    // The second envelope has different bytes, yet decrypts to the same plain text.
    EXPECT_NE(again, file);
    EXPECT_EQ(crypto::decrypt(again, package::password(target())), plain);
}

// Owner-only whatever the umask, also over an older package readable by
// all; a copy left by a killed write goes at the next write.
// The closing message names the file written, as the system finds it: the
// name built on a root folder ("/" and "/") is the file in the root.
TEST(PackageDoneBox, TheFixedTextThenTheFileWritten)
{
    const QString name = package::fileName(QStringLiteral("012345678901234"), {3, 2007}, QStringLiteral("0"));
    const struct {
        QString folder;
        QString shown;
    } cases[] = {
        {QStringLiteral("/home/wp/SPT Maret"), QStringLiteral("/home/wp/SPT Maret/") + name},
        {QStringLiteral("/"), QStringLiteral("/") + name},
        {QStringLiteral("/home/wp/"), QStringLiteral("/home/wp/") + name},
    };
    for (const auto &c : cases) {
        // The closing box travels as a Platform::Failure even though it reports success. Its text
        // ends with the path exactly as the three cases show: a trailing slash on the folder gives
        // no doubled separator.
        const Platform::Failure told = package::doneBox(package::fullFileName(c.folder, name));
        EXPECT_EQ(told.text, QStringLiteral("Paket data pelaporan SPT berhasil dibuat.\n") + c.shown)
            << c.folder.toStdString();
        EXPECT_EQ(told.style, Platform::mb::Information);
        EXPECT_EQ(told.title, QStringLiteral("Konfirmasi"));
    }
}

TEST_F(CorePackageTest, ThePackageIsOwnerOnlyAndLeavesNoCopyBehind)
{
    // A hidden copy named after the package in the same folder. write() must remove it, since only
    // the package may remain afterwards.
    const QString leftover = folder.filePath(QStringLiteral(".") + QFileInfo(target()).fileName() +
                                             QStringLiteral(".tmp-Kill01"));
    // With umask 000 the process would let a new file be readable by all, and with 077 by its
    // owner alone. Either way the package must end up with mode 0600.
    for (const mode_t mask : {mode_t(000), mode_t(077)}) {
        SCOPED_TRACE(testing::Message() << "umask " << std::oct << mask);
        {
            QFile f(leftover);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("a complete copy of a killed write");
        }
        // In the second round the package from the first already exists. It is opened to all
        // first, so the write has to set its mode rather than keep the old one.
        if (QFile::exists(target()))
            ASSERT_EQ(::chmod(QFile::encodeName(target()).constData(), 0644), 0);
        // The umask is restored before any assertion, so a failed write cannot leave it changed
        // for the other tests.
        const mode_t old = ::umask(mask);
        const bool written = write();
        ::umask(old);
        ASSERT_TRUE(written);
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(target()).constData(), &st), 0);
        // Masking with 07777 also compares the set-id and sticky bits, so only rw for the owner
        // passes.
        EXPECT_EQ(st.st_mode & 07777, 0600u);
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QFileInfo(target()).fileName()});
    }
}

TEST_F(CorePackageTest, ANullProfileColumnGivesAnEmptyFieldAndAReturnWithoutNotesOrInvoicesItsSheets)
{
    con->Execute(QStringLiteral("UPDATE PROFILE SET NoFax = NULL, NAMAKUASA = NULL"));
    con->Execute(QStringLiteral("DELETE FROM DAT_FAKTUR"));
    con->Execute(QStringLiteral("DELETE FROM Detail_Lampiran"));
    const Platform::Result<QString> plain = package::plainText(con, lib, kNpwp, kPeriod, kStamp);
    ASSERT_TRUE(plain.ok());
    const QStringList lines = plain->split(QStringLiteral("\r\n"));
    // The text ends with CR LF, so the split leaves an empty fifth element after the header and
    // three sheets.
    ASSERT_EQ(lines.size(), 5);  // header, three sheets, the end
    EXPECT_EQ(lines[0], QStringLiteral("132;00;3.0;08032007;012345678901234;PT Maju Jaya;01022007;Jl. Merdeka 1;10110;"
                                       "021-555;Dagang;51420;ABCDE-000;;Budi;Jakarta;;Direktur;;"));
    // Still 19 separators as with the full profile: a Null column becomes an empty field between
    // Jakarta and Direktur, not a missing one.
    EXPECT_EQ(lines[0].count(QLatin1Char(';')), 19);
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("132;03;")));
}

// Every refusal: an older package stays byte-identical, the user is told
// once, and no success message follows.
TEST_F(CorePackageTest, AnyFailureWritesNothingAndSaysWhy)
{
    // One way to make write() refuse, the message it must give, and the step that undoes it so the
    // next case starts from a return that writes.
    struct Case {
        const char *what;
        std::function<void()> breakIt;
        const char *message;  // the text after "...tidak dibuat.\n\n"; nullptr: the library's message alone
        std::function<void()> repair;
    };
    // An empty folder given as the module folder, so the legacy provider cannot be found there.
    QTemporaryDir nowhere;
    // A path next to the package. Later a folder is created there to stand where the file should
    // go.
    const QString oldDir = target() + QStringLiteral(".d");
    const Case cases[] = {
        {"no profile", [&] { con->Execute(QStringLiteral("UPDATE PROFILE SET NPWP = '099999999999999'")); },
         "Profil Wajib Pajak dengan NPWP 012345678901234 belum ada.",
         [&] { con->Execute(QStringLiteral("UPDATE PROFILE SET NPWP = ?"), {kNpwp}); }},
        {"Null name", [&] { con->Execute(QStringLiteral("UPDATE DAT_FAKTUR SET Nama_Partner = NULL WHERE Nama_Partner = 'UD Tiga'")); },
         "Faktur lampiran 1 nomor DOK/03/2007 lawan 045678901234567: kolom Nama_Partner kosong",
         [&] { con->Execute(QStringLiteral("UPDATE DAT_FAKTUR SET Nama_Partner = 'UD Tiga' WHERE Nama_Partner IS NULL")); }},
        {"Null branch", [&] { con->Execute(QStringLiteral("UPDATE DAT_FAKTUR SET KodeCabang = NULL WHERE NoSeriFaktur = '0700000005'")); },
         "Faktur lampiran 2 nomor 0700000005 lawan 089012345678901: kolom KodeCabang kosong",
         [&] { con->Execute(QStringLiteral("UPDATE DAT_FAKTUR SET KodeCabang = '000' WHERE KodeCabang IS NULL")); }},
        // an amount the column holds as text that is no whole number: never written as 0
        {"amount not a number", [&] { con->Execute(QStringLiteral("UPDATE DAT_FAKTUR SET JmlDPP = '12,5' WHERE Nama_Partner = 'PT Satu'")); },
         "Faktur lampiran 1 nomor 0700000001 lawan 023456789012345: isi kolom JmlDPP bukan bilangan",
         [&] { con->Execute(QStringLiteral("UPDATE DAT_FAKTUR SET JmlDPP = 1000000 WHERE Nama_Partner = 'PT Satu'")); }},
        {"semicolon in a note", [&] { note(6, QStringLiteral("SSP; dua lembar")); },
         "Lampiran 6: isi kolom Keterangan memuat \";\" atau pindah baris",
         [&] { con->Execute(QStringLiteral("DELETE FROM Detail_Lampiran WHERE kode = 6")); }},
        {"Null note", [&] { note(7, QVariant()); }, "Lampiran 7: kolom Keterangan kosong",
         [&] { con->Execute(QStringLiteral("DELETE FROM Detail_Lampiran WHERE kode = 7")); }},
        {"semicolon in the profile", [&] { con->Execute(QStringLiteral("UPDATE PROFILE SET ALAMAT = 'Jl. A; No. 1'")); },
         "Profil Wajib Pajak: isi kolom ALAMAT memuat \";\" atau pindah baris",
         [&] { con->Execute(QStringLiteral("UPDATE PROFILE SET ALAMAT = 'Jl. Merdeka 1'")); }},
        {"Null sheet values", [&] { con->Execute(QStringLiteral("UPDATE DS_FORM_INDUK SET DAT_FORM = NULL WHERE JENIS_DOKUMEN = '02'")); },
         "Lembar SPT 02: kolom DAT_FORM kosong",
         [&] { con->Execute(QStringLiteral("UPDATE DS_FORM_INDUK SET DAT_FORM = '1' WHERE DAT_FORM IS NULL")); }},
        {"failed query", [&] { con->Execute(QStringLiteral("ALTER TABLE Detail_Lampiran RENAME TO Detail_X")); }, nullptr,
         [&] { con->Execute(QStringLiteral("ALTER TABLE Detail_X RENAME TO Detail_Lampiran")); }},
        {"legacy provider missing", [&] { crypto::setModuleFolder(nowhere.path()); },
         "The legacy provider of the cryptography library (RC2, MD4) cannot be loaded.",
         [&] { crypto::setModuleFolder(QString()); }},
    };
    // The package every refusal must leave byte-identical.
    ASSERT_TRUE(write());
    const QByteArray old = readAll(target());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.breakIt();
        told = {};
        EXPECT_FALSE(write());
        const auto &shown = told;
        // Exactly one message per refusal; no success box follows it.
        ASSERT_EQ(shown.size(), 1u) << summary(shown);
        if (c.message) {
            EXPECT_TRUE(shown[0].text.startsWith(QStringLiteral("Paket data pelaporan SPT tidak dibuat.\n\n") +
                                                 QString::fromUtf8(c.message)))
                << shown[0].text.toStdString();
            // Refusals use OKOnly with no title. The success box uses Information and
            // "Konfirmasi".
            EXPECT_EQ(shown[0].style, Platform::mb::OKOnly);
            EXPECT_EQ(shown[0].title, QString());
        } else {
            // A failed query gives the fixed database connection text alone, without the "tidak
            // dibuat" opening.
            EXPECT_EQ(shown[0].text, QStringLiteral("Koneksi ke Database Gagal, Silahkan Cek Kembali Koneksi / "
                                                    "Database Yang Anda Gunakan !"));
        }
        EXPECT_EQ(readAll(target()), old);
        // Still the single package: a refusal leaves no temporary copy behind.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
        // The repair must run even after a failed expectation; later cases assume only their own
        // break is in effect.
        c.repair();
    }
    // The file itself cannot be written: a missing folder, a folder in its place.
    told = {};
    const QString missing = package::fullFileName(folder.path() + QStringLiteral("/none"), QStringLiteral("p.csv"));
    EXPECT_FALSE(write(missing));
    ASSERT_TRUE(QDir().mkdir(oldDir));
    // A folder stands at the path, so the file cannot be written there. The folder must survive
    // the attempt, as checked below.
    EXPECT_FALSE(write(oldDir));
    ASSERT_EQ(told.size(), 2u);
    for (const auto &m : told)
        EXPECT_TRUE(m.text.startsWith(QStringLiteral("Paket data pelaporan SPT tidak dibuat.\n\nFile "))) << m.text.toStdString();
    EXPECT_FALSE(QFile::exists(missing));
    EXPECT_TRUE(QFileInfo(oldDir).isDir());
    // And after all of it, the package is made again.
    EXPECT_TRUE(write());
    EXPECT_EQ(package::password(target()).size(), 16);
}

TEST_F(CorePackageTest, WithoutTheLegacyProviderThePasswordIsEmpty)
{
    QTemporaryDir nowhere;
    crypto::setModuleFolder(nowhere.path());
    // The module folder is reset before the expectations, so a failure here does not leave the
    // provider missing for later tests.
    const QString password = package::password(target());
    crypto::setModuleFolder(QString());
    EXPECT_EQ(password, QString());
    // The empty password comes back silently: nothing is queued in the shared message list.
    EXPECT_TRUE((**msgs).messages().empty());
}

}  // namespace

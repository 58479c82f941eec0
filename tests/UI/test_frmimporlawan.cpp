// The counterparty import window: as designed, the file choice with its
// cancel and its empty name, view and import with duplicates, recorded
// numbers and refused lines, a missing file, the busy pointer restored.

#include "ImportWindowTestSupport.h"

#include "UI/forms/clsLayoutManager.h"
#include "UI/interchange/frmImporLawan.h"
#include "core/interchange/LawanFile.h"

using namespace mdlLIRNQEL;
using UITest::pump;
namespace mb = Platform::mb;

namespace {

// Fixture for the counterparty import window; openWithOneOnFile seeds one stored counterparty and
// partners() reads back what an import stored.
class ImporLawanTest : public ImportWindowTest::ImportTest<frmImporLawan> {
protected:
    // The base gets a file-name pattern with one %1 slot.
    ImporLawanTest() : ImportTest(QStringLiteral("lawan%1.txt")) {}
    // The window opened with the counterparty 000000000000001 "Lama" on file.
    frmImporLawan &openWithOneOnFile()
    {
        // One stored counterparty, so a file line with the same NPWP is refused as already
        // recorded and the stored name "Lama" is kept.
        con->Execute(QStringLiteral("INSERT INTO PARTNER_INFO (NPWP_PARTNER, NAMA_WP_PARTNER) VALUES (?, ?)"),
                     {QStringLiteral("000000000000001"), QStringLiteral("Lama")});
        return open();
    }
    QStringList partners()
    {
        Platform::RecordsetPtr rs = Platform::Recordset::create();
        // Ordered by NPWP so the result can be compared as a fixed list, each entry "NPWP|name".
        rs->Open(QStringLiteral("SELECT NPWP_PARTNER, NAMA_WP_PARTNER FROM PARTNER_INFO ORDER BY 1"), con);
        QStringList out;
        for (; !rs->EOF_(); rs->MoveNext())
            out << rs->Fields(0).toString() + QLatin1Char('|') + rs->Fields(1).toString();
        return out;
    }
};

TEST_F(ImporLawanTest, TheWindowAsDesigned)
{
    frmImporLawan &f = open();
    EXPECT_EQ(f.Caption(), QStringLiteral("IMPOR FILE"));
    EXPECT_EQ(f.Label2->text(), QStringLiteral("IMPOR FILE LAWAN TRANSAKSI KE DATABASE SPT"));
    EXPECT_EQ(f.HelpContextID, 1069);
    for (QWidget *w : std::initializer_list<QWidget *>{f.lvValid, f.lvInvalid, f.cmdView, f.cmdImpor, f.cmdSearch,
                                                       f.cmdClose, f.cmdHelp})
        EXPECT_EQ(Forms::helpContextOf(w), 1069) << w->objectName().toStdString();
    // View and import stay disabled until a file name has been chosen.
    EXPECT_FALSE(f.cmdView->isEnabled());
    EXPECT_FALSE(f.cmdImpor->isEnabled());
    EXPECT_TRUE(f.pbImpor->isHidden());
    EXPECT_EQ(f.lblRefresh->text(), QString());
    EXPECT_EQ(f.lvValid->headerItem()->text(1), QStringLiteral("N.P.W.P Lawan Transaksi"));
    EXPECT_EQ(f.lvValid->columnCount(), 7);
    ASSERT_TRUE(f.layoutManager());
    // Ten controls are placed by the layout manager.
    EXPECT_EQ(f.layoutManager()->controls().size(), 10u);

    // Cancel keeps everything; a dialog without a name says so.
    click(f.cmdSearch);
    EXPECT_EQ(dialogTitle, QStringLiteral("Pilih File Yang Akan Di Impor"));
    // The first search uses the fixture's default answer, which shows no message.
    EXPECT_TRUE(scripted().messages().empty());
    // An empty answer makes the search report an empty name and keeps view disabled.
    answer = QString();
    click(f.cmdSearch);
    EXPECT_EQ(UITest::messageSummary(scripted()), "Nama File Masih Kosong");
    EXPECT_EQ(scripted().messages()[0].style, mb::Information);
    EXPECT_EQ(scripted().messages()[0].title, QStringLiteral("INFORMASI"));
    EXPECT_FALSE(f.cmdView->isEnabled());
}

TEST_F(ImporLawanTest, ViewAndImportWithDuplicatesAndRefusals)
{
    frmImporLawan &f = openWithOneOnFile();
    choose(f, "header\r\n"
              "123456782000000;PT Satu;Jl. A;ABCDE-123;021;10110\r\n"
              "000000000000001;PT Lama Baru;Jl. B;ABCDE-123;021;10110\r\n"
              "123;PT Tiga;Jl. C;ABCDE_123\r\n"
              "000000000000002;PT Empat;Jl. D;FGHIJ-456;;\r\n"
              "123456782000000;PT Satu Lagi;Jl. E;ABCDE-123;;\r\n"
              "000000000000003;PT Enam;Jl. F;KLMNO-789\r\n"
              "000000000000004;PT Tanpa CR LF;Jl. G;KLMNO-789");
    ASSERT_TRUE(f.cmdView->isEnabled());
    click(f.cmdView);
    // Column 0 numbers the list rows 1 to 5; in the refused list, column 1 holds the data-line
    // number.
    EXPECT_EQ(column(f.lvValid, 0), (QStringList{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(column(f.lvValid, 2), (QStringList{"PT Satu", "PT Lama Baru", "PT Empat", "PT Satu Lagi", "PT Enam"}));
    EXPECT_EQ(column(f.lvInvalid, 1), QStringList{"3"});
    EXPECT_EQ(column(f.lvInvalid, 2),
              QStringList{Core::lawanFile::msg::kNpwp15 + ';' + Core::lawanFile::msg::kKodeSalah});

    click(f.cmdImpor);
    // The import empties the valid list and lists its own refusals, renumbered in line order.
    EXPECT_EQ(f.lvValid->topLevelItemCount(), 0);
    EXPECT_EQ(column(f.lvInvalid, 0), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(column(f.lvInvalid, 1), (QStringList{"2", "3", "5"}));
    EXPECT_EQ(f.lvInvalid->topLevelItem(2)->text(2), QStringLiteral("Data tersebut sudah pernah direkam sebelumnnya"));
    EXPECT_EQ(UITest::messageSummary(scripted()),
              "Proses Impor data telah selesai\r\nData berhasil diimpor = 3, data gagal diimpor = 3");
    // The stored entries keep their first names: "Lama", not "PT Lama Baru", and "PT Satu", not
    // "PT Satu Lagi".
    EXPECT_EQ(partners(), (QStringList{"000000000000001|Lama", "000000000000002|PT Empat", "000000000000003|PT Enam",
                                       "123456782000000|PT Satu"}));

    // Again: every valid line is recorded now.
    scripted().clear();
    click(f.cmdImpor);
    EXPECT_EQ(UITest::messageSummary(scripted()),
              "Proses Impor data telah selesai\r\nData berhasil diimpor = 0, data gagal diimpor = 6");
    // The busy pointer set during the import has been removed.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(ImporLawanTest, AnEmptyLineAndAMissingFile)
{
    frmImporLawan &f = open();
    choose(f, "header\r\n\r\n");
    click(f.cmdView);
    EXPECT_EQ(UITest::messageSummary(scripted()), "Subscript out of range | Subscript out of range | Subscript out of "
                                                  "range | Subscript out of range");
    EXPECT_EQ(column(f.lvInvalid, 1), QStringList{"1"});

    scripted().clear();
    answer = db->path(QStringLiteral("missing.txt"));
    // The search accepts a name whose file was never written, so view and import each report one
    // error.
    click(f.cmdSearch);
    click(f.cmdView);
    click(f.cmdImpor);
    EXPECT_EQ(UITest::messageSummary(scripted()), "File Does Not Exist | File Does Not Exist");
    EXPECT_EQ(scripted().messages()[0].title, QStringLiteral("TextFile Error"));
    EXPECT_EQ(column(f.lvInvalid, 1), QStringList());  // the import emptied the refused list first
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Each box of a run stands beside the rows the run had listed when it told
// it: a short line's boxes beside the lines before it, the closing counts
// beside every refused line, a file that could not be read beside the lists
// of the last run.
TEST_F(ImporLawanTest, EachBoxStandsBesideTheRowsListedBeforeIt)
{
    frmImporLawan &f = openWithOneOnFile();
    choose(f, "header\r\n"
              "123456782000000;PT Satu;Jl. A;ABCDE-123;021;10110\r\n"
              "\r\n"
              "000000000000002;PT Tiga;Jl. C;FGHIJ-456;;\r\n"
              "000000000000001;PT Lama Baru;Jl. D;ABCDE-123;021;10110\r\n");
    const QString shortLine = QStringLiteral("Subscript out of range");
    // Each returned entry reads "box text | valid list column 1 | refused list column 1" at the
    // moment the box showed.
    EXPECT_EQ(clickWithRealBoxes(f, f.cmdView, 1), QStringList(4, shortLine + QStringLiteral(" | 123456782000000 | ")));
    EXPECT_EQ(column(f.lvValid, 1), (QStringList{"123456782000000", "000000000000002", "000000000000001"}));
    EXPECT_EQ(column(f.lvInvalid, 1), QStringList{"2"});

    EXPECT_EQ(clickWithRealBoxes(f, f.cmdImpor, 1),
              QStringList(4, shortLine + QStringLiteral(" |  | "))
                  << QStringLiteral("Proses Impor data telah selesai\r\nData berhasil diimpor = 2, data gagal diimpor "
                                    "= 2 |  | 2,4"));
    EXPECT_EQ(partners(), (QStringList{"000000000000001|Lama", "000000000000002|PT Tiga", "123456782000000|PT Satu"}));

    clickWithRealBoxes(f, f.cmdView, 1);
    answer = db->path(QStringLiteral("missing.txt"));
    click(f.cmdSearch);
    // A failed read at view leaves the lists of the previous view in place.
    EXPECT_EQ(clickWithRealBoxes(f, f.cmdView, 1),
              QStringList{QStringLiteral("File Does Not Exist | 123456782000000,000000000000002,000000000000001 | 2")});
    // With real boxes, none of the messages reach the scripted record.
    EXPECT_TRUE(scripted().messages().empty()) << UITest::messageSummary(scripted()).toStdString();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(ImporLawanTest, AFailedLookUpIsToldInTurnAndTheLineIsNotStored)
{
    frmImporLawan &f = open();
    choose(f, "header\r\n123456782000000;PT Satu;Jl. A;ABCDE-123;021;10110\r\n");
    // A table of the same name that the look-up cannot read.
    gCon->Execute(QStringLiteral("CREATE TEMP TABLE PARTNER_INFO (x)"));
    click(f.cmdImpor);
    // Dropped right away, so partners() reads the real table again.
    gCon->Execute(QStringLiteral("DROP TABLE temp.PARTNER_INFO"));
    // The look-up's failure, the error of reading what it did not open, the counts.
    const auto &m = scripted().messages();
    ASSERT_EQ(m.size(), 3u) << UITest::messageSummary(scripted()).toStdString();
    EXPECT_EQ(m[0].style, mb::OKOnly);
    EXPECT_TRUE(m[0].text.contains(QStringLiteral("NPWP_PARTNER"))) << m[0].text.toStdString();
    EXPECT_EQ(m[1].text, QStringLiteral("Operation is not allowed when the object is closed."));
    EXPECT_EQ(m[1].style, mb::OKOnly);
    EXPECT_EQ(m[2].text, QStringLiteral("Proses Impor data telah selesai\r\nData berhasil diimpor = 0, data gagal diimpor = 1"));
    // A line whose look-up failed is refused as unchecked rather than stored.
    EXPECT_EQ(column(f.lvInvalid, 2), QStringList{QStringLiteral("Data tidak dapat diperiksa")});
    EXPECT_EQ(partners(), QStringList());
}

}  // namespace

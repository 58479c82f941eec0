// The main sheet print: the form's texts by control name, the marks, the
// signers, the attachment notes and their list, and what a print does when
// a value cannot be read.

#include "ReportFixture.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace ReportTest;
using Platform::report::Document;

namespace {

const Values kSheet{{"JmlA11", "1500000"}, {"JmlA12", "0"},       {"JmlA13", "-1500"},   {"JmlA21", "2000"},
                    {"JmlA22", "0"},       {"JmlA23", "2000"},    {"JmlB1", "12345678"}, {"JmlB2", "0"},
                    {"JmlB3", "12345678"}, {"chkLamp1", "1"},     {"chkLamp2", "0"},     {"chkLamp2LmbrPPn", "0"},
                    {"chkLamp2RpPPn", "250000"}, {"chkLamp2LmbrPPnBM", "2"}, {"chkLamp2RpPPnBM", "0"},
                    {"OptKuasa", "1"},     {"OptPengurus", "0"},  {"TglSPT", "20/03/2008"}};

class MainSheetPrint : public ::ReportTest::ReportTest {};

TEST_F(MainSheetPrint, FillsTheFormFromProfileSheetAndArguments)
{
    profile();
    mainSheet(kSheet);
    note(4, QStringLiteral("Daftar rincian kontrak"));
    const auto docs = printMain();
    ASSERT_EQ(docs.size(), 1u);  // one note stands on the sheet: no list
    const Document &doc = *docs.front();
    ASSERT_EQ(doc.pageCount(), 1);
    const std::map<QString, QString> expected{
        {"lblNmPKP", "PT Pemungut Contoh"}, {"lblAlamat", "Jl. Merdeka 1"}, {"lblUsaha", "Perdagangan"},
        {"lblTelp", "021-5550123"}, {"lblPembetulan", "0 ( Nol )"},
        {"Y1", "0"}, {"Y2", "3"}, {"Y3", "0"}, {"Y4", "3"}, {"Y5", "2"}, {"Y6", "0"}, {"Y7", "0"}, {"Y8", "8"},
        {"lblJmlIA1PPN", "1.500.000"}, {"lblJmlIA1PPnBM", "0"}, {"lblJmlIA1Tot", "(1.500)"},
        {"lblJmlIA2PPN", "2.000"}, {"lblJmlBPPN", "12.345.678"}, {"lblJmlBTot", "12.345.678"},
        {"lblChkLamp1", "X"}, {"lblChkLamp2", ""}, {"lblLmbSSPPPN", "0"}, {"lblRpSSPPPN", "250.000"},
        {"lblLmbSSPPPnBM", "2"}, {"lblRpSSPPPnBM", "0"},
        {"lblKotaTanggal", "Jakarta, 20 Maret 2008"},
        {"ChkKuasa", "X"}, {"lblNamaKuasa", "Sari Dewi"}, {"lblJabatanKuasa", "Konsultan"},
        {"ChkPemungut", ""}, {"lblNamaPengurus", ""}, {"lblJabatanPengurus", ""},
        {"lblChkLamp3", "X"}, {"lblKetLamp3", "Daftar rincian kontrak"}};
    for (const auto &[control, text] : expected)
        EXPECT_EQ(textOf(doc, control), text) << control.toStdString();
    QString digits;
    for (int i = 1; i <= 15; ++i)
        digits += textOf(doc, QStringLiteral("Z%1").arg(i));
    EXPECT_EQ(digits, kNpwp);
    EXPECT_TRUE((*msgs)->messages().empty()) << (*msgs)->texts().join(QLatin1Char('|')).toStdString();
    // Every printed text stands inside its box.
    for (const auto &item : doc.pages()[0].items)
        EXPECT_TRUE(Platform::report::textFits(item)) << item.text.toStdString() << " in " << item.rect.width() << " x "
                                                      << item.rect.height();
}

TEST_F(MainSheetPrint, ASheetStoredWithTheShortTaxpayerNumberPrintsTheSame)
{
    profile();
    mainSheet(kSheet);
    const auto whole = printMain();
    ASSERT_EQ(whole.size(), 1u);
    con->Execute(QStringLiteral("DELETE FROM DS_FORM_INDUK"));
    Values shortKey = kSheet;
    shortKey["NPWP"] = kNpwp.mid(1);  // the leading zero dropped, as sheets stored earlier carry it
    mainSheet(shortKey);
    const auto stored = printMain();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored.front()->allTexts(), whole.front()->allTexts());
    EXPECT_TRUE((*msgs)->messages().empty()) << (*msgs)->texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(MainSheetPrint, SignersAndCorrectionWords)
{
    profile();
    struct Case {
        QString kuasa, pengurus;
        int corr;
        QString correction;
        QStringList marks;  // ChkKuasa, ChkPemungut, lblNamaKuasa, lblNamaPengurus
    } cases[] = {
        {"1", "1", 25, "25 ( Dua  Puluh  Lima )", {"X", "X", "Sari Dewi", "Budi Santoso"}},
        {"0", "0", 19, "19 ( Sembilan Belas )", {"", "", "", ""}},
        {"", "1", 100, "100 ()", {"", "X", "", "Budi Santoso"}},  // an empty choice chooses no signer
    };
    for (const Case &c : cases) {
        Values v = kSheet;
        v["OptKuasa"] = c.kuasa;
        v["OptPengurus"] = c.pengurus;
        mainSheet(v, 3, c.corr);
        const auto docs = printMain(3, c.corr);
        ASSERT_EQ(docs.size(), 1u);
        EXPECT_EQ(textOf(*docs[0], "lblPembetulan"), c.correction);
        EXPECT_EQ((QStringList{textOf(*docs[0], "ChkKuasa"), textOf(*docs[0], "ChkPemungut"),
                               textOf(*docs[0], "lblNamaKuasa"), textOf(*docs[0], "lblNamaPengurus")}),
                  c.marks)
            << c.corr;
    }
    EXPECT_TRUE((*msgs)->messages().empty());
}

TEST_F(MainSheetPrint, NotesLineAndListByTheNumberOfNotes)
{
    profile();
    mainSheet(kSheet);
    // None: the line and its box stay empty, no list.
    auto docs = printMain();
    ASSERT_EQ(docs.size(), 1u);
    EXPECT_EQ(textOf(*docs[0], "lblChkLamp3"), "");
    EXPECT_EQ(textOf(*docs[0], "lblKetLamp3"), "");

    // Several: "Terlampir." on the sheet and the list, shown before the sheet, in the order of the notes' numbers.
    note(7, QStringLiteral("Catatan tujuh"));
    note(2, QStringLiteral("Catatan dua"));
    note(5, QVariant());  // a note without text prints an empty line and the list goes on
    docs = printMain();
    ASSERT_EQ(docs.size(), 2u);
    const Document &list = *docs[0];
    const Document &sheet = *docs[1];
    EXPECT_EQ(list.title(), QStringLiteral("LAMPIRAN PPN KOVA QEL"));
    EXPECT_EQ(textOf(sheet, "lblChkLamp3"), "X");
    EXPECT_EQ(textOf(sheet, "lblKetLamp3"), "Terlampir.");
    EXPECT_EQ(list.allTexts().value("KETERANGAN"),
              (QStringList{QStringLiteral("Catatan dua"), QString(), QStringLiteral("Catatan tujuh")}));
    EXPECT_EQ(textOf(list, "lblNama"), ": PT Pemungut Contoh");
    EXPECT_EQ(textOf(list, "lblNPWP"), ": 01.234.567.8-901.234");
    EXPECT_EQ(textOf(list, "lbmMasa"), ": 03 s.d 03 - 2008");
    EXPECT_EQ(textOf(list, "lblPembetulan"), ": 0 ( Nol )");
    EXPECT_TRUE((*msgs)->messages().empty());
}

TEST_F(MainSheetPrint, LongNotesListRepeatsItsHeadOnEveryPage)
{
    profile();
    mainSheet(kSheet);
    for (int k = 1; k <= 60; ++k)
        note(k, QStringLiteral("Catatan nomor %1").arg(k));
    const auto docs = printMain();
    ASSERT_EQ(docs.size(), 2u);
    const Document &list = *docs[0];
    ASSERT_GT(list.pageCount(), 1);
    QStringList all;
    for (int p = 0; p < list.pageCount(); ++p) {
        EXPECT_EQ(list.texts(p).value("lblNama"), QStringList{": PT Pemungut Contoh"}) << p;
        all += list.texts(p).value("KETERANGAN");
    }
    ASSERT_EQ(all.size(), 60);
    EXPECT_EQ(all.front(), "Catatan nomor 1");
    EXPECT_EQ(all.back(), "Catatan nomor 60");
}

TEST_F(MainSheetPrint, UnreadableValuesGiveNoMarkNoSignerAndNoEarlierName)
{
    // An earlier print of another taxpayer that could read its name.
    profile(QStringLiteral("099999999999999"), QStringLiteral("PT Lain"));
    // No profile row and no sheet row for this one; two notes, so the list is printed.
    note(1, QStringLiteral("Satu"));
    note(2, QStringLiteral("Dua"));
    const auto docs = printMain();
    ASSERT_EQ(docs.size(), 2u);
    const Document &sheet = *docs[1];
    for (const char *control : {"lblNmPKP", "lblAlamat", "Z1", "Z15", "lblKotaTanggal", "lblChkLamp1",
                                "lblChkLamp2", "ChkKuasa", "ChkPemungut", "lblNamaKuasa", "lblNamaPengurus",
                                "lblLmbSSPPPN", "lblRpSSPPPN"})
        EXPECT_EQ(textOf(sheet, control), "") << control;
    EXPECT_EQ(textOf(sheet, "lblJmlBTot"), "0");
    EXPECT_EQ(textOf(sheet, "Y8"), "8");  // the arguments still print
    EXPECT_EQ(textOf(*docs[0], "lblNama"), ": ");
    // One message per value read: 20 of the profile, 9 amounts, 4 payment-slip values, the city and date
    // line, and the two marks and two signer choices whose reads fail without giving a mark.
    EXPECT_EQ((*msgs)->messages().size(), 20u + 9u + 4u + 1u + 4u)
        << (*msgs)->texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(MainSheetPrint, FailedNotesQueryAndBadDateAreReportedAndMarkNothing)
{
    profile();
    Values v = kSheet;
    v["TglSPT"] = "31/02/2008";
    v["chkLamp1"] = "";  // Null: no mark, no message
    mainSheet(v);
    note(1, QStringLiteral("Satu"));
    con->Execute(QStringLiteral("ALTER TABLE Detail_Lampiran RENAME TO Detail_Lampiran_Lama"));
    const auto docs = printMain();
    ASSERT_EQ(docs.size(), 1u);
    EXPECT_EQ(textOf(*docs[0], "lblKotaTanggal"), "");
    EXPECT_EQ(textOf(*docs[0], "lblChkLamp1"), "");
    EXPECT_EQ(textOf(*docs[0], "lblChkLamp3"), "");
    EXPECT_EQ(textOf(*docs[0], "lblKetLamp3"), "");
    const QStringList texts = (*msgs)->texts();
    ASSERT_EQ(texts.size(), 3) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(texts[0], "Type mismatch");
    EXPECT_TRUE(texts[1].startsWith("Koneksi ke Database Gagal"));  // the library's own message
}

TEST_F(MainSheetPrint, PdfHoldsTheValuesOnAFolioPage)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "poppler-utils not installed";
    profile();
    mainSheet(kSheet);
    const auto docs = printMain();
    ASSERT_EQ(docs.size(), 1u);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("induk.pdf"));
    ASSERT_TRUE(docs[0]->exportPdf(pdf));
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    ASSERT_TRUE(info.waitForFinished());
    EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput()).contains(QLatin1String("612 x 936 pts")));
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished());
    const QString body = QString::fromUtf8(text.readAllStandardOutput());
    for (const char *value : {"KOVA", "F.9.0.71.05", "PT Pemungut Contoh", "Jakarta, 20 Maret 2008", "1.500.000",
                              "(1.500)", "12.345.678", "Sari Dewi", "0 ( Nol )"})
        EXPECT_TRUE(body.contains(QLatin1String(value))) << value;
}

}  // namespace

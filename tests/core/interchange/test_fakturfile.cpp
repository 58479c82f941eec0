// The invoice interchange file as bytes: the fixed header, lines of 19
// fields in Windows-1252 with CR LF and without quoting, the values the file
// cannot carry, and the split of a line back into its fields.

#include "core/interchange/FakturFile.h"

#include <gtest/gtest.h>

namespace {

namespace file = Core::fakturFile;

QStringList nineteen(const QString &name)
{
    QStringList f;
    for (int i = 0; i < FakturFields::kLineFieldCount; ++i)
        f << QString::number(i);
    f[FakturFields::NamaLawan] = name;
    return f;
}

TEST(FakturFile, TheHeaderIsFixed)
{
    const QString h = file::headerLine();
    // 284 characters: the 19 labels with their 18 separators between them. Renaming any label
    // changes this count as well as the text below.
    EXPECT_EQ(h.size(), 284);
    EXPECT_EQ(h, QStringLiteral("Kode Lampiran;Kode Transaksi;Kode Status;Kode Dokumen;NPWP Lawan Transaksi;"
                                "Nama Lawan Transaksi;Kode Cabang;Digit Tahun;No Seri FP / No Nota Retur;"
                                "Tanggal Faktur;Masa Pajak;Tahun Pajak;Pembetulan;Tanggal Tagih;Tanggal Setor PPN;"
                                "Tanggal Setor PPn BM;Jumlah DPP;Jumlah PPN;Jumlah PPn BM"));
    // Splitting the header on the separator must give one label per field index, so the header and
    // the FakturFields indexes used for lines stay in step.
    const QStringList labels = h.split(QLatin1Char(';'));
    ASSERT_EQ(labels.size(), FakturFields::kLineFieldCount);
    EXPECT_EQ(labels[FakturFields::KodeLampiran], QStringLiteral("Kode Lampiran"));
    EXPECT_EQ(labels[FakturFields::NoSeri], QStringLiteral("No Seri FP / No Nota Retur"));
    EXPECT_EQ(labels[FakturFields::TanggalSetorPPnBM], QStringLiteral("Tanggal Setor PPn BM"));
    EXPECT_EQ(labels[FakturFields::JumlahPPnBM], QStringLiteral("Jumlah PPn BM"));
    EXPECT_FALSE(h.contains(QLatin1Char('\r')) || h.contains(QLatin1Char('\n')));
}

TEST(FakturFile, ALineIsItsFieldsInWindows1252ThenCrLf)
{
    // The buffer starts as "x" to show that appendLine adds its line after what the buffer already
    // holds rather than replacing it.
    QByteArray out("x");
    ASSERT_TRUE(file::appendLine(out, nineteen(QStringLiteral("M\u00fcller \"&\" S\u00f6hne, \u20ac?"))));
    EXPECT_EQ(out, QByteArray("x0;1;2;3;4;M\xfcller \"&\" S\xf6hne, \x80?;6;7;8;9;10;11;12;13;14;15;16;17;18\r\n"));
    // 18 separators for 19 fields: quotes, commas, an ampersand and a question mark in the name
    // add no quoting and no extra field.
    EXPECT_EQ(out.count(';'), 18);

    // Empty fields stay empty: no blanks, no quotes, no filling.
    QStringList blank = nineteen(QString());
    blank[FakturFields::KodeTransaksi] = QString();
    out.clear();
    ASSERT_TRUE(file::appendLine(out, blank));
    EXPECT_EQ(out, QByteArray("0;;2;3;4;;6;7;8;9;10;11;12;13;14;15;16;17;18\r\n"));
}

TEST(FakturFile, AValueTheFileCannotCarryLeavesTheLineOut)
{
    struct Case {
        const char *what;
        QString value;
        // The flags differ only where a value has no separator or line end but has a character
        // with no byte in the code page. canCarry accepts such a value, but appendLine refuses the
        // line.
        bool separatorFree;  // canCarry
        bool carried;        // appendLine
    };
    const Case cases[] = {
        {"separator", QStringLiteral("PT A;B"), false, false},
        {"carriage return", QStringLiteral("PT A\rB"), false, false},
        {"line feed", QStringLiteral("PT A\nB"), false, false},
        {"no byte in the code page", QStringLiteral("PT \u0100"), true, false},
        {"outside the basic plane", QStringLiteral("PT \U0001F600"), true, false},
        {"a question mark of its own", QStringLiteral("PT ?"), true, true},
        {"the top of the code page", QStringLiteral("\u00ff\u0178\u2122"), true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(file::canCarry(c.value), c.separatorFree);
        // The buffer is filled beforehand so that a refused line can be seen to leave it exactly
        // as it was, with nothing partly written.
        QByteArray out("kept");
        EXPECT_EQ(file::appendLine(out, nineteen(c.value)), c.carried);
        if (!c.carried)
            EXPECT_EQ(out, QByteArray("kept"));
    }
}

TEST(FakturFile, ALineSplitsBackIntoItsFields)
{
    const QStringList fields = nineteen(QStringLiteral("PT Mitra"));
    // joinLine and splitLine undo each other for a line of plain fields.
    EXPECT_EQ(file::splitLine(file::joinLine(fields)), fields);
    EXPECT_EQ(file::splitLine(QStringLiteral("2;;1")), (QStringList{"2", "", "1"}));
    // A lone separator gives two empty fields, but an empty text gives no field at all.
    EXPECT_EQ(file::splitLine(QStringLiteral(";")), (QStringList{"", ""}));
    EXPECT_TRUE(file::splitLine(QString()).isEmpty());
}

}  // namespace

// The entry dialog's look-ups: the codes of the reference tables and the
// lines of their pop-up lists, the restricted document-kind list, the checks
// and the look-up of a counterparty number, and the taxpayer's own invoice
// code.

#include "TestSupport.h"

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "Platform/DataAccess.h"
#include "core/entry/EntryLookups.h"

namespace {

using namespace Core::entry;
namespace mb = Platform::mb;

// Both are 15-digit numbers that partnerNumberCheck accepts, as the last two counterparty cases
// show; kOwn is also the NPWP under which the profile row is stored and read.
const QString kOwn = QStringLiteral("123456782012000");
const QString kPartner = QStringLiteral("240012341034000");

class EntryLookupsTest : public TestSupport::DatabaseTest {
protected:
    // The library object is handed to each look-up together with the connection. Its failures come
    // back inside the Result. Each test checks that msgs stays empty, so nothing reaches the user
    // on its own.
    ClsKOVAQEL lib;
};

TEST_F(EntryLookupsTest, ACodeFindsItsDescription)
{
    struct Case {
        CodeTable table;
        int code;
        bool found;
        const char *description;
    };
    // A code one past a table's last row (3, 6 or 10) gives an empty optional, not a failure. For
    // InvoiceCode the int 7 finds the row whose code the lists print as "07".
    const Case cases[] = {
        {CodeTable::Attachment, 1, true, "Lampiran 1 - PPN dan PPnBM yang dipungut oleh Bendahara Pemerintah"},
        {CodeTable::Attachment, 3, false, ""},
        {CodeTable::Transaction, 2, true, "Dipungut oleh Bendahara Pengeluaran"},
        {CodeTable::DocumentKind, 5, true, "Faktur Pajak Pengganti"},
        {CodeTable::DocumentKind, 6, false, ""},
        {CodeTable::InvoiceCode, 7, true, "Penyerahan yang PPN-nya Tidak Dipungut"},  // the code 07
        {CodeTable::InvoiceCode, 8, true, "Penyerahan yang Dibebaskan dari PPN"},
        {CodeTable::InvoiceCode, 10, false, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        // ok() speaks only of the read. A code that is missing is still ok, with an empty
        // optional, which keeps "not found" apart from "could not read".
        const Platform::Result<std::optional<QString>> r = lookUpCode(con, lib, c.table, c.code);
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(r->has_value(), c.found);
        // value_or lets the not-found cases compare against their empty description, so one
        // expectation serves both outcomes.
        EXPECT_EQ(r->value_or(QString()), QString::fromLatin1(c.description));
    }
    EXPECT_TRUE((**msgs).messages().empty());
    // codeNotFound is given no connection: it only builds the per-table text that the dialog shows
    // when a code is absent.
    EXPECT_EQ(codeNotFound(CodeTable::Attachment), QStringLiteral("Detail Lampiran Tidak Ada"));
    EXPECT_EQ(codeNotFound(CodeTable::Transaction), QStringLiteral("Detail Transaksi Tidak Ada"));
    EXPECT_EQ(codeNotFound(CodeTable::DocumentKind), QStringLiteral("Detail Dokumen Tidak Ada"));
    EXPECT_EQ(codeNotFound(CodeTable::InvoiceCode), QStringLiteral("Detail Kode Faktur Tidak Ada"));

    // A table that cannot be read: the library's failure, nothing read, nothing shown.
    con->Execute(QStringLiteral("DROP TABLE REF_TRANS"));
    // With REF_TRANS dropped, the read fails. The Result then carries the library's
    // connection-failure text instead of a value.
    const Platform::Result<std::optional<QString>> failed = lookUpCode(con, lib, CodeTable::Transaction, 1);
    EXPECT_FALSE(failed.ok());
    EXPECT_EQ(failed.failure().text,
              QStringLiteral("Koneksi ke Database Gagal, Silahkan Cek Kembali Koneksi / Database Yang Anda Gunakan !"));
    EXPECT_TRUE((**msgs).messages().empty());
}

TEST_F(EntryLookupsTest, TheLinesOfAPopUpListAndTheRestrictedKindList)
{
    // Each line is "code | description", in code order. The document-kind table holds five rows.
    const Platform::Result<QStringList> kinds = listLines(con, lib, CodeTable::DocumentKind);
    ASSERT_TRUE(kinds.ok());
    EXPECT_EQ(*kinds, (QStringList{QStringLiteral("1 | Faktur Pajak Standar"), QStringLiteral("2 | Nota Retur"),
                                   QStringLiteral("3 | Dokumen Yang Diperlakukan sebagai FP Standar"),
                                   QStringLiteral("4 | Faktur Pajak Batal"),
                                   QStringLiteral("5 | Faktur Pajak Pengganti")}));
    // Invoice codes keep their two-digit form in the line ("01"), unlike the one-digit document
    // kinds.
    const Platform::Result<QStringList> codes = listLines(con, lib, CodeTable::InvoiceCode);
    ASSERT_TRUE(codes.ok());
    EXPECT_EQ(codes->size(), 9);
    EXPECT_EQ(codes->first(), QStringLiteral("01 | Penyerahan kepada selain Pemungut PPN"));

    con->Execute(QStringLiteral("DELETE FROM REF_LAMP"));
    // An emptied table is a success with no lines. The "failed" marker would appear only if the
    // read itself failed.
    EXPECT_EQ(listLines(con, lib, CodeTable::Attachment).valueOr({QStringLiteral("failed")}), QStringList());
    con->Execute(QStringLiteral("DROP TABLE REF_LAMP"));
    // Dropping the table turns the same call into a failure, distinct from the empty list above.
    EXPECT_FALSE(listLines(con, lib, CodeTable::Attachment).ok());
    EXPECT_TRUE((**msgs).messages().empty());

    struct Case {
        bool edit;
        int corr;
        const char *loaded;
        std::optional<QStringList> lines;
    };
    // Each restricted list pairs the loaded kind (1 or 3) with kind 4 alone.
    const QStringList standard{QStringLiteral("1 | Faktur Pajak Standar"), QStringLiteral("4 | Faktur Pajak Batal")};
    const QStringList treated{QStringLiteral("3 | Dokumen Yang Diperlakukan sebagai FP Standar"),
                              QStringLiteral("4 | Faktur Pajak Batal")};
    // Only an edit in a correction above 0 of a row loaded as kind 1 or 3 gets a restricted list.
    // A loaded kind 2, correction 0, or a new entry gives nullopt.
    const Case cases[] = {
        {true, 2, "1", standard}, {true, 1, "3", treated},      {true, 2, "2", std::nullopt},
        {true, 0, "1", std::nullopt}, {false, 2, "", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.loaded) + " " + std::to_string(c.corr));
        EXPECT_EQ(restrictedKindLines(c.edit, c.corr, QString::fromLatin1(c.loaded)), c.lines);
    }
}

TEST_F(EntryLookupsTest, TheCounterpartyNumber)
{
    struct Case {
        QString digits;
        QString refusal;  // empty: passes
    };
    // An empty number passes, so the field may be left blank. Fourteen digits fail on length
    // before any other rule. A number starting with nine zeros gets its own refusal.
    const Case cases[] = {
        {QString(), QString()},
        {QStringLiteral("24001234103400"), QStringLiteral("Pengisian NPWP Harus 15 Digit")},
        {QStringLiteral("000000000123456"), QStringLiteral("NPWP Yang Anda Masukkan Tidak Boleh 000000000 !")},
        {QStringLiteral("123456783012000"), QStringLiteral("NPWP Yang Anda Masukkan Tidak Valid !")},
        {kPartner, QString()},
        {kOwn, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.digits.toStdString());
        const Core::Verdict v = partnerNumberCheck(c.digits);
        // A passing verdict is mapped to the empty refusal, so one column of the table covers both
        // outcomes.
        EXPECT_EQ(!v.ok() ? v.failure().text : QString(), c.refusal);
        if (!v.ok()) {
            EXPECT_EQ(v.failure().style, mb::Information);
            EXPECT_EQ(v.failure().title, QStringLiteral("KONFIRMASI"));
            // Every refusal is an Information box titled KONFIRMASI that sends focus back to the
            // counterparty-number field.
            EXPECT_EQ(v.failure().focus, PartnerNumber);
        }
    }

    // The stored name contains a semicolon, to show that it comes back whole and is not split the
    // way entry keys are.
    con->Execute(QStringLiteral("INSERT INTO PARTNER_INFO (NPWP_PARTNER, NAMA_WP_PARTNER) VALUES (?, 'PT Mitra; Satu')"),
                 {kPartner});
    const Platform::Result<std::optional<QString>> found = lookUpPartner(con, lib, kPartner);
    ASSERT_TRUE(found.ok());
    EXPECT_EQ(*found, std::optional<QString>(QStringLiteral("PT Mitra; Satu")));
    // kOwn has no PARTNER_INFO row: the read is ok but the optional is empty.
    const Platform::Result<std::optional<QString>> missing = lookUpPartner(con, lib, kOwn);
    ASSERT_TRUE(missing.ok());
    EXPECT_FALSE(missing->has_value());
    con->Execute(QStringLiteral("DROP TABLE PARTNER_INFO"));
    EXPECT_FALSE(lookUpPartner(con, lib, kPartner).ok());
    EXPECT_TRUE((**msgs).messages().empty());
}

TEST_F(EntryLookupsTest, TheOwnInvoiceCodeOfNineCharacters)
{
    struct Case {
        QVariant stored;
        std::optional<QString> code;
    };
    // The stored code is trimmed before its length is checked, so " ABCDE-012 " still gives nine
    // characters. Eight characters, an empty string or NULL give nullopt, not a failure.
    const Case cases[] = {
        {QStringLiteral("ABCDE-012"), QStringLiteral("ABCDE-012")},
        {QStringLiteral(" ABCDE-012 "), QStringLiteral("ABCDE-012")},
        {QStringLiteral("ABCD-012"), std::nullopt},
        {QString(), std::nullopt},
        {QVariant(), std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored.toString().toStdString());
        // Each case starts from a single profile row, so no earlier case's row can answer.
        con->Execute(QStringLiteral("DELETE FROM PROFILE"));
        con->Execute(QStringLiteral("INSERT INTO PROFILE (NPWP, KODE_FAKTUR) VALUES (?, ?)"), {kOwn, c.stored});
        const Platform::Result<std::optional<QString>> code = ownInvoiceCode(con, lib, kOwn);
        ASSERT_TRUE(code.ok());
        EXPECT_EQ(*code, c.code);
    }
    // Another taxpayer's profile is not read.
    EXPECT_EQ(ownInvoiceCode(con, lib, kPartner).valueOr(QStringLiteral("failed")), std::nullopt);
    // A profile that cannot be read fails, showing nothing.
    con->Execute(QStringLiteral("DROP TABLE PROFILE"));
    EXPECT_FALSE(ownInvoiceCode(con, lib, kOwn).ok());
    EXPECT_TRUE((**msgs).messages().empty());
}

}  // namespace

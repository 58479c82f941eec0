// The return deletion: the two lists, the latest-correction look-up, the
// deletion of one return (its sheets and DATSSP rows of the signed-in
// taxpayer only, all or nothing), the refusals and failures, and the final
// message.

#include "SheetRow.h"
#include "TestSupport.h"

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "Platform/DataAccess.h"
#include "core/returns/ReturnDeletion.h"

#include <tuple>

namespace {

namespace del = Core::returnDeletion;
namespace mb = Platform::mb;
using del::Fate;

// kNpwp is the signed-in taxpayer that remove() passes to every deletion. kOther owns returns with
// the same periods and corrections, so any check that ignored the taxpayer would change the
// expected lists.
const QString kNpwp = QStringLiteral("012345678901234");
const QString kOther = QStringLiteral("098765432109876");

class CoreReturnDeletionTest : public TestSupport::DatabaseTest {
protected:
    void SetUp() override
    {
        // The base SetUp has to run before any insert, because addReturn writes through con.
        DatabaseTest::SetUp();
        // The taxpayer: March 2007 corrections 0 and 1, April 2007
        // correction 0; another taxpayer: March 2007 corrections 0 and 1.
        for (const auto &[npwp, month, corr] : {std::tuple{kNpwp, 3, 0}, std::tuple{kNpwp, 3, 1},
                                                std::tuple{kNpwp, 4, 0}, std::tuple{kOther, 3, 0},
                                                std::tuple{kOther, 3, 1}})
            addReturn(npwp, month, 2007, corr);
    }

    // A return: its three sheets, two DATSSP rows, an invoice and an
    // attachment note.
    void addReturn(const QString &npwp, int month, int year, int corr)
    {
        // Each return gets three sheet rows, so sheets() holds three identical strings per return,
        // and of(..., 3) matches exactly one deleted return.
        for (const auto &[form, sheet] : {std::pair{"KOVAQEL", "01"}, std::pair{"KOVALamp1", "02"},
                                          std::pair{"KOVALamp2", "03"}})
            TestSupport::SheetRow()
                .NPWP(npwp).KD_FORM(QString::fromLatin1(form)).JENIS_DOKUMEN(QString::fromLatin1(sheet))
                .period(month, year, corr)
                .insert(con);
        // Two DATSSP rows, A and B, per return, so payments() loses exactly two strings when that
        // return is deleted.
        for (const char *ntpn : {"A", "B"})
            con->Execute(QStringLiteral("INSERT INTO DATSSP (NPWP, MSPJK, THPJK, KDPMBTLN, NTPN) "
                                        "VALUES (?, ?, ?, ?, ?)"),
                         {npwp, month, year, corr, QString::fromLatin1(ntpn)});
        // The invoice and the attachment note are the rows that kept() reads. Every deletion test
        // expects them to stay untouched.
        TestSupport::InvoiceRow()
            .NPWP(npwp).NoSeriFaktur(QStringLiteral("0700000001")).JnsLamp(1).JnsDokumen(1).period(month, year, corr)
            .JmlDPP(1000)
            .insert(con);
        con->Execute(QStringLiteral("INSERT INTO Detail_Lampiran (NPWP, ms_pajak, th_pajak, pembetulan, kode, "
                                    "Keterangan) VALUES (?, ?, ?, ?, 1, 'Faktur Pajak')"),
                     {npwp, month, year, corr});
    }

    // The rows of a table as "npwp month/year corr", sorted.
    QStringList rows(const QString &table, const QString &month, const QString &year, const QString &corr)
    {
        // The SQL concatenation puts each table's own column names into one format. For example,
        // the taxpayer's March 2007 correction 1 reads "012345678901234 3/2007 1".
        Platform::RecordsetPtr rs = Platform::Recordset::create();
        rs->Open(QStringLiteral("SELECT NPWP || ' ' || %1 || '/' || %2 || ' ' || %3 FROM %4")
                     .arg(month, year, corr, table),
                 con);
        QStringList out;
        for (; !rs->EOF_(); rs->MoveNext())
            out << rs->Fields(0).toString();
        // Sorting makes the comparison independent of the order in which the database returns the
        // rows.
        out.sort();
        return out;
    }
    QStringList sheets() { return rows(QStringLiteral("DS_FORM_INDUK"), "MS_PAJAK", "TH_PAJAK", "KD_PEMBETULAN_KE"); }
    QStringList payments() { return rows(QStringLiteral("DATSSP"), "MSPJK", "THPJK", "KDPMBTLN"); }
    // Invoices and attachment notes, which a deletion never touches.
    QStringList kept()
    {
        return rows(QStringLiteral("DAT_FAKTUR"), "MsPjk", "ThPjk", "KdPmbtln")
               + rows(QStringLiteral("Detail_Lampiran"), "ms_pajak", "th_pajak", "pembetulan");
    }
    // Every row of the return, as rows() gives them.
    static QStringList of(const QString &npwp, const QString &periodAndCorr, int count)
    {
        // All rows of one return read the same, so of(kNpwp, "3/2007 1", 3) is just three equal
        // strings.
        return QStringList(count, npwp + QLatin1Char(' ') + periodAndCorr);
    }
    static QStringList without(QStringList all, const QStringList &gone)
    {
        // removeOne drops a single occurrence per entry, so duplicates are subtracted by count.
        // Rows of kOther and of other corrections with different text stay in the list.
        for (const QString &g : gone)
            all.removeOne(g);
        return all;
    }
    static Core::ListRow row(const QString &npwp, const QString &period, const QString &corr)
    {
        // Builds a row shaped like the ones the lists give: ordinal "1", the SPT text, the main
        // form, the period and the correction as texts, and the owner as key.
        return {{QStringLiteral("1"), del::kSptText, del::kMainForm, period, corr}, npwp};
    }
    Fate remove(const QString &npwp, const QString &period, const QString &corr)
    {
        // The signed-in taxpayer is always kNpwp and only the row's key varies, which is how
        // OtherTaxpayer is reached. The whole result is kept in last so a test can read its
        // failure afterwards.
        last = del::deleteReturn(con, lib, kNpwp, row(npwp, period, corr));
        return last.fate;
    }
    // The returned failure of a call to the core; the windows show it.
    static void expectConnectionFailure(const Platform::Outcome &failed)
    {
        // The ASSERT returns from this helper before failure() is read on a success.
        ASSERT_FALSE(failed.ok());
        EXPECT_EQ(failed.failure().title, QStringLiteral("CONNECTION ERRROR"));
        EXPECT_EQ(failed.failure().style, mb::Critical);
    }

    // shown() is the scripted message sink; the tests check that the core itself displays nothing.
    Platform::ScriptedMessages &shown() { return **msgs; }

    ClsKOVAQEL lib;
    del::ReturnRemoval last;
};

TEST_F(CoreReturnDeletionTest, TheListOfAllReturnsShowsEveryMainSheetNewestFirst)
{
    // A return of another tax kind is not listed: the deletion cannot remove it.
    addReturn(kNpwp, 12, 2006, 0);
    // This return's sheets get tax kind '999' below; none of the others is touched, since the
    // UPDATE selects month 11 only.
    addReturn(kNpwp, 11, 2006, 0);
    con->Execute(QStringLiteral("UPDATE DS_FORM_INDUK SET KD_JENIS_PAJAK = '999' WHERE MS_PAJAK = 11"));
    // Six rows are expected: the five setup returns plus 12/2006, without the '999' return.
    const std::vector<Core::ListRow> all = del::allReturns(con, lib).value();
    QStringList texts, keys;
    for (const Core::ListRow &r : all) {
        texts << r.texts.join(QLatin1Char('|'));
        keys << r.key;
    }
    // Newest period first and, within a period, the higher correction first; ordinals count from
    // 1. The two taxpayers' rows have equal texts, so their keys are checked apart, after sorting.
    EXPECT_EQ(texts, QStringList({"1|SPT PPN KOVA QEL|KOVAQEL|4 - 2007|0", "2|SPT PPN KOVA QEL|KOVAQEL|3 - 2007|1",
                                  "3|SPT PPN KOVA QEL|KOVAQEL|3 - 2007|1", "4|SPT PPN KOVA QEL|KOVAQEL|3 - 2007|0",
                                  "5|SPT PPN KOVA QEL|KOVAQEL|3 - 2007|0", "6|SPT PPN KOVA QEL|KOVAQEL|12 - 2006|0"}));
    keys.sort();
    EXPECT_EQ(keys, QStringList({kNpwp, kNpwp, kNpwp, kNpwp, kOther, kOther}));
    // The '999' return is left out of the month look-up as well.
    EXPECT_TRUE(del::returnsOfMonth(con, lib, kNpwp, {11, 2006}).value().empty());

    // One month: the taxpayer's own main sheets only.
    QStringList month;
    // kOther also has March 2007 corrections 0 and 1, yet only the taxpayer's own two rows may
    // come back.
    const std::vector<Core::ListRow> march = del::returnsOfMonth(con, lib, kNpwp, {3, 2007}).value();
    for (const Core::ListRow &r : march)
        month << r.texts.value(del::ColCorr) + QLatin1Char('|') + r.key;
    month.sort();
    EXPECT_EQ(month, QStringList({"0|" + kNpwp, "1|" + kNpwp}));
    EXPECT_TRUE(del::returnsOfMonth(con, lib, kNpwp, {5, 2007}).value().empty());
    EXPECT_TRUE(shown().messages().empty());

    // A failing query: the library's failure comes back and no row.
    con->Execute(QStringLiteral("ALTER TABLE DS_FORM_INDUK RENAME TO DS_FORM_INDUK_X"));
    // Both look-ups return the connection failure instead of showing it; the empty message list
    // below checks that.
    expectConnectionFailure(del::allReturns(con, lib));
    expectConnectionFailure(del::returnsOfMonth(con, lib, kNpwp, {3, 2007}));
    EXPECT_TRUE(shown().messages().empty());
}

TEST(CoreReturnDeletionRows, TheRowTextsNameTheReturn)
{
    struct Case {
        const char *period, *corr;
        bool named;
        int month, year, c;
    };
    const Case cases[] = {
        {"3 - 2007", "0", true, 3, 2007, 0},   {"12 - 2024", "10", true, 12, 2024, 10},
        {" - 2007", "0", false, 0, 0, 0},      {"3-2007", "0", false, 0, 0, 0},
        {"3 - 2007", "", false, 0, 0, 0},      {"3 - 2007 - 1", "0", false, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.period);
        // Only "month - year" with " - " between the parts and a non-empty correction is read. For
        // example "12 - 2024" with "10" gives (12, 2024, 10), while a missing month, missing
        // blanks, an empty correction or a third part give no key.
        const auto key = del::returnOf(kNpwp, QString::fromLatin1(c.period), QString::fromLatin1(c.corr));
        ASSERT_EQ(key.has_value(), c.named);
        if (key) {
            EXPECT_EQ(key->npwp, kNpwp);
            EXPECT_EQ(std::tuple(key->period.month, key->period.year, key->period.corr), std::tuple(c.month, c.year, c.c));
        }
    }
}

TEST_F(CoreReturnDeletionTest, TheLatestCorrectionIsTheTaxpayersOwn)
{
    // A May 2007 return of kOther with correction 2, which must not count for kNpwp.
    addReturn(kOther, 5, 2007, 2);
    // Only the third sheet of the taxpayer's April return is raised to 4. The look-up still
    // answers 4, so it takes the highest correction over all sheets.
    con->Execute(QStringLiteral("UPDATE DS_FORM_INDUK SET KD_PEMBETULAN_KE = 4 WHERE NPWP = ? AND MS_PAJAK = 4 "
                                "AND JENIS_DOKUMEN = '03'"),
                 {kNpwp});
    EXPECT_EQ(del::latestCorrection(con, lib, kNpwp, {3, 2007}).value(), 1);
    EXPECT_EQ(del::latestCorrection(con, lib, kNpwp, {4, 2007}).value(), 4);  // every sheet counts
    EXPECT_EQ(del::latestCorrection(con, lib, kNpwp, {5, 2007}).value(), 0);  // another taxpayer's period
    // A period without rows gives 0, not a failure.
    EXPECT_EQ(del::latestCorrection(con, lib, kNpwp, {3, 2008}).value(), 0);
    EXPECT_TRUE(shown().messages().empty());

    con->Execute(QStringLiteral("ALTER TABLE DS_FORM_INDUK RENAME TO DS_FORM_INDUK_X"));
    expectConnectionFailure(del::latestCorrection(con, lib, kNpwp, {3, 2007}));
    EXPECT_TRUE(shown().messages().empty());
}

TEST_F(CoreReturnDeletionTest, TheLatestCorrectionGoesWithItsSheetsAndPaymentsOnly)
{
    // Snapshots taken before any deletion; each expectation below subtracts only the deleted
    // return's rows.
    const QStringList allSheets = sheets(), allPayments = payments(), keptRows = kept();

    // Correction 1 is the latest for March, so it goes. kOther's March correction 1, with the same
    // period and correction, stays in both lists.
    EXPECT_EQ(remove(kNpwp, "3 - 2007", "1"), Fate::Deleted);
    EXPECT_EQ(sheets(), without(allSheets, of(kNpwp, "3/2007 1", 3)));
    EXPECT_EQ(payments(), without(allPayments, of(kNpwp, "3/2007 1", 2)));
    EXPECT_EQ(kept(), keptRows);

    // Correction 0 is now the latest.
    EXPECT_EQ(remove(kNpwp, "3 - 2007", "0"), Fate::Deleted);
    EXPECT_EQ(sheets(), without(allSheets, of(kNpwp, "3/2007 1", 3) + of(kNpwp, "3/2007 0", 3)));
    EXPECT_EQ(payments(), without(allPayments, of(kNpwp, "3/2007 1", 2) + of(kNpwp, "3/2007 0", 2)));
    EXPECT_EQ(kept(), keptRows);
    EXPECT_TRUE(shown().messages().empty());
}

TEST_F(CoreReturnDeletionTest, RefusedAndFailedRowsDeleteNothing)
{
    const QStringList allSheets = sheets(), allPayments = payments(), keptRows = kept();
    auto unchanged = [&] {
        EXPECT_EQ(sheets(), allSheets);
        EXPECT_EQ(payments(), allPayments);
        EXPECT_EQ(kept(), keptRows);
    };

    // Correction 0 is refused while correction 1 of the same period still exists.
    EXPECT_EQ(remove(kNpwp, "3 - 2007", "0"), Fate::NotLatest);
    unchanged();
    // Another taxpayer's return, although its period and correction match the
    // taxpayer's own.
    EXPECT_EQ(remove(kOther, "3 - 2007", "1"), Fate::OtherTaxpayer);
    // An empty key is treated as another taxpayer too.
    EXPECT_EQ(remove(QString(), "3 - 2007", "1"), Fate::OtherTaxpayer);
    unchanged();
    // A period that cannot be read fails before anything is deleted.
    EXPECT_EQ(remove(kNpwp, " - 2007", "1"), Fate::Failed);
    unchanged();
    // No main sheet of the return is stored, or only one of another tax
    // kind: nothing is removed, and nothing is counted as deleted.
    EXPECT_EQ(remove(kNpwp, "5 - 2007", "0"), Fate::NotFound);
    con->Execute(QStringLiteral("UPDATE DS_FORM_INDUK SET KD_JENIS_PAJAK = '999' WHERE MS_PAJAK = 4"));
    // The April sheets still exist but carry another tax kind, so they count as not found and
    // stay.
    EXPECT_EQ(remove(kNpwp, "4 - 2007", "0"), Fate::NotFound);
    unchanged();
    EXPECT_TRUE(shown().messages().empty());

    // The second statement fails: the sheets are deleted no more than the
    // payments (the library says that the change was refused).
    con->Execute(
        QStringLiteral("CREATE TRIGGER keep_ssp BEFORE DELETE ON DATSSP BEGIN SELECT RAISE(ABORT, 'no'); END"));
    EXPECT_EQ(remove(kNpwp, "3 - 2007", "1"), Fate::Failed);
    unchanged();
    EXPECT_EQ(last.failure.failure().text,
              QStringLiteral("Data tersebut tidak bisa diubah karena telah dipakai oleh data SPT anda !"));
    EXPECT_TRUE(shown().messages().empty());
    // The trigger is dropped so the following look-up failure is the only cause of failure.
    con->Execute(QStringLiteral("DROP TRIGGER keep_ssp"));

    // The look-up fails: the deletion does not go on (the payments stay).
    shown().clear();
    // With the table renamed the look-up fails. sheets() reads that same table, so only the
    // payments are checked.
    con->Execute(QStringLiteral("ALTER TABLE DS_FORM_INDUK RENAME TO DS_FORM_INDUK_X"));
    EXPECT_EQ(remove(kNpwp, "3 - 2007", "1"), Fate::Failed);
    EXPECT_EQ(payments(), allPayments);
    expectConnectionFailure(last.failure);
    EXPECT_TRUE(shown().messages().empty());
}

TEST(CoreReturnDeletionMessage, TheFinalMessageSaysWhatBecameOfTheRows)
{
    // april0 belongs to kOther; the final message uses only each row's period and correction
    // texts.
    const Core::ListRow march1{{"1", del::kSptText, del::kMainForm, "3 - 2007", "1"}, kNpwp};
    const Core::ListRow march0{{"2", del::kSptText, del::kMainForm, "3 - 2007", "0"}, kNpwp};
    const Core::ListRow april0{{"3", del::kSptText, del::kMainForm, "4 - 2007", "0"}, kOther};
    struct Case {
        std::vector<del::RowFate> results;
        QString text;
        int style;
    };
    // All deleted gives the short success text. NotLatest rows, alone or beside deletions, give
    // the short not-latest text. Other mixes give a Critical summary: counts first, then one
    // CRLF-separated line per failed row in input order, e.g. "1 Data" deleted and "3 Data" failed
    // in the fourth case.
    const Case cases[] = {
        {{{march1, Fate::Deleted}, {march0, Fate::Deleted}}, "Data Berhasil Dihapus", mb::Information},
        {{{march1, Fate::NotLatest}}, "Data Gagal Dihapus, Karena Bukan Pembetulan Terakhir", mb::Information},
        {{{march0, Fate::NotLatest}, {march1, Fate::Deleted}},
         "Data Gagal Dihapus, Karena Bukan Pembetulan Terakhir", mb::Information},
        {{{march1, Fate::Failed}, {march0, Fate::NotLatest}, {april0, Fate::OtherTaxpayer},
          {april0, Fate::Deleted}},
         "Data Berhasil Dihapus : 1 Data.\r\nData Gagal Dihapus : 3 Data.\r\n"
         "Masa Pajak 3 - 2007 Pembetulan 1 : Terjadi Kesalahan Pada Database\r\n"
         "Masa Pajak 3 - 2007 Pembetulan 0 : Bukan Pembetulan Terakhir\r\n"
         "Masa Pajak 4 - 2007 Pembetulan 0 : Bukan SPT Wajib Pajak Yang Aktif",
         mb::Critical},
        {{{march1, Fate::Deleted}, {march0, Fate::NotFound}},
         "Data Berhasil Dihapus : 1 Data.\r\nData Gagal Dihapus : 1 Data.\r\n"
         "Masa Pajak 3 - 2007 Pembetulan 0 : Data SPT Tidak Ditemukan",
         mb::Critical},
    };
    for (const Case &c : cases) {
        const Core::Refusal m = del::finalMessage(c.results);
        EXPECT_EQ(m.text, c.text);
        EXPECT_EQ(m.style, c.style);
        EXPECT_EQ(m.title, QStringLiteral("INFORMASI"));
    }
}

}  // namespace

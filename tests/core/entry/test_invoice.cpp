// The invoice the save-time checks hand to the save: the dialog's values as
// the row stores them, and the values that cannot be stored.

#include "EntryTestSupport.h"

#include "core/entry/EntryLayout.h"
#include "core/entry/Invoice.h"

#include <functional>

namespace {

namespace ce = Core::entry;
using namespace EntryTest;

// Feeds one fully filled dialog through invoiceOf and checks every converted field, then a new
// credit note that leaves the optional parts empty.
TEST(EntryInvoice, TheValuesAsTheRowStoresThem)
{
    ce::EntryValues v = replacement(5, 2007, 1, QDate(2007, 6, 10));
    v.rowId = 42;
    v.attachment = QStringLiteral("1");
    v.transaction = QStringLiteral("2");
    // Parentheses mark a negative amount and dots are thousands separators, so "(1.500.000)" must
    // come back as -1500000; the ppn below also shows that surrounding spaces are dropped.
    v.dpp = QStringLiteral("(1.500.000)");
    v.ppn = QStringLiteral(" 150.000 ");
    v.ppnbm = QStringLiteral("-2.000");
    v.invoiceCode = QStringLiteral("1");
    // With the PPnBM date box off, ppnbmPaid must stay nullopt; with billing on, billing takes the
    // shown text and ppnPaid becomes 10 July 2007.
    v.ppnbmDateEnabled = false;
    v.billingEnabled = true;
    v.billingClip = QStringLiteral("01072007");
    v.billingShown = QStringLiteral("01/07/2007");
    v.keyInput = QStringLiteral("0000700000005;51;") + kPartner;
    v.loadedReplaced = QStringLiteral("0100000700000002");
    v.loadedSerial = QStringLiteral("0700000005");
    // The loaded date uses day/month/year, so "31/05/2007" must parse to 31 May 2007.
    v.loadedDate = QStringLiteral("31/05/2007");

    const Platform::Result<ce::Invoice> r = ce::invoiceOf(v);
    ASSERT_TRUE(r.ok()) << r.failure().text.toStdString();
    const ce::Invoice &i = *r;
    EXPECT_EQ(i.rowId, 42);
    EXPECT_EQ(i.npwp, kOwn);
    EXPECT_EQ(i.period.month, 5);
    EXPECT_EQ(i.period.year, 2007);
    EXPECT_EQ(i.period.corr, 1);
    EXPECT_FALSE(i.isNew);
    EXPECT_EQ(i.attachment, 1);
    EXPECT_EQ(i.transaction, 2);
    EXPECT_EQ(i.partner, kPartner);
    EXPECT_EQ(i.partnerName, QStringLiteral("PT Mitra"));
    EXPECT_EQ(i.dpp, -1500000);
    EXPECT_EQ(i.ppn, 150000);
    EXPECT_EQ(i.ppnbm, -2000);
    EXPECT_EQ(i.invoiceDate, QDate(2007, 6, 10));
    EXPECT_EQ(i.kind, 51);
    EXPECT_EQ(i.kindDigit(), 5);
    EXPECT_TRUE(i.ownSerial());
    EXPECT_EQ(i.invoiceCode, QStringLiteral("011"));
    EXPECT_EQ(i.branch, QStringLiteral("000"));
    EXPECT_EQ(i.serial, QStringLiteral("0700000005"));
    EXPECT_EQ(i.typedSerial, QStringLiteral("00000005"));
    EXPECT_EQ(i.billing, QStringLiteral("01/07/2007"));
    EXPECT_EQ(i.ppnPaid, std::optional<QDate>(QDate(2007, 7, 10)));
    EXPECT_EQ(i.ppnbmPaid, std::nullopt);
    // The replaced number differs from the loaded one, so replaced is not copied from
    // loadedReplaced.
    EXPECT_EQ(i.replaced, QStringLiteral("0100000700000001"));
    EXPECT_EQ(i.loadedReplaced, QStringLiteral("0100000700000002"));
    EXPECT_EQ(i.loadedSerial, QStringLiteral("0700000005"));
    EXPECT_EQ(i.loadedDate, std::optional<QDate>(QDate(2007, 5, 31)));

    // A new credit note: no transaction, a closed billing box, no replaced
    // number loaded.
    ce::EntryValues note = invoice();
    note.kind = QStringLiteral("2");
    // With no year digits and a serial such as "RET-1", ownSerial() must be false and the serial
    // kept as typed.
    note.yearDigits.clear();
    note.serial = QStringLiteral("RET-1");
    note.billingClip = QStringLiteral("01072007");
    const Platform::Result<ce::Invoice> n = ce::invoiceOf(note);
    ASSERT_TRUE(n.ok());
    EXPECT_TRUE(n->isNew);
    EXPECT_EQ(n->transaction, 0);
    EXPECT_EQ(n->kind, 2);
    EXPECT_FALSE(n->ownSerial());
    EXPECT_EQ(n->serial, QStringLiteral("RET-1"));
    EXPECT_EQ(n->billing, QString());
    EXPECT_EQ(n->loadedDate, std::nullopt);
}

// Amounts round half away from zero to whole rupiah, e.g. "-2,5" becomes -3 and shows as "(3)".
TEST(EntryInvoice, AnAmountIsStoredInWholeRupiahAsTheBoxShowsIt)
{
    struct Case {
        const char *typed;
        qint64 stored;
        const char *shown;  // what the box shows on leaving
    };
    const Case cases[] = {
        {"1.000,4", 1000, "1.000"},
        {"1.000,5", 1001, "1.001"},
        {"-2,5", -3, "(3)"},
        {"(0,5)", -1, "(1)"},
        {"9.007.199.254.740.993", 9007199254740992, "9.007.199.254.740.992"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        ce::EntryValues v = invoice();
        v.dpp = QString::fromLatin1(c.typed);
        const Platform::Result<ce::Invoice> r = ce::invoiceOf(v);
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(r->dpp, c.stored);
        // amountShown gets the text with the thousands dots removed, so only the comma decimal is
        // left for it to read.
        QString plain = v.dpp;
        plain.remove(QLatin1Char('.'));
        EXPECT_EQ(ce::amountShown(plain), QString::fromLatin1(c.shown));
    }
}

// Each case must fail with kTypeMismatch, an OK-only button and an empty title.
TEST(EntryInvoice, AValueThatCannotBeStoredIsATypeMismatch)
{
    const std::function<void(ce::EntryValues &)> cases[] = {
        [](ce::EntryValues &v) { v.ppn = QStringLiteral("1.5x"); },
        [](ce::EntryValues &v) { v.ppnbm.clear(); },
        [](ce::EntryValues &v) { v.dpp = QStringLiteral("100.000.000.000.000.000.000"); },
        [](ce::EntryValues &v) { v.attachment = QStringLiteral("A"); },
        [](ce::EntryValues &v) { v.attachment = QStringLiteral("40000"); },
        [](ce::EntryValues &v) { v.transaction = QStringLiteral("?"); },
        [](ce::EntryValues &v) { v.invoiceDate = QDate(); },
    };
    for (const auto &change : cases) {
        // Each case starts from a fresh valid invoice, so only the one changed field can cause the
        // failure.
        ce::EntryValues v = invoice();
        change(v);
        const Platform::Result<ce::Invoice> r = ce::invoiceOf(v);
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.failure().text, ce::kTypeMismatch);
        EXPECT_EQ(r.failure().style, Platform::mb::OKOnly);
        EXPECT_EQ(r.failure().title, QString());
    }
}

}  // namespace

// The entry dialog's save-time pass: each rule's refusal in its order, the
// passing paths of the five kinds, the credit-note amounts, values that
// cannot be read, the invoice-date checks, the duplicate number test and the
// kind-change rule.

#include "EntryTestSupport.h"

#include "core/entry/EntryChecks.h"

#include <functional>

namespace {

namespace ce = Core::entry;
namespace mb = Platform::mb;
using namespace EntryTest;


// Each test runs on rows this fixture adds after the base database setup, and validateChanged
// gives every case a fresh copy of the standard invoice.
class EntryChecksTest : public EntryDatabaseTest {
protected:
    void SetUp() override
    {
        // The base setup runs first, so the rows below are inserted through the connection con it
        // leaves in place.
        EntryDatabaseTest::SetUp();
        // The invoice a replacement in correction 1 of May 2007 replaces, and
        // the returns of May 2007 up to correction 1.
        add({QStringLiteral("0700000001")});
        // With the defaults of Faktur, the row added above is kind 1 of May 2007, correction 0,
        // partner kPartner, branch 000, code 010.
        addReturn(5, 2007, 0);
        addReturn(5, 2007, 1);
        // An invoice of January 2007 numbered 000.07-00000002.
        add({QStringLiteral("0700000002"), 1, 1});
    }
    // The pass over the valid invoice changed by `change`, with no message
    // recorded before.
    ce::Validation validateChanged(const std::function<void(ce::EntryValues &)> &change)
    {
        // Cases run in one loop against one scripted service, so this clear keeps a message from
        // an earlier case from failing the empty-service check of a later one.
        messages().clear();
        ce::EntryValues v = invoice();
        change(v);
        // asked forwards any question the pass raises to the scripted message service, so a
        // question is answered without a window.
        return ce::validate(con, lib, v, asked);
    }
};

TEST_F(EntryChecksTest, EachRuleRefusesWithItsMessageAndFocus)
{
    const QString &dateInvalid = ce::msg::kInvoiceDateInvalid;
    const QString &billingInvalid = ce::msg::kBillingDateInvalid;
    const QString &codeWrong = ce::msg::kReplacedCodeWrong;
    // Turns the invoice into a credit note with no year digits and a serial that is not in the
    // digits-only form. Case 12 then moves its date.
    const auto creditNote = [](ce::EntryValues &v) {
        v.kind = QStringLiteral("2");
        v.yearDigits.clear();
        v.serial = QStringLiteral("RET-1");
    };
    // A replacement of March 2007, correction 0, dated inside the tax month, so that the spoiled
    // replacedClip of cases 22 to 27 is the only thing wrong.
    const auto replacementMarch = [](ce::EntryValues &v) { v = replacement(3, 2007, 0, QDate(2007, 3, 10)); };
    // By default a refusal is Critical under the Konfirmasi title. Case 29 sets both style and
    // title, and case 30 sets only the title.
    struct Case {
        int rule;
        std::function<void(ce::EntryValues &)> change;
        QString message;
        int focus;
        int style = mb::Critical;
        QString title = ce::kKonfirmasi;
    };
    // Cases are listed in rule order, and the expected single message shows that the first failing
    // rule stops the pass. Rule 21 has no case here.
    const std::vector<Case> cases = {
        {1, [](ce::EntryValues &v) { v = ce::EntryValues(); }, ce::msg::kAttachmentMissing, ce::BoxAttachment},
        {1, [](ce::EntryValues &v) { v.attachment.clear(); }, ce::msg::kAttachmentMissing, ce::BoxAttachment},
        {2, [](ce::EntryValues &v) { v.branch = QStringLiteral(" 00 "); }, ce::msg::kBranchDigits, ce::BoxBranch},
        {3, [](ce::EntryValues &v) { v.partnerDigits = QStringLiteral("  "); },
         ce::msg::kPartnerMissing, ce::PartnerNumber},
        {4, [](ce::EntryValues &v) { v.ppnbm = QStringLiteral("-1.000.001"); }, ce::msg::kPPnBMAboveDPP, ce::BoxPPnBM},
        {5, [](ce::EntryValues &v) { v.ppn = QStringLiteral("1.000.001"); }, ce::msg::kPPNAboveDPP, ce::BoxPPN},
        {6, [](ce::EntryValues &v) { v = replacement(5, 2007, 1, QDate(2007, 6, 10)); v.replacedIndex = 0; },
         ce::msg::kChooseKind, ce::ReplacedKind},
        {7, [](ce::EntryValues &v) { v.kind = QStringLiteral("4"); }, ce::msg::kCancelledKindMissing, ce::ReplacedKind},
        {8, [](ce::EntryValues &v) { v.attachment = QStringLiteral("1"); }, ce::msg::kTransactionMissing,
         ce::BoxTransaction},
        {9, [](ce::EntryValues &v) { v.invoiceCode.clear(); }, ce::msg::kInvoiceCodeMissing, ce::BoxInvoiceCode},
        {10, [](ce::EntryValues &v) { v.kind.clear(); }, ce::msg::kKindMissing, ce::BoxKind},
        {11, [](ce::EntryValues &v) { v.serial = QStringLiteral("  "); }, ce::msg::kSerialMissing, ce::BoxSerial},
        {12, [&](ce::EntryValues &v) { creditNote(v); v.invoiceDate = QDate(2007, 4, 1); }, dateInvalid,
         ce::InvoiceDate},
        {13, [](ce::EntryValues &v) { v.invoiceDate = QDate(2007, 2, 28); }, dateInvalid, ce::InvoiceDate},
        {14, [](ce::EntryValues &v) { v.kps = true; v.invoiceDate = QDate(2007, 4, 1); }, dateInvalid, ce::InvoiceDate},
        {15, [](ce::EntryValues &v) { v.ppnDate = QDate(2007, 2, 28); }, ce::msg::kPPNDateInvalid, ce::PPNDate},
        // Also for a KPS taxpayer.
        {16, [](ce::EntryValues &v) { v.kps = true; v.ppnDate = QDate(2007, 3, 9); },
         ce::msg::kPPNBeforeInvoice, ce::PPNDate},
        {17, [](ce::EntryValues &v) {
             // The billing date is filled in with attachment and transaction both 1, since
             // attachment 1 alone stops at rule 8. 31/02/2007 is no real day.
             v.attachment = v.transaction = QStringLiteral("1");
             v.billingClip = QStringLiteral("31022007");
             v.billingShown = QStringLiteral("31/02/2007");
         },
         billingInvalid, ce::BillingDate},
        {18, [](ce::EntryValues &v) {
             // 28/02/2007 is a real day, yet it is still refused. It lies before the March 2007
             // tax month and before the invoice date of 10/03/2007.
             v.billingClip = QStringLiteral("28022007");
             v.billingShown = QStringLiteral("28/02/2007");
         },
         billingInvalid, ce::BillingDate},
        {19, [](ce::EntryValues &v) {
             // A PPnBM amount with its date enabled. The date of 28/02/2007 lies before the tax
             // month.
             v.ppnbm = QStringLiteral("1.000");
             v.ppnbmDateEnabled = true;
             v.ppnbmDate = QDate(2007, 2, 28);
         },
         ce::msg::kPPnBMDateInvalid, ce::PPnBMDate},
        {20, [](ce::EntryValues &v) {
             // For a KPS taxpayer, a PPnBM date of 9 March is one day before the invoice date of
             // 10 March.
             v.kps = true;
             v.ppnbmDateEnabled = true;
             v.ppnbmDate = QDate(2007, 3, 9);
         },
         ce::msg::kPPnBMBeforeInvoice, ce::PPnBMDate},
        {22, [&](ce::EntryValues &v) { replacementMarch(v); v.replacedClip = QStringLiteral(" "); },
         ce::msg::kReplacedNumberMissing, ce::ReplacedNumber},
        {23, [&](ce::EntryValues &v) { replacementMarch(v); v.replacedClip.chop(1); },
         ce::msg::kReplacedNumberWrong, ce::ReplacedNumber},
        {24, [&](ce::EntryValues &v) { replacementMarch(v); v.replacedClip = QStringLiteral("1000000700000001"); },
         codeWrong, ce::ReplacedNumber},
        {25, [&](ce::EntryValues &v) { replacementMarch(v); v.replacedClip = QStringLiteral("0120000700000001"); },
         codeWrong, ce::ReplacedNumber},
        {26, [&](ce::EntryValues &v) { replacementMarch(v); v.replacedClip = QStringLiteral("0100000800000001"); },
         ce::msg::kReplacedYearLater, ce::ReplacedNumber},
        {27, [&](ce::EntryValues &v) {
             // In the old format, the replaced number is a 14-character value, and this one's code
             // is refused like the wrong codes of cases 24 and 25.
             replacementMarch(v);
             v.oldFormat = true;
             v.replacedClip = QStringLiteral("ABCDE012123456");
         },
         codeWrong, ce::ReplacedNumber},
        {28, [](ce::EntryValues &v) { v.dpp = v.ppn = QStringLiteral("0"); }, ce::msg::kDppZero, ce::BoxDPP},
        // A replacement in a correction with transaction kind 2 may not lie
        // after the tax month.
        {29, [](ce::EntryValues &v) {
             // A correction-1 replacement of May 2007 dated 10 June passes as kind 5 alone (see
             // the passing kinds). With transaction 2 it becomes a refusal, shown as Information
             // under the Informasi title.
             v = replacement(5, 2007, 1, QDate(2007, 6, 10));
             v.attachment = QStringLiteral("1");
             v.transaction = QStringLiteral("2");
         },
         ce::msg::kMonthNotLater, ce::InvoiceDate, mb::Information,
         ce::kInformasi},
        {30, [](ce::EntryValues &v) { v.serial = QStringLiteral("00000002"); },
         ce::msg::kDuplicateNumber, ce::BoxSerial, mb::Critical,
         ce::kInformasi},
    };
    // Each case must refuse with no invoice built, put the focus on its box, and return exactly
    // one message instead of showing it.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rule);
        const ce::Validation r = validateChanged(c.change);
        EXPECT_FALSE(r.passed);
        EXPECT_FALSE(r.invoice);
        EXPECT_EQ(r.focus, c.focus);
        EXPECT_TRUE(messages().messages().empty());  // told, not shown
        // When more or fewer messages come back, all their texts are joined with '|' so the
        // failure shows what was told.
        ASSERT_EQ(r.told.size(), 1u) << texts(r.told).join(QLatin1Char('|')).toStdString();
        const Platform::Failure &m = r.told.front();
        EXPECT_EQ(m.text, c.message);
        EXPECT_EQ(m.style, c.style);
        EXPECT_EQ(m.title, c.title);
    }
}

// Each kind must pass with no message told or shown and with an invoice built. Only kind 2 reports
// its amounts as rewritten.
TEST_F(EntryChecksTest, EachKindPassesWithValidValues)
{
    struct Case {
        QString kind;
        std::function<void(ce::EntryValues &)> change;
    };
    const std::vector<Case> cases = {
        {"1", [](ce::EntryValues &) {}},
        // A credit note dated in an earlier month.
        {"2", [](ce::EntryValues &v) {
             // A credit note may lie before the tax month: 15 February passes for a March 2007
             // return.
             v.kind = QStringLiteral("2");
             v.yearDigits.clear();
             v.serial = QStringLiteral("RET-001");
             v.invoiceDate = QDate(2007, 2, 15);
         }},
        // No branch rule for a document treated as an invoice.
        {"3", [](ce::EntryValues &v) {
             // A two-digit branch that the branch rule would refuse for kind 1 passes for kind 3.
             v.kind = QStringLiteral("3");
             v.yearDigits.clear();
             v.serial = QStringLiteral("DOK-1");
             v.branch = QStringLiteral("00");
         }},
        // A cancellation may have DPP 0.
        {"4", [](ce::EntryValues &v) {
             // The standard replaced index satisfies rule 7 for a cancellation. DPP and PPN of 0
             // pass where rule 28 refuses them for kind 1.
             v.kind = QStringLiteral("4");
             v.replacedIndex = ce::ReplacedStandard;
             v.dpp = v.ppn = QStringLiteral("0");
             v.ppnDateEnabled = false;
         }},
        // So may a replacement in correction 0, of a number no row carries.
        {"5", [](ce::EntryValues &v) {
             // The number 0100000700000099 matches no row on file, and a zero DPP is allowed here
             // too.
             v = replacement(3, 2007, 0, QDate(2007, 3, 10));
             v.replacedClip = QStringLiteral("0100000700000099");
             v.dpp = v.ppn = QStringLiteral("0");
             v.ppnDateEnabled = false;
         }},
        // A replacement in correction 1 dated after the returns on file.
        {"5", [](ce::EntryValues &v) { v = replacement(5, 2007, 1, QDate(2007, 6, 10)); }},
        // An attachment-1 invoice with its billing date, for a KPS taxpayer
        // in an earlier month, paid on the day of the invoice.
        {"1", [](ce::EntryValues &v) {
             // A KPS taxpayer may date an invoice in January for a March return, with PPN and
             // PPnBM paid the same day. The billing date falls one day after that.
             v.attachment = v.transaction = QStringLiteral("1");
             v.kps = true;
             v.invoiceDate = v.ppnDate = v.ppnbmDate = QDate(2007, 1, 31);
             v.ppnbm = QStringLiteral("1.000");
             v.ppnbmDateEnabled = true;
             v.billingClip = QStringLiteral("01022007");
             v.billingShown = QStringLiteral("01/02/2007");
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind.toStdString());
        const ce::Validation r = validateChanged(c.change);
        EXPECT_TRUE(r.passed);
        EXPECT_EQ(r.focus, -1);
        // Only credit notes have their amounts turned negative, so amountsRewritten must be true
        // for kind 2 alone.
        EXPECT_EQ(r.amountsRewritten, c.kind == QLatin1String("2"));
        EXPECT_TRUE(r.told.empty()) << texts(r.told).join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(r.invoice);
        // The scripted service's texts are joined with '|' in the failure so that any message that
        // was shown can be seen.
        EXPECT_TRUE(messages().messages().empty()) << messages().texts().join(QLatin1Char('|')).toStdString();
    }
}

// validate edits the passed values in place, which is why v itself is checked after each pass.
TEST_F(EntryChecksTest, ACreditNotesAmountsBecomeNegativeAndStaySoAfterALaterRefusal)
{
    ce::EntryValues v = invoice();
    v.kind = QStringLiteral("2");
    v.yearDigits.clear();
    v.serial = QStringLiteral("RET-7");
    v.ppnbm = QStringLiteral("5.000");
    v.ppnbmDateEnabled = true;
    v.ppnbmDate = QDate(2007, 4, 15);
    // Passes on the first try: the default serial no longer applies and RET-7 is not on file yet.
    ce::Validation r = ce::validate(con, lib, v, asked);
    EXPECT_TRUE(r.passed);
    EXPECT_TRUE(r.amountsRewritten);
    // "1.000.000" comes back as "-1000000", with the separators dropped and the sign turned. In
    // the same way "100.000" becomes "-100000" and "5.000" becomes "-5000".
    EXPECT_EQ(v.dpp, QStringLiteral("-1000000"));
    EXPECT_EQ(v.ppn, QStringLiteral("-100000"));
    EXPECT_EQ(v.ppnbm, QStringLiteral("-5000"));
    // Both paid-date flags are switched off, and the built invoice below carries them as unpaid.
    EXPECT_FALSE(v.ppnDateEnabled);
    EXPECT_FALSE(v.ppnbmDateEnabled);
    // The invoice the save takes holds them so.
    ASSERT_TRUE(r.invoice);
    EXPECT_EQ(r.invoice->dpp, -1000000);
    EXPECT_EQ(r.invoice->ppn, -100000);
    EXPECT_EQ(r.invoice->ppnbm, -5000);
    EXPECT_FALSE(r.invoice->ppnPaid);
    EXPECT_FALSE(r.invoice->ppnbmPaid);

    // A PPN of 0 stays 0; a duplicate number refuses after the rewrite, and
    // the next pass leaves the amounts as they are.
    add({QStringLiteral("RET-7"), 2, 1});
    // The row added above is RET-7 of kind 2 in January 2007.
    v = invoice();
    v.kind = QStringLiteral("2");
    v.yearDigits.clear();
    // The lowercase serial still meets the RET-7 row, so the number comparison in this pass
    // ignores case.
    v.serial = QStringLiteral("ret-7");
    // The bracketed amount "(2.500)" comes out as "-2500".
    v.dpp = QStringLiteral("(2.500)");
    v.ppn = QStringLiteral("0");
    // The second pass sees "-2500" already negative and must leave it so rather than flip it back.
    // amountsRewritten still reports true.
    for (int pass = 0; pass < 2; ++pass) {
        r = ce::validate(con, lib, v, asked);
        EXPECT_FALSE(r.passed);
        EXPECT_TRUE(r.amountsRewritten);
        EXPECT_EQ(r.focus, ce::BoxSerial);
        EXPECT_EQ(v.dpp, QStringLiteral("-2500"));
        EXPECT_EQ(v.ppn, QStringLiteral("0"));
        EXPECT_EQ(v.ppnbm, QStringLiteral("0"));
    }
}

// A value that cannot be read as a number first adds the type-mismatch error, plain OKOnly with no
// title, and then the refusal of the rule it spoils.
TEST_F(EntryChecksTest, AValueThatIsNoNumberShowsItsErrorThenTheRulesRefusal)
{
    struct Case {
        std::function<void(ce::EntryValues &)> change;
        QString refusal;
        int focus;
    };
    const std::vector<Case> cases = {
        {[](ce::EntryValues &v) { v.dpp.clear(); }, ce::msg::kPPnBMAboveDPP, ce::BoxPPnBM},
        {[](ce::EntryValues &v) { v.ppn = QStringLiteral("1O0"); }, ce::msg::kPPNAboveDPP, ce::BoxPPN},
        {[](ce::EntryValues &v) {
             v = replacement(3, 2007, 0, QDate(2007, 3, 10));
             // The letter X in the code part of the replaced number.
             v.replacedClip = QStringLiteral("0X00000700000001");
         },
         ce::msg::kReplacedCodeWrong, ce::ReplacedNumber},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.refusal.toStdString());
        const ce::Validation r = validateChanged(c.change);
        EXPECT_FALSE(r.passed);
        EXPECT_EQ(r.focus, c.focus);
        EXPECT_TRUE(messages().messages().empty());
        ASSERT_EQ(r.told.size(), 2u);
        const Platform::Failure &error = r.told.front();
        EXPECT_EQ(error.text, ce::kTypeMismatch);
        EXPECT_EQ(error.style, mb::OKOnly);
        EXPECT_EQ(error.title, QString());
        EXPECT_EQ(r.told.back().text, c.refusal);
    }
}

// Plain functions are checked here without a database: the save-time date check against March 2007
// and the check made on leaving the picker.
TEST(EntryDateChecks, TheInvoiceDateAgainstTheTaxPeriodAndOnLeavingThePicker)
{
    const QString &yearMatch = ce::msg::kYearMustMatch;
    const QString &monthMatch = ce::msg::kMonthMustMatch;
    const QString &notLater = ce::msg::kMonthNotLater;
    const QString &replacementDate = ce::msg::kReplacementDateInvalid;
    struct Case {
        QString kind;
        QString transaction;
        int corr;
        bool kps;
        QDate date;
        QString period;  // what the save-time check shows (tax month March 2007)
        QString leave;   // what leaving the picker refuses with
    };
    // The two checks can disagree. Transaction 2 in correction 0 on 1 February passes at save
    // time, while leaving the picker refuses it with monthMatch. For a replacement dated 31 March
    // in correction 1, only the picker refuses.
    const Case cases[] = {
        {"1", "", 0, false, QDate(2007, 3, 31), "", ""},
        {"1", "", 0, false, QDate(2007, 2, 28), monthMatch, monthMatch},
        {"1", "", 0, false, QDate(2006, 3, 1), yearMatch, yearMatch},
        {"1", "", 1, false, QDate(2007, 2, 28), "", ""},
        {"1", "", 0, true, QDate(2006, 1, 1), "", ""},
        // Transaction kind 2: in or before the tax month, at save time only.
        {"1", "2", 0, false, QDate(2007, 2, 1), "", monthMatch},
        {"1", "2", 1, false, QDate(2007, 4, 1), notLater, ""},
        {"2", "", 0, false, QDate(2006, 12, 31), "", ""},
        {"2", "", 1, false, QDate(2007, 4, 1), notLater, notLater},
        {"2", "", 0, false, QDate(2008, 1, 1), yearMatch, yearMatch},
        // A replacement: in the tax month in correction 0, after it in a correction.
        {"5", "", 0, false, QDate(2007, 3, 1), "", ""},
        {"5", "", 0, false, QDate(2007, 2, 28), monthMatch, replacementDate},
        {"5", "", 0, false, QDate(2007, 4, 1), monthMatch, replacementDate},
        {"5", "", 1, false, QDate(2007, 3, 31), "", replacementDate},
        {"5", "", 1, false, QDate(2006, 12, 1), "", replacementDate},
        {"5", "", 1, false, QDate(2007, 4, 1), "", ""},
        {"5", "", 0, true, QDate(2007, 1, 1), "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.kind + QLatin1Char('/') + c.transaction + QLatin1Char('/') + QString::number(c.corr) +
                      QLatin1Char('/') + c.date.toString(Qt::ISODate))
                         .toStdString());
        // Each row changes only the fields below on the standard March 2007 invoice.
        ce::EntryValues v = invoice();
        v.kind = c.kind;
        v.transaction = c.transaction;
        v.period.corr = c.corr;
        v.kps = c.kps;
        v.invoiceDate = c.date;
        const Core::Verdict period = ce::dateAgainstPeriod(v);
        const Core::Verdict leave = ce::invoiceDateOnLeave(v);
        // A passing verdict is compared as an empty text, matching the empty strings of the table.
        EXPECT_EQ(!period.ok() ? period.failure().text : QString(), c.period);
        EXPECT_EQ(!leave.ok() ? leave.failure().text : QString(), c.leave);
        for (const Core::Verdict &verdict : {period, leave}) {
            if (verdict.ok())
                continue;
            EXPECT_EQ(verdict.failure().focus, ce::InvoiceDate);
            // The replacement-date refusal alone is Critical under Konfirmasi. Every other date
            // refusal is Information under Informasi.
            const bool replacementRefusal = verdict.failure().text == replacementDate;
            EXPECT_EQ(verdict.failure().style, replacementRefusal ? int(mb::Critical) : int(mb::Information));
            EXPECT_EQ(verdict.failure().title, replacementRefusal ? ce::kKonfirmasi : ce::kInformasi);
        }
    }
}

// Per the label of each case, a number counts as a duplicate only with the same counterparty, tax
// year, branch and kind, and not when it is the edited row's own number.
TEST_F(EntryChecksTest, TheDuplicateNumberTest)
{
    // 000.07-00000002 of January 2007 is on file (SetUp); a cancellation
    // 000.07-00000003 of February, as kind 41, superseded.
    add({QStringLiteral("0700000003"), 41, 2, 2007, 0, 1});
    struct Case {
        const char *what;
        std::function<void(ce::EntryValues &)> change;
        bool passes;
    };
    const std::vector<Case> cases = {
        {"same number in another month", [](ce::EntryValues &v) { v.serial = QStringLiteral("00000002"); }, false},
        {"another counterparty", [](ce::EntryValues &v) {
             v.serial = QStringLiteral("00000002");
             v.partnerDigits = kOtherPartner;
         },
         true},
        {"another tax year", [](ce::EntryValues &v) { v.serial = QStringLiteral("00000002"); v.period.year = 2008; }, true},
        {"another branch", [](ce::EntryValues &v) {
             v.serial = QStringLiteral("00000002");
             v.branch = QStringLiteral("001");
         },
         true},
        {"an edit keeping its number", [](ce::EntryValues &v) {
             // The key's number field loses its first three characters, so "0000700000002" keys
             // the edit to 0700000002, its own number, which does not count.
             v.serial = QStringLiteral("00000002");
             v.keyInput = QStringLiteral("0000700000002;1;") + kPartner;
         },
         true},
        {"an edit taking another's number", [](ce::EntryValues &v) {
             v.serial = QStringLiteral("00000002");
             // The key resolves to 0700000009, so the existing 0700000002 is someone else's
             // number.
             v.keyInput = QStringLiteral("0000700000009;1;") + kPartner;
         },
         false},
        {"the kind with its replaced index", [](ce::EntryValues &v) {
             // Kind 4 with the standard replaced index meets the kind-41 row, even though that row
             // carries FlagSN 1.
             v.serial = QStringLiteral("00000003");
             v.kind = QStringLiteral("4");
             v.replacedIndex = ce::ReplacedStandard;
         },
         false},
        {"another kind", [](ce::EntryValues &v) { v.serial = QStringLiteral("00000003"); }, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        messages().clear();
        ce::EntryValues v = invoice();
        c.change(v);
        // The test goes to the database through con and the library, and it reports back instead
        // of showing any message.
        const Core::Verdict unique = ce::noDuplicateNumber(con, lib, v);
        EXPECT_EQ(unique.ok(), c.passes);
        EXPECT_TRUE(messages().messages().empty());
        if (!c.passes) {
            ASSERT_EQ(unique.failures().size(), 1u);
            EXPECT_EQ(unique.failure().text,
                      ce::msg::kDuplicateNumber);
            EXPECT_EQ(unique.failure().style, mb::Critical);
            EXPECT_EQ(unique.failure().title, ce::kInformasi);
        }
    }

    // A test that cannot be made refuses with the library's failure.
    messages().clear();
    // With the table gone the query cannot run, and the verdict carries the library's failure text
    // without showing it.
    con->Execute(QStringLiteral("DROP TABLE DAT_FAKTUR"));
    const ce::EntryValues v = invoice();
    const Core::Verdict failed = ce::noDuplicateNumber(con, lib, v);
    EXPECT_FALSE(failed.ok());
    EXPECT_EQ(failed.failure().text, kConnectionFailed);
    EXPECT_TRUE(messages().messages().empty());
}

// Both functions here work on values alone, without a database.
TEST(EntryKeys, TheOwnNumberKeyAndTheKindChangeRule)
{
    struct KeyCase {
        QString key;
        QString own;
    };
    // The own number is the first ';' field. For kinds 1, 41 and 51 its first three characters are
    // dropped ("0010700000001" gives "0700000001"). For kinds 2 and 42 the field is kept whole,
    // and "-" stays "-".
    const KeyCase keys[] = {
        {"-", "-"},
        {"0010700000001;1;" + kPartner, "0700000001"},
        {"0010700000001;41;" + kPartner, "0700000001"},
        {"0010700000001;51;" + kPartner, "0700000001"},
        {"RET-1;2;" + kPartner, "RET-1"},
        {"DOK-9;42;" + kPartner, "DOK-9"},
    };
    for (const KeyCase &c : keys) {
        ce::EntryValues v;
        v.keyInput = c.key;
        EXPECT_EQ(ce::ownNumberKey(v), c.own) << c.key.toStdString();
    }
    struct KindCase {
        const char *loaded;
        const char *kinds;  // the kinds 1 to 5 it may become
    };
    // Each loaded kind is tried against targets 1 to 5. Kind 1 may become 1 or 4, while kinds 3
    // and 4 may become 3 or 4.
    for (const KindCase &c : {KindCase{"1", "14"}, KindCase{"3", "34"}, KindCase{"4", "34"}}) {
        for (const char k : QByteArray("12345")) {
            const QString kind{QLatin1Char(k)};
            EXPECT_EQ(ce::kindChangeAllowed(QLatin1String(c.loaded), kind), QByteArray(c.kinds).contains(k))
                << c.loaded << " -> " << k;
        }
    }
}

}  // namespace

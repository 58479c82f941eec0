// The entry dialog's layout: the controls by document kind for a new entry
// under automatic and manual numbering and for an edit in a correction, the
// PPN lock, the replaced-document kinds, the old-format switch, the fields
// of the attachment, and the texts of the boxes while the user types.

#include "core/entry/EntryLayout.h"

#include <gtest/gtest.h>

namespace {

using namespace Core::entry;

// Looks up a control's layout by id. When the layout has no entry for that id, it returns the
// default ControlLayout, whose fields are all unset, so a missing control reads as "unchanged" and
// the lookup never fails.
const ControlLayout &at(const Layout &l, int id)
{
    // Static so that the returned reference outlives the call; it is const, so no test can change
    // what later misses return.
    static const ControlLayout none;
    const auto it = l.find(id);
    return it == l.end() ? none : it->second;
}

// Renders an optional setting as text so that EXPECT_EQ can compare it and print it. An empty
// optional becomes "unchanged", a QString is quoted, so a value set to "" shows as "\"\"" and
// stays apart from unchanged, and any other type goes through std::to_string, so a bool prints as
// 1 or 0.
template <class T>
std::string shown(const std::optional<T> &v)
{
    if (!v)
        return "unchanged";
    // if constexpr keeps std::to_string from being instantiated for QString, which it has no
    // overload for.
    if constexpr (std::is_same_v<T, QString>)
        return '"' + v->toStdString() + '"';
    else
        return std::to_string(*v);
}

// Comparing the rendered strings gives a readable failure for both sides, and the streamed #actual
// names the checked expression in the message.
#define EXPECT_SET(actual, expected) EXPECT_EQ(shown(actual), shown(expected)) << #actual

// Builds a new entry in month 3 of 2007 with invoice code "01" and attachment "1". Its nextSerial
// always yields "00000042" and, when serialsAsked is given, counts each call, so a test can tell
// whether the layout asked for a serial.
LayoutState newEntry(const QString &kind, bool autoNumbering, int *serialsAsked = nullptr)
{
    LayoutState s;
    s.period.month = 3;
    s.period.year = 2007;
    s.autoNumbering = autoNumbering;
    s.kind = kind;
    s.invoiceCode = QStringLiteral("01");
    s.attachment = QStringLiteral("1");
    // The pointer is captured by value; a null pointer turns off the counting.
    s.nextSerial = [serialsAsked] {
        if (serialsAsked)
            ++*serialsAsked;
        return QStringLiteral("00000042");
    };
    return s;
}

// The empty optionals stand for a property the layout leaves unset; yes, no and text() build the
// values a layout is expected to set.
const std::optional<bool> kSame;
const std::optional<QString> kSameText;
std::optional<bool> yes = true, no = false;
std::optional<QString> text(const char *t) { return QString::fromLatin1(t); }

TEST(EntryLayout, EachKindOfANewEntryUnderAutomaticNumbering)
{
    struct Case {
        int kind;
        std::optional<QString> branch;
        std::optional<bool> branchEnabled;
        std::optional<bool> yearVisible;
        std::optional<QString> year;
        std::optional<bool> yearEnabled, yearLocked;
        std::optional<QString> serial;
        std::optional<bool> serialEnabled;
        int serialLength;
        double serialLeft, serialWidth;
        std::optional<bool> amountsEnabled, amountsLocked;
        std::optional<QString> amounts;
        bool replacedEnabled;
        bool listEnabled;
        int listIndex;
        bool oldFormatEnabled;
        QString numberCaption;
        std::optional<QString> replacedCaption;
    };
    // In these rows kinds 1, 4 and 5 set the branch to "000", show and lock the year, and put the
    // serial from nextSerial into a closed box of length 8. Kinds 2 and 3 hide and clear the year
    // and open a 30-character serial box at another place. Kind 4 locks the amounts at "0", kind 5
    // closes them, and only kind 5 opens the replaced number and the old format.
    const Case cases[] = {
        {1, text("000"), no, yes, text("07"), no, yes, text("00000042"), no, 8, 2880, 1380, yes, no, kSameText,
         false, false, 0, false, QStringLiteral("Nomor Seri Faktur"), kSameText},
        {2, kSameText, kSame, no, text(""), no, kSame, text(""), yes, 30, 1935, 2325, yes, no, kSameText, false, false,
         0, false, QStringLiteral("No Nota Retur"), kSameText},
        {3, kSameText, kSame, no, text(""), no, kSame, text(""), yes, 30, 1935, 2325, yes, no, kSameText, false, false,
         0, false, QStringLiteral("No Dokumen"), kSameText},
        {4, text("000"), no, yes, text("07"), no, yes, text("00000042"), no, 8, 2880, 1380, yes, yes, text("0"), false,
         true, 1, false, QStringLiteral("Nomor Seri Faktur"), text("Dok. Yg Dibatalkan")},
        {5, text("000"), no, yes, text("07"), no, no, text("00000042"), no, 8, 2880, 1380, no, no, text("0"), true,
         true, 1, true, QStringLiteral("Nomor Seri Faktur"), text("Dokumen Yg Diganti")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        const Layout l = kindLayout(newEntry(QString::number(c.kind), true), c.kind);
        EXPECT_SET(at(l, BoxBranch).text, c.branch);
        EXPECT_SET(at(l, BoxBranch).enabled, c.branchEnabled);
        EXPECT_SET(at(l, BoxYear).visible, c.yearVisible);
        EXPECT_SET(at(l, BoxYear).text, c.year);
        EXPECT_SET(at(l, BoxYear).enabled, c.yearEnabled);
        EXPECT_SET(at(l, BoxYear).locked, c.yearLocked);
        EXPECT_SET(at(l, BoxSerial).text, c.serial);
        EXPECT_SET(at(l, BoxSerial).enabled, c.serialEnabled);
        EXPECT_EQ(at(l, BoxSerial).maxLength, c.serialLength);
        EXPECT_EQ(at(l, BoxSerial).left, c.serialLeft);
        EXPECT_EQ(at(l, BoxSerial).width, c.serialWidth);
        // DPP and PPnBM share one expectation per row.
        for (int box : {BoxDPP, BoxPPnBM}) {
            EXPECT_SET(at(l, box).enabled, c.amountsEnabled);
            EXPECT_SET(at(l, box).locked, c.amountsLocked);
            EXPECT_SET(at(l, box).text, c.amounts);
        }
        // For PPN only its text is checked here; its lock is covered in ThePPNLock.
        EXPECT_SET(at(l, BoxPPN).text, c.amounts);
        EXPECT_EQ(at(l, ReplacedNumber).enabled, c.replacedEnabled);
        // In every row the replaced number looks read-only exactly when it is closed.
        EXPECT_EQ(at(l, ReplacedNumber).readOnlyLook, !c.replacedEnabled);
        EXPECT_EQ(at(l, ReplacedKind).enabled, c.listEnabled);
        EXPECT_EQ(at(l, ReplacedKind).index, c.listIndex);
        EXPECT_EQ(at(l, OldFormat).enabled, c.oldFormatEnabled);
        // No kind ticks the old format on a new entry.
        EXPECT_EQ(at(l, OldFormat).checked, false);
        EXPECT_EQ(at(l, LabelNumber).caption, c.numberCaption);
        EXPECT_SET(at(l, LabelReplaced).caption, c.replacedCaption);
    }
    // The replacement's number is typed in the new format.
    EXPECT_EQ(at(kindLayout(newEntry(QStringLiteral("5"), true), 5), ReplacedNumber).mask, kMaskNewFormat);
    // A kind the table knows beyond 1 to 5 gets the common steps only.
    const Layout other = kindLayout(newEntry(QStringLiteral("6"), true), 6);
    // Kind 6 sets only the cleared serial and list index 0 among these; the branch and the year's
    // visibility stay untouched.
    EXPECT_SET(at(other, BoxBranch).text, kSameText);
    EXPECT_SET(at(other, BoxSerial).text, text(""));
    EXPECT_SET(at(other, BoxYear).visible, kSame);
    EXPECT_SET(at(other, ReplacedKind).index, std::optional<int>(0));
}

// Under manual numbering no serial may be fetched. The serial is emptied and opened with length 8,
// the year still gets its text, and only kind 5 leaves the year unlocked, as under automatic
// numbering.
TEST(EntryLayout, ManualNumberingLeavesBranchAndSerialToTheUser)
{
    struct Case {
        int kind;
        bool yearLocked;
    };
    for (const Case c : {Case{1, true}, Case{4, true}, Case{5, false}}) {
        SCOPED_TRACE(c.kind);
        int asked = 0;
        const Layout l = kindLayout(newEntry(QString::number(c.kind), false, &asked), c.kind);
        // asked stays 0 only if nextSerial was never called.
        EXPECT_EQ(asked, 0);
        EXPECT_SET(at(l, BoxBranch).text, kSameText);
        EXPECT_SET(at(l, BoxBranch).enabled, kSame);
        EXPECT_SET(at(l, BoxSerial).text, text(""));
        EXPECT_SET(at(l, BoxSerial).enabled, yes);
        EXPECT_EQ(at(l, BoxSerial).maxLength, 8);
        EXPECT_SET(at(l, BoxYear).text, text("07"));
        EXPECT_EQ(at(l, BoxYear).locked, c.yearLocked);
    }
}

TEST(EntryLayout, AnEditInACorrectionKeepsItsNumber)
{
    // Turns a new entry into an edit in correction 2. storedKind is the kind saved with the loaded
    // document and may differ from the chosen kind, as 51 with kind 5 or 41 with kind 4.
    auto edit = [](const QString &kind, int storedKind) {
        LayoutState s = newEntry(kind, true);
        s.isNew = false;
        s.period.corr = 2;
        s.storedKind = storedKind;
        return s;
    };
    // A standard invoice: the number boxes are left as loaded.
    const Layout invoice = kindLayout(edit(QStringLiteral("1"), 1), 1);
    // A count of 0 means the layout has no entry for the box at all, which is stronger than an
    // entry whose fields are unset.
    EXPECT_EQ(invoice.count(BoxYear), 0u);
    EXPECT_EQ(invoice.count(BoxSerial), 0u);
    EXPECT_EQ(invoice.count(BoxBranch), 0u);
    EXPECT_SET(at(invoice, BoxDPP).enabled, yes);

    // A replacement keeps editable amounts; the old format cannot be chosen.
    const Layout replacement = kindLayout(edit(QStringLiteral("5"), 51), 5);
    for (int box : {BoxDPP, BoxPPN, BoxPPnBM}) {
        EXPECT_SET(at(replacement, box).enabled, yes);
        EXPECT_SET(at(replacement, box).text, kSameText);
    }
    EXPECT_SET(at(replacement, OldFormat).enabled, no);
    EXPECT_SET(at(replacement, ReplacedNumber).enabled, yes);

    // A cancellation: the list shows the kind of the document and is closed.
    struct Case {
        int storedKind;
        int index;
        int serialLength;
        bool yearVisible;
    };
    // For a cancellation the stored kind chooses the list entry: 3 maps to ReplacedTreated with a
    // 30-character serial and a hidden year, while 41 and 1 map to ReplacedStandard with length 8
    // and a shown year. DPP is locked in all three.
    for (const Case c : {Case{3, ReplacedTreated, 30, false}, Case{41, ReplacedStandard, 8, true},
                         Case{1, ReplacedStandard, 8, true}}) {
        SCOPED_TRACE(c.storedKind);
        const Layout l = kindLayout(edit(QStringLiteral("4"), c.storedKind), 4);
        EXPECT_EQ(at(l, ReplacedKind).index, c.index);
        EXPECT_SET(at(l, ReplacedKind).enabled, no);
        EXPECT_SET(at(l, ReplacedKind).readOnlyLook, yes);
        EXPECT_EQ(at(l, BoxSerial).maxLength, c.serialLength);
        EXPECT_EQ(at(l, BoxYear).visible, c.yearVisible);
        EXPECT_SET(at(l, BoxDPP).locked, yes);
    }

    // The end of the load: the kind open for kinds 1 and 3 only, the number closed.
    struct Lock {
        const char *kind;
        bool open;
    };
    // correctionEditLayout depends on the kind text alone. Branch and serial are closed and look
    // read-only for every kind listed.
    for (const Lock c : {Lock{"1", true}, Lock{"3", true}, Lock{"2", false}, Lock{"4", false}, Lock{"5", false}}) {
        SCOPED_TRACE(c.kind);
        const Layout l = correctionEditLayout(QString::fromLatin1(c.kind));
        EXPECT_EQ(at(l, BoxKind).enabled, c.open);
        EXPECT_EQ(at(l, BoxKind).readOnlyLook, !c.open);
        EXPECT_EQ(at(l, ButtonKind).enabled, c.open);
        for (int box : {BoxBranch, BoxSerial}) {
            EXPECT_SET(at(l, box).enabled, no);
            EXPECT_SET(at(l, box).readOnlyLook, yes);
        }
    }
}

// ppnLock rows by code and kind: for kind 2, codes "07" and "8" set PPN to "0" and lock it, while
// code "01" unlocks it. Kinds 1 and 3 with code "07" unlock it without touching the text. Kinds 4
// and 5, an empty code or an empty kind leave PPN wholly untouched.
TEST(EntryLayout, ThePPNLock)
{
    struct Case {
        const char *code;
        const char *kind;
        std::optional<QString> text;
        std::optional<bool> locked;
    };
    const Case cases[] = {
        {"07", "2", text("0"), yes}, {"8", "2", text("0"), yes},   {"01", "2", kSameText, no},
        {"07", "1", kSameText, no},  {"07", "3", kSameText, no},   {"07", "4", kSameText, kSame},
        {"07", "5", kSameText, kSame}, {"", "2", kSameText, kSame}, {"07", "", kSameText, kSame},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.code) + "/" + c.kind);
        LayoutState s = newEntry(QString::fromLatin1(c.kind), true);
        s.invoiceCode = QString::fromLatin1(c.code);
        const Layout l = ppnLock(s);
        EXPECT_SET(at(l, BoxPPN).text, c.text);
        EXPECT_SET(at(l, BoxPPN).locked, c.locked);
        // The read-only look is checked only where a lock is set, and then it must match the lock.
        if (c.locked)
            EXPECT_EQ(at(l, BoxPPN).readOnlyLook, c.locked);
    }
    // The kind layout ends with it: a credit note of code 07 keeps DPP and
    // PPnBM open and PPN at "0".
    LayoutState s = newEntry(QStringLiteral("2"), true);
    s.invoiceCode = QStringLiteral("07");
    // Kind 2's own steps leave DPP and PPnBM unlocked; the PPN lock for code "07" is applied on
    // top of them.
    const Layout l = kindLayout(s, 2);
    EXPECT_SET(at(l, BoxPPN).locked, yes);
    EXPECT_SET(at(l, BoxPPN).text, text("0"));
    EXPECT_SET(at(l, BoxDPP).locked, no);
    EXPECT_SET(at(l, BoxPPnBM).locked, no);
}

// replacedKindLayout reacts to a choice in the replaced-kind list, using the state's kind and
// old-format flag.
TEST(EntryLayout, TheReplacedKindAndTheOldFormat)
{
    // A document with a free number: box 8 over the place of the replaced
    // number, which loses its mask; a ticked old format is cleared.
    LayoutState s = newEntry(QStringLiteral("5"), true);
    s.oldFormat = true;
    // ReplacedTreated moves the serial box to the same length, left and width (30, 1935, 2325)
    // that kinds 2 and 3 get in the first test.
    Layout l = replacedKindLayout(s, ReplacedTreated);
    EXPECT_SET(at(l, BoxYear).visible, no);
    EXPECT_SET(at(l, BoxYear).text, text(""));
    EXPECT_EQ(at(l, BoxSerial).maxLength, 30);
    EXPECT_EQ(at(l, BoxSerial).left, 1935);
    EXPECT_EQ(at(l, BoxSerial).width, 2325);
    EXPECT_SET(at(l, BoxSerial).enabled, yes);
    EXPECT_SET(at(l, ReplacedNumber).mask, text(""));
    EXPECT_EQ(at(l, ReplacedNumber).maxLength, 30);
    EXPECT_SET(at(l, OldFormat).checked, no);
    EXPECT_SET(at(l, OldFormat).enabled, no);

    // A standard invoice: the year digits and the next serial; the old format
    // can be chosen for a replacement, not for a cancellation.
    l = replacedKindLayout(s, ReplacedStandard);
    EXPECT_SET(at(l, BoxYear).text, text("07"));
    EXPECT_SET(at(l, BoxYear).tabStop, no);
    EXPECT_SET(at(l, BoxSerial).text, text("00000042"));
    EXPECT_SET(at(l, BoxSerial).enabled, no);
    EXPECT_SET(at(l, OldFormat).enabled, yes);
    EXPECT_SET(at(l, OldFormat).checked, no);
    EXPECT_SET(at(l, ReplacedNumber).mask, std::optional<QString>(kMaskNewFormat));
    // With kind 4 the layout has no entry for the old format or the replaced number, and
    // ReplacedNone yields an empty layout.
    s.kind = QStringLiteral("4");
    l = replacedKindLayout(s, ReplacedStandard);
    EXPECT_EQ(l.count(OldFormat), 0u);
    EXPECT_EQ(l.count(ReplacedNumber), 0u);
    EXPECT_TRUE(replacedKindLayout(s, ReplacedNone).empty());

    // formatSwitch chooses the replaced number's mask from the flag alone.
    EXPECT_SET(at(formatSwitch(true), ReplacedNumber).mask, std::optional<QString>(kMaskOldFormat));
    EXPECT_SET(at(formatSwitch(false), ReplacedNumber).mask, std::optional<QString>(kMaskNewFormat));
}

// In these rows only attachment "1" opens the transaction box, its button and the billing date and
// leaves their texts as they are. Any other value, empty included, clears the texts and sets the
// billing mask.
TEST(EntryLayout, TheFieldsOfTheAttachment)
{
    struct Case {
        const char *attachment;
        int month;
        bool ppnEnabled;
        bool first;
        std::optional<QDate> ppnDate;
        std::optional<QDate> ppnbmDate;
    };
    // Attachment "1" dates the taxes on day 7 of the month after the period and other values on
    // day 15, so month 12 rolls over to January 2008. When the PPN date is enabled it is left
    // unset, while PPnBM still gets its date.
    const Case cases[] = {
        {"1", 3, false, true, QDate(2007, 4, 7), QDate(2007, 4, 7)},
        {"2", 3, false, false, QDate(2007, 4, 15), QDate(2007, 4, 15)},
        {"", 3, false, false, QDate(2007, 4, 15), QDate(2007, 4, 15)},
        {"2", 12, false, false, QDate(2008, 1, 15), QDate(2008, 1, 15)},
        {"1", 12, true, true, std::nullopt, QDate(2008, 1, 7)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.attachment) + " " + std::to_string(c.month));
        LayoutState s = newEntry(QStringLiteral("1"), true);
        s.attachment = QString::fromLatin1(c.attachment);
        s.period.month = c.month;
        s.ppnDateEnabled = c.ppnEnabled;
        const Layout l = attachmentLayout(s);
        EXPECT_EQ(at(l, BoxTransaction).enabled, c.first);
        EXPECT_EQ(at(l, BoxTransaction).readOnlyLook, !c.first);
        EXPECT_EQ(at(l, ButtonTransaction).enabled, c.first);
        EXPECT_EQ(at(l, BillingDate).enabled, c.first);
        EXPECT_SET(at(l, BoxTransaction).text, c.first ? kSameText : text(""));
        EXPECT_SET(at(l, BoxTransactionText).text, c.first ? kSameText : text(""));
        EXPECT_SET(at(l, BillingDate).mask, c.first ? kSameText : std::optional<QString>(kMaskBilling));
        EXPECT_EQ(at(l, PPNDate).date, c.ppnDate);
        EXPECT_EQ(at(l, PPnBMDate).date, c.ppnbmDate);
    }
}

// filterKey returns the key to accept, or 0 to drop it. The attachment takes digits, and keys 8
// and 13 pass through. The serial drops 'x' at length 8 but takes it at 30. PPnBM takes 'x', DPP
// drops '-', PPN drops '.', and the invoice code drops a space.
TEST(EntryTyping, KeysNumbersAndAmounts)
{
    struct Key {
        int box;
        int maxLength;
        int key;
        int taken;
    };
    const Key keys[] = {
        {BoxAttachment, 8, '1', '1'}, {BoxAttachment, 8, 'a', 0}, {BoxKind, 8, 8, 8},  {BoxDPP, 8, '-', 0},
        {BoxPPN, 8, '.', 0},         {BoxBranch, 8, 13, 13},    {BoxSerial, 8, 'x', 0}, {BoxSerial, 30, 'x', 'x'},
        {BoxPPnBM, 8, 'x', 'x'},     {BoxYear, 8, '7', '7'},    {BoxInvoiceCode, 8, ' ', 0},
    };
    for (const Key &k : keys) {
        SCOPED_TRACE(std::to_string(k.box) + " " + std::to_string(k.key));
        EXPECT_EQ(filterKey(k.box, k.maxLength, k.key), k.taken);
    }

    struct Number {
        const char *kind;
        int index;
        int maxLength;
        const char *year, *serial;
        const char *yearAfter, *serialAfter;
    };
    const Number numbers[] = {
        {"1", 0, 8, "7", "123", "07", "00000123"},
        {"5", 1, 8, "07", "42", "07", "00000042"},
        {"2", 0, 30, "", "12", "", "12"},
        {"3", 0, 30, "", "NR-1", "", "NR-1"},
        {"1", 0, 8, "07", "", "07", ""},
    };
    // numberOnLeave zero-pads an 8-long number: year "7" becomes "07" and serial "123" becomes
    // "00000123". A 30-long serial stays as typed, and an empty serial stays empty.
    for (const Number &n : numbers) {
        SCOPED_TRACE(n.serial);
        const NumberTexts t = numberOnLeave(QString::fromLatin1(n.kind), n.index, n.maxLength,
                                            QString::fromLatin1(n.year), QString::fromLatin1(n.serial));
        EXPECT_EQ(t.yearDigits, QString::fromLatin1(n.yearAfter));
        EXPECT_EQ(t.serial, QString::fromLatin1(n.serialAfter));
    }

    // amountOnEntry strips the dot separators and turns parentheses into a leading minus; text
    // that is not a number comes back unchanged.
    EXPECT_EQ(amountOnEntry(QStringLiteral("1.500.000")), QStringLiteral("1500000"));
    EXPECT_EQ(amountOnEntry(QStringLiteral("(500)")), QStringLiteral("-500"));
    EXPECT_EQ(amountOnEntry(QStringLiteral("abc")), QStringLiteral("abc"));
    // amountShown groups digits by three with dots and puts a negative amount in parentheses.
    EXPECT_EQ(amountShown(QStringLiteral("-1500000")), QStringLiteral("(1.500.000)"));
    EXPECT_EQ(amountOnLeave(QStringLiteral("1500000"), false), QStringLiteral("1.500.000"));
    // With the flag true every nonzero amount is shown in parentheses, whether it was typed plain,
    // with a minus or already bracketed, while zero stays "0". Text that is not a number, or empty
    // text, yields nullopt.
    EXPECT_EQ(amountOnLeave(QStringLiteral("500"), true), QStringLiteral("(500)"));
    EXPECT_EQ(amountOnLeave(QStringLiteral("-15"), true), QStringLiteral("(15)"));
    EXPECT_EQ(amountOnLeave(QStringLiteral("(50)"), true), QStringLiteral("(50)"));
    EXPECT_EQ(amountOnLeave(QStringLiteral("0"), true), QStringLiteral("0"));
    EXPECT_EQ(amountOnLeave(QStringLiteral("abc"), true), std::nullopt);
    EXPECT_EQ(amountOnLeave(QString(), false), std::nullopt);
}

}  // namespace

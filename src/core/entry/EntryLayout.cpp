/*
 * Builds the entry dialog's control layouts as sparse maps from control to optional settings, and
 * filters and reformats what is typed into the number and amount boxes. Each layout function
 * returns only the settings it decides. merge lays one layout over another: every set field of the
 * later one replaces the earlier, and unset fields keep it. kindLayout resets the boxes, then
 * applies the chosen kind's steps, using replacedSteps for the replaced-document choice. It lays
 * ppnLock over the result last, so the PPN rule has the final say.
 */
#include "core/entry/EntryLayout.h"

#include "Platform/Regional.h"
#include "Platform/Text.h"

namespace Core::entry {

namespace {

// The boxes that amounts() sets alike, in the order DPP, PPN, PPnBM.
const int kAmountBoxes[] = {BoxDPP, BoxPPN, BoxPPnBM};

// The trimmed text as an int, or none when it does not parse. An empty box gives none, so a
// comparison with a number is then false.
std::optional<int> numberIn(const QString &text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

// Copies only a set value, so an unset field of a later step leaves the earlier one in place.
template <class T>
void take(std::optional<T> &into, const std::optional<T> &from)
{
    if (from)
        into = from;
}

// Later steps override what earlier ones set.
void merge(Layout &into, const Layout &from)
{
    // into[id] creates an empty entry for a control the earlier layout did not mention.
    for (const auto &[id, c] : from) {
        ControlLayout &t = into[id];
        take(t.enabled, c.enabled);
        take(t.locked, c.locked);
        take(t.readOnlyLook, c.readOnlyLook);
        take(t.visible, c.visible);
        take(t.tabStop, c.tabStop);
        take(t.maxLength, c.maxLength);
        take(t.left, c.left);
        take(t.width, c.width);
        take(t.text, c.text);
        take(t.caption, c.caption);
        take(t.mask, c.mask);
        take(t.checked, c.checked);
        take(t.index, c.index);
        take(t.date, c.date);
    }
}

// The old-format switch cleared; its click, when it was ticked, gives the
// replaced number the new-format mask.
void untick(Layout &l, bool &ticked)
{
    // Only a switch that was ticked gets the new-format mask. ticked then goes false, so a later
    // untick in the same build sets only checked.
    if (ticked)
        merge(l, formatSwitch(false));
    l[OldFormat].checked = false;
    ticked = false;
}

// The year digits of a structured number: the tax year's, locked.
void lockedYear(Layout &l, const LayoutState &s)
{
    ControlLayout &y = l[BoxYear];
    y.enabled = true;
    y.visible = true;
    y.text = yearDigitsOf(s.period.year);
    y.locked = true;
    y.readOnlyLook = true;
    y.tabStop = false;
}

// Puts box 8 at its structured place and length (kSerialLeft, kSerialWidth, kSerialLength).
void serialBeside(Layout &l)
{
    ControlLayout &n = l[BoxSerial];
    n.left = kSerialLeft;
    n.width = kSerialWidth;
    n.maxLength = kSerialLength;
}

// No year digits: box 8 takes a free number over the place of MEDiganti.
void freeNumber(Layout &l)
{
    ControlLayout &y = l[BoxYear];
    y.enabled = false;
    y.visible = false;
    y.text = QString();
    ControlLayout &n = l[BoxSerial];
    n.maxLength = kFreeNumberLength;
    n.left = kReplacedLeft;
    n.width = kReplacedWidth;
}

// Treated gives a free number, the old-format switch off and the replaced number emptied. Standard
// gives the locked year and the structured serial. Any other index adds nothing. `ticked` carries
// the switch state from step to step.
void replacedSteps(Layout &l, const LayoutState &s, int index, bool cancellation, bool &ticked)
{
    if (index == ReplacedTreated) {
        freeNumber(l);
        l[OldFormat].enabled = false;
        untick(l, ticked);
        ControlLayout &r = l[ReplacedNumber];
        r.mask = QString();
        r.text = QString();
        r.maxLength = kFreeNumberLength;
        l[BoxSerial].enabled = true;
        l[BoxSerial].readOnlyLook = false;
    } else if (index == ReplacedStandard) {
        lockedYear(l, s);
        serialBeside(l);
        // With auto numbering box 8 shows the next serial and is closed. With no nextSerial
        // function its text stays empty.
        if (s.autoNumbering) {
            ControlLayout &n = l[BoxSerial];
            n.enabled = false;
            n.readOnlyLook = true;
            n.text = s.nextSerial ? s.nextSerial() : QString();
        }
        if (!cancellation) {
            // Ticked and cleared again: the click of the clearing sets the
            // new-format mask.
            l[OldFormat].enabled = true;
            // Setting ticked first makes untick merge formatSwitch(false). So a standard
            // replacement always ends with the new-format mask and the switch cleared, whatever
            // its state before.
            ticked = true;
            untick(l, ticked);
        }
    }
}

// Every box gets the same settings, merged so that fields `how` leaves unset keep their earlier
// values.
void amounts(Layout &l, const ControlLayout &how)
{
    for (int box : kAmountBoxes)
        merge(l, Layout{{box, how}});
}

}  // namespace

Layout kindLayout(const LayoutState &s, int kind)
{
    Layout l;
    // Starts from the switch's current state, so the untick below gives the new-format mask only
    // if it was ticked.
    bool ticked = s.oldFormat;
    // An invoice edited in a correction keeps its number boxes.
    if (s.isNew || s.period.corr == 0) {
        l[BoxYear].enabled = true;
        l[BoxYear].readOnlyLook = false;
        l[BoxSerial].enabled = true;
        l[BoxSerial].readOnlyLook = false;
        l[BoxSerial].text = QString();
    }
    l[LabelNumber].caption = QStringLiteral("Nomor Seri Faktur");
    l[OldFormat].enabled = false;
    untick(l, ticked);
    ControlLayout open;
    open.enabled = true;
    open.locked = false;
    open.tabStop = true;
    open.readOnlyLook = false;
    amounts(l, open);
    ControlLayout &replaced = l[ReplacedNumber];
    replaced.readOnlyLook = true;
    replaced.tabStop = false;
    replaced.enabled = false;
    l[ReplacedKind].readOnlyLook = true;
    l[ReplacedKind].enabled = false;
    l[ReplacedKind].index = ReplacedNone;

    // Kinds 1, 4 and 5 carry structured numbers; a new entry gets the locked year and the
    // structured serial.
    if (kind == 1 || kind == 4 || kind == 5) {
        if (s.isNew) {
            lockedYear(l, s);
            serialBeside(l);
        }
        if (kind == 5) {
            l[LabelReplaced].caption = QStringLiteral("Dokumen Yg Diganti");
            l[ReplacedKind].index = ReplacedStandard;
            replacedSteps(l, s, ReplacedStandard, false, ticked);
            l[ReplacedKind].readOnlyLook = false;
            l[ReplacedKind].enabled = true;
            // Kind 5 lets the year digits be typed again: lockedYear's text stays, while its lock,
            // look and tab stop are overridden.
            l[BoxYear].locked = false;
            l[BoxYear].readOnlyLook = false;
            l[BoxYear].tabStop = true;
            // In correction 0 a replacement's amounts are closed at "0" and the old-format switch
            // may be used; in a correction the switch stays off and unticked.
            if (s.period.corr == 0) {
                l[OldFormat].enabled = true;
                ControlLayout closed;
                closed.enabled = false;
                closed.text = QStringLiteral("0");
                closed.readOnlyLook = true;
                amounts(l, closed);
            } else {
                l[OldFormat].enabled = false;
                untick(l, ticked);
            }
            l[ReplacedNumber].enabled = true;
            l[ReplacedNumber].tabStop = true;
            l[ReplacedNumber].readOnlyLook = false;
        }
        if (kind == 4) {
            l[LabelReplaced].caption = QStringLiteral("Dok. Yg Dibatalkan");
            // Editing a stored kind 3 document as kind 4 gives the treated index and a free
            // number; a new entry always starts standard.
            const int index = s.isNew || s.storedKind != 3 ? ReplacedStandard : ReplacedTreated;
            l[ReplacedKind].index = index;
            replacedSteps(l, s, index, true, ticked);
            l[ReplacedKind].readOnlyLook = !s.isNew;
            l[ReplacedKind].enabled = s.isNew;
            // A cancellation carries no amounts.
            ControlLayout none;
            // enabled is left unset, so the amount boxes stay enabled from the open step but
            // locked at "0".
            none.locked = true;
            none.readOnlyLook = true;
            none.text = QStringLiteral("0");
            none.tabStop = false;
            amounts(l, none);
        }
        // Comes after the kind steps, so it overrides them: year, serial and branch are closed,
        // the branch fixed at "000".
        if (s.isNew && s.autoNumbering) {
            l[BoxYear].enabled = false;
            l[BoxYear].readOnlyLook = true;
            ControlLayout &n = l[BoxSerial];
            n.enabled = false;
            n.readOnlyLook = true;
            n.text = s.nextSerial ? s.nextSerial() : QString();
            ControlLayout &b = l[BoxBranch];
            b.text = QStringLiteral("000");
            b.enabled = false;
            b.readOnlyLook = true;
        }
    } else if (kind == 2 || kind == 3) {
        // Kinds 2 and 3 take a free number with the replaced number closed. Any other kind keeps
        // only the reset above.
        freeNumber(l);
        l[ReplacedNumber].readOnlyLook = true;
        l[ReplacedNumber].enabled = false;
        l[LabelNumber].caption = kind == 2 ? QStringLiteral("No Nota Retur") : QStringLiteral("No Dokumen");
    }
    // Merged last, so its PPN settings replace those of every step above. It reads s.kind and
    // s.invoiceCode, not the `kind` argument.
    merge(l, ppnLock(s));
    return l;
}

Layout ppnLock(const LayoutState &s)
{
    Layout l;
    const std::optional<int> code = numberIn(s.invoiceCode);
    const std::optional<int> kind = numberIn(s.kind);
    // An unreadable code or kind leaves the PPN box as the other steps set it.
    if (!code || !kind)
        return l;
    // l[BoxPPN] creates the entry here; the last branch removes it again.
    ControlLayout &ppn = l[BoxPPN];
    // For example, code 7 with kind 2 gives PPN "0", locked.
    if ((*code == 7 || *code == 8) && *kind == 2) {
        ppn.text = QStringLiteral("0");
        ppn.locked = true;
        ppn.readOnlyLook = true;
    } else if (*kind != 4 && *kind != 5) {
        ppn.locked = false;
        ppn.readOnlyLook = false;
    } else {
        l.clear();  // the layout of kinds 4 and 5 holds
    }
    return l;
}

Layout replacedKindLayout(const LayoutState &s, int index)
{
    Layout l;
    bool ticked = s.oldFormat;
    // Counts as a cancellation when the kind box holds 4, which skips the old-format steps of a
    // standard index.
    replacedSteps(l, s, index, s.kind.trimmed() == QLatin1String("4"), ticked);
    return l;
}

Layout formatSwitch(bool ticked)
{
    Layout l;
    l[ReplacedNumber].mask = ticked ? kMaskOldFormat : kMaskNewFormat;
    return l;
}

Layout attachmentLayout(const LayoutState &s)
{
    Layout l;
    // The attachment is first only when it parses to 1; an empty or unreadable box is not first.
    const bool first = numberIn(s.attachment) == 1;
    ControlLayout &kind = l[BoxTransaction];
    kind.enabled = first;
    kind.readOnlyLook = !first;
    l[ButtonTransaction].enabled = first;
    l[BillingDate].enabled = first;
    if (!first) {
        kind.text = QString();
        l[BoxTransactionText].text = QString();
        l[BillingDate].mask = kMaskBilling;
    }
    // The default payment date goes only into disabled pickers, so an enabled picker keeps its
    // date.
    const QDate payment = paymentDefault(s.period.monthOfYear(), first);
    if (!s.ppnDateEnabled)
        l[PPNDate].date = payment;
    if (!s.ppnbmDateEnabled)
        l[PPnBMDate].date = payment;
    return l;
}

Layout correctionEditLayout(const QString &loadedKind)
{
    Layout l;
    // Only loaded kinds 1 and 3 may have their kind changed. Branch and serial are always closed.
    const bool open = loadedKind == QLatin1String("1") || loadedKind == QLatin1String("3");
    l[BoxKind].enabled = open;
    l[BoxKind].readOnlyLook = !open;
    l[ButtonKind].enabled = open;
    for (int box : {BoxBranch, BoxSerial}) {
        l[box].enabled = false;
        l[box].readOnlyLook = true;
    }
    return l;
}

// ------------------------------------------------------------------ typing

int filterKey(int box, int serialMaxLength, int key)
{
    // Key 13 passes in every box.
    if (key == 13)
        return key;
    // Box 8 is digits-only only at the structured length kSerialLength.
    const bool digitsOnly = box == BoxAttachment || box == BoxTransaction || box == BoxKind || box == BoxYear
                            || box == BoxDPP || box == BoxPPN || box == BoxInvoiceCode || box == BoxBranch
                            || (box == BoxSerial && serialMaxLength == kSerialLength);
    // Other boxes pass every key. Digits-only boxes pass the digits and key 8, and any other key
    // becomes 0.
    if (!digitsOnly || key == 8 || (key >= '0' && key <= '9'))
        return key;
    return 0;
}

QString padDigits(const QString &text, int width)
{
    // For example, "7" with width 2 gives "07". A longer text is not cut, and a text that is not
    // all digits stays as typed.
    return Platform::isDigits(text) ? text.rightJustified(width, QLatin1Char('0')) : text;
}

NumberTexts numberOnLeave(const QString &kind, int replacedIndex, int serialMaxLength, const QString &yearDigits,
                          const QString &serial)
{
    NumberTexts out{yearDigits, serial};
    const bool structured = kind == QLatin1String("1")
                            || ((kind == QLatin1String("4") || kind == QLatin1String("5"))
                                && replacedIndex == ReplacedStandard);
    // Structured numbers, and a box 8 at the structured length, pad to kSerialLength; the year
    // digits always pad to 2.
    if (structured || serialMaxLength == kSerialLength)
        out.serial = padDigits(serial, kSerialLength);
    out.yearDigits = padDigits(yearDigits, 2);
    return out;
}

QString amountOnEntry(const QString &text)
{
    // Text that is not a readable amount stays as typed.
    const std::optional<double> v = readAmount(text);
    return v ? editAmount(*v) : text;
}

QString amountShown(const QString &text) { return Platform::Regional::amountText(text); }

std::optional<QString> amountOnLeave(const QString &text, bool creditNote)
{
    QString t = text;
    // A credit note's amount typed without a leading '-' is negated first. The result is none when
    // the negation or the reading fails.
    if (creditNote && !t.startsWith(QLatin1Char('-'))) {
        const std::optional<QString> negative = negativeOf(t);
        if (!negative)
            return std::nullopt;
        t = *negative;
    }
    if (!readAmount(t))
        return std::nullopt;
    return Platform::Regional::amountText(t);
}

}  // namespace Core::entry

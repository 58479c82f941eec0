#pragma once

// The invoice entry dialog's layout: which boxes can be typed into, how
// they look, where the number boxes stand and what they hold, by document
// kind (AturJenisDokumen with AturKunciPPN), by the kind of the replaced or
// cancelled document (AturDokumenDiganti), by the old-format switch, by the
// attachment, and for an edit in a correction; and the texts the boxes take
// while the user types and leaves them.
//
// Each function is given the dialog's state as far as the layout reads it
// and answers a table of what to set per control; what a function leaves
// out stays as it is. The table is the end state of the steps, the
// reactions they raise in the dialog included (a new selection of the
// replaced-kind list lays the number boxes out, the old-format switch sets
// the replaced number's mask): the window applies it without running those
// reactions again. The change handling of the amount boxes (the payment-date
// pickers) does run as the window writes their texts.

#include "core/entry/Entry.h"

#include <QDate>
#include <QString>

#include <functional>
#include <map>
#include <optional>

namespace Core::entry {

// Controls that only the layout sets (the others are named in Entry.h).
enum LayoutControl : int {
    LabelNumber = 200,        // lblNoSeri, the caption of the number row
    LabelReplaced = 201,      // the caption of the replaced-document row
    ButtonTransaction = 202,  // cmdDetail, the transaction-kind list
    ButtonKind = 203,         // cmdDokumen, the document-kind list
};

// Places of the number row, in twips.
constexpr double kSerialLeft = 2880, kSerialWidth = 1380;      // box 8 beside the year digits
constexpr double kReplacedLeft = 1935, kReplacedWidth = 2325;  // MEDiganti, and box 8 of a free number
constexpr int kSerialLength = 8, kFreeNumberLength = 30;

// What to set on one control; nullopt: unchanged.
struct ControlLayout {
    std::optional<bool> enabled;
    std::optional<bool> locked;        // read-only box
    std::optional<bool> readOnlyLook;  // the pale yellow, or the system's window colour
    std::optional<bool> visible;
    std::optional<bool> tabStop;
    std::optional<int> maxLength;
    std::optional<double> left, width;  // twips
    std::optional<QString> text;
    std::optional<QString> caption;     // labels
    std::optional<QString> mask;        // masked boxes: the mask to set, which empties the box ("" none)
    std::optional<bool> checked;        // chkFormat
    std::optional<int> index;           // cmbDiganti
    std::optional<QDate> date;          // pickers
};

// By control id (Control, LayoutControl); applied in ascending order, so
// that box 10 is written before box 11.
using Layout = std::map<int, ControlLayout>;

// What the layout reads of the dialog.
struct LayoutState {
    bool isNew = true;          // sKeyInput "-"
    Platform::Period period;        // iMasaPjk, iTahunPjk, iCorr
    bool autoNumbering = true;  // gOptNomor 0
    QString kind;               // box 4 as it stands
    QString invoiceCode;        // box 13
    QString attachment;         // box 0
    int replacedIndex = ReplacedNone;  // cmbDiganti
    bool oldFormat = false;     // chkFormat ticked
    int storedKind = 0;         // JnsDokumen of the open row (an edit)
    bool ppnDateEnabled = false, ppnbmDateEnabled = false;
    // The next automatic serial (mdlLIRNQEL.GetNoFaktur), asked only when
    // the layout writes it.
    std::function<QString()> nextSerial;
};

// The layout for document kind `kind` (AturJenisDokumen), ending with the
// PPN lock. A kind other than 1 to 5 gets the common steps only.
Layout kindLayout(const LayoutState &s, int kind);
// The PPN lock alone (AturKunciPPN): PPN "0" and locked for a credit note
// with invoice code 07 or 08, open again for the kinds other than 4 and 5;
// nothing while box 13 or box 4 holds no number.
Layout ppnLock(const LayoutState &s);
// The number boxes for a selection of the replaced-kind list
// (AturDokumenDiganti): 1 a standard invoice, 2 a document with a free
// number, anything else nothing.
Layout replacedKindLayout(const LayoutState &s, int index);
// The old-format switch (chkFormat_Click without the own invoice code,
// which the window types in after a tick): the mask of the replaced number.
Layout formatSwitch(bool ticked);
// The fields that follow the attachment code in box 0: attachment 1 opens
// the transaction kind and the billing date, any other code (an empty box
// included) empties and closes them; a disabled payment-date picker takes
// the 7th (attachment 1) or the 15th of the month after the tax month.
Layout attachmentLayout(const LayoutState &s);
// The end of loading an edit in a correction above 0: the kind box open
// for a document loaded as kind 1 or 3 only, the branch and the serial
// closed (a document keeps its number in a correction).
Layout correctionEditLayout(const QString &loadedKind);

// ------------------------------------------------------------------ typing

// The key a box of the text-box array takes: digits and Backspace only in
// boxes 0, 2, 4, 7, 10, 11, 13 and 16, and in box 8 while it holds a serial
// of 8 digits; Enter (13) everywhere, for the move to the next box. 0 drops
// the key.
int filterKey(int box, int serialMaxLength, int key);

// A number text with leading zeros to `width` digits (longer ones stay);
// any other text, the empty one included, as it stands.
QString padDigits(const QString &text, int width);

// The year digits and serial when the focus leaves box 7 or 8.
struct NumberTexts {
    QString yearDigits;
    QString serial;
};
NumberTexts numberOnLeave(const QString &kind, int replacedIndex, int serialMaxLength, const QString &yearDigits,
                          const QString &serial);

// An amount box entered: "###0"; a text that is no number as it stands.
QString amountOnEntry(const QString &text);
// An amount box left: "#,##0;(#,##0)"; a text that is no number as it stands.
QString amountShown(const QString &text);
// An amount box validated when the focus leaves it: a credit note's amount
// made negative unless it begins with "-", then "#,##0;(#,##0)". nullopt
// when the text is no number (the box then stays as it is).
std::optional<QString> amountOnLeave(const QString &text, bool creditNote);

}  // namespace Core::entry

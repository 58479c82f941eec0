#pragma once

// The invoice entry dialog's values, as its rules and statements read them.
//
// The dialog (frmInputDASKA) shows one invoice or other document of a tax
// period and correction. Its window only binds controls to these values: it
// copies what the boxes show into an EntryValues, asks the checks
// (EntryChecks.h) and the store (EntryStore.h), and writes what they answer
// back into its boxes. Nothing here knows a widget.
//
// Boxes are named by the index of the dialog's text-box array (txtInput):
//   0 attachment code, 1 its description, 2 transaction kind, 3 its
//   description, 4 document kind digit, 5 its description, 6 counterparty
//   name, 7 year digits of the number, 8 serial (or free number), 10 DPP,
//   11 PPN, 12 PPnBM, 13 invoice code (two digits), 14 its description,
//   16 branch code. Indices 9 and 15 do not exist.
// The other controls have ids of their own (Control below), so that a
// refusal can name the control that takes the focus.

#include "Platform/Period.h"
#include "core/Refusal.h"

#include <QDate>
#include <QString>

#include <optional>

namespace Core::entry {

// ------------------------------------------------------------------ controls

enum Control : int {
    BoxAttachment = 0,
    BoxAttachmentText = 1,
    BoxTransaction = 2,
    BoxTransactionText = 3,
    BoxKind = 4,
    BoxKindText = 5,
    BoxPartnerName = 6,
    BoxYear = 7,
    BoxSerial = 8,
    BoxDPP = 10,
    BoxPPN = 11,
    BoxPPnBM = 12,
    BoxInvoiceCode = 13,
    BoxInvoiceCodeText = 14,
    BoxBranch = 16,
    PartnerNumber = 100,  // MENPWP
    ReplacedKind = 101,   // cmbDiganti
    ReplacedNumber = 102, // MEDiganti
    InvoiceDate = 103,    // dtTglFktr
    PPNDate = 104,        // DTSetorPPN
    PPnBMDate = 105,      // DTSetorPPNBM
    BillingDate = 106,    // mskTagih
    OldFormat = 107,      // chkFormat
};

// The items of the replaced-kind list (cmbDiganti).
enum ReplacedIndex : int { ReplacedNone = 0, ReplacedStandard = 1, ReplacedTreated = 2 };

// ------------------------------------------------------------------ texts

inline const QString kKonfirmasi = QStringLiteral("Konfirmasi");
// The title of the refusals of the counterparty lookup.
inline const QString kLookupTitle = QStringLiteral("KONFIRMASI");
inline const QString kInformasi = QStringLiteral("INFORMASI");
inline const QString kInfromasi = QStringLiteral("INFROMASI");  // the code look-ups' title, as it stands

inline const QString kNewEntryKey = QStringLiteral("-");
inline const QString kReplacedStandardText = QStringLiteral("Faktur Pajak Standar");
inline const QString kReplacedTreatedText = QStringLiteral("Dokumen Yang Diperlakukan sebagai FP Standar");

// Masks of the replaced-number box.
inline const QString kMaskNewFormat = QStringLiteral("###.###-##.########");
inline const QString kMaskNewEntry = QStringLiteral("###-###-##.########");  // a fresh entry's
inline const QString kMaskLoaded = QStringLiteral("###-###.##.########");    // a loaded 16-digit number
inline const QString kMaskOldFormat = QStringLiteral("?????" "-###-#######");  // split: no trigraph
inline const QString kMaskPartner = QStringLiteral("##.###.###.#-###.###");
inline const QString kMaskBilling = QStringLiteral("##/##/####");

// The VAT rate in per cent.
constexpr int kVatRate = 10;

// ------------------------------------------------------------------ the hand-over

// What the invoice list hands over before it shows the dialog.
struct HandOver {
    QDate dtMasa;         // a day of the tax month
    int iCorr = 0;        // the correction worked in
    QString sKeyInput = kNewEntryKey;  // "-" or a FakturKey
};

// A FakturKey split at ";": the number key, the stored document kind as text
// and the counterparty's number.
struct FakturKey {
    QString number;
    QString kind;
    QString partner;
    bool numbered() const;  // kind "1", "4", "41", "5" or "51", compared as text
    QString branch() const; // numbered: the first three characters of the number key
    QString serial() const; // numbered: the rest of it; otherwise the number key whole
};
// Splits a key; missing parts are empty.
FakturKey splitKey(const QString &sKeyInput);

// ------------------------------------------------------------------ the values

// What the dialog's controls and members hold when a rule or the save reads
// them.
struct EntryValues {
    // The hand-over and the session.
    Platform::Period period;  // iMasaPjk, iTahunPjk, iCorr
    QString keyInput = kNewEntryKey;  // sKeyInput
    QString npwp;         // gNPWP, the signed-in taxpayer
    bool kps = false;     // gOptKPS other than 0
    bool autoNumbering = true;  // gOptNomor 0

    // The boxes as shown.
    QString attachment;   // 0
    QString transaction;  // 2
    QString kind;         // 4, one digit
    QString partnerName;  // 6
    QString yearDigits;   // 7
    QString serial;       // 8
    int serialMaxLength = 8;  // 8 for a serial, 30 for a free number
    QString dpp;          // 10
    QString ppn;          // 11
    QString ppnbm;        // 12
    QString invoiceCode;  // 13
    QString branch;       // 16

    // The other controls.
    QString partnerDigits;     // MENPWP without its literals
    int replacedIndex = ReplacedNone;  // cmbDiganti
    bool oldFormat = false;    // chkFormat ticked
    QString replacedClip;      // MEDiganti: its letters and digits without the literals
    QString replacedShown;     // MEDiganti: its text as shown (literals, prompts)
    bool replacedMasked = true;  // MEDiganti has a mask (not the free text of index 2)
    QDate invoiceDate;         // dtTglFktr
    bool ppnDateEnabled = false;
    QDate ppnDate;             // DTSetorPPN
    bool ppnbmDateEnabled = false;
    QDate ppnbmDate;           // DTSetorPPNBM
    bool billingEnabled = true;
    QString billingClip;       // mskTagih without its literals
    QString billingShown;      // mskTagih as shown

    // The open row and what this opening loaded (empty for a new entry and
    // for a row that is no replacement).
    long long rowId = 0;       // the rowid of the open DAT_FAKTUR row
    QString openRowReplaced;   // NoFPDiganti of the open row (Null as empty)
    QString loadedReplaced;    // sNoFPDigantiLama
    QString loadedSerial;      // sNoSeriLama
    QString loadedDate;        // sTglFakturLama, "dd/MM/yyyy"

    bool isNew() const { return keyInput == kNewEntryKey; }
    int kindDigit() const;     // the kind box as a number, 0 when it is none
};

// ------------------------------------------------------------------ numbers

// An amount box read as a number: "." thousands groups, "," decimals, a
// leading "-" or brackets for a negative, blanks around it; nullopt when the
// text is no number (an empty box included).
std::optional<double> readAmount(const QString &text);
// "###0": the editing form (no grouping, a leading "-").
QString editAmount(double value);
// The PPN default of a DPP: the whole part, rounded down, of DPP x 10 / 100,
// as plain number text (-15 gives "-2"). nullopt when the DPP is no number.
std::optional<QString> ppnDefault(const QString &dpp);
// The credit-note form of an amount: "-" and the absolute value as plain
// number text (no grouping, "," before a fraction): "1.000.000" gives
// "-1000000". nullopt when the text is no number.
std::optional<QString> negativeOf(const QString &text);

// The last two digits of a year ("07" for 2007).
QString yearDigitsOf(int year);
// The 7th (attachment 1) or 15th (any other) of the month after the tax month.
QDate paymentDefault(const Platform::MonthOfYear &taxMonth, bool attachmentOne);
// Today's day in the tax month; a day the month lacks gives its last day.
QDate defaultInvoiceDate(const QDate &today, const Platform::MonthOfYear &taxMonth);

// The stored document kind of the dialog's values: K for 1, 2, 3; K and the
// replaced index for 4 and 5 (41, 42, 51, 52).
int storedKind(const EntryValues &v);
// The stored invoice code: box 13 as two digits and the status digit, "1"
// for a replacement, else "0" ("010", "011").
QString storedInvoiceCode(const EntryValues &v);
// The stored number: box 8 as typed for a credit note; otherwise box 7 as
// two digits followed by box 8 (box 7 is empty for the free-number kinds).
QString storedSerial(const EntryValues &v);
// The replaced number as stored: the box's clip text (new format, or the
// free text of index 2), or with the old format its text with the literals.
QString storedReplaced(const EntryValues &v);

}  // namespace Core::entry

#pragma once

// The main sheet of a return ("SPT KOVA QEL - F.9.0.71.05"): what its window
// reads when it loads, the checks of its Save command and the save.
//
// The window works on one return, the one it loaded (Return): its labels,
// its sheet, its notes and its save all refer to it, whatever return is
// chosen elsewhere meanwhile.
//
// Loading follows the program's convention: every value is read in a step of
// its own; a step that fails leaves its control as it was (an empty optional
// below) and its description is told in a plain box, after the load, in the
// order of the steps.
//
// The save is all or nothing: the notes of the return (Detail_Lampiran) are
// written again and the sheet's own fields are stored in one transaction. The
// sheet is read again inside it and only the fields the user edits are
// changed, so that the amounts a posting stored meanwhile stay. Any failure
// undoes the whole save and is shown. Every value reaches SQL bound.

#include "Platform/DataAccessFwd.h"
#include "Platform/Messages.h"
#include "Platform/Period.h"
#include "core/Refusal.h"

#include <QDate>
#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>
#include <vector>

class ClsKOVAQEL;

namespace Core::mainSheet {

// ------------------------------------------------------------------ texts

inline const QString kCaption = QStringLiteral("SPT KOVA QEL - F.9.0.71.05");
inline const QString kKonfirmasi = QStringLiteral("Konfirmasi");
inline const QString kSaved = QStringLiteral("Data berhasil disimpan.");
inline const QString kNoPpnSheets = QStringLiteral("Anda harus mengisi data SSP PPN  !");
inline const QString kNoPpnbmSheets = QStringLiteral("Anda harus mengisi data PPn BM  !");
inline const QString kNoPpnRupiah = QStringLiteral("Jumlah rupiah SSP PPN tidak boleh nol !");
inline const QString kNoPpnbmRupiah = QStringLiteral("Jumlah rupiah SSP PPn BM tidak boleh nol !");
inline const QString kReportDateInvalid = QStringLiteral("Tanggal pelaporan SPT tidak valid !");
constexpr long kHelpContext = 1025;

// ------------------------------------------------------------------ controls

// The thirteen boxes txtKOVA(0) to txtKOVA(12): 0 to 8 the posted amounts,
// 9 to 12 the payment slips (SSP).
constexpr int kBoxCount = 13;
enum Control : int {
    PpnbmA1 = 1,       // the A.1 PPnBM amount (JmlA12)
    PpnbmB = 6,        // the B PPnBM amount (JmlB2)
    PpnSheets = 9,     // number of PPN SSP sheets
    PpnRupiah = 10,    // rupiah of the PPN SSP
    PpnbmSheets = 11,  // number of PPnBM SSP sheets
    PpnbmRupiah = 12,  // rupiah of the PPnBM SSP
    ReportDate = 13,   // the report date picker (a refusal's focus)
};
constexpr int kFirstSspBox = PpnSheets;
constexpr int kSspBoxCount = 4;

// The FormRecord field each box shows, by box index.
const std::array<QString, kBoxCount> &boxFields();

// The ten note slots of the sheet: slot k (1 to 10) is the pair
// chkLamp{k+2} (1 ticked, 0 not) and chkLamp{k+2}Ket (the note's text).
constexpr int kNoteSlots = 10;
QString slotTickField(int slot);
QString slotTextField(int slot);

// The PROFILE columns the four taxpayer labels show, by label index.
const std::array<QString, 4> &profileColumns();

// ------------------------------------------------------------------ the return

struct Return {
    QString npwp;
    Platform::Period period;
    bool editable = false;  // the latest correction: it may be saved
};

// ": <month name> <year>" and ": <correction>".
QString periodLabel(const Return &r);
QString correctionLabel(const Return &r);

// The report date of a sheet that holds none: the 20th of the month after
// the tax month (January of the next year after December).
QDate defaultReportDate(const Platform::MonthOfYear &taxMonth);

// ------------------------------------------------------------------ the notes

struct Note {
    qint16 kode = 0;
    QString text;
};

// The notes the sheet offers (REF_LAMPKOVAQEL), in the order of their
// numbers, so that a note keeps its slot from save to save; a failed read
// fails.
Platform::Result<std::vector<Note>> notes(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib);

// Whether a note is ticked at load: its text is the text of one of the
// slots, exactly.
bool tickedAtLoad(const std::vector<QString> &slotTexts, const QString &noteText);

// ------------------------------------------------------------------ loading

// What the load read, by the control it fills.
struct Sheet {
    std::array<std::optional<QString>, 4> profile;  // ": " + the column
    std::array<std::optional<QString>, kBoxCount> boxes;
    // What an opened SSP box shows: its stored value, "#,##0".
    std::array<std::optional<QString>, kSspBoxCount> storedSsp;
    std::optional<bool> lamp1, lamp2, kuasa, pengurus;
    std::vector<QString> slotTexts;  // of the slots that could be read
    std::optional<QDate> reportDate;
    // What the window tells the user before it shows the sheet, in order: a
    // query that failed gives the library's message (and its steps then fail
    // on what it did not read), building the field record that failed its
    // description, each failed step its description.
    Platform::Messages told;
};

// Reads the taxpayer's profile and the return's main sheet.
Sheet load(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const Return &r);

// ------------------------------------------------------------------ typing

// Whether a key typed into an SSP box reaches it: the digits and Backspace.
bool reachesSspBox(int keyAscii);

// A box's text after Enter: its number in the form "#,##0", an empty text
// staying empty; nothing when the text holds no number (the box keeps it).
std::optional<QString> enteredText(const QString &text);

// An SSP box's text when the focus leaves it: a whole number grouped as
// Enter groups it, so that it shows as every other amount of the sheet; any
// other text (a fraction, no number) as it is.
std::optional<QString> leftText(const QString &text);

// The PPnBM rule: the PPnBM SSP boxes open only when the A.1 or the B
// PPnBM amount, as their boxes show it, is above zero.
bool ppnbmSlipsApply(const QString &a1Text, const QString &bText);

// ------------------------------------------------------------------ saving

// What the user edits on the sheet, as the window holds it.
struct Entries {
    std::array<QString, kSspBoxCount> ssp;  // texts of boxes 9 to 12 (a closed box is empty)
    bool ppnbmOpen = false;                 // the PPnBM SSP boxes are open
    bool lamp1 = false;                     // special power of attorney attached
    bool lamp2 = false;                     // payment slips attached
    bool kuasa = false;                     // a proxy signs
    bool pengurus = false;                  // the collector signs
    QDate reportDate;
    struct Entry {
        Note note;
        bool ticked = false;
    };
    std::vector<Entry> notes;  // in list order
};

// The checks of the Save command in their order; the first that refuses
// gives its message (critical icon, "Konfirmasi") and the control to focus.
// An SSP box whose text holds no number refuses with the conversion error in
// a plain box, the focus in that box.
Verdict check(const Entries &e, const Return &r);

// The save. Nothing when it is stored; after a failure, which leaves the
// database as it was, what the user is told, in its order: a failed read of
// the sheet gives its own failure and then that of building its field record
// from what it did not read.
Platform::Messages save(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const Return &r, const Entries &e);

}  // namespace Core::mainSheet

#pragma once

// Choosing the return to work on: the chooser's look-up of the return's main
// sheet, the period it hands to the confirmation as a tag text, what the
// confirmation decides for "reopen" and "new correction", and the making of
// correction N + 1 as one unit.
//
// The correction is typed as text. Only a whole number of 16 bits is a
// correction: an empty box, letters or a number beyond 16 bits find no
// return and are never handed over. "01" is correction 1; the tag text
// carries the text as typed.

#include "Platform/DataAccessFwd.h"
#include "Platform/Messages.h"
#include "Platform/Period.h"
#include "core/Refusal.h"
#include "core/returns/Posting.h"

#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

class ClsKOVAQEL;

namespace Core::returnChoice {

inline const QString kChooserCaption = QStringLiteral("SETTING SPT");
inline const QString kChooserHeading = QStringLiteral("SETTING SPT PAJAK PERTAMBAHAN NILAI LIRN QEL");
inline const QString kChooserInstruction =
    QStringLiteral("Silahkan Pilih Masa Pajak, Tahun Pajak dan Kode Pembetulan Untuk Membuka SPT PPN KOVA QEL");
inline const QString kConfirmCaption = QStringLiteral(" KONFIRMASI");
inline const QString kCreatedTitle = QStringLiteral("KONFIRMASI");
constexpr long kHelp = 1017;

// A text read as a 16-bit whole number: blanks around it allowed, a sign,
// digits; nullopt for anything else (also the empty text).
std::optional<qint16> wholeNumber16(const QString &text);

// ---------------------------------------------------------------- the chooser

enum class Lookup { Found, Missing };
// Whether the taxpayer's return of the month and year with the typed
// correction has its main sheet. A correction text that is no correction is
// Missing without a query; a query that failed fails.
Platform::Result<Lookup> findMainSheet(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const QString &npwp,
                                       const Platform::MonthOfYear &taxMonth, const QString &corrText);

// "Data SPT Masa <month> Tahun <year> Pembetulan <correction> Tidak Ada",
// the month by its name, as the month list shows it, the correction as typed.
QString notFoundMessage(const Platform::MonthOfYear &taxMonth, const QString &corrText);

// The period handed to the confirmation: month ";" year ";" correction as
// typed, e.g. "3;2007;01".
QString tagText(const Platform::MonthOfYear &taxMonth, const QString &corrText);
// The period of a tag text, each of its first three parts a 16-bit number;
// nullopt when one is missing or no number.
std::optional<Platform::Period> parseTag(const QString &tag);

// ---------------------------------------------------------------- the confirmation

enum class Option { Reopen = 0, NewCorrection = 1 };

// What the OK command does for the chosen correction c of a period whose
// latest correction is L.
struct Decision {
    enum Action {
        Open,        // the open return becomes c; the dialog and the chooser close
        Refuse,      // nothing opens; the dialog stays open
        MakeNext,    // correction c + 1 is made and opened
    } action = Open;
    bool editable = false;          // gSPTEditable (Open, Refuse)
    std::optional<Refusal> notice;  // shown first
};
Decision decide(Option option, const Platform::Period &chosen, int latest);

// The closing message of a new correction: "Pembetulan <c + 1> SPT Masa
// <month> <year> Selesai Dibuat" (information icon, "KONFIRMASI").
Refusal createdNotice(const Platform::Period &made);

// Makes correction c + 1 of the taxpayer's return from correction c in one
// unit (a savepoint inside the caller's transaction, else a transaction of
// its own): the copy of the sheets and notes, today's date in the new main
// sheet's TglSPT, and the posting run of c + 1, whose progress goes to
// `progress`. Its value: made, when all of it is done. On any failure the
// whole unit is undone, so the database stands as before, and the failure is
// told once, by `told`, which the caller shows in its order (the copy's messages as
// ClsKOVAQEL::copyReturn gives them, the posting run's as post gives them).
Platform::Told<bool> makeNextCorrection(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const QString &npwp,
                                        const Platform::Period &from, const posting::Progress &progress);

// The latest correction of the period's return, for the choice: its highest
// main sheet correction (0 without one); a failed look-up fails.
Platform::Result<int> latestCorrection(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const QString &npwp,
                                       const Platform::Period &period);

}  // namespace Core::returnChoice

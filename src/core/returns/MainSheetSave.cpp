// The Save command of the main sheet: its checks and the save.

#include "core/returns/MainSheet.h"

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "Platform/DataAccess.h"
#include "Platform/Messages.h"
#include "Platform/Outcome.h"
#include "Platform/Regional.h"
#include "Platform/Transaction.h"
#include "core/RunTimeErrors.h"
#include "core/Statements.h"
#include "core/returns/MainSheetSupport.h"

#include <algorithm>

namespace Core::mainSheet {

namespace mb = Platform::mb;
using Platform::RecordsetPtr;

// ------------------------------------------------------------------ checks

namespace {

// The number of an SSP box; a text that holds none refuses with the
// conversion error in a plain box, the focus in that box.
Platform::Result<double> slip(const Entries &e, int box)
{
    const std::optional<double> n = Platform::Regional::parseNumber(e.ssp[static_cast<std::size_t>(box - kFirstSspBox)]);
    if (!n)
        return Refusal{runTime::kTypeMismatch, mb::OKOnly, QString(), box};
    return *n;
}

Refusal refusal(const QString &text, int focus) { return Refusal{text, mb::Critical, kKonfirmasi, focus}; }

// One check: the refusal, none when it passes or does not apply.
using Check = Verdict (*)(const Entries &e, const Return &r);

// The checks of a kind of payment slip (PPN, PPnBM): the number of sheets
// may not be 0, and the amount may not be 0 when there are sheets. The boxes
// are read in that order, each only when its check is reached.
Verdict noSheets(const Entries &e, int sheetsBox, const QString &message)
{
    const Platform::Result<double> sheets = slip(e, sheetsBox);
    if (!sheets.ok())
        return sheets.outcome();
    return *sheets == 0 ? Verdict(refusal(message, sheetsBox)) : Verdict();
}
Verdict noRupiah(const Entries &e, int rupiahBox, int sheetsBox, const QString &message)
{
    const Platform::Result<double> rupiah = slip(e, rupiahBox);
    if (!rupiah.ok())
        return rupiah.outcome();
    if (*rupiah != 0)
        return {};
    const Platform::Result<double> sheets = slip(e, sheetsBox);
    if (!sheets.ok())
        return sheets.outcome();
    return *sheets > 0 ? Verdict(refusal(message, rupiahBox)) : Verdict();
}

const Check kChecks[] = {
    [](const Entries &e, const Return &) -> Verdict {
        return e.lamp2 ? noSheets(e, PpnSheets, kNoPpnSheets) : Verdict();
    },
    [](const Entries &e, const Return &) -> Verdict {
        return e.lamp2 && e.ppnbmOpen ? noSheets(e, PpnbmSheets, kNoPpnbmSheets) : Verdict();
    },
    [](const Entries &e, const Return &) -> Verdict {
        return e.lamp2 ? noRupiah(e, PpnRupiah, PpnSheets, kNoPpnRupiah) : Verdict();
    },
    [](const Entries &e, const Return &) -> Verdict {
        return e.lamp2 && e.ppnbmOpen ? noRupiah(e, PpnbmRupiah, PpnbmSheets, kNoPpnbmRupiah) : Verdict();
    },
    // The report date lies in a later calendar month than the tax period.
    [](const Entries &e, const Return &r) -> Verdict {
        if (e.reportDate.year() * 12 + e.reportDate.month() <= r.period.year * 12 + r.period.month)
            return refusal(kReportDateInvalid, ReportDate);
        return {};
    },
};

}  // namespace

Verdict check(const Entries &e, const Return &r)
{
    for (const Check c : kChecks) {
        if (Verdict v = c(e, r); !v.ok())
            return v;
    }
    return {};
}

// ------------------------------------------------------------------ save

namespace {

// The user's part of the sheet, written into its FormRecord.
void writeEntries(const RecordsetPtr &form, const Entries &e)
{
    const auto set = [&form](const QString &name, const Platform::Value &v) { form->Fields(name).setValue(v); };
    for (int i = 0; i < kSspBoxCount; ++i) {
        QString digits = e.ssp[static_cast<std::size_t>(i)];
        digits.remove(Platform::Regional::kThousands);
        set(boxFields()[static_cast<std::size_t>(kFirstSspBox + i)],
            digits.isEmpty() ? QStringLiteral("0") : digits);
    }
    set(QStringLiteral("chkLamp1"), e.lamp1 ? 1 : 0);
    set(QStringLiteral("chkLamp2"), e.lamp2 ? 1 : 0);
    set(QStringLiteral("OptKuasa"), e.kuasa ? 1 : 0);
    set(QStringLiteral("OptPengurus"), e.pengurus ? 1 : 0);
    set(QStringLiteral("TglSPT"), Platform::Regional::formatDate(e.reportDate));
    // Slot k belongs to the entry at list position k; entries past the last
    // slot have none.
    for (int slot = 1; slot <= kNoteSlots; ++slot) {
        const bool has = slot <= static_cast<int>(e.notes.size());
        const bool ticked = has && e.notes[static_cast<std::size_t>(slot - 1)].ticked;
        set(slotTickField(slot), ticked ? 1 : 0);
        set(slotTextField(slot), ticked ? e.notes[static_cast<std::size_t>(slot - 1)].note.text : QString());
    }
}

}  // namespace

Platform::Messages save(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const Return &r, const Entries &e)
{
    // Told once the save has been undone: each failed step returns at once,
    // and the unit is undone as it goes.
    Platform::Messages told;
    try {
        Platform::Transaction unit(con, QStringLiteral("SimpanSPT"));
        const Statements db(con, lib);
        // A statement's failure is told as the engine gave it.
        const auto ran = [&told](const Platform::Result<long long> &n) {
            if (!n.ok())
                told.add(n.origin());
            return n.ok();
        };
        if (!ran(db.execute(QStringLiteral("DELETE FROM Detail_Lampiran WHERE NPWP = ? AND ms_pajak = ? "
                                           "AND th_pajak = ? AND pembetulan = ?"),
                            support::returnParams(r))))
            return told;
        for (const Entries::Entry &entry : e.notes) {
            if (!entry.ticked)
                continue;
            Platform::Params row = support::returnParams(r);
            row << entry.note.kode << entry.note.text;
            if (!ran(db.execute(QStringLiteral("INSERT INTO Detail_Lampiran (NPWP, ms_pajak, th_pajak, pembetulan, "
                                               "kode, Keterangan) VALUES (?, ?, ?, ?, ?, ?)"),
                                row)))
                return told;
        }

        // The sheet as it is stored now, so that what a posting wrote stays.
        Platform::Result<RecordsetPtr> read = db.open(support::kSheetQuery, support::sheetParams(r));
        if (!read.ok())
            told.add(read.failure());
        // A sheet that could not be read is built from an unopened record set, which fails as well.
        const RecordsetPtr header = read.ok() ? *read : Platform::Recordset::create();
        const Platform::Result<RecordsetPtr> built = lib.dataForm(con, support::kSchemaKey, header);
        if (!built.ok())
            told.add(built.failure());
        if (!told.empty())
            return told;
        const RecordsetPtr form = *built;
        if (!form || !form->isOpen() || form->BOF() || form->EOF_()) {
            told.add(runTime::noCurrentRecord());
            return told;
        }
        writeEntries(form, e);
        if (const Platform::Outcome stored = lib.storeForm(header, form); !stored.ok()) {
            told.add(stored.failure());
            return told;
        }
        unit.commit();
        return told;
    } catch (const std::exception &ex) {
        told.add(Platform::Failure::of(ex));
    }
    // The transaction is undone by now: the user is told why.
    return told;
}

}  // namespace Core::mainSheet

#pragma once

// The runs of the two import windows over the lines of a loaded file: the
// view run checks the lines and sorts them into the valid and the refused
// ones; the import run checks them again and stores each valid one that is
// new, counting what was stored and what was refused.
//
// Line 0 of a file is its header; the data lines are 1 to Lines - 1 of the
// loader (a last line without its CR LF is not read). The runs show nothing:
// they hand their messages (the loader's failure, a range beyond the file, a
// field a counterparty line lacks, what the data library tells of a line's
// check and store, the closing counts) back in the order they arise, with
// the rows the window lists; the window shows them in turn.
//
// An import run does not start while a transaction is open on the
// connection (it would join what another window has not saved yet); it
// stores its lines inside one Platform::CommitBatch, each line in its own
// transaction, and shows its closing counts only once the batch has put
// every commit on the disk. A line whose duplicate check or store fails is
// refused with its reason, never counted as imported.

#include "Platform/DataAccess.h"
#include "Platform/Messages.h"
#include "Platform/Outcome.h"
#include "Platform/Period.h"
#include "core/Refusal.h"
#include "core/interchange/ImportChecks.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

class ClsKOVAQEL;
class ClsLoadText;

namespace Core::importRuns {

inline const QString kConfirmTitle = QStringLiteral("Konfirmasi");
inline const QString kTextFileTitle = QStringLiteral("TextFile Error");
inline const QString kRangeMessage = QStringLiteral("Akhir data tidak boleh kurang dari awal data");
inline const QString kAlreadyRecorded = QStringLiteral("Data tersebut sudah pernah direkam sebelumnnya");
// The reason of a counterparty line whose look-up failed (told as the
// failed look-up): not a duplicate, and not stored.
inline const QString kCheckFailed = QStringLiteral("Data tidak dapat diperiksa");
// The reason of a valid line that the store could not write (told as the
// store tells it).
inline const QString kStoreFailed = QStringLiteral("Data gagal disimpan ke database");
inline const QString kTransactionOpen =
    QStringLiteral("Impor data tidak dapat dimulai karena masih ada perubahan data yang belum disimpan atau "
                   "dibatalkan. Selesaikan dahulu perubahan tersebut, lalu ulangi impor data.");

// ---------------------------------------------------------------- the range

struct Range {
    qint32 first = 1;
    qint32 last = 10000;
};

// A range box: digits only, within 32 bits; empty otherwise.
std::optional<qint32> lineNumber(const QString &text);

// The range of the boxes "Data Awal" and "Data Akhir", or the refusal (the
// range message; the focus to the last line's box, kFocusLast) when a box
// is empty, beyond 32 bits, or the last line is below the first.
inline constexpr int kFocusLast = 1;
Platform::Result<Range> checkRange(const QString &first, const QString &last);

// ---------------------------------------------------------------- runs

// The rows a run lists. Each keeps how many of the run's messages had been
// told when it was listed: the window shows each message with the rows
// listed before it, as the run met them.
struct ValidLine {
    QStringList fields;  // the fields shown
    std::size_t toldBefore = 0;
};
struct RefusedLine {
    qint32 line = 0;  // the line's number in the file
    QString reason;
    std::size_t toldBefore = 0;
};

// What a run leaves for the window. The rows are numbered in their lists
// from 1, in this order.
struct RunResult {
    bool cleared = false;              // past the opening checks: both lists show `valid` and `refused`
    std::vector<ValidLine> valid;
    std::vector<RefusedLine> refused;
    // The new "Data Akhir" when the range went beyond the file: the run's
    // first message tells it, and the box takes it once that is shown.
    std::optional<qint32> lastLine;
    int imported = 0;
    int refusedCount = 0;
    bool finished = false;             // an import whose closing counts were shown
    QString lastCheck;                 // the messages of the last invoice line checked, joined
    Platform::Messages told;           // what the run tells, in the order it arose
};

// The invoice view run over the range (line checks only).
RunResult viewInvoices(const ClsLoadText &text, const Range &range, const importChecks::LineContext &context);

// Whether the return of the correction exists (a sheet of any kind of the
// taxpayer's period and correction); the failure of the look-up as the
// library gives it.
Platform::Result<bool> returnExists(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const QString &npwp,
                                    const Platform::Period &period);
// "Data SPT PPN KOVA QEL untuk masa : <month> <year> Pembetulan Ke-<n> belum ada" and "Untuk membuat  !",
// the month by its name, as the month list shows it.
Refusal missingReturn(const Platform::Period &period);

// The invoice import run over the range: each valid line is checked against
// the stored invoices (ClsKOVAQEL::checkFaktur) and stored
// (ClsKOVAQEL::importFaktur) for taxpayer `npwp`.
RunResult importInvoices(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const QString &npwp,
                         const ClsLoadText &text, const Range &range, const importChecks::LineContext &context);

// The counterparty view run over every data line.
RunResult viewCounterparties(const ClsLoadText &text);
// The counterparty import run: each valid line whose number is not recorded
// yet becomes a new counterparty.
RunResult importCounterparties(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const ClsLoadText &text);

}  // namespace Core::importRuns

#include "core/interchange/ImportRuns.h"

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "CLibKOVAQEL/ClsLoadText.h"
#include "CLibKOVAQEL/FakturRules.h"
#include "Platform/CommitBatch.h"
#include "Platform/ComError.h"
#include "Platform/MessageService.h"
#include "core/Statements.h"
#include "Platform/Regional.h"
#include "Platform/Text.h"
#include "core/interchange/FakturFile.h"
#include "core/interchange/LawanFile.h"
#include "core/RunTimeErrors.h"

#include <functional>
#include <limits>

namespace Core::importRuns {

namespace {

namespace mb = Platform::mb;
using Platform::Failure;

// Where the loader failed to read the file: its message, and no run.
bool loaded(const ClsLoadText &text, Platform::Messages &told)
{
    if (text.ErrorNum() == 0)
        return true;
    told.add(Failure(text.ErrorMsg(), mb::Information, kTextFileTitle));
    return false;
}

// The last data line of the file.
qint32 lastDataLine(const ClsLoadText &text) { return text.Lines() - 1; }

// False, with the message and the last data line for "Data Akhir", when the
// range goes beyond the file.
bool withinFile(const ClsLoadText &text, const Range &range, RunResult &result, Platform::Messages &told)
{
    const qint32 n = lastDataLine(text);
    if (range.last <= n)
        return true;
    told.add(Failure(QStringLiteral("Jumlah data yang akan di import adalah ") + QString::number(n), mb::OKOnly));
    result.lastLine = n;
    return false;
}

// The first `count` fields of a line, those it lacks as empty texts.
QStringList firstFields(const QStringList &fields, int count)
{
    QStringList out = fields.mid(0, count);
    while (out.size() < count)
        out << QString();
    return out;
}

// Hands every line of the range, split into its fields, to `each`.
void forLines(const ClsLoadText &text, const Range &range,
              const std::function<void(qint32 line, const QStringList &fields)> &each)
{
    for (qint64 i = range.first; i <= range.last; ++i)
        each(static_cast<qint32>(i), Core::fakturFile::splitLine(text.Line(static_cast<qint32>(i))));
}

// A valid line listed with its first `count` fields, after what the run has
// told so far.
void listValid(RunResult &result, const QStringList &fields, int count)
{
    result.valid.push_back({firstFields(fields, count), result.told.size()});
}

// A refused line listed with its reason, after what the run has told so far.
void listRefused(RunResult &result, qint32 line, const QString &reason)
{
    result.refused.push_back({line, reason, result.told.size()});
}

// A refused line of an import: listed and counted.
void refuse(RunResult &result, qint32 line, const QString &reason)
{
    listRefused(result, line, reason);
    ++result.refusedCount;
}

// The frame of an import run: refused while a transaction is open, the
// lines stored inside one commit batch, the closing counts once the batch
// has put them on the disk. `lines` fills the result.
void inBatch(const Platform::ConnectionPtr &con, RunResult &result, Platform::Messages &told,
             const std::function<void()> &lines)
{
    try {
        Platform::CommitBatch batch(con);
        lines();
        batch.finish();
    } catch (const std::exception &e) {
        told.add(Failure(Platform::errorDescription(e), mb::OKOnly));
        return;
    }
    result.finished = true;
    told.add(Failure(QStringLiteral("Proses Impor data telah selesai\r\nData berhasil diimpor = ") +
                     Platform::Regional::formatNumber(result.imported) + QStringLiteral(", data gagal diimpor = ") +
                     Platform::Regional::formatNumber(result.refusedCount),
                 mb::Information, kConfirmTitle));
}

bool transactionOpen(const Platform::ConnectionPtr &con, Platform::Messages &told)
{
    if (!con || !con->inTransaction())
        return false;
    told.add(Failure(kTransactionOpen, mb::Exclamation, kConfirmTitle));
    return true;
}

// The counterparty check of one line: one plain box per checked field the
// line lacks, then the reason (empty when the line passes).
QString counterpartyReason(const QStringList &fields, Platform::Messages &told)
{
    const lawanFile::LineCheck check = lawanFile::ValidasiBaris(fields);
    for (int i = 0; i < check.missingFields; ++i)
        told.add(Failure(runTime::kSubscriptOutOfRange, mb::OKOnly));
    return importChecks::joined(check.messages);
}

Range allDataLines(const ClsLoadText &text) { return {1, lastDataLine(text)}; }

}  // namespace

std::optional<qint32> lineNumber(const QString &text)
{
    if (!Platform::isDigits(text))
        return std::nullopt;
    bool ok = false;
    const qint64 v = text.toLongLong(&ok);
    if (!ok || v > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return static_cast<qint32>(v);
}

Platform::Result<Range> checkRange(const QString &first, const QString &last)
{
    const std::optional<qint32> a = lineNumber(first);
    const std::optional<qint32> b = lineNumber(last);
    if (!a || !b || *b < *a)
        return Refusal{kRangeMessage, mb::Critical, kConfirmTitle, kFocusLast};
    return Range{*a, *b};
}

RunResult viewInvoices(const ClsLoadText &text, const Range &range, const importChecks::LineContext &context)
{
    RunResult result;
    Platform::Messages &told = result.told;
    if (!loaded(text, told))
        return result;
    result.cleared = true;
    if (!withinFile(text, range, result, told))
        return result;
    forLines(text, range, [&](qint32 line, const QStringList &fields) {
        const QStringList messages = importChecks::ValidasiBaris(fields, context);
        result.lastCheck = importChecks::joined(messages);
        if (messages.isEmpty())
            listValid(result, fields, FakturFields::kLineFieldCount);
        else
            listRefused(result, line, result.lastCheck);
    });
    return result;
}

Platform::Result<bool> returnExists(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const QString &npwp,
                                    const Platform::Period &period)
{
    const Platform::Result<std::optional<Row>> row = Statements(con, lib).firstRow(
        QStringLiteral("SELECT NPWP FROM DS_FORM_INDUK WHERE NPWP = ? AND MS_PAJAK = ? AND TH_PAJAK = ? "
                       "AND KD_PEMBETULAN_KE = ?"),
        {npwp, period.month, period.year, period.corr});
    if (!row.ok())
        return row.outcome();
    return row->has_value();
}

Refusal missingReturn(const Platform::Period &period)
{
    return {QStringLiteral("Data SPT PPN KOVA QEL untuk masa : ") + Platform::Regional::monthName(period.month) +
                QLatin1Char(' ') + QString::number(period.year) + QStringLiteral(" Pembetulan Ke-") +
                QString::number(period.corr) +
                QStringLiteral(" belum ada\r\nUntuk membuat  !"),
            mb::Critical, kConfirmTitle};
}

RunResult importInvoices(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const QString &npwp,
                         const ClsLoadText &text, const Range &range, const importChecks::LineContext &context)
{
    using namespace Core::fakturFile;
    using namespace FakturFields;
    RunResult result;
    Platform::Messages &told = result.told;
    if (transactionOpen(con, told) || !loaded(text, told))
        return result;
    result.cleared = true;
    const bool within = withinFile(text, range, result, told);
    inBatch(con, result, told, [&] {
        if (!within)
            return;
        forLines(text, range, [&](qint32 line, const QStringList &fields) {
            const QStringList messages = importChecks::ValidasiBaris(fields, context);
            result.lastCheck = importChecks::joined(messages);
            if (!messages.isEmpty()) {
                refuse(result, line, result.lastCheck);
                return;
            }
            // The checks have made the kind and the correction digits of a
            // few characters, and the line's period the chosen one.
            const QStringList f = firstFields(fields, kLineFieldCount);
            const int kind = f[KodeDokumen].toInt();
            const QString number = FakturRules::importStoresSerialOnly(kind) ? f[NoSeri] : f[DigitTahun] + f[NoSeri];
            QString branch = f[KodeCabang];
            const Platform::Told<QString> check =
                lib.checkFaktur(con, npwp, number, static_cast<short>(context.taxMonth.month),
                                static_cast<short>(context.taxMonth.year),
                                static_cast<short>(f[Pembetulan].toInt()), branch, static_cast<short>(kind),
                                f[NpwpLawan]);
            told.add(check.told);
            if (!check.value.isEmpty()) {
                refuse(result, line, check.value);
                return;
            }
            const Platform::Told<bool> stored = lib.importFaktur(con, npwp, f);
            told.add(stored.told);
            if (stored.value)
                ++result.imported;
            else
                refuse(result, line, kStoreFailed);
        });
    });
    return result;
}

RunResult viewCounterparties(const ClsLoadText &text)
{
    RunResult result;
    Platform::Messages &told = result.told;
    if (!loaded(text, told))
        return result;
    result.cleared = true;
    forLines(text, allDataLines(text), [&](qint32 line, const QStringList &fields) {
        const QString reason = counterpartyReason(fields, told);
        if (Platform::trimBlanks(reason).isEmpty())
            listValid(result, fields, PartnerFields::kLineFieldCount);
        else
            listRefused(result, line, reason);
    });
    return result;
}

RunResult importCounterparties(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const ClsLoadText &text)
{
    RunResult result;
    Platform::Messages &told = result.told;
    if (transactionOpen(con, told) || !loaded(text, told))
        return result;
    result.cleared = true;
    const Statements db(con, lib);
    inBatch(con, result, told, [&] {
        forLines(text, allDataLines(text), [&](qint32 line, const QStringList &fields) {
            const QString reason = counterpartyReason(fields, told);
            if (!Platform::trimBlanks(reason).isEmpty()) {
                refuse(result, line, reason);
                return;
            }
            // A line without telephone or postal code is stored with them empty.
            const QStringList six = firstFields(fields, PartnerFields::kLineFieldCount);
            const Platform::Result<std::optional<Row>> known = db.firstRow(
                QStringLiteral("SELECT NPWP_PARTNER FROM PARTNER_INFO WHERE NPWP_PARTNER = ?"), {six[PartnerFields::Npwp]});
            if (!known.ok()) {
                // Not a duplicate, and not stored: told as a failed look-up
                // whose rows were read.
                told.add(toldOfRead(known));
                refuse(result, line, kCheckFailed);
                return;
            }
            if (known->has_value()) {
                refuse(result, line, kAlreadyRecorded);
                return;
            }
            const Platform::Told<bool> stored = lib.importPartner(con, six);
            told.add(stored.told);
            if (stored.value)
                ++result.imported;
            else
                refuse(result, line, kStoreFailed);
        });
    });
    return result;
}

}  // namespace Core::importRuns

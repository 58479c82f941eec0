#include "UI/core/entry/EntryStore.h"

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "Platform/ComError.h"
#include "Platform/DataAccess.h"
#include "Platform/Regional.h"
#include "Platform/Transaction.h"
#include "UI/core/lists/InvoiceNumber.h"

#include <cmath>
#include <functional>
#include <optional>

namespace Core::entry {

using Platform::ComError;
using Platform::ConnectionPtr;
using Platform::Params;
using Platform::RecordsetPtr;
using Platform::Value;
namespace hr = Platform::hr;

namespace {

const QString kWorkName = QStringLiteral("entry_work");
const QString kSaveName = QStringLiteral("entry_save");
const QString kSource = QStringLiteral("frmInputDASKA");
const QString kNoBranch = QStringLiteral("000");
const QString kWorkLost = QStringLiteral("The transaction was rolled back by the database after an error.");

constexpr int kOwnPeriodMark = 2;      // FlagMod of the own-period row
constexpr int kReplacementMark = 1;    // FlagMod of a saved replacement
constexpr int kTreatedKind = 3;        // JnsDokumen of a document treated as an invoice
constexpr int kOwnPeriodStandard = 5;  // JnsDokumen of the own-period row of a standard replacement
constexpr int kOwnPeriodTreated = 52;  // ... and of a treated one

// The open row, with its rowid first.
const QString kSelectRow = QStringLiteral("SELECT rowid AS EntryRowId, * FROM DAT_FAKTUR WHERE ");

[[noreturn]] void typeMismatch() { throw ComError(0x800A000D, QStringLiteral("Type mismatch"), kSource); }

void requireConnection(const ConnectionPtr &con)
{
    if (!con || !con->isOpen())
        throw ComError(hr::ADO_CONNECTION_CLOSED,
                       QStringLiteral("The connection cannot be used to perform this operation. It is either closed "
                                      "or invalid in this context."),
                       kSource);
}

RecordsetPtr query(const ConnectionPtr &con, const QString &sql, const Params &params = {})
{
    RecordsetPtr rs = Platform::Recordset::create();
    rs->Open(sql, con, params);
    return rs;
}

// Runs `find` (the query of the row to open, null when there is none) and
// reads the first row it gives.
Opened opening(const ConnectionPtr &con, const std::function<RecordsetPtr()> &find)
{
    Opened out;
    try {
        requireConnection(con);
        const RecordsetPtr rs = find();
        if (!rs || rs->RecordCount() == 0) {
            out.error = kRowNotFound;
            return out;
        }
        rs->MoveFirst();
        const auto f = [&](const char *name) { return rs->Fields(QString::fromLatin1(name)).value(); };
        FakturRow &r = out.row;
        r.rowId = rs->Fields(QStringLiteral("EntryRowId")).toLongLong();
        r.JnsLamp = f("JnsLamp");
        r.JnsTransaksi = f("JnsTransaksi");
        r.JnsDokumen = f("JnsDokumen");
        r.Nama_Partner = f("Nama_Partner");
        r.JmlDPP = f("JmlDPP");
        r.JmlPPN = f("JmlPPN");
        r.JmlPPnBM = f("JmlPPnBM");
        r.KodeJnsFaktur = f("KodeJnsFaktur");
        r.KodeCabang = f("KodeCabang");
        r.NoSeriFaktur = f("NoSeriFaktur");
        r.NoFPDiganti = f("NoFPDiganti");
        r.NPWP_PARTNER = f("NPWP_PARTNER");
        r.TglFaktur = f("TglFaktur");
        r.TglTagih = f("TglTagih");
        r.TglSetorPPN = f("TglSetorPPN");
        r.TglSetorPPNBM = f("TglSetorPPNBM");
        out.ok = true;
    } catch (const std::exception &e) {
        out = Opened{};
        out.error = Platform::errorDescription(e);
    }
    return out;
}

// ------------------------------------------------------------------ values of the save

// A whole value as an integer, anything else as it is.
Value numberValue(double value)
{
    constexpr double kExact = 9007199254740992.0;  // 2^53: beyond it a double holds no exact whole number
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) <= kExact)
        return static_cast<qlonglong>(value);
    return value;
}

// An amount box as stored: its text without the "." of the display form,
// read as a number.
Value amountOf(const QString &text)
{
    QString plain = text;
    plain.remove(Platform::Regional::kThousands);
    const std::optional<double> value = readAmount(plain);
    if (!value || !std::isfinite(*value))
        typeMismatch();
    return numberValue(*value);
}

// A code box as a whole number; an empty box gives `empty` when there is one.
Value codeOf(const QString &text, std::optional<int> empty = std::nullopt)
{
    if (text.trimmed().isEmpty() && empty)
        return *empty;
    const std::optional<double> value = Platform::Regional::parseNumber(text);
    if (!value || !std::isfinite(*value) || std::fabs(*value) > 32767.0)
        typeMismatch();
    return static_cast<int>(std::llround(*value));
}

// A payment-date picker as stored: "dd/MM/yyyy" while it is enabled.
QString paymentDate(bool enabled, const QDate &date)
{
    return enabled ? Platform::Regional::formatDate(date) : QString();
}

// What the row update and the own-period row share.
struct Written {
    Value jnsLamp, jnsTransaksi;
    QString partner, name, invoiceCode, serial, replaced;
    QDate invoiceDate;
};

// The counterparty stored in a row; empty when there is no such row.
QString storedPartner(const ConnectionPtr &con, long long rowId)
{
    const RecordsetPtr rs =
        query(con, QStringLiteral("SELECT NPWP_PARTNER FROM DAT_FAKTUR WHERE rowid = ?"), {static_cast<qlonglong>(rowId)});
    return rs->EOF_() ? QString() : rs->Fields(0).toString();
}

// The open row filled from the dialog's values and stored, by its rowid.
Written writeRow(const ConnectionPtr &con, const EntryValues &v)
{
    const int k = v.kindDigit();
    Written w;
    w.jnsLamp = codeOf(v.attachment);
    w.jnsTransaksi = codeOf(v.transaction, 0);
    w.partner = v.partnerDigits;
    w.name = v.partnerName;
    w.invoiceCode = storedInvoiceCode(v);
    w.serial = storedSerial(v);
    w.replaced = storedReplaced(v);
    w.invoiceDate = v.invoiceDate;
    if (!w.invoiceDate.isValid())
        typeMismatch();
    const bool billed = v.billingEnabled && !v.billingClip.trimmed().isEmpty();

    QString sql = QStringLiteral("UPDATE DAT_FAKTUR SET JnsLamp = ?, JnsTransaksi = ?, Nama_Partner = ?, JmlDPP = ?, "
                                 "JmlPPN = ?, JmlPPnBM = ?, NPWP_PARTNER = ?, TglFaktur = ?, JnsDokumen = ?, "
                                 "KodeJnsFaktur = ?, KodeCabang = ?, NoSeriFaktur = ?, TglTagih = ?, "
                                 "TglSetorPPN = ?, TglSetorPPNBM = ?");
    Params p = {w.jnsLamp,
                w.jnsTransaksi,
                w.name,
                amountOf(v.dpp),
                amountOf(v.ppn),
                amountOf(v.ppnbm),
                w.partner,
                w.invoiceDate,
                storedKind(v),
                w.invoiceCode,
                v.branch,
                w.serial,
                billed ? v.billingShown : QString(),
                paymentDate(v.ppnDateEnabled, v.ppnDate),
                paymentDate(v.ppnbmDateEnabled, v.ppnbmDate)};
    // A cancellation keeps the replaced number the row has.
    if (k != 4) {
        sql += QStringLiteral(", NoFPDiganti = ?");
        p << (k == 5 ? w.replaced : QString());
    }
    if (k == 5) {
        sql += QStringLiteral(", FlagMod = ?");
        p << kReplacementMark;
    }
    sql += QStringLiteral(" WHERE rowid = ?");
    p << static_cast<qlonglong>(v.rowId);
    // No row: the open row is gone (undone under the dialog), and nothing
    // may be stored in its place.
    if (con->Execute(sql, p) == 0)
        throw ComError(hr::E_FAIL_, kRowNotFound, kSource);
    return w;
}

// The running number: a new entry of a kind with a serial of its own,
// under automatic numbering. An edit never moves it.
void advanceCounter(const ConnectionPtr &con, const EntryValues &v)
{
    const int k = v.kindDigit();
    const bool ownSerial = k == 1 || ((k == 4 || k == 5) && v.replacedIndex == ReplacedStandard);
    if (v.isNew() && v.autoNumbering && ownSerial)
        con->Execute(QStringLiteral("UPDATE SETTING_FAKTUR SET NoFktr = ? WHERE Kd_Form = ?"),
                     {v.serial, invoiceNumber::kKdForm});
}

// The condition that finds the document a replaced number names: a standard
// invoice by the branch and serial inside its 16-digit number, a treated
// document by its free number.
QString replacedDocument(bool standard, const QString &number, Params &p)
{
    if (standard) {
        p << number.mid(3, 3) << number.mid(6, 10);
        return QStringLiteral("KodeCabang = ? AND NoSeriFaktur = ?");
    }
    p << number;
    return QStringLiteral("NoSeriFaktur = ?");
}

// The own-period row of a replacement saved in a correction: the document in
// correction 0 of the period of its invoice date. An edited replacement
// rewrites the row it has: only that row, the taxpayer's one in correction 0
// marked as such (the replacement's own versions in its tax period carry the
// same keys); one that has none yet (first saved in correction 0) gets it.
void writeOwnPeriodRow(const ConnectionPtr &con, const EntryValues &v, const Written &w, bool standard)
{
    const Params values = {w.partner,
                           w.name,
                           standard ? w.serial : v.serial,
                           w.replaced,
                           w.invoiceDate.month(),
                           w.invoiceDate.year(),
                           0,
                           w.invoiceCode,
                           w.jnsLamp,
                           w.jnsTransaksi,
                           standard ? kOwnPeriodStandard : kOwnPeriodTreated,
                           w.invoiceDate,
                           kOwnPeriodMark};
    const std::optional<QDate> before = Platform::Regional::parseDate(v.loadedDate);
    if (!v.loadedReplaced.isEmpty() && before) {
        QString sql = QStringLiteral("UPDATE DAT_FAKTUR SET NPWP_PARTNER = ?, Nama_Partner = ?, NoSeriFaktur = ?, "
                                     "NoFPDiganti = ?, MsPjk = ?, ThPjk = ?, KdPmbtln = ?, KodeJnsFaktur = ?, "
                                     "JnsLamp = ?, JnsTransaksi = ?, JnsDokumen = ?, TglFaktur = ?, FlagMod = ?");
        Params p = values;
        if (standard) {
            sql += QStringLiteral(", KodeCabang = ?");
            p << v.branch;
        }
        sql += QStringLiteral(" WHERE NoSeriFaktur = ? AND NoFPDiganti = ? AND MsPjk = ? AND ThPjk = ? "
                              "AND FlagMod = ? AND KdPmbtln = ? AND NPWP = ?");
        p << v.loadedSerial << v.loadedReplaced << before->month() << before->year() << kOwnPeriodMark << 0
          << v.npwp;
        if (con->Execute(sql, p) > 0)
            return;
    }
    Params p = {v.npwp};
    p += values;
    p << (standard ? v.branch : kNoBranch);
    con->Execute(QStringLiteral("INSERT INTO DAT_FAKTUR (NPWP, NPWP_PARTNER, Nama_Partner, NoSeriFaktur, "
                                "NoFPDiganti, MsPjk, ThPjk, KdPmbtln, KodeJnsFaktur, JnsLamp, JnsTransaksi, "
                                "JnsDokumen, TglFaktur, FlagMod, KodeCabang) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 p);
}

// The taxpayer's versions in the period of the document of the counterparty
// that a replaced number names, newest first, as the library's version copy
// takes them.
RecordsetPtr replacedVersions(const ConnectionPtr &con, const EntryValues &v, const QString &partner, bool standard,
                              const QString &number)
{
    Params p = {v.npwp, partner};
    QString sql = QStringLiteral("SELECT * FROM DAT_FAKTUR WHERE NPWP = ? AND NPWP_PARTNER = ? AND ") +
                  replacedDocument(standard, number, p);
    if (!standard) {
        sql += QStringLiteral(" AND JnsDokumen = ?");
        p << kTreatedKind;
    }
    p << v.month << v.year;
    return query(con, sql + QStringLiteral(" AND MsPjk = ? AND ThPjk = ? ORDER BY KdPmbtln DESC, rowid"), p);
}

// A document that stops being replaced in the correction counts again from
// it on, and only from it on: the versions superseded in this correction are
// active again, and one whose newest version an earlier correction had
// superseded (replaced there) gets its own version in this correction, so
// that every earlier correction still lists it as it did.
void giveBack(const ConnectionPtr &con, ClsKOVAQEL &lib, const EntryValues &v, const QString &partner, bool standard)
{
    Params back = {0, v.npwp, partner};
    const QString where = replacedDocument(standard, v.loadedReplaced, back);
    back << v.month << v.year << v.corr;
    con->Execute(QStringLiteral("UPDATE DAT_FAKTUR SET FlagSN = ? WHERE NPWP = ? AND NPWP_PARTNER = ? AND ") + where +
                     QStringLiteral(" AND MsPjk = ? AND ThPjk = ? AND FlagSN = ?"),
                 back);

    const RecordsetPtr versions = replacedVersions(con, v, partner, standard, v.loadedReplaced);
    if (versions->RecordCount() == 0)
        return;
    versions->MoveFirst();
    const int made = versions->Fields(QStringLiteral("KdPmbtln")).toInt();
    const int superseded = versions->Fields(QStringLiteral("FlagSN")).toInt();
    if (made >= v.corr || superseded == 0 || superseded > v.corr)
        return;
    if (!lib.CopyFakturForCor(con, versions, static_cast<short>(v.corr), false))
        throw ComError(hr::E_FAIL_, QStringLiteral("The replaced document could not be given its version."), kSource);
}

// A replacement saved in a correction: the replaced document of the
// taxpayer and counterparty counts no more from this correction on, the one
// named before (when the number was changed) counts again, and the
// own-period row is written. Only versions that this correction still shows
// are superseded: one an earlier correction superseded keeps its mark, so
// that every correction before this one lists what it listed before.
void keepVersionMarks(const ConnectionPtr &con, ClsKOVAQEL &lib, const EntryValues &v, const Written &w,
                      const QString &loadedPartner)
{
    const bool standard = v.replacedIndex == ReplacedStandard;

    Params p = {v.corr, v.npwp, w.partner};
    QString sql = QStringLiteral("UPDATE DAT_FAKTUR SET FlagSN = ? WHERE NPWP = ? AND NPWP_PARTNER = ? AND ") +
                  replacedDocument(standard, w.replaced, p);
    if (!standard) {
        sql += QStringLiteral(" AND JnsDokumen = ?");
        p << kTreatedKind;
    }
    p << v.month << v.year << v.corr << v.corr;
    con->Execute(sql + QStringLiteral(" AND MsPjk = ? AND ThPjk = ? AND KdPmbtln < ? AND (FlagSN = 0 OR FlagSN > ?)"),
                 p);

    // Only a number loaded with the row names a document to give back: a
    // new entry has none.
    if (!v.loadedReplaced.isEmpty() && w.replaced != v.loadedReplaced)
        giveBack(con, lib, v, loadedPartner, standard);

    writeOwnPeriodRow(con, v, w, standard);
}

}  // namespace

std::unique_ptr<Platform::Transaction> beginWork(const ConnectionPtr &con)
{
    try {
        return std::make_unique<Platform::Transaction>(con, kWorkName);
    } catch (const std::exception &) {
        return nullptr;
    }
}

Opened openNew(const ConnectionPtr &con, ClsKOVAQEL & /*lib*/, const QString &npwp, int month, int year, int corr)
{
    return opening(con, [&] {
        con->Execute(QStringLiteral("INSERT INTO DAT_FAKTUR (NPWP, NPWP_PARTNER, NoSeriFaktur, MsPjk, ThPjk, "
                                    "KdPmbtln, KodeCabang) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                     {npwp, kNewEntryKey, kNewEntryKey, month, year, corr, kNoBranch});
        // By its rowid: an older placeholder left in the table must never be
        // the row opened.
        const long long rowId = query(con, QStringLiteral("SELECT last_insert_rowid()"))->Fields(0).toLongLong();
        return query(con, kSelectRow + QStringLiteral("rowid = ?"), {static_cast<qlonglong>(rowId)});
    });
}

Opened openEdit(const ConnectionPtr &con, ClsKOVAQEL &lib, const QString &npwp, int month, int year, int corr,
                const FakturKey &key)
{
    return opening(con, [&]() -> RecordsetPtr {
        // The numbered kinds by branch and serial, whatever their kind; the
        // others by number and kind.
        QString where = QStringLiteral("NPWP = ? AND NPWP_PARTNER = ? AND ");
        Params p = {npwp, key.partner};
        if (key.numbered()) {
            where += QStringLiteral("KodeCabang = ? AND NoSeriFaktur = ?");
            p << key.branch() << key.serial();
        } else {
            bool isNumber = false;
            const int kind = key.kind.trimmed().toInt(&isNumber);
            if (!isNumber)
                return nullptr;
            where += QStringLiteral("NoSeriFaktur = ? AND JnsDokumen = ?");
            p << key.serial() << kind;
        }
        where += QStringLiteral(" AND MsPjk = ? AND ThPjk = ?");
        p << month << year;

        const auto current = [&] {
            return query(con, kSelectRow + where + QStringLiteral(" AND KdPmbtln = ? ORDER BY rowid"), p + Params{corr});
        };
        if (RecordsetPtr rs = current(); rs->RecordCount() > 0)
            return rs;
        // No version in this correction yet: the latest one is copied into it.
        const RecordsetPtr versions =
            query(con, QStringLiteral("SELECT * FROM DAT_FAKTUR WHERE ") + where +
                           QStringLiteral(" ORDER BY KdPmbtln DESC, rowid"), p);
        if (versions->RecordCount() == 0)
            return nullptr;
        versions->MoveFirst();
        lib.CopyFakturForCor(con, versions, static_cast<short>(corr), false);
        return current();
    });
}

Saved save(const ConnectionPtr &con, ClsKOVAQEL &lib, const EntryValues &v, Platform::Transaction *work)
{
    Saved out;
    if (work && work->isLost()) {
        out.outcome = Saved::WorkLost;
        out.error = kWorkLost;
        return out;
    }
    std::optional<Platform::Transaction> unit;
    try {
        requireConnection(con);
        unit.emplace(con, kSaveName);
        const bool replacementInCorrection = v.corr > 0 && v.kindDigit() == 5;
        // The counterparty the open row had: that of the document its loaded
        // replaced number names.
        const QString loadedPartner = replacementInCorrection ? storedPartner(con, v.rowId) : QString();
        const Written w = writeRow(con, v);
        advanceCounter(con, v);
        if (replacementInCorrection)
            keepVersionMarks(con, lib, v, w, loadedPartner);
        // The dialog's unit is committed while the save's savepoint still
        // stands, so that a refused commit undoes the save alone and leaves
        // the dialog's work open for another try.
        if (work && work->isOpen())
            unit->commitWithin(*work);
        else
            unit->commit();
        out.outcome = Saved::Done;
    } catch (const std::exception &e) {
        out.error = Platform::errorDescription(e);
        const bool lost = unit && unit->isLost() && unit->isNested();
        if (unit)
            unit->rollback();
        out.outcome = lost ? Saved::WorkLost : Saved::Failed;
    }
    return out;
}

}  // namespace Core::entry

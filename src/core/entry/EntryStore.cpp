#include "core/entry/EntryStore.h"

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "Platform/ComError.h"
#include "Platform/DataAccess.h"
#include "Platform/Regional.h"
#include "Platform/Transaction.h"
#include "core/Statements.h"
#include "core/lists/InvoiceNumber.h"

#include <cmath>
#include <functional>
#include <optional>
#include <vector>

namespace Core::entry {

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
constexpr int kReplacedStandardKind = 51;  // JnsDokumen of a replacement of a standard invoice

// The open row's columns that the dialog shows, its rowid first.
const QString kSelectRow = QStringLiteral(
    "SELECT rowid, JnsLamp, JnsTransaksi, JnsDokumen, Nama_Partner, JmlDPP, JmlPPN, JmlPPnBM, KodeJnsFaktur, "
    "KodeCabang, NoSeriFaktur, NoFPDiganti, NPWP_PARTNER, TglFaktur, TglTagih, TglSetorPPN, TglSetorPPNBM "
    "FROM DAT_FAKTUR WHERE ");

// Success while the connection is open.
Platform::Outcome connectionReady(const ConnectionPtr &con)
{
    if (con && con->isOpen())
        return {};
    return Platform::Failure::error(
        QStringLiteral("The connection cannot be used to perform this operation. It is either closed or invalid in "
                       "this context."),
        hr::ADO_CONNECTION_CLOSED, kSource);
}

// A statement's result, its failure as the engine gave it (the last link of
// the chain, in a plain box: what the library puts in front of it is for the
// windows that show its messages), so that the work it belongs to ends there,
// is undone and its description told.
template <class T>
Platform::Result<T> engineOf(Platform::Result<T> r)
{
    if (r.ok())
        return r;
    const Platform::Failure &cause = r.origin();
    return Platform::Failure::error(cause.text, cause.number, cause.source);
}

Platform::Failure rowNotFound() { return Platform::Failure::error(kRowNotFound, hr::E_FAIL_, kSource); }

// The open row read from `row` (a row of kSelectRow).
FakturRow rowOf(const Row &row)
{
    FakturRow r;
    r.rowId = row.value(0).toLongLong();
    QVariant *columns[] = {&r.JnsLamp,      &r.JnsTransaksi,  &r.JnsDokumen,   &r.Nama_Partner, &r.JmlDPP,
                           &r.JmlPPN,       &r.JmlPPnBM,      &r.KodeJnsFaktur, &r.KodeCabang,   &r.NoSeriFaktur,
                           &r.NoFPDiganti,  &r.NPWP_PARTNER,  &r.TglFaktur,    &r.TglTagih,     &r.TglSetorPPN,
                           &r.TglSetorPPNBM};
    int i = 1;
    for (QVariant *column : columns)
        *column = row.value(i++);
    return r;
}

// Runs `find` (the row to open, none when there is none, or why it could
// not be looked for) and gives it.
Opened opening(const ConnectionPtr &con, const std::function<Platform::Result<std::optional<Row>>()> &find)
{
    if (const Platform::Outcome ready = connectionReady(con); !ready.ok())
        return {std::nullopt, {ready.failure()}};
    Platform::Result<std::optional<Row>> row = std::optional<Row>();
    try {
        row = find();
    } catch (const std::exception &e) {
        // The data layer's own error, caught here once.
        row = Platform::Failure::of(e);
    }
    if (!row.ok())
        return {std::nullopt, {row.failure()}};
    if (!row->has_value())
        return {std::nullopt, {rowNotFound()}};
    return {rowOf(**row), {}};
}

// ------------------------------------------------------------------ the save

// A payment date as stored: "dd/MM/yyyy" while its picker is open.
QString paymentDate(const std::optional<QDate> &date)
{
    return date ? Platform::Regional::formatDate(*date) : QString();
}

// The counterparty stored in a row; empty when there is no such row.
Platform::Result<QString> storedPartner(const Statements &db, long long rowId)
{
    const Platform::Result<Value> partner = engineOf(
        db.scalar(QStringLiteral("SELECT NPWP_PARTNER FROM DAT_FAKTUR WHERE rowid = ?"), {static_cast<qlonglong>(rowId)}));
    if (!partner.ok())
        return partner.outcome();
    return Platform::isNull(*partner) ? QString() : partner->toString();
}

// The open row written with the invoice, by its rowid.
Platform::Outcome writeRow(const Statements &db, const Invoice &i)
{
    const int k = i.kindDigit();
    QString sql = QStringLiteral("UPDATE DAT_FAKTUR SET JnsLamp = ?, JnsTransaksi = ?, Nama_Partner = ?, JmlDPP = ?, "
                                 "JmlPPN = ?, JmlPPnBM = ?, NPWP_PARTNER = ?, TglFaktur = ?, JnsDokumen = ?, "
                                 "KodeJnsFaktur = ?, KodeCabang = ?, NoSeriFaktur = ?, TglTagih = ?, "
                                 "TglSetorPPN = ?, TglSetorPPNBM = ?");
    Params p = {i.attachment,
                i.transaction,
                i.partnerName,
                static_cast<qlonglong>(i.dpp),
                static_cast<qlonglong>(i.ppn),
                static_cast<qlonglong>(i.ppnbm),
                i.partner,
                i.invoiceDate,
                i.kind,
                i.invoiceCode,
                i.branch,
                i.serial,
                i.billing,
                paymentDate(i.ppnPaid),
                paymentDate(i.ppnbmPaid)};
    // A cancellation keeps the replaced number the row has.
    if (k != 4) {
        sql += QStringLiteral(", NoFPDiganti = ?");
        p << (k == 5 ? i.replaced : QString());
    }
    if (k == 5) {
        sql += QStringLiteral(", FlagMod = ?");
        p << kReplacementMark;
    }
    sql += QStringLiteral(" WHERE rowid = ?");
    p << static_cast<qlonglong>(i.rowId);
    // No row: the open row is gone (undone under the dialog), and nothing
    // may be stored in its place.
    const Platform::Result<long long> written = engineOf(db.execute(sql, p));
    if (!written.ok())
        return written.outcome();
    return *written == 0 ? Platform::Outcome(rowNotFound()) : Platform::Outcome();
}

// The running number: a new entry of a kind with a serial of its own,
// under automatic numbering. An edit never moves it.
Platform::Outcome advanceCounter(const Statements &db, const Invoice &i)
{
    if (!i.isNew || !i.autoNumbering || !i.ownSerial())
        return {};
    return engineOf(db.execute(QStringLiteral("UPDATE SETTING_FAKTUR SET NoFktr = ? WHERE Kd_Form = ?"),
                               {i.typedSerial, invoiceNumber::kKdForm}))
        .outcome();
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
Platform::Outcome writeOwnPeriodRow(const Statements &db, const Invoice &i, bool standard)
{
    const Params values = {i.partner,
                           i.partnerName,
                           standard ? i.serial : i.typedSerial,
                           i.replaced,
                           i.invoiceDate.month(),
                           i.invoiceDate.year(),
                           0,
                           i.invoiceCode,
                           i.attachment,
                           i.transaction,
                           standard ? kOwnPeriodStandard : kOwnPeriodTreated,
                           i.invoiceDate,
                           kOwnPeriodMark};
    if (!i.loadedReplaced.isEmpty() && i.loadedDate) {
        QString sql = QStringLiteral("UPDATE DAT_FAKTUR SET NPWP_PARTNER = ?, Nama_Partner = ?, NoSeriFaktur = ?, "
                                     "NoFPDiganti = ?, MsPjk = ?, ThPjk = ?, KdPmbtln = ?, KodeJnsFaktur = ?, "
                                     "JnsLamp = ?, JnsTransaksi = ?, JnsDokumen = ?, TglFaktur = ?, FlagMod = ?");
        Params p = values;
        if (standard) {
            sql += QStringLiteral(", KodeCabang = ?");
            p << i.branch;
        }
        sql += QStringLiteral(" WHERE NoSeriFaktur = ? AND NoFPDiganti = ? AND MsPjk = ? AND ThPjk = ? "
                              "AND FlagMod = ? AND KdPmbtln = ? AND NPWP = ?");
        p << i.loadedSerial << i.loadedReplaced << i.loadedDate->month() << i.loadedDate->year() << kOwnPeriodMark
          << 0 << i.npwp;
        const Platform::Result<long long> rewritten = engineOf(db.execute(sql, p));
        if (!rewritten.ok() || *rewritten > 0)
            return rewritten.outcome();
    }
    Params p = {i.npwp};
    p += values;
    p << (standard ? i.branch : kNoBranch);
    return engineOf(db.execute(QStringLiteral("INSERT INTO DAT_FAKTUR (NPWP, NPWP_PARTNER, Nama_Partner, NoSeriFaktur, "
                                              "NoFPDiganti, MsPjk, ThPjk, KdPmbtln, KodeJnsFaktur, JnsLamp, "
                                              "JnsTransaksi, JnsDokumen, TglFaktur, FlagMod, KodeCabang) "
                                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                               p))
        .outcome();
}

// The taxpayer's versions in the period of the document of the counterparty
// that a replaced number names, newest first, as the library's version copy
// takes them: the FROM part of their query and its values.
QString replacedVersions(const Invoice &i, const QString &partner, bool standard, const QString &number, Params &p)
{
    p << i.npwp << partner;
    QString sql = QStringLiteral(" FROM DAT_FAKTUR WHERE NPWP = ? AND NPWP_PARTNER = ? AND ") +
                  replacedDocument(standard, number, p);
    if (!standard) {
        sql += QStringLiteral(" AND JnsDokumen = ?");
        p << kTreatedKind;
    }
    p << i.period.month << i.period.year;
    return sql + QStringLiteral(" AND MsPjk = ? AND ThPjk = ? ORDER BY KdPmbtln DESC, rowid");
}

// A document that stops being replaced in the correction counts again from
// it on, and only from it on: the versions superseded in this correction are
// active again, and one whose newest version an earlier correction had
// superseded (replaced there) gets its own version in this correction, so
// that every earlier correction still lists it as it did.
Platform::Outcome giveBack(const Statements &db, ClsKOVAQEL &lib, const Invoice &i, const QString &partner, bool standard,
              Platform::Messages &told)
{
    Params back = {0, i.npwp, partner};
    const QString where = replacedDocument(standard, i.loadedReplaced, back);
    back << i.period.month << i.period.year << i.period.corr;
    if (const Platform::Outcome active = engineOf(db.execute(
            QStringLiteral("UPDATE DAT_FAKTUR SET FlagSN = ? WHERE NPWP = ? AND NPWP_PARTNER = ? AND ") + where +
                QStringLiteral(" AND MsPjk = ? AND ThPjk = ? AND FlagSN = ?"),
            back));
        !active.ok())
        return active;

    Params p;
    const QString versions = replacedVersions(i, partner, standard, i.loadedReplaced, p);
    const Platform::Result<std::optional<Row>> newest =
        engineOf(db.firstRow(QStringLiteral("SELECT KdPmbtln, FlagSN") + versions, p));
    if (!newest.ok() || !newest->has_value())
        return newest.outcome();
    const int made = (*newest)->value(0).toInt();
    const int superseded = (*newest)->value(1).toInt();
    if (made >= i.period.corr || superseded == 0 || superseded > i.period.corr)
        return {};
    const Platform::Result<RecordsetPtr> all = engineOf(db.open(QStringLiteral("SELECT *") + versions, p));
    if (!all.ok())
        return all.outcome();
    const Platform::Result<bool> copied =
        lib.copyVersions(db.connection(), *all, static_cast<short>(i.period.corr), false);
    if (!copied.ok())
        told.add(copied.failure());
    if (!copied.valueOr(false))
        return Platform::Failure::error(QStringLiteral("The replaced document could not be given its version."),
                                        hr::E_FAIL_, kSource);
    return {};
}

// A replacement saved in a correction: the replaced document of the
// taxpayer and counterparty counts no more from this correction on, the one
// named before (when the number was changed) counts again, and the
// own-period row is written. Only versions that this correction still shows
// are superseded: one an earlier correction superseded keeps its mark, so
// that every correction before this one lists what it listed before.
Platform::Outcome keepVersionMarks(const Statements &db, ClsKOVAQEL &lib, const Invoice &i, const QString &loadedPartner,
                      Platform::Messages &told)
{
    const bool standard = i.kind == kReplacedStandardKind;

    Params p = {i.period.corr, i.npwp, i.partner};
    QString sql = QStringLiteral("UPDATE DAT_FAKTUR SET FlagSN = ? WHERE NPWP = ? AND NPWP_PARTNER = ? AND ") +
                  replacedDocument(standard, i.replaced, p);
    if (!standard) {
        sql += QStringLiteral(" AND JnsDokumen = ?");
        p << kTreatedKind;
    }
    p << i.period.month << i.period.year << i.period.corr << i.period.corr;
    if (const Platform::Outcome superseded = engineOf(db.execute(
            sql + QStringLiteral(" AND MsPjk = ? AND ThPjk = ? AND KdPmbtln < ? AND (FlagSN = 0 OR FlagSN > ?)"), p));
        !superseded.ok())
        return superseded;

    // Only a number loaded with the row names a document to give back: a
    // new entry has none.
    if (!i.loadedReplaced.isEmpty() && i.replaced != i.loadedReplaced) {
        if (const Platform::Outcome given = giveBack(db, lib, i, loadedPartner, standard, told); !given.ok())
            return given;
    }
    return writeOwnPeriodRow(db, i, standard);
}

// The steps of the save, in the save's unit: the row, the running number and
// a replacement's version marks; ends at the first that fails.
Platform::Outcome store(const Statements &db, ClsKOVAQEL &lib, const Invoice &invoice, Platform::Messages &told)
{
    const bool replacementInCorrection = invoice.period.corr > 0 && invoice.kindDigit() == 5;
    // The counterparty the open row had: that of the document its loaded
    // replaced number names.
    const Platform::Result<QString> loadedPartner =
        replacementInCorrection ? storedPartner(db, invoice.rowId) : Platform::Result<QString>(QString());
    if (!loadedPartner.ok())
        return loadedPartner.outcome();
    if (const Platform::Outcome written = writeRow(db, invoice); !written.ok())
        return written;
    if (const Platform::Outcome counted = advanceCounter(db, invoice); !counted.ok())
        return counted;
    if (replacementInCorrection)
        return keepVersionMarks(db, lib, invoice, *loadedPartner, told);
    return {};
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

Opened openNew(const ConnectionPtr &con, ClsKOVAQEL &lib, const QString &npwp, const Platform::Period &period)
{
    const Statements db(con, lib);
    return opening(con, [&]() -> Platform::Result<std::optional<Row>> {
        if (const Platform::Outcome inserted = engineOf(db.execute(
                QStringLiteral("INSERT INTO DAT_FAKTUR (NPWP, NPWP_PARTNER, NoSeriFaktur, MsPjk, ThPjk, KdPmbtln, "
                               "KodeCabang) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                {npwp, kNewEntryKey, kNewEntryKey, period.month, period.year, period.corr, kNoBranch}));
            !inserted.ok())
            return inserted;
        // By its rowid: an older placeholder left in the table must never be
        // the row opened.
        const Platform::Result<Value> rowId = engineOf(db.scalar(QStringLiteral("SELECT last_insert_rowid()")));
        if (!rowId.ok())
            return rowId.outcome();
        return engineOf(db.firstRow(kSelectRow + QStringLiteral("rowid = ?"), {rowId->toLongLong()}));
    });
}

Opened openEdit(const ConnectionPtr &con, ClsKOVAQEL &lib, const QString &npwp, const Platform::Period &period,
                const FakturKey &key)
{
    const Statements db(con, lib);
    std::optional<Platform::Failure> copyFailed;
    Opened opened = opening(con, [&]() -> Platform::Result<std::optional<Row>> {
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
                return std::optional<Row>();
            where += QStringLiteral("NoSeriFaktur = ? AND JnsDokumen = ?");
            p << key.serial() << kind;
        }
        where += QStringLiteral(" AND MsPjk = ? AND ThPjk = ?");
        p << period.month << period.year;

        const auto current = [&] {
            return engineOf(db.firstRow(kSelectRow + where + QStringLiteral(" AND KdPmbtln = ? ORDER BY rowid"),
                                        p + Params{period.corr}));
        };
        if (Platform::Result<std::optional<Row>> row = current(); !row.ok() || row->has_value())
            return row;
        // No version in this correction yet: the latest one is copied into it
        // (the record set stands on its first row, the newest).
        const Platform::Result<RecordsetPtr> versions = engineOf(db.open(
            QStringLiteral("SELECT * FROM DAT_FAKTUR WHERE ") + where + QStringLiteral(" ORDER BY KdPmbtln DESC, rowid"),
            p));
        if (!versions.ok())
            return versions.outcome();
        if ((*versions)->EOF_())
            return std::optional<Row>();
        if (const Platform::Result<bool> copied = lib.copyVersions(con, *versions, static_cast<short>(period.corr), false);
            !copied.ok())
            copyFailed = copied.failure();
        return current();
    });
    // A copy that failed was undone, so nothing opened: its message comes first.
    if (copyFailed && !opened.value) {
        Platform::Messages told{*copyFailed};
        told.add(opened.told);
        opened.told = told;
    }
    return opened;
}

Saved save(const ConnectionPtr &con, ClsKOVAQEL &lib, const Invoice &invoice, Platform::Transaction *work)
{
    Saved out;
    if (work && work->isLost()) {
        out.state = Saved::WorkLost;
        out.failure = Platform::Failure(kWorkLost);
        return out;
    }
    Platform::Outcome stored = connectionReady(con);
    std::optional<Platform::Transaction> unit;
    if (stored.ok()) {
        try {
            const Statements db(con, lib);
            unit.emplace(con, kSaveName);
            stored = store(db, lib, invoice, out.told);
            // The dialog's unit is committed while the save's savepoint still
            // stands, so that a refused commit undoes the save alone and leaves
            // the dialog's work open for another try.
            if (stored.ok() && work && work->isOpen())
                unit->commitWithin(*work);
            else if (stored.ok())
                unit->commit();
        } catch (const std::exception &e) {
            // The data layer's own error, caught here once.
            stored = Platform::Failure::of(e);
        }
    }
    if (stored.ok()) {
        out.state = Saved::Done;
        return out;
    }
    out.failure = stored.failure();
    const bool lost = unit && unit->isLost() && unit->isNested();
    if (unit)
        unit->rollback();
    out.state = lost ? Saved::WorkLost : Saved::Failed;
    return out;
}

}  // namespace Core::entry

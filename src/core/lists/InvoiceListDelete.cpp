#include "core/lists/InvoiceListDelete.h"

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "Platform/DataAccess.h"
#include "Platform/Transaction.h"
#include "core/Statements.h"

#include <functional>

namespace Core::invoiceList {

using FakturRules::KindUse;
using FakturRules::SqlFilter;

namespace {

// The document of a row in its period: the taxpayer, the counterparty, the
// number as the list groups the kinds (branch code and serial for the
// numbered kinds, serial and kind for the others), month and year.
SqlFilter document(const QString &npwp, const InvoiceRow &r, KindUse use)
{
    const SqlFilter number = FakturRules::documentNumber(use, r.kind, r.branch, r.serial);
    SqlFilter f{QStringLiteral("NPWP = ? AND NPWP_PARTNER = ? AND ") + number.sql
                    + QStringLiteral(" AND MsPjk = ? AND ThPjk = ?"),
                {npwp, r.partner}};
    f.params += number.params;
    f.params << r.month << r.year;
    return f;
}

// The display grouping: what the list's key names.
SqlFilter shownDocument(const QString &npwp, const InvoiceRow &r) { return document(npwp, r, KindUse::EntryLoad); }

// Runs `steps` all or nothing: undone when a step was not done or the work
// could not be begun or committed (then untold).
Erasure allOrNothing(const Platform::ConnectionPtr &con, const QString &name, const std::function<Erasure()> &steps)
{
    try {
        Platform::Transaction unit(con, name);
        Erasure d = steps();
        if (!d.ok() || !*d)
            return d;  // rolled back by the guard
        unit.commit();
        return d;
    } catch (const std::exception &) {
        return false;
    }
}

// One change; of its failure only a refused change is told.
Erasure run(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const QString &sql, const Platform::Params &params)
{
    const Platform::Result<long long> changed = Statements(con, lib).execute(sql, params);
    if (!changed.ok()) {
        if (Platform::Outcome told = toldOfChange(changed); !told.ok())
            return told;
        return false;
    }
    return true;
}

// Correction 0: the document's version 0 goes.
Erasure deleteOutright(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const QString &npwp, const InvoiceRow &r)
{
    SqlFilter doc = shownDocument(npwp, r);
    doc.params << r.shownCorr;
    return run(con, lib,
               QStringLiteral("DELETE FROM DAT_FAKTUR WHERE ") + doc.sql + QStringLiteral(" AND KdPmbtln = ?"),
               doc.params);
}

// A later correction: the library removes version `corr`, or marks a credit
// note of an earlier correction deleted in it.
Erasure removeVersion(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const QString &npwp, int corr,
                      const InvoiceRow &r)
{
    const SqlFilter doc = document(npwp, r, KindUse::ListDelete);
    const Platform::Result<Platform::RecordsetPtr> versions = Statements(con, lib).open(
        QStringLiteral("SELECT * FROM DAT_FAKTUR WHERE ") + doc.sql + QStringLiteral(" ORDER BY KdPmbtln DESC"),
        doc.params);
    if (!versions.ok())
        return versions.outcome();
    return lib.copyVersions(con, *versions, static_cast<short>(corr), true);
}

// Undoes the deletion marker of correction `corr`: the marker goes and the
// version it superseded is active again. The document that the undone one
// replaces was left as it was by the deletion and stays so.
Erasure undoMarker(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const QString &npwp, int corr,
                   const InvoiceRow &r)
{
    SqlFilter marker = shownDocument(npwp, r);
    marker.params << corr;
    if (Erasure removed = run(con, lib,
                              QStringLiteral("DELETE FROM DAT_FAKTUR WHERE ") + marker.sql
                                  + QStringLiteral(" AND KdPmbtln = ?"),
                              marker.params);
        !removed.ok() || !*removed)
        return removed;
    SqlFilter superseded = shownDocument(npwp, r);
    superseded.params << corr;
    return run(con, lib, QStringLiteral("UPDATE DAT_FAKTUR SET FlagSN = 0 WHERE ") + superseded.sql
                             + QStringLiteral(" AND FlagSN = ?"),
               superseded.params);
}

}  // namespace

QString deletionSummary(int deleted, int failed)
{
    return QStringLiteral("Data Berhasil Dihapus : %1 Data.\r\n").arg(deleted)
           + QStringLiteral("Data Gagal Dihapus : %1 Data. *\r\n").arg(failed)
           + QStringLiteral("*  Data gagal dihapus karena sudah dilaporkan pada pembetulan sebelumnnya \r\n")
           + QStringLiteral("   atau telah digunakan sebagai faktur pajak pengganti");
}

bool deletionRefused(const InvoiceRow &r, std::optional<int> corr)
{
    if (r.isReplacementOwnRow() || !corr)
        return true;
    return r.ownCorr != *corr && r.kind != FakturRules::Kind::CreditNote;
}

Erasure deleteRow(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const QString &npwp, int corr,
                  const InvoiceRow &r)
{
    if (corr == 0)
        return deleteOutright(con, lib, npwp, r);
    if (!r.isMarker())
        return removeVersion(con, lib, npwp, corr, r);
    return allOrNothing(con, QStringLiteral("InvoiceListUndo"), [&] { return undoMarker(con, lib, npwp, corr, r); });
}

Erasure removeReturnWithoutInvoices(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const QString &npwp,
                                    const Platform::Period &period)
{
    const Platform::Result<Platform::Value> left = Statements(con, lib).scalar(
        QStringLiteral("SELECT COUNT(*) AS n FROM DAT_FAKTUR WHERE NPWP = ? AND MsPjk = ? AND ThPjk = ? "
                       "AND KdPmbtln = ?"),
        {npwp, period.month, period.year, period.corr});
    if (!left.ok())
        return left.outcome();
    if (left->toLongLong() > 0)
        return false;
    return HapusSPTMasa(con, lib, npwp, period);
}

Erasure HapusSPTMasa(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const QString &npwp,
                     const Platform::Period &period)
{
    return allOrNothing(con, QStringLiteral("HapusSPTMasa"), [&] {
        if (Erasure sheets = run(con, lib,
                                 QStringLiteral("DELETE FROM DS_FORM_INDUK WHERE NPWP = ? AND KD_JENIS_PAJAK = ? "
                                                "AND MS_PAJAK = ? AND TH_PAJAK = ? AND KD_PEMBETULAN_KE = ?"),
                                 {npwp, kTaxKind, period.month, period.year, period.corr});
            !sheets.ok() || !*sheets)
            return sheets;
        return run(con, lib,
                   QStringLiteral("DELETE FROM DATSSP WHERE NPWP = ? AND MSPJK = ? AND THPJK = ? AND KDPMBTLN = ?"),
                   {npwp, period.month, period.year, period.corr});
    });
}

}  // namespace Core::invoiceList

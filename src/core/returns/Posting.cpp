#include "core/returns/Posting.h"

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "CLibKOVAQEL/FakturRules.h"
#include "CLibKOVAQEL/SheetKey.h"
#include "Platform/DataAccess.h"
#include "Platform/Messages.h"
#include "Platform/Outcome.h"
#include "Platform/Regional.h"
#include "Platform/Text.h"
#include "Platform/Transaction.h"
#include "core/RunTimeErrors.h"
#include "core/Statements.h"

#include <cmath>

namespace Core::posting {

using Platform::RecordsetPtr;

namespace {

const QString kSheetQuery = QStringLiteral("SELECT * FROM DS_FORM_INDUK WHERE KD_JENIS_PAJAK = ? AND NPWP = ? "
                                           "AND JENIS_DOKUMEN = ? AND MS_PAJAK = ? AND TH_PAJAK = ? "
                                           "AND KD_PEMBETULAN_KE = ?");
const QString kGateQuery =
    QStringLiteral("SELECT 1 FROM DAT_FAKTUR WHERE MsPjk = ? AND ThPjk = ? AND KdPmbtln = ? LIMIT 1");

// A query of the run. One that fails tells the library's message, and the
// run goes on with an unopened record set, whose first use fails as the
// platform fails on a closed one.
RecordsetPtr opened(Platform::Result<RecordsetPtr> rs, Platform::Messages &told)
{
    if (rs.ok())
        return std::move(rs).value();
    told.add(rs.failure());
    return Platform::Recordset::create();
}

// The sheet's rows of the return.
RecordsetPtr lookUp(const Statements &db, const QString &npwp, const Platform::Period &period, const SheetKind &sheet,
                    Platform::Messages &told)
{
    return opened(db.open(kSheetQuery, {kTaxKind, npwp, sheet.jenisDokumen, period.month, period.year, period.corr}),
                  told);
}

// Inserts the sheet with its initial values; a failure as the engine gave it.
Platform::Outcome insertSheet(const Statements &db, SheetIndex index, const QString &npwp,
                              const Platform::Period &period, const QDate &today)
{
    const SheetKind &sheet = sheets()[index];
    const Platform::Result<long long> n = db.execute(
        QStringLiteral("INSERT INTO DS_FORM_INDUK (NPWP, KD_FORM, KD_JENIS_PAJAK, JENIS_DOKUMEN, MS_PAJAK, "
                       "TH_PAJAK, KD_PEMBETULAN_KE, DAT_FORM, TGL_REKAM, TGL_UBAH, NIP) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {npwp, sheet.kdForm, kTaxKind, sheet.jenisDokumen, period.month, period.year, period.corr,
         initialValues(index, npwp, period, today), Platform::Regional::formatDate(today), QString(), QString()});
    if (!n.ok())
        return n.origin();
    return {};
}

// A sum rounded down to a whole number; Null (a group without rows) is 0.
Platform::Result<qint64> wholeFloor(const Platform::Value &v)
{
    if (Platform::isNull(v))
        return qint64(0);
    if (v.typeId() != QMetaType::Double)
        return qint64(v.toLongLong());
    const double floored = std::floor(v.toDouble());
    if (!std::isfinite(floored) || floored >= 9223372036854775808.0 || floored < -9223372036854775808.0)
        return runTime::overflow();
    return static_cast<qint64>(floored);
}

// One sheet of the run: its row and its field record.
struct OpenSheet {
    RecordsetPtr row;
    RecordsetPtr form;
    void set(const char *field, qint64 value) { form->Fields(QString::fromLatin1(field)).setValue(value); }
    // The main sheet's fields of a group: PPN, PPnBM and the sum of the two.
    void setTaxes(const std::array<const char *, 3> &fields, const GroupSums &g)
    {
        set(fields[0], g.ppn);
        set(fields[1], g.ppnbm);
        set(fields[2], g.ppn + g.ppnbm);
    }
    // An attachment's fields of a group: DPP, PPN, PPnBM.
    void setAmounts(const std::array<const char *, 3> &fields, const GroupSums &g)
    {
        set(fields[0], g.dpp);
        set(fields[1], g.ppn);
        set(fields[2], g.ppnbm);
    }
};

// A sheet whose field record could not be made fails as the platform fails
// on an object that is not set, after what the making told.
Platform::Result<OpenSheet> openSheet(const Statements &db, ClsKOVAQEL &lib, const QString &npwp,
                                      const Platform::Period &period, const SheetKind &sheet, Platform::Messages &told)
{
    OpenSheet s;
    s.row = lookUp(db, npwp, period, sheet, told);
    Platform::Result<RecordsetPtr> form = lib.dataForm(db.connection(), sheet.kdForm, s.row);
    if (!form.ok())
        told.add(form.failure());
    s.form = form.ok() ? std::move(form).value() : nullptr;
    if (!s.form)
        return runTime::objectNotSet();
    return s;
}

// The sums of the taxpayer's invoices of the period that belong to the
// correction (visible in it and no deletion marker), every document kind
// alike, in one grouped query. A sum beyond a whole number's range is an
// overflow.
Platform::Result<Sums> sumInvoices(const Statements &db, const QString &npwp, const Platform::Period &period, Platform::Messages &told)
{
    enum Group { PartA = 1, PartB = 2, Lamp2 = 3 };
    const FakturRules::SqlFilter visible = FakturRules::CorrVisibilityFilter(period.corr);
    Platform::Params params{npwp, period.month, period.year};
    params += visible.params;
    const RecordsetPtr rs = opened(
        db.open(QStringLiteral("SELECT CASE WHEN JnsLamp = 2 THEN 3 WHEN JnsTransaksi = 1 THEN 1 ELSE 2 END AS Grp, "
                               "SUM(JmlDPP), SUM(JmlPPN), SUM(JmlPPnBM) FROM DAT_FAKTUR "
                               "WHERE NPWP = ? AND MsPjk = ? AND ThPjk = ? "
                               "AND (JnsLamp = 2 OR (JnsLamp = 1 AND JnsTransaksi IN (1, 2))) AND ")
                    + FakturRules::notDeletionMarker().sql + QStringLiteral(" AND ") + visible.sql
                    + QStringLiteral(" GROUP BY Grp"),
                params),
        told);
    Sums sums;
    for (; !rs->EOF_(); rs->MoveNext()) {
        qint64 amounts[3];
        for (int k = 0; k < 3; ++k) {
            const Platform::Result<qint64> amount = wholeFloor(rs->Fields(k + 1).value());
            if (!amount.ok())
                return amount.outcome();
            amounts[k] = *amount;
        }
        const GroupSums g{amounts[0], amounts[1], amounts[2]};
        switch (rs->Fields(0).toInt()) {
        case PartA: sums.partA = g; break;
        case PartB: sums.partB = g; break;
        case Lamp2: sums.attachment2 = g; break;
        }
    }
    return sums;
}

}  // namespace

const std::array<SheetKind, 3> &sheets()
{
    static const std::array<SheetKind, 3> kinds = {{
        {QStringLiteral("01"), QStringLiteral("KOVAQEL"), 42},
        {QStringLiteral("02"), QStringLiteral("KOVALamp1"), 13},
        {QStringLiteral("03"), QStringLiteral("KOVALamp2"), 7},
    }};
    return kinds;
}

QString keyPrefix(const QString &npwp, const Platform::Period &period)
{
    return SheetKey::prefix(npwp, period);
}

QString initialValues(SheetIndex sheet, const QString &npwp, const Platform::Period &period, const QDate &today)
{
    static const QString kMainDefaults =
        QStringLiteral("0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;;0;;0;;0;;0;;0;;0;;0;;0;;0;;0;1;");
    static const QString kAttachment1Defaults = QStringLiteral("0;0;0;0;0;0;0;0;0");
    static const QString kAttachment2Defaults = QStringLiteral("0;0;0");
    const QString prefix = keyPrefix(npwp, period);
    switch (sheet) {
    case MainSheet: return prefix + kMainDefaults + Platform::Regional::formatDate(today);
    case Attachment1: return prefix + kAttachment1Defaults;
    case Attachment2: return prefix + kAttachment2Defaults;
    }
    return prefix;
}

Platform::Result<bool> holdsRowsOfCorrection(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib,
                                             const Platform::Period &period)
{
    const Platform::Result<std::optional<Row>> row =
        Statements(con, lib).firstRow(kGateQuery, {period.month, period.year, period.corr});
    if (!row.ok())
        return row.outcome();
    return row->has_value();
}

Platform::Messages post(const Platform::ConnectionPtr &con, ClsKOVAQEL &lib, const QString &npwp,
                        const Platform::Period &period, bool withInvoices, const Progress &progress)
{
    const auto report = [&progress](int value) {
        if (progress)
            progress(value);
    };
    Platform::Messages told;
    const Statements db(con, lib);
    try {
        report(1);
        Platform::Transaction unit(con, QStringLiteral("PostingSPT"));
        const QDate today = Platform::Regional::today();
        static const int kChecked[2][3] = {{33, 66, 99}, {10, 20, 30}};
        for (int i = 0; i < 3; ++i) {
            if (lookUp(db, npwp, period, sheets()[i], told)->EOF_()) {
                if (const Platform::Outcome inserted =
                        insertSheet(db, static_cast<SheetIndex>(i), npwp, period, today);
                    !inserted.ok()) {
                    told.add(inserted.failure());
                    return told;  // the unit is undone as it goes
                }
            }
            report(kChecked[withInvoices ? 1 : 0][i]);
        }

        // The gate: rows of exactly the period and correction.
        if (!opened(db.open(kGateQuery, {period.month, period.year, period.corr}), told)->EOF_()) {
            // A sheet that cannot be opened or a sum that overflows ends the run, told
            // after what came before it; the unit is undone as it goes.
            const auto failed = [&told](const Platform::Outcome &o) {
                return !told.addFailure(o);
            };
            Platform::Result<OpenSheet> opened1 = openSheet(db, lib, npwp, period, sheets()[MainSheet], told);
            if (failed(opened1))
                return told;
            OpenSheet &main = *opened1;
            report(35);
            Platform::Result<OpenSheet> opened2 = openSheet(db, lib, npwp, period, sheets()[Attachment1], told);
            if (failed(opened2))
                return told;
            OpenSheet &lamp1 = *opened2;
            report(40);
            Platform::Result<OpenSheet> opened3 = openSheet(db, lib, npwp, period, sheets()[Attachment2], told);
            if (failed(opened3))
                return told;
            OpenSheet &lamp2 = *opened3;
            report(45);

            const Platform::Result<Sums> sums = sumInvoices(db, npwp, period, told);
            if (failed(sums))
                return told;
            const Sums &s = *sums;
            report(55);
            main.setTaxes({"JmlA11", "JmlA12", "JmlA13"}, s.partA);
            lamp1.setAmounts({"JmlADPP", "JmlAPPN", "JmlAPPNBM"}, s.partA);
            report(60);
            report(70);
            main.setTaxes({"JmlA21", "JmlA22", "JmlA23"}, s.partB);
            lamp1.setAmounts({"JmlBDPP", "JmlBPPN", "JmlBPPNBM"}, s.partB);
            lamp1.setAmounts({"JmlABDPP", "JmlABPPN", "JmlABPPNBM"},
                             {s.partA.dpp + s.partB.dpp, s.partA.ppn + s.partB.ppn, s.partA.ppnbm + s.partB.ppnbm});
            report(75);
            report(85);
            main.setTaxes({"JmlB1", "JmlB2", "JmlB3"}, s.attachment2);
            lamp2.setAmounts({"JmlDPP", "JmlPPN", "JmlPPNBM"}, s.attachment2);
            report(90);
            for (const OpenSheet *sheet : {&main, &lamp1, &lamp2}) {
                if (const Platform::Outcome stored = lib.storeForm(sheet->row, sheet->form); !stored.ok()) {
                    told.add(stored.failure());
                    return told;  // the unit is undone as it goes
                }
            }
            report(95);
        }
        unit.commit();
        report(100);
    } catch (const std::exception &e) {
        told.add(Platform::Failure::of(e));
    }
    return told;
}

}  // namespace Core::posting

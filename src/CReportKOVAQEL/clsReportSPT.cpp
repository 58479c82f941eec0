#include "CReportKOVAQEL/clsReportSPT.h"

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "CReportKOVAQEL/PrintFrame.h"
#include "CReportKOVAQEL/RptDASKLamp.h"
#include "Platform/ComError.h"
#include "Platform/DataAccess.h"
#include "Platform/Regional.h"

using Platform::report::Report;
using namespace ReportServer;

namespace {

constexpr uint32_t kTypeMismatch = 0x800A000D;  // 13

// The amounts of parts A and B: control, FormRecord field.
constexpr const char *kAmounts[][2] = {
    {"lblJmlIA1PPN", "JmlA11"}, {"lblJmlIA1PPnBM", "JmlA12"}, {"lblJmlIA1Tot", "JmlA13"},
    {"lblJmlIA2PPN", "JmlA21"}, {"lblJmlIA2PPnBM", "JmlA22"}, {"lblJmlIA2Tot", "JmlA23"},
    {"lblJmlBPPN", "JmlB1"},    {"lblJmlBPPnBM", "JmlB2"},    {"lblJmlBTot", "JmlB3"},
};

// The signer columns: the sheet's choice, its box, and name and position
// from the profile.
struct Signer {
    const char *option, *box, *nameControl, *nameColumn, *positionControl, *positionColumn;
};
constexpr Signer kSigners[] = {
    {"OptKuasa", "ChkKuasa", "lblNamaKuasa", "NAMAKUASA", "lblJabatanKuasa", "JABATANKUASA"},
    {"OptPengurus", "ChkPemungut", "lblNamaPengurus", "NAMAPEJABAT", "lblJabatanPengurus", "JABATANPEJABAT"},
};

QString s(const char *latin) { return QString::fromLatin1(latin); }

// "dd MMMM yyyy" with the month's full name of the regional rules.
QString longDate(const QVariant &stored)
{
    const auto date = Platform::Regional::parseDate(stored.toString());
    if (!date)
        throw Platform::ComError(kTypeMismatch, QStringLiteral("Type mismatch"));
    return QStringLiteral("%1 %2 %3")
        .arg(date->day(), 2, 10, QLatin1Char('0'))
        .arg(Platform::Regional::monthName(date->month()))
        .arg(date->year());
}

// Steps 1 to 7 of the main sheet: the profile, the period, the amounts, the
// marks, the city and date line and the signers. A value that cannot be read
// costs one message and leaves its control as the layout has it; it never
// gives a mark or a signer.
void fillSheet(Report &r, const SheetData &d, CetakContext &ctx, const Platform::Period &period)
{
    auto fromProfile = [&](const char *control, const char *column) {
        step([&] { r.setText(s(control), valueOf(d.profile, s(column)).toString()); });
    };
    fromProfile("lblNmPKP", "NAMA_WP_PROFILE");
    step([&] { ctx.NamaWP = valueOf(d.profile, QStringLiteral("NAMA_WP_PROFILE")).toString(); });
    fromProfile("lblUsaha", "MEREK_USAHA");
    fromProfile("lblTelp", "TELEPON");
    step([&] { r.setText(QStringLiteral("lblPembetulan"), correctionText(qint16(period.corr))); });
    fromProfile("lblAlamat", "ALAMAT");
    for (int i = 1; i <= 15; ++i) {
        step([&] {
            r.setText(QStringLiteral("Z%1").arg(i), valueOf(d.profile, QStringLiteral("NPWP")).toString().mid(i - 1, 1));
        });
    }
    const QString month = monthText(qint16(period.month));
    for (const auto &[box, digit] : {std::pair{"Y1", 0}, {"Y3", 0}, {"Y2", 1}, {"Y4", 1}})
        step([&, box = box, digit = digit] { r.setText(s(box), month.mid(digit, 1)); });
    const QString year = QString::number(period.year);
    for (int i = 0; i < 4; ++i)
        step([&] { r.setText(QStringLiteral("Y%1").arg(5 + i), year.mid(i, 1)); });
    for (const auto &[control, field] : kAmounts)
        step([&, control = control, field = field] {
            r.setText(s(control), amountText(valueOf(d.form, s(field))));
        });

    auto mark = [&](const char *control, const char *field) {
        step([&] { r.setText(s(control), isOne(valueOrNull(d.form, s(field))) ? QStringLiteral("X") : QString()); });
    };
    mark("lblChkLamp1", "chkLamp1");
    mark("lblChkLamp2", "chkLamp2");
    step([&] { r.setText(QStringLiteral("lblLmbSSPPPN"), valueOf(d.form, QStringLiteral("chkLamp2LmbrPPn")).toString()); });
    step([&] { r.setText(QStringLiteral("lblLmbSSPPPnBM"), valueOf(d.form, QStringLiteral("chkLamp2LmbrPPnBM")).toString()); });
    step([&] { r.setText(QStringLiteral("lblRpSSPPPN"), amountText(valueOf(d.form, QStringLiteral("chkLamp2RpPPn")))); });
    step([&] { r.setText(QStringLiteral("lblRpSSPPPnBM"), amountText(valueOf(d.form, QStringLiteral("chkLamp2RpPPnBM")))); });

    step([&] {
        const QString city = valueOrNull(d.profile, QStringLiteral("KOTA_WP")).toString();
        r.setText(QStringLiteral("lblKotaTanggal"),
                  city + QStringLiteral(", ") + longDate(valueOf(d.form, QStringLiteral("TglSPT"))));
    });

    for (const Signer &signer : kSigners) {
        bool chosen = false;
        step([&] { chosen = isOne(valueOrNull(d.form, s(signer.option))); });
        if (!chosen)
            continue;
        fromProfile(signer.nameControl, signer.nameColumn);
        fromProfile(signer.positionControl, signer.positionColumn);
        step([&] { r.setText(s(signer.box), QStringLiteral("X")); });
    }
}

// Step 8: the attachment notes. One note stands on the sheet; several are
// "Terlampir." there and listed in a preview of their own. A notes query
// that fails is reported and marks nothing.
void fillNotes(Report &r, const CetakContextPtr &ctx)
{
    const Platform::RecordsetPtr rs = ctx->Lib->getRecordset(
        ctx->Con,
        QStringLiteral("SELECT * FROM Detail_Lampiran WHERE NPWP = ? AND MS_PAJAK = ? AND TH_PAJAK = ? "
                       "AND PEMBETULAN = ?"),
        {ctx->NPWP, ctx->MsPjk, ctx->ThPjk, ctx->CorrSeq});
    long count = 0;
    if (!step([&] { count = rs->RecordCount(); }) || count <= 0)
        return;
    r.setText(QStringLiteral("lblChkLamp3"), QStringLiteral("X"));
    if (count == 1) {
        step([&] { r.setText(QStringLiteral("lblKetLamp3"), valueOf(rs, QStringLiteral("Keterangan")).toString()); });
        return;
    }
    r.setText(QStringLiteral("lblKetLamp3"), QStringLiteral("Terlampir."));
    if (const std::shared_ptr<Report> list = createNotesList(ctx))
        showReport(*list);
}

}  // namespace

clsReportSPT::clsReportSPT() : lib_(std::make_shared<ClsKOVAQEL>()) {}

clsReportSPT::~clsReportSPT() = default;

void clsReportSPT::printRIXEQEL(const Platform::ConnectionPtr &cCon, const QString &sNPWP, qint16 iMsPjk,
                                qint16 iThPjk, qint16 iCorrSeq)
{
    const Platform::ReturnKey ret{sNPWP, {iMsPjk, iThPjk, iCorrSeq}};
    const std::shared_ptr<CetakContext> ctx = makeContext(lib_, cCon, ret);
    const SheetData data = readSheet(*lib_, cCon, ret, QStringLiteral("01"), QStringLiteral("KOVAQEL"));
    const std::shared_ptr<Report> report = createReport(QStringLiteral("RptZAVQEL"));
    if (!report)
        return;
    Report *r = report.get();
    report->onReportStart = [r] { pageSetup(*r, 1200, Platform::report::Orientation::Portrait, true); };
    fillSheet(*report, data, *ctx, ret.period);
    // The list (shown first) and the sheet are composed before this returns;
    // both previews stay open together.
    fillNotes(*report, ctx);
    showReport(*report);
}

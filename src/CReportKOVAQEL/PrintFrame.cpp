/*
 * Serves every print operation: readSheet reads the profile and sheet rows and builds the
 * FormRecord from the sheet rows, and makeContext copies the return into a CetakContext. valueOf
 * and valueOrNull turn unreadable values into thrown ComErrors. Each print action is then wrapped
 * in step, which reports such an error and carries on with the next step. createReport and
 * showReport use step the same way, so a failed layout or run shows a message instead of escaping
 * to the caller.
 */
#include "CReportKOVAQEL/PrintFrame.h"

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "CReportKOVAQEL/mdlCetak.h"
#include "Platform/ComError.h"
#include "Platform/DataAccess.h"
#include "Platform/Regional.h"
#include "Platform/ResumeNext.h"

namespace ReportServer {

namespace {
// The code thrown with "Invalid use of Null" by valueOf and amountText.
constexpr uint32_t kInvalidUseOfNull = 0x800A005E;   // 94
constexpr uint32_t kObjectNotSet = 0x800A005B;       // 91
const QString kLayoutPath = QStringLiteral(":/layouts/%1.xml");
}  // namespace

SheetData readSheet(ClsKOVAQEL &lib, const Platform::ConnectionPtr &con, const Platform::ReturnKey &ret,
                    const QString &sJenis, const QString &sSchema)
{
    SheetData d;
    d.profile = lib.getRecordset(con, QStringLiteral("SELECT * FROM PROFILE WHERE NPWP = ?"), {ret.npwp});
    // The parameters follow the placeholders in order: taxpayer, document kind, month, year,
    // correction; only sheets of tax kind '132' are read.
    d.sheet = lib.getRecordset(con,
                               QStringLiteral("SELECT * FROM DS_FORM_INDUK WHERE KD_JENIS_PAJAK = '132' AND NPWP = ? "
                                              "AND JENIS_DOKUMEN = ? AND MS_PAJAK = ? AND TH_PAJAK = ? "
                                              "AND KD_PEMBETULAN_KE = ?"),
                               {ret.npwp, sJenis, ret.period.month, ret.period.year, ret.period.corr});
    // Built from the sheet rows just read, so it must come after the sheet query.
    d.form = lib.getDataForm(con, sSchema, d.sheet);
    return d;
}

std::shared_ptr<CetakContext> makeContext(const std::shared_ptr<ClsKOVAQEL> &lib, const Platform::ConnectionPtr &con,
                                          const Platform::ReturnKey &ret)
{
    auto ctx = std::make_shared<CetakContext>();
    ctx->Lib = lib;
    ctx->Con = con;
    ctx->NPWP = ret.npwp;
    // The period's month, year and correction are narrowed to qint16, the width CetakContext
    // keeps.
    ctx->MsPjk = qint16(ret.period.month);
    ctx->ThPjk = qint16(ret.period.year);
    ctx->CorrSeq = qint16(ret.period.corr);
    return ctx;
}

QVariant valueOrNull(const Platform::RecordsetPtr &rs, const QString &name)
{
    // A missing record set fails before any field access, so a failed query reaches the caller as
    // a thrown error, not a crash.
    if (!rs)
        throw Platform::ComError(kObjectNotSet, QStringLiteral("Object variable or With block variable not set"));
    // The record set reports a closed set, a missing row or column itself.
    return rs->Fields(name).value();
}

QVariant valueOf(const Platform::RecordsetPtr &rs, const QString &name)
{
    // Reuses valueOrNull's checks and adds only the Null test.
    QVariant v = valueOrNull(rs, name);
    if (Platform::isNull(v))
        throw Platform::ComError(kInvalidUseOfNull, QStringLiteral("Invalid use of Null"));
    return v;
}

// Returns resumeNext's result, which lets a caller skip work that depends on a failed step.
bool step(const std::function<void()> &f) { return Platform::resumeNext(f, Platform::showStepError); }

std::shared_ptr<Platform::report::Report> createReport(const QString &layoutName)
{
    std::shared_ptr<Platform::report::Report> report;
    // If create throws, report stays null; callers must check for null.
    step([&] { report = Platform::report::Report::create(kLayoutPath.arg(layoutName)); });
    return report;
}

void pageSetup(Platform::report::Report &report, int leftMargin, Platform::report::Orientation orientation,
               bool topLevel)
{
    using namespace Platform::report;
    PageSettings &page = report.pageSettings();
    page.paperSize = kPaperFolio;
    report.setPrinterPaperSize(kPaperFolio);
    page.leftMargin = leftMargin;
    page.topMargin = 0;
    page.bottomMargin = 850;
    page.rightMargin = 0;
    page.orientation = orientation;
    // Only top-level layouts maximize; sub-reports leave the window state alone.
    if (topLevel)
        report.setWindowState(WindowState::Maximized);
}

void showReport(Platform::report::Report &report)
{
    step([&] { report.show(); });
}

QString amountText(const QVariant &v)
{
    // A Null amount throws rather than printing empty, so the enclosing step shows a message.
    if (Platform::isNull(v))
        throw Platform::ComError(kInvalidUseOfNull, QStringLiteral("Invalid use of Null"));
    return Platform::Regional::amountText(v);
}

QString correctionText(qint16 iCorrSeq)
{
    return QString::number(iCorrSeq) + QStringLiteral(" (") + mdlCetak::Terbilang(iCorrSeq) + QLatin1Char(')');
}

QString npwpText(const QString &npwp) { return mdlCetak::FormatAt(npwp, QStringLiteral("@@.@@@.@@@.@-@@@.@@@")); }

// Pads to two digits: 3 gives "03", 12 stays "12".
QString monthText(qint16 iMsPjk) { return QStringLiteral("%1").arg(iMsPjk, 2, 10, QLatin1Char('0')); }

bool isOne(const QVariant &v)
{
    if (Platform::isNull(v))
        return false;
    // Only the exact text "1" counts; " 1" or "1.0" as text do not.
    if (v.typeId() == QMetaType::QString)
        return v.toString() == QLatin1String("1");
    bool ok = false;
    // Other types count when they convert to the number 1, such as 1 or 1.0; ok rejects values
    // that do not convert.
    return v.toDouble(&ok) == 1.0 && ok;
}

}  // namespace ReportServer

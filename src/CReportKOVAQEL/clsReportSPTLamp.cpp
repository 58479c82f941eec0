// The attachment prints of clsReportSPT: the head and the totals of the form,
// filled by the operation; the invoice lists fill themselves when the form
// runs (RptLIRNQELL.h, AttachmentLists.h).

#include "CReportKOVAQEL/clsReportSPT.h"

#include "CReportKOVAQEL/PrintFrame.h"
#include "CReportKOVAQEL/RptLIRNQELL.h"

#include <QString>

#include <utility>
#include <vector>

using Platform::report::Report;
using namespace ReportServer;

namespace {

// Total controls and their FormRecord fields.
using Totals = std::vector<std::pair<const char *, const char *>>;

const Totals kTotals1{{"lblJmlADPP", "JmlADPP"},   {"lblJmlAPPN", "JmlAPPN"},   {"lblJmlAPPnBM", "JmlAPPnBM"},
                      {"lblJmlBDPP", "JmlBDPP"},   {"lblJmlBPPN", "JmlBPPN"},   {"lblJmlBPPnBM", "JmlBPPnBM"},
                      {"lblJmlABDPP", "JmlABDPP"}, {"lblJmlABPPN", "JmlABPPN"}, {"lblJmlABPPnBM", "JmlABPPnBM"}};
const Totals kTotals2{{"lblDPP", "JmlDPP"}, {"lblPPN", "JmlPPN"}, {"lblPPnBM", "JmlPPnBM"}};

// The head of both forms: the collector from the profile (the profile's own
// taxpayer number), the correction, the month as first and last month of
// the period, the year. A value that cannot be read costs one message and
// leaves its control as the layout has it.
void fillHead(Report &r, const SheetData &d, const Platform::Period &period)
{
    step([&] {
        r.setText(QStringLiteral("NAMA_WP_PROFILE"), valueOf(d.profile, QStringLiteral("NAMA_WP_PROFILE")).toString());
    });
    step([&] { r.setText(QStringLiteral("NPWP"), npwpText(valueOf(d.profile, QStringLiteral("NPWP")).toString())); });
    step([&] {
        r.setText(QStringLiteral("lblPembetulan"), QStringLiteral("Pembetulan Ke-  ") + correctionText(qint16(period.corr)));
    });
    const QString month = monthText(qint16(period.month));
    for (const auto &[box, digit] : {std::pair{"Y1", 0}, {"Y3", 0}, {"Y2", 1}, {"Y4", 1}})
        step([&, box = box, digit = digit] { r.setText(QLatin1String(box), month.mid(digit, 1)); });
    const QString year = QString::number(period.year);
    for (int i = 0; i < 4; ++i)
        step([&] { r.setText(QStringLiteral("Y%1").arg(5 + i), year.mid(i, 1)); });
}

// The totals as posting stored them in the sheet; one that cannot be read
// keeps its "0" after a message.
void fillTotals(Report &r, const SheetData &d, const Totals &totals)
{
    for (const auto &[control, field] : totals)
        step([&, control = control, field = field] {
            r.setText(QLatin1String(control), amountText(valueOf(d.form, QLatin1String(field))));
        });
}

void printAttachment(const std::shared_ptr<ClsKOVAQEL> &lib, const Platform::ConnectionPtr &cCon,
                     const Platform::ReturnKey &ret, bool first)
{
    const CetakContextPtr ctx = makeContext(lib, cCon, ret);
    const SheetData data = readSheet(*lib, cCon, ret, first ? QStringLiteral("02") : QStringLiteral("03"),
                                     first ? QStringLiteral("KOVALamp1") : QStringLiteral("KOVALamp2"));
    const std::shared_ptr<Report> report = first ? createAttachment1(ctx) : createAttachment2(ctx);
    if (!report)
        return;
    fillHead(*report, data, ret.period);
    fillTotals(*report, data, first ? kTotals1 : kTotals2);
    showReport(*report);
}

}  // namespace

void clsReportSPT::printRIXEQELLamp1(const Platform::ConnectionPtr &cCon, const QString &sNPWP, qint16 iMsPjk,
                                     qint16 iThPjk, qint16 iCorrSeq)
{
    printAttachment(lib_, cCon, {sNPWP, {iMsPjk, iThPjk, iCorrSeq}}, true);
}

void clsReportSPT::printRIXEQELLamp2(const Platform::ConnectionPtr &cCon, const QString &sNPWP, qint16 iMsPjk,
                                     qint16 iThPjk, qint16 iCorrSeq)
{
    printAttachment(lib_, cCon, {sNPWP, {iMsPjk, iThPjk, iCorrSeq}}, false);
}

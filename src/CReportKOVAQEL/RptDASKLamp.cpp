#include "CReportKOVAQEL/RptDASKLamp.h"

#include "CLibKOVAQEL/ClsKOVAQEL.h"
#include "CReportKOVAQEL/PrintFrame.h"
#include "Platform/DataAccess.h"

namespace ReportServer {

namespace {

// The list's state for the life of the report: its notes and the next one.
struct NotesList {
    CetakContextPtr ctx;
    Platform::RecordsetPtr rs;
};

void reportStart(Platform::report::Report &r, NotesList &list)
{
    const CetakContext &c = *list.ctx;
    pageSetup(r, 800, Platform::report::Orientation::Portrait, true);
    r.setText(QStringLiteral("lbmMasa"), QStringLiteral(": ") + monthText(c.MsPjk) + QStringLiteral(" s.d ") +
                                             monthText(c.MsPjk) + QStringLiteral(" - ") + QString::number(c.ThPjk));
    r.setText(QStringLiteral("lblPembetulan"), QStringLiteral(": ") + correctionText(c.CorrSeq));
    r.setText(QStringLiteral("lblNPWP"), QStringLiteral(": ") + npwpText(c.NPWP));
    r.setText(QStringLiteral("lblNama"), QStringLiteral(": ") + c.NamaWP);
    list.rs = c.Lib->getRecordset(c.Con,
                                  QStringLiteral("SELECT kode, keterangan FROM Detail_Lampiran WHERE NPWP = ? "
                                                 "AND MS_PAJAK = ? AND TH_PAJAK = ? AND PEMBETULAN = ? ORDER BY kode"),
                                  {c.NPWP, c.MsPjk, c.ThPjk, c.CorrSeq});
    // A failed query (reported by the library) leaves the list without rows.
    if (list.rs->isOpen() && list.rs->RecordCount() > 0)
        list.rs->MoveFirst();
}

// One band per note; a pass with no note left prints nothing, so the
// placeholder text of the layout never shows. A note without text prints an
// empty line and the list goes on.
void detailFormat(Platform::report::Report &r, NotesList &list)
{
    Platform::Recordset *rs = list.rs.get();
    if (!rs || !rs->isOpen() || rs->EOF_()) {
        r.cancelSection();
        return;
    }
    try {
        r.setText(QStringLiteral("KETERANGAN"), rs->Fields(QStringLiteral("keterangan")).toString());
        rs->MoveNext();
        r.layoutAgain();
    } catch (const std::exception &) {
        // the band shows what it held, and the list ends here
    }
}

}  // namespace

std::shared_ptr<Platform::report::Report> createNotesList(const CetakContextPtr &ctx)
{
    std::shared_ptr<Platform::report::Report> report = createReport(QStringLiteral("RptDASKLamp"));
    if (!report)
        return report;
    auto list = std::make_shared<NotesList>(NotesList{ctx, {}});
    Platform::report::Report *r = report.get();
    report->onReportStart = [r, list] { reportStart(*r, *list); };
    report->setFormatHandler(QStringLiteral("Detail"), [r, list] { detailFormat(*r, *list); });
    return report;
}

}  // namespace ReportServer

/*
 * Shows attachment 2 as one paged invoice list in a frame, with its three totals below. The
 * constructor hands PagedView the single listing and maps buttons 0 and 1 of each pair to
 * first/last and previous/next. build names the part's widgets after creating them and wires the
 * paging last. Form_Load sets help first, then takes the return before the list and totals read
 * it.
 */
#include "UI/returns/frmLIRNQEL2.h"

#include "CReportKOVAQEL/clsReportSPT.h"
#include "UI/mdlLIRNQEL.h"

namespace av = Core::attachmentViews;
using namespace mdlLIRNQEL;

namespace {

constexpr long kHelpContext = 1300;

}  // namespace

using Core::PageStep;

frmLIRNQEL2::frmLIRNQEL2()
    : PagedView(QStringLiteral("frmLIRNQEL2"), av::kCaption2, 7800, {av::Listing::Lamp2},
                {{{0, PageStep::First}, {0, PageStep::Last}}}, {{{0, PageStep::Previous}, {0, PageStep::Next}}},
                av::Sheet::Lamp2, kHelpContext)
{
}

void frmLIRNQEL2::build(Forms::FormWindow *me)
{
    buildHeader(me, QStringLiteral("LAMPIRAN 2"),
                QStringLiteral("DAFTAR PPN Dan PPn BM YANG DIPUNGUT OLEH SELAIN BENDAHARAWAN PEMERINTAH"),
                QStringLiteral("QEL 2"));

    Frame1 = new QGroupBox(me);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Forms::place(Frame1, 120, 1800, AttachmentViewUi::kBodyWidth, 3960);
    // Unlike attachment 1, the list spans the whole body width, with 150 as its offset inside the
    // frame.
    parts_[0].build(Frame1, AttachmentViewUi::kBodyWidth, 150,
                    {"cmdFirstLast0", "cmdNextPrevPg0", "cmdNextPrevPg1", "cmdFirstLast1"});
    lvLIRN2->setObjectName(QStringLiteral("lvLIRN2"));
    txtJmlData->setObjectName(QStringLiteral("txtJmlData"));
    lblJmlRec->setObjectName(QStringLiteral("lblJmlRec"));
    lblPg->setObjectName(QStringLiteral("lblPg"));

    const auto row = AttachmentViewUi::totalsRow(me, QStringLiteral(" Jumlah "), 5880);
    // By field: field 0 is row[2] and field 2 is row[0].
    txtKOVALamp2 = {row[2], row[1], row[0]};
    for (std::size_t i = 0; i < txtKOVALamp2.size(); ++i)
        txtKOVALamp2[i]->setObjectName(QStringLiteral("txtKOVALamp2_%1").arg(i));

    buildCommands(me, 6780);
    wirePaging();
}

void frmLIRNQEL2::Form_Load()
{
    CenterForm(*this);
    SetHelpContext();
    // OpenFaktur and LoadTotals read the npwp_ and period_ this sets, so it must come first.
    takeReturn();
    OpenFaktur();
    LoadTotals();
}

// The printed attachment of the return the window shows: the report reads
// the sheet and the invoices itself.
void frmLIRNQEL2::cmdCetak_Click()
{
    clsReportSPT server;
    // The print uses the return taken at load.
    server.printRIXEQELLamp2(gCon, npwp_, static_cast<qint16>(period_.month), static_cast<qint16>(period_.year),
              static_cast<qint16>(period_.corr));
}

void frmLIRNQEL2::cmdHelp_Click() { ShowHelpContext(1, kHelpContext); }
